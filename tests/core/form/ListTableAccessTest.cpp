// The list tables of the headless form: real grids with their layout, stored as tables.
#include "core/xml/XmlHelpers.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/form/ListTables.hpp"

#include <gtest/gtest.h>

namespace wzt {
namespace {

// Each test gets a fresh form and XML document, so grid edits and saved nodes do not carry over
// between tests.
class ListTableAccessTest : public ::testing::Test {
 protected:
  // Both helpers dereference the pointer the control gives back, so they are called only with
  // names of grid controls.
  ExtendedGridAccess& Access(std::string_view name) { return *form.Control(name).ExtendedGrid(); }
  TStringGridEx& Grid(std::string_view name) { return *form.Control(name).ListGrid(); }
  void Type(std::string_view name, int col, int row, std::string_view text) {
    // Goes through ValidateEdit, the editor's commit path, so formatting and the grid's change
    // handling run as for a typed value.
    EXPECT_TRUE(Grid(name).GetCell(col, row).ValidateEdit(text));
  }
  pugi::xml_node Saved(std::string_view name) {
    // Every call appends a new div to the fixture's document, so earlier saved nodes stay valid
    // for the rest of the test.
    pugi::xml_node div = doc.append_child("div");
    Access(name).SaveToXHtml(div);
    return div;
  }

  HeadlessForm form;
  pugi::xml_document doc;
};

TEST_F(ListTableAccessTest, EveryListTableStartsAsItsHeaderAndOneEmptyRow) {
  for (std::string_view name : {"A2_Reprezentanci", "A3_OsobyUpowaznione", "A9_InfoOKorzystaniu", "AZ3_Rachunki"}) {
    pugi::xml_node table = Saved(name).child("table");
    ASSERT_TRUE(table) << name;
    // A count of 2 is the header row plus the single empty row a list table keeps.
    EXPECT_STREQ(table.attribute("RowCount").value(), "2") << name;
    EXPECT_EQ(table.attribute("ColCount").as_int(), static_cast<int>(ListTableColumns(name).size())) << name;
    EXPECT_EQ(GetNodeValue(table.child("tr").child("th")), ListTableColumns(name)[0].Title) << name;
  }
  EXPECT_EQ(Saved("BZ5_Grid").child("table").attribute("RowCount").as_int(), 44) << "a new task's budget as laid out";
  EXPECT_EQ(Grid("AZ3_Rachunki").GetCell(1, 1).Kind(), CellKind::IBAN);
}

TEST_F(ListTableAccessTest, PastGrantsWriteTheirTotalsIntoTheFormsFields) {
  Type("A9_InfoOKorzystaniu", 3, 1, "1500");
  // Column 3 feeds the granted total, not the settled one, so the settled total stays at zero.
  EXPECT_EQ(form.Control("A9_TotalRozliczona").Text(), "0,00 zł");
  // A refused edit leaves the settled total unchanged.
  EXPECT_FALSE(Grid("A9_InfoOKorzystaniu").GetCell(5, 1).ValidateEdit("abc"));
  Type("A9_InfoOKorzystaniu", 5, 1, "250,5");
  EXPECT_EQ(form.Control("A9_TotalPrzyznana").Text(), "1 500,00 zł");
  EXPECT_EQ(form.Control("A9_TotalRozliczona").Text(), "250,50 zł");
}

TEST_F(ListTableAccessTest, ClearingAndLoadingKeepTheLayoutAndTheRule) {
  Type("A3_OsobyUpowaznione", 0, 1, "Jan Kowalski");
  Type("A3_OsobyUpowaznione", 1, 1, "+48 12 345 67 89");
  pugi::xml_node saved = Saved("A3_OsobyUpowaznione");
  // Clearing brings the table back to its header and one empty row, not to zero rows.
  form.ClearControls();
  TStringGridEx& grid = Grid("A3_OsobyUpowaznione");
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Cells(0, 1), "");
  EXPECT_EQ(grid.Cells(0, 0), "Imię i nazwisko");

  Access("A3_OsobyUpowaznione").LoadFromXHtml(saved);
  // Loading restores the typed row plus the trailing empty row.
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.Cells(1, 1), "+48 12 345 67 89");
  Type("A3_OsobyUpowaznione", 2, 2, "anna@example.pl");
  EXPECT_EQ(grid.RowCount(), 4) << "the loaded table still keeps one empty row at its end";
  EXPECT_EQ(grid.GetCell(2, 3).Kind(), CellKind::Email) << "new rows take the column templates";
}

}  // namespace
}  // namespace wzt
