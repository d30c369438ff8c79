// The budget of the task shown, as the document reads and writes it through the headless form:
// B9 of period 1 follows every committed cell and every budget read from a file.
#include "core/budget/BudgetGrid.hpp"
#include "core/budget/BudgetTables.hpp"
#include "core/document/Document.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "support/BudgetCells.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

namespace wzt {
namespace {

using testing::BudgetRowOf;
using testing::TypeIntoBudget;

std::string Field(HeadlessForm& form, const std::string& name) { return form.Control(name).Text(); }

class BudgetOfTask : public ::testing::Test {
 protected:
  TStringGridEx& Costs(HeadlessForm& of) { return of.Budget().Costs(); }

  wzt::testing::TempDir folder;
  HeadlessForm form;
  TDocument document{form, ""};
};

TEST_F(BudgetOfTask, EachCommittedCellReachesB9OfTheTaskShown) {
  document.SelectJob(document.AddJob(), false);
  TypeIntoBudget(Costs(form), "1.1.1", kFundColumn, "1000");
  TypeIntoBudget(Costs(form), "5.2.1", kFundColumn, "4000");
  TypeIntoBudget(Costs(form), "1.1.1", kOwnFinancialColumn, "200");
  EXPECT_EQ(Field(form, "B9_2_LaczneKoszty"), "5 200,00 zł");
  EXPECT_EQ(Field(form, "B9_2_KosztyInwest"), "4 000,00 zł");
  EXPECT_EQ(Field(form, "B9_2_WysSrotFinans"), "200,00 zł");
  EXPECT_EQ(Field(form, "B9_2_CalkowityKoszt"), "5 200,00 zł");

  // Task 1 reads its own budget, laid out anew; task 2's stays in the tree.
  document.SelectJob(0, false);
  EXPECT_EQ(Costs(form).RowCount(), 44);
  document.SelectJob(1, false);
  EXPECT_EQ(Costs(form).Cells(kCostNameColumn, BudgetRowOf(Costs(form), "5.2.2")), "");
  EXPECT_EQ(Costs(form).Cells(kFundColumn, BudgetRowOf(Costs(form), "5.2.1")), "4 000,00 zł");
}

TEST_F(BudgetOfTask, ABudgetReadFromAFileSetsB9AsTheWindowWould) {
  TypeIntoBudget(Costs(form), "3.1.1", kFundColumn, "700");
  const std::string path = folder.File("budzet.wzt");
  document.SaveAs(path);
  // B9 changed in the file by hand, the checksum left alone: the budget's totals win on reading.
  {
    pugi::xml_document tree;
    ASSERT_TRUE(tree.load_file(path.c_str()));
    SetNodeValue(FindNodeById(tree.document_element(), "B9_1_LaczneKoszty"), "1,00 zł");
    ASSERT_TRUE(tree.save_file(path.c_str(), "", pugi::format_raw));
  }
  HeadlessForm reader;
  TDocument read(reader, path, SystemClock(), FileLocking::None);
  EXPECT_EQ(Field(reader, "B9_1_LaczneKoszty"), "700,00 zł");
  EXPECT_EQ(Costs(reader).Cells(kFundColumn, BudgetRowOf(Costs(reader), "3.")), "700,00 zł");
}

}  // namespace
}  // namespace wzt
