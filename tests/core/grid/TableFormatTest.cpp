// The table element a grid stores itself as: writing, reading, and tables that cannot be real.
#include "core/text/Base64.hpp"
#include "core/text/Format.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "core/grid/StringGridEx.hpp"
#include "core/form/ListTables.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

namespace wzt {
namespace {

// An exact number as written with a decimal comma.
Decimal Exact(std::string_view text) { return *Decimal::Parse(text, ','); }

// The date handed to ValidateEdit, so that commits give the same results on every run.
constexpr CalendarDate kToday{2025, 6, 15};


// Raw format writes no indentation or line breaks. Comparing these strings therefore compares
// exactly what the writer produced, attributes in their order included.
std::string XmlOf(pugi::xml_node node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw);
  return out.str();
}

// A holder element to save into and load from.
struct Holder {
  pugi::xml_document doc;
  // Created together with the document, so a Holder can be saved into before anything is loaded.
  pugi::xml_node div = doc.append_child("div");

  // Wraps the table text in a div, because the loader reads a container and not the table itself.
  // After reset the old div node is gone, so div must be pointed at the new root.
  void Load(std::string_view tableXml) {
    doc.reset();
    LoadXmlFromBytes(doc, "<div>" + std::string(tableXml) + "</div>");
    div = doc.document_element();
  }
  // The first table under the container, or an empty node when there is none.
  pugi::xml_node Table() const { return div.child("table"); }
};

// The grid's table as text.
std::string SavedTable(TStringGridEx& grid) {
  // Saves into a fresh holder, so earlier content never mixes in, and returns the table element
  // alone.
  Holder holder;
  grid.SaveToXHtml(holder.div);
  return XmlOf(holder.Table());
}

// Saves the grid, reads the table into a new grid and expects that grid to save the same table.
void ExpectRoundTrip(TStringGridEx& grid, TStringGridEx& loaded) {
  Holder saved;
  grid.SaveToXHtml(saved.div);
  loaded.LoadFromXHtml(saved.div);
  EXPECT_EQ(SavedTable(loaded), XmlOf(saved.Table()));
}

// Writes cells the way the grid saves them: base64 text marked by the encoding attribute.
std::string Td(std::string_view attributes, std::string_view text = "") {
  return "<td " + std::string(attributes) + " encoding=\"base64\">" + Base64Encode(text) + "</td>";
}

// A grid with a merged block, fixed cells, colours, several kinds, alignments and a multi-line cell.
void BuildSampleGrid(TStringGridEx& grid) {
  // Four by four, with one fixed row and one fixed column. Column 1 is 120 pixels wide and row 2
  // is 40 pixels high; all other sizes stay at their defaults.
  grid.SetColCount(4);
  grid.SetRowCount(4);
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  grid.SetColWidth(1, 120);
  grid.SetRowHeight(2, 40);
  grid.GetCell(0, 0).SetCellText("L.p.");
  // Uses the fixed cell's settings for columns 1 to 3 of row 0.
  TCell& title = grid.PlaceCell(grid.DefaultFixedCell().Settings(), 1, 0, 3, 1);
  title.SetCellText("Tytuł nad trzema kolumnami");
  title.SetColor({204, 255, 255});
  // A block one column wide covering rows 1 and 2. Its last setting makes it multi-line, which the
  // saved class SGE_Multiline shows.
  TCell& merged = grid.PlaceCell(CellSettings{false, false, CellKind::Text, kAlignLeft, grid.Color(), true}, 1, 1, 1, 2);
  merged.SetCellText("Zażółć gęślą jaźń\r\nw dwóch wierszach");
  grid.GetCell(2, 1).SetKind(CellKind::Cash);
  grid.GetCell(2, 1).SetCash(Exact("1234,5"));
  TCell& percent = grid.GetCell(3, 1);
  percent.SetKind(CellKind::Percent);
  percent.SetPercent(Exact("20"));
  // Read-only, so the writer gives this cell no crc attribute.
  percent.SetReadOnly(true);
  percent.SetColor({255, 136, 136});
  grid.GetCell(2, 2).SetKind(CellKind::Date);
  grid.GetCell(2, 2).SetDate({2009, 1, 5});
  grid.GetCell(3, 2).SetKind(CellKind::Empty);
  grid.GetCell(1, 3).SetKind(CellKind::IBAN);
  grid.GetCell(1, 3).SetIBAN("70102030400000000012345678");
  grid.GetCell(2, 3).SetAlignment(kAlignBottom | kAlignRight);
  // A fixed cell outside the fixed row and column, which is written as a th.
  grid.GetCell(3, 3).SetFixed(true);
}

// The div already holds a foreign child. Saving must replace it, leaving the table as the only
// child.
TEST(TableFormat, WritesTheTableAttributesAndEachBlockOnceInTheFixedOrder) {
  TStringGridEx grid;
  BuildSampleGrid(grid);
  Holder holder;
  holder.div.append_child("stary").append_child(pugi::node_pcdata).set_value("x");
  grid.SaveToXHtml(holder.div);

  ASSERT_EQ(std::distance(holder.div.begin(), holder.div.end()), 1);
  pugi::xml_node table = holder.Table();
  std::string attributes;
  for (pugi::xml_attribute a : table.attributes()) attributes += std::string(a.name()) + "=" + a.value() + " ";
  EXPECT_EQ(attributes, "border=1 width=100% ColCount=4 RowCount=4 FixedCols=1 FixedRows=1 ");

  // Widths and heights come from the columns and rows each cell covers. The title is 120 + 64 + 64
  // = 248 pixels over columns 1 to 3, and the merged block is 24 + 40 = 64 pixels over rows 1 and
  // 2. The title's base64 is taken from its code-page bytes, not from the UTF-8 text the grid
  // holds.
  pugi::xml_node row0 = table.child("tr");
  EXPECT_EQ(XmlOf(row0),
            "<tr><th colspan=\"1\" rowspan=\"1\" encoding=\"base64\" style=\"background-color: ButtonFace; width: 64px; "
            "height: 24px; vertical-align: top; text-align: left\" class=\"SGE_ReadOnly SGE_Fixed SGE_A_Top SGE_A_Left "
            "SGE_K_Text\">" + Base64Encode("L.p.") +
                "</th><th colspan=\"3\" rowspan=\"1\" encoding=\"base64\" style=\"background-color: #ccffff; width: "
                "248px; height: 24px; vertical-align: top; text-align: left\" class=\"SGE_ReadOnly SGE_Fixed SGE_A_Top "
                "SGE_A_Left SGE_K_Text\">" +
                Base64Encode("Tytu\xB3 nad trzema kolumnami") + "</th></tr>");
  // The merged block is written once, in its origin's row; the row below skips it.
  pugi::xml_node row1 = row0.next_sibling();
  pugi::xml_node row2 = row1.next_sibling();
  // Row 1 writes all four cells. Row 2 writes three, because column 1 of row 2 belongs to the
  // block written in row 1.
  EXPECT_EQ(std::distance(row1.begin(), row1.end()), 4);
  EXPECT_EQ(std::distance(row2.begin(), row2.end()), 3);
  pugi::xml_node merged = row1.first_child().next_sibling();
  EXPECT_STREQ(merged.attribute("rowspan").value(), "2");
  EXPECT_STREQ(merged.attribute("style").value(),
               "background-color: Window; width: 120px; height: 64px; vertical-align: middle; text-align: left");
  EXPECT_STREQ(merged.attribute("class").value(), "SGE_Multiline SGE_A_Left SGE_K_Text");
  // Each editable cell names its kind in crc.
  EXPECT_STREQ(merged.attribute("crc").value(), "text");
  EXPECT_STREQ(merged.next_sibling().attribute("crc").value(), "cash");
  pugi::xml_node readOnlyPercent = merged.next_sibling().next_sibling();
  EXPECT_FALSE(readOnlyPercent.attribute("crc")) << "read-only cells take no part in the checksum";
  EXPECT_STREQ(readOnlyPercent.attribute("class").value(), "SGE_ReadOnly SGE_A_Top SGE_A_Left SGE_K_Percent");
  pugi::xml_node row3 = row2.next_sibling();
  pugi::xml_node aligned = row3.first_child().next_sibling().next_sibling();
  EXPECT_STREQ(aligned.attribute("style").value(),
               "background-color: Window; width: 64px; height: 24px; vertical-align: bottom; text-align: right");
  EXPECT_STREQ(aligned.next_sibling().name(), "th") << "a fixed cell is a header cell wherever it stands";
}

// Also checks that a block read back is one cell object at both of its positions, and that \r\n in
// a text comes back unchanged.
TEST(TableFormat, ASavedGridLoadsBackToTheSameTable) {
  TStringGridEx grid;
  BuildSampleGrid(grid);
  TStringGridEx loaded;
  ExpectRoundTrip(grid, loaded);
  EXPECT_EQ(loaded.Cells(1, 1), "Zażółć gęślą jaźń\r\nw dwóch wierszach");
  EXPECT_EQ(loaded.CellAt(1, 2), loaded.CellAt(1, 1));
  EXPECT_EQ(loaded.GetCell(2, 1).GetCash(), Exact("1234,5"));
  EXPECT_EQ(loaded.GetCell(3, 1).Color(), (RgbColor{255, 136, 136}));
  EXPECT_EQ(loaded.ColWidth(1), 120);
  EXPECT_EQ(loaded.RowHeight(2), 40);
}

// The table declares one row but holds three tr, so the grid grows to three rows. A takes column 0
// in rows 0 and 1, which pushes C and D in row 1 into columns 1 and 2.
TEST(TableFormat, ReadingPlacesCellsAfterBlocksFromAboveAndGrowsToTheRowsGiven) {
  Holder holder;
  holder.Load("<table ColCount=\"3\" RowCount=\"1\" FixedCols=\"0\" FixedRows=\"0\">"
              "<tr>" + Td("rowspan=\"2\"", "A") + Td("colspan=\"2\"", "B") + "</tr>"
              "<tr>" + Td("", "C") + Td("", "D") + "</tr>"
              "<tr/></table>");
  TStringGridEx grid;
  grid.LoadFromXHtml(holder.div);
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.CellAt(0, 1), grid.CellAt(0, 0));
  EXPECT_EQ(grid.Cells(1, 1), "C");
  EXPECT_EQ(grid.Cells(2, 1), "D");
  EXPECT_EQ(grid.CellAt(2, 0), grid.CellAt(1, 0));
  EXPECT_EQ(grid.CellAt(0, 2), nullptr) << "an empty tr leaves its row empty";
}

// Counts are raised to at least 1. Fixed counts are kept at least one below their count.
// Surrounding spaces and a plus sign still parse. In the second case, FixedRows 7 against 3 rows
// becomes 2, and FixedCols -1 becomes 0.
TEST(TableFormat, ReadingClampsCountsAndGrowsForCellsBeyondTheColumns) {
  const struct {
    const char* attributes;
    const char* rows;
    int cols, rowCount, fixedCols, fixedRows;
  } cases[] = {
      {"ColCount=\"0\" RowCount=\"0\" FixedCols=\"5\" FixedRows=\"5\"", "", 1, 1, 0, 0},
      {"ColCount=\"-4\" RowCount=\"3\" FixedCols=\"-1\" FixedRows=\"7\"", "", 1, 3, 0, 2},
      {"ColCount=\" 2 \" RowCount=\"+2\" FixedCols=\"1\" FixedRows=\"1\"", "<tr><td/><td/><td/><td/></tr>", 4, 2, 1, 1},
      // The fixed counts are capped by the declared counts, before the rows and cells read grow them.
      {"ColCount=\"1\" RowCount=\"1\" FixedCols=\"1\" FixedRows=\"1\"", "<tr><td/><td/></tr><tr/><tr/>", 2, 3, 0, 0},
      {"ColCount=\"2\" RowCount=\"2\" FixedCols=\"3\" FixedRows=\"3\"", "<tr/><tr/><tr/><tr/>", 2, 4, 1, 1},
  };
  for (const auto& c : cases) {
    Holder holder;
    holder.Load(std::string("<table ") + c.attributes + ">" + c.rows + "</table>");
    TStringGridEx grid;
    grid.LoadFromXHtml(holder.div);
    EXPECT_EQ(grid.ColCount(), c.cols) << c.attributes;
    EXPECT_EQ(grid.RowCount(), c.rowCount) << c.attributes;
    EXPECT_EQ(grid.FixedCols(), c.fixedCols) << c.attributes;
    EXPECT_EQ(grid.FixedRows(), c.fixedRows) << c.attributes;
  }
}

// "#abc" doubles each digit into AA BB CC. Class words match in any case, and a missing space
// after the colon is accepted. The fourth Td lands in column 4, because the third spans columns 2
// and 3. Its unknown or malformed declarations are skipped, and its mixed-case digits still read.
TEST(TableFormat, ReadsColoursSizesAndClassWords) {
  Holder holder;
  holder.Load("<table ColCount=\"5\" RowCount=\"1\" FixedCols=\"0\" FixedRows=\"0\"><tr>" +
              Td("style=\"background-color: #abc; width: 120px; height:30px\" class=\"SGE_K_Cash sge_k_date SGE_A_Right\"") +
              Td("style=\" BACKGROUND-COLOR : #gg0000 ; width: abcpx\" class=\"SGE_Multiline SGE_ReadOnly\"") +
              Td("colspan=\"2\" style=\"background-color: buttonface; width: 300px; height: 2x\" class=\"SGE_Fixed nic\"") +
              Td("style=\"background-color: #0A0b0C; color: red; a:b:c\"") + "</tr></table>");
  TStringGridEx grid;
  const int defaultWidth = grid.DefaultColWidth();
  grid.LoadFromXHtml(holder.div);
  const TCell& first = *grid.CellAt(0, 0);
  EXPECT_EQ(first.Color(), (RgbColor{0xAA, 0xBB, 0xCC}));
  EXPECT_EQ(first.Kind(), CellKind::Date) << "the last kind word wins";
  EXPECT_EQ(first.Alignment(), kAlignRight);
  EXPECT_EQ(grid.ColWidth(0), 120);
  EXPECT_EQ(grid.RowHeight(0), 30);
  const TCell& second = *grid.CellAt(1, 0);
  EXPECT_EQ(second.Color(), grid.Color()) << "a bad hexadecimal digit leaves the colour";
  EXPECT_TRUE(second.Multiline());
  EXPECT_TRUE(second.ReadOnly());
  EXPECT_EQ(grid.ColWidth(1), defaultWidth);
  const TCell& wide = *grid.CellAt(2, 0);
  EXPECT_TRUE(wide.Fixed());
  EXPECT_EQ(wide.Color(), grid.FixedColor());
  EXPECT_EQ(grid.ColWidth(2), defaultWidth) << "a block's width does not set a column's";
  EXPECT_EQ(grid.CellAt(4, 0)->Color(), (RgbColor{0x0A, 0x0B, 0x0C}));
  EXPECT_EQ(grid.CellAt(4, 0)->Alignment(), 0) << "no alignment words: middle and centre";
}

// A cell without style or class takes the grid's own colour, the first in its column as every
// later one.
TEST(TableFormat, ACellWithoutStyleTakesTheGridsColour) {
  // Only (1,0) has a style. Positions (0,0) and (0,1) both take the grid's colour, as does (1,1).
  Holder holder;
  holder.Load("<table ColCount=\"2\" RowCount=\"2\" FixedCols=\"0\" FixedRows=\"0\"><tr><td/>" +
              Td("style=\"background-color: #102030\"") + "</tr><tr><td/><td/></tr></table>");
  TStringGridEx grid;
  grid.SetColor({200, 210, 220});
  grid.LoadFromXHtml(holder.div);
  for (const GridPosition at : {GridPosition{0, 0}, GridPosition{0, 1}, GridPosition{1, 1}})
    EXPECT_EQ(grid.CellAt(at.Col, at.Row)->Color(), (RgbColor{200, 210, 220})) << at.Col << ", " << at.Row;
  EXPECT_EQ(grid.CellAt(1, 0)->Color(), (RgbColor{0x10, 0x20, 0x30}));
}

// The th has no encoding attribute, so its text is the text of all its descendants joined, with
// the markup dropped.
TEST(TableFormat, ReadsTextsWithAndWithoutBase64) {
  Holder holder;
  holder.Load("<table ColCount=\"2\" RowCount=\"1\" FixedCols=\"0\" FixedRows=\"0\"><tr>"
              "<td encoding=\"base64\">" + Base64Encode("\xA3\xF3" "d\x9F") + "</td>"  // "Łódź" in Windows-1250
              "<th>zwykły <b>tekst</b></th></tr></table>");
  TStringGridEx grid;
  grid.LoadFromXHtml(holder.div);
  EXPECT_EQ(grid.Cells(0, 0), "Łódź");
  EXPECT_EQ(grid.Cells(1, 0), "zwykły tekst");
  EXPECT_FALSE(grid.CellAt(1, 0)->Fixed()) << "th alone does not make a cell fixed";
}

// Every tr below the container is a row, in document order at any depth: inside a tbody, inside a
// cell, after the table. The texts of a cell holding rows are its own and those rows' together.
TEST(TableFormat, ReadsEveryRowBelowTheContainerInDocumentOrder) {
  // In the second case, the nested table's tr counts as a row right after the row that contains
  // it. Its cell's text therefore holds "b" and "c" together. Column 1 is set to 99 before
  // loading, and no cell in these tables gives it a width.
  const std::string head = "<table ColCount=\"2\" RowCount=\"1\" FixedCols=\"0\" FixedRows=\"0\">";
  const struct {
    std::string content;
    std::vector<std::string> firstColumn;
  } cases[] = {
      {head + "<tbody><tr><td>a</td></tr><tr><td>b</td></tr></tbody></table>", {"a", "b"}},
      {head + "<tr><td>a</td></tr><tr><td>b<table><tr><td>c</td></tr></table></td></tr><tr><td>d</td></tr></table>",
       {"a", "bc", "c", "d"}},
      {head + "<tr><td>a</td></tr></table><p><tr><td>b</td></tr></p>", {"a", "b"}},
  };
  for (const auto& c : cases) {
    Holder holder;
    holder.Load(c.content);
    TStringGridEx grid;
    grid.SetColWidth(1, 99);
    grid.LoadFromXHtml(holder.div);
    std::vector<std::string> firstColumn;
    for (int row = 0; row < grid.RowCount(); ++row) firstColumn.push_back(grid.Cells(0, row));
    EXPECT_EQ(firstColumn, c.firstColumn) << c.content;
    EXPECT_EQ(grid.ColWidth(1), 99) << "a column the table does not size keeps its width";
  }
  // Cells read before a row inside a cell was met are read again with every row known: the block
  // above reaches down over the row found inside the cell.
  Holder holder;
  // A in column 0 spans three rows and sets the width to 50. The tr inside the second cell becomes
  // row 1, and the trailing tr becomes row 2.
  holder.Load(head + "<tr>" + Td("rowspan=\"3\" style=\"width: 50px\"", "A") + "<td>x<tr/></td></tr><tr/></table>");
  TStringGridEx grid;
  grid.LoadFromXHtml(holder.div);
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.CellAt(0, 2), grid.CellAt(0, 0));
  EXPECT_EQ(grid.ColWidth(0), 50);
}

TEST(TableFormat, AContainerWithoutATableLeavesTheGrid) {
  // One grid is reused for all three loads, and the text placed before them has to survive each
  // one.
  TStringGridEx grid;
  grid.SetCells(1, 1, "zostaje");
  for (const char* content : {"", "<!-- komentarz --><table ColCount=\"1\" RowCount=\"1\" FixedCols=\"0\" FixedRows=\"0\"/>",
                              "<tabela/>"}) {
    Holder holder;
    holder.Load(content);
    grid.LoadFromXHtml(holder.div);
    EXPECT_EQ(grid.Cells(1, 1), "zostaje") << content;
  }
}

// A column template gives column 2 cash cells in data rows, but the fixed row 0 gets the default
// fixed cell instead. Column 1 has no template, so its cells are plain text. The last cell saved
// in row 1 comes from the template and carries its class words.
TEST(TableFormat, ReadingMaterialisedCellsFromTemplatesAreSaved) {
  TStringGridEx grid;
  grid.SetColCount(3);
  grid.SetRowCount(2);
  TCell cashColumn(grid, CellSettings{false, false, CellKind::Cash, kAlignRight, grid.Color(), false});
  grid.SetColumnCell(2, cashColumn);
  EXPECT_EQ(grid.GetCell(2, 1).Kind(), CellKind::Cash);
  EXPECT_EQ(grid.GetCell(1, 1).Kind(), CellKind::Text);
  EXPECT_TRUE(grid.GetCell(2, 0).Fixed()) << "fixed rows take the default fixed cell";
  EXPECT_EQ(grid.GetColumnCell(1), nullptr);
  Holder holder;
  grid.SaveToXHtml(holder.div);
  EXPECT_STREQ(holder.Table().child("tr").next_sibling().last_child().attribute("class").value(),
               "SGE_A_Right SGE_K_Cash");
}

// Untrusted tables: what cannot be a real table is refused whole, and the grid stays as it was.
TEST(TableFormat, RefusesTablesThatCannotBeRealAndKeepsTheGrid) {
  auto repeated = [](std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
  };
  // One row more than the 20000 the message allows.
  const std::string manyRows = repeated("<tr/>", 20001);
  // Rows nested 250 deep inside one another, where the reader expects cells.
  const std::string nestedRows = repeated("<tr>", 250) + repeated("</tr>", 250);
  const struct {
    std::string table;
    const char* message;
  } cases[] = {
      {"<table RowCount=\"1\" FixedCols=\"0\" FixedRows=\"0\"/>",
       "StringGridEx.LoadFromXHtml() >> required attribute \"ColCount\" not found!"},
      {"<table ColCount=\"1\" RowCount=\"1\" FixedCols=\"0\"/>",
       "StringGridEx.LoadFromXHtml() >> required attribute \"FixedRows\" not found!"},
      {"<table ColCount=\"2000000000\" RowCount=\"1\" FixedCols=\"0\" FixedRows=\"0\"/>",
       "StringGridEx.LoadFromXHtml() >> tabela o 2000000000 kolumnach i 1 wierszach jest za duża (najwyżej 256 kolumn, "
       "20000 wierszy i 200000 komórek)!"},
      {"<table ColCount=\"9\" RowCount=\"99999999999\" FixedCols=\"0\" FixedRows=\"0\"/>",
       "StringGridEx.LoadFromXHtml() >> atrybut „RowCount” tabeli nie jest liczbą: „99999999999”!"},
      {"<table ColCount=\"abc\" RowCount=\"1\" FixedCols=\"0\" FixedRows=\"0\"/>",
       "StringGridEx.LoadFromXHtml() >> atrybut „ColCount” tabeli nie jest liczbą: „abc”!"},
      {"<table ColCount=\"200\" RowCount=\"5000\" FixedCols=\"0\" FixedRows=\"0\"/>",
       "StringGridEx.LoadFromXHtml() >> tabela o 200 kolumnach i 5000 wierszach jest za duża (najwyżej 256 kolumn, 20000 "
       "wierszy i 200000 komórek)!"},
      {"<table ColCount=\"1\" RowCount=\"1\" FixedCols=\"0\" FixedRows=\"0\">" + nestedRows + "</table>",
       "TCell.Create() >> <th> or <td> expected!"},
      {"<table ColCount=\"1\" RowCount=\"1\" FixedCols=\"0\" FixedRows=\"0\">" + manyRows + "</table>",
       "StringGridEx.LoadFromXHtml() >> tabela o 1 kolumnach i 20001 wierszach jest za duża (najwyżej 256 kolumn, 20000 "
       "wierszy i 200000 komórek)!"},
      {"<table ColCount=\"1\" RowCount=\"1\" FixedCols=\"0\" FixedRows=\"0\"><tr><tr/></tr></table>",
       "TCell.Create() >> <th> or <td> expected!"},
      {"<table ColCount=\"1\" RowCount=\"1\" FixedCols=\"0\" FixedRows=\"0\"><tr><td rowspan=\"x\"/></tr></table>",
       "TCell.Create() >> atrybut „rowspan” komórki tabeli nie jest liczbą: „x”!"},
      {"<table ColCount=\"1\" RowCount=\"1\" FixedCols=\"0\" FixedRows=\"0\"><tr>" + repeated("<td/>", 300) +
           "</tr></table>",
       "StringGridEx.LoadFromXHtml() >> tabela o 257 kolumnach i 1 wierszach jest za duża (najwyżej 256 kolumn, 20000 "
       "wierszy i 200000 komórek)!"},
  };
  // Every refused load is checked against the sample saved beforehand: the grid must save exactly
  // as it did.
  TStringGridEx grid;
  BuildSampleGrid(grid);
  const std::string saved = SavedTable(grid);
  for (const auto& c : cases) {
    Holder holder;
    holder.Load(c.table);
    try {
      grid.LoadFromXHtml(holder.div);
      ADD_FAILURE() << "loaded: " << c.table.substr(0, 120);
    } catch (const EGridError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
    EXPECT_EQ(SavedTable(grid), saved) << c.message;
  }
}

// Spans are clamped to the grid: A becomes 3 × 2 and covers everything. B's spans of -5 and 0
// become 1. With every column of row 1 taken by A, B goes past them into a new column 3.
TEST(TableFormat, KeepsBlocksInsideTheGridAndLetsOverlapsReplaceWholeBlocks) {
  Holder holder;
  holder.Load("<table ColCount=\"3\" RowCount=\"2\" FixedCols=\"0\" FixedRows=\"0\"><tr>" +
              Td("colspan=\"2000000000\" rowspan=\"300\"", "A") + "</tr><tr>" + Td("rowspan=\"-5\" colspan=\"0\"", "B") +
              "</tr></table>");
  TStringGridEx grid;
  grid.LoadFromXHtml(holder.div);
  const TCell& a = *grid.CellAt(0, 0);
  EXPECT_EQ(a.ColSpan(), 3);
  EXPECT_EQ(a.RowSpan(), 2);
  EXPECT_EQ(grid.ColCount(), 4) << "B found every column of its row taken and went past them";
  EXPECT_EQ(grid.CellAt(3, 1)->ColSpan(), 1);

  // A block laid over one from the row above frees that whole block.
  holder.Load("<table ColCount=\"2\" RowCount=\"2\" FixedCols=\"0\" FixedRows=\"0\"><tr>" + Td("", "A") +
              Td("rowspan=\"2\"", "B") + "</tr><tr>" + Td("colspan=\"2\"", "C") + "</tr></table>");
  grid.LoadFromXHtml(holder.div);
  EXPECT_EQ(grid.CellAt(1, 1), grid.CellAt(0, 1));
  EXPECT_EQ(grid.CellAt(1, 0), nullptr);
  TStringGridEx reloaded;
  ExpectRoundTrip(grid, reloaded);
}

// A grid with a cell of every look the table format writes: each kind, each alignment, the
// grid's two colours and others, blocks over rows and columns, and texts of every length modulo
// three, in Polish, beyond the code page and not even UTF-8.
void BuildGridOfEveryLook(TStringGridEx& grid) {
  // Each column and each row gets a different size: widths 40 to 142, heights 20 to 35.
  grid.SetColCount(7);
  grid.SetRowCount(6);
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  for (int col = 0; col < grid.ColCount(); ++col) grid.SetColWidth(col, 40 + 17 * col);
  for (int row = 0; row < grid.RowCount(); ++row) grid.SetRowHeight(row, 20 + 3 * row);
  const char* texts[] = {"", "a", "ab", "abc", "Zażółć gęślą jaźń", "€ „cudzysłów” – ©", "日本 ✓", "\xC3(\xFF",
                         "dwa\r\nwiersze", "(Nie dotyczy)", "1 234,50 zł", "<&>\"'", " spacje "};
  const RgbColor colours[] = {grid.Color(), grid.FixedColor(), {1, 2, 3}, {255, 255, 255}, {0xAB, 0xCD, 0xEF}};
  const CellAlignment alignments[] = {0, kAlignTop, kAlignBottom, kAlignLeft, kAlignRight, kAlignTop | kAlignLeft,
                                      kAlignBottom | kAlignRight, kAlignTop | kAlignBottom | kAlignLeft | kAlignRight};
  // n advances on every position, skipped ones included, so n equals row × 7 + col. Its residues
  // then choose settings, kind, alignment, colour and text.
  int n = 0;
  for (int row = 0; row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColCount(); ++col, ++n) {
      // Positions already covered by an earlier block are left as they are.
      if (grid.CellAt(col, row)) continue;
      const CellSettings settings{n % 3 == 0, n % 5 == 0, static_cast<CellKind>(n % 9),
                                  alignments[n % std::size(alignments)], colours[n % std::size(colours)], n % 4 == 0};
      // Since n % 7 is the column, the two-column blocks all start in column 3 and end in column
      // 4.
      const int colSpan = n % 7 == 3 ? 2 : 1;
      const int rowSpan = n % 11 == 4 ? 3 : 1;
      grid.PlaceCell(settings, col, row, colSpan, rowSpan);
      grid.SetCells(col, row, texts[n % std::size(texts)]);
    }
  // Positions whose cells come from templates when the table is written.
  grid.SetColumnCell(6, TCell(grid, CellSettings{false, false, CellKind::Cash, kAlignRight, {9, 8, 7}, false}));
  grid.SetRowCount(8);
  grid.SetCells(6, 7, "12,00 zł");
}

std::string KeptFile(const std::string& name) {
  // Binary mode keeps the bytes exactly as stored. A missing file reads as an empty string.
  std::ifstream file(WZT_TESTS_DIR "/core/grid/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The bytes a table is stored as never change: the table of every look saves as the file kept
// beside this test, and reading that file gives a grid that saves as the second file (fixed
// cells take the fixed colour, characters beyond the code page were stored as "?"). Both files
// were written by an earlier build.
TEST(TableFormat, SavesTheSameBytesAsEver) {
  const std::string kept = KeptFile("table-of-every-look.xml");
  const std::string keptReadBack = KeptFile("table-of-every-look-read-back.xml");
  // Stops here when a kept file could not be read, instead of reporting a misleading byte
  // mismatch.
  ASSERT_FALSE(kept.empty());
  ASSERT_FALSE(keptReadBack.empty());
  TStringGridEx grid;
  BuildGridOfEveryLook(grid);
  EXPECT_EQ(SavedTable(grid), kept);

  Holder holder;
  holder.Load(kept);
  TStringGridEx loaded;
  loaded.LoadFromXHtml(holder.div);
  EXPECT_EQ(SavedTable(loaded), keptReadBack);
}

// Every position of the two grids reads alike: sizes, the block standing there and its text.
void ExpectReadsAlike(const TStringGridEx& grid, const TStringGridEx& other) {
  // Stops on a size mismatch, so the loops below stay inside both grids.
  ASSERT_EQ(grid.ColCount(), other.ColCount());
  ASSERT_EQ(grid.RowCount(), other.RowCount());
  EXPECT_EQ(grid.FixedCols(), other.FixedCols());
  EXPECT_EQ(grid.FixedRows(), other.FixedRows());
  for (int col = 0; col < grid.ColCount(); ++col) EXPECT_EQ(grid.ColWidth(col), other.ColWidth(col)) << col;
  for (int row = 0; row < grid.RowCount(); ++row) {
    EXPECT_EQ(grid.RowHeight(row), other.RowHeight(row)) << row;
    for (int col = 0; col < grid.ColCount(); ++col) {
      // ReadCell places no cells, so comparing does not change either grid.
      const TCell& cell = grid.ReadCell(col, row);
      const TCell& read = other.ReadCell(col, row);
      EXPECT_EQ(cell.Settings(), read.Settings()) << col << ", " << row;
      EXPECT_EQ((GridPosition{cell.Col(), cell.Row()}), (GridPosition{read.Col(), read.Row()})) << col << ", " << row;
      EXPECT_EQ(cell.ColSpan(), read.ColSpan()) << col << ", " << row;
      EXPECT_EQ(cell.RowSpan(), read.RowSpan()) << col << ", " << row;
      EXPECT_EQ(cell.GetCellText(), read.GetCellText()) << col << ", " << row;
    }
  }
}

// The sample grid with a column of amounts whose cells are made only when asked for.
void BuildSampleGridWithTemplate(TStringGridEx& grid) {
  BuildSampleGrid(grid);
  // Rows 4 and 5 are new and have no cells. Column 2 gets a cash template.
  grid.SetRowCount(6);
  grid.SetColumnCell(2, TCell(grid, CellSettings{false, false, CellKind::Cash, kAlignRight, grid.Color(), false}));
  grid.SetCells(2, 5, "12,00 zł");  // a text without a cell of its own
}

// Reading a position places no cell: it reads as the cell GetCell would make there, so every
// reader, saving included, sees what it saw when reading made cells, and the grid stays as it was.
TEST(ReadingCells, APositionWithoutACellReadsAsTheCellItWouldGetAndNothingIsPlaced) {
  TStringGridEx grid;
  BuildSampleGridWithTemplate(grid);
  // FitRowHeight below measures texts, so a measure is set first.
  const FixedPitchTextMeasure measure;
  grid.SetTextMeasure(measure);
  // After the reads, fits and selection below, the change count must be unchanged and no cell
  // placed at (2,5) or (3,4).
  const std::uint64_t changes = grid.ChangeCount();
  const TCell& amount = grid.ReadCell(2, 5);
  EXPECT_EQ(amount.Kind(), CellKind::Cash);
  EXPECT_EQ((GridPosition{amount.Col(), amount.Row()}), (GridPosition{2, 5}));
  EXPECT_EQ(amount.GetCash(), Exact("12"));
  EXPECT_TRUE(grid.ReadCell(0, 4).Fixed()) << "the fixed column takes the default fixed cell";
  const TCell& merged = grid.ReadCell(1, 2);
  EXPECT_EQ((GridPosition{merged.Col(), merged.Row()}), (GridPosition{1, 1}));
  EXPECT_EQ(merged.RowSpan(), 2);
  EXPECT_EQ(merged.GetCellText(), "Zażółć gęślą jaźń\r\nw dwóch wierszach");

  const std::string saved = SavedTable(grid);
  for (int row = 0; row < grid.RowCount(); ++row) grid.FitRowHeight(row);
  grid.SelectFirstEditableCell();
  EXPECT_FALSE(IsEmptyRow(grid, 5));
  EXPECT_EQ(grid.CellAt(2, 5), nullptr);
  EXPECT_EQ(grid.CellAt(3, 4), nullptr);
  EXPECT_EQ(grid.ChangeCount(), changes);

  // The same grid with every position made into a cell through GetCell. It must save and read
  // exactly like the grid that only read them.
  TStringGridEx made;
  BuildSampleGridWithTemplate(made);
  for (int row = 0; row < made.RowCount(); ++row)
    for (int col = 0; col < made.ColCount(); ++col) made.GetCell(col, row);
  EXPECT_EQ(SavedTable(made), saved);
  ExpectReadsAlike(grid, made);
}

TEST(ReadingCells, AReadingCannotChangeItsGrid) {
  TStringGridEx grid;
  BuildSampleGridWithTemplate(grid);
  const std::string before = SavedTable(grid);
  // Each entry names the operation expected in the refusal message. SetCash and ValidateEdit are
  // refused as SetCellText, and GrowRowSpan as ChangeRowSpanBy.
  const std::pair<const char*, std::function<void(TCell&)>> writes[] = {
      {"SetCellText", [](TCell& cell) { cell.SetCellText("x"); }},
      {"SetCellText", [](TCell& cell) { cell.SetCash(Exact("1")); }},
      {"SetCellText", [](TCell& cell) { cell.ValidateEdit("5", kToday); }},
      {"ChangeSetting", [](TCell& cell) { cell.SetReadOnly(true); }},
      {"SetKind", [](TCell& cell) { cell.SetKind(CellKind::Date); }},
      {"ChangeRowSpanBy", [](TCell& cell) { cell.GrowRowSpan(1); }},
      {"AttachToGrid", [](TCell& cell) { cell.AttachToGrid(); }},
      {"DetachFromGrid", [](TCell& cell) { cell.DetachFromGrid(); }},
      {"BeginEdit", [](TCell& cell) { cell.BeginEdit(); }},
  };
  for (const auto& [operation, write] : writes) {
    // (2,5) has no cell and reads from the template; (2,1) is a placed cell.
    for (const GridPosition at : {GridPosition{2, 5}, GridPosition{2, 1}}) {
      TCell reading = grid.ReadCell(at.Col, at.Row);  // even a reading taken by value
      try {
        write(reading);
        ADD_FAILURE() << operation << " changed a reading";
      } catch (const EGridError& e) {
        EXPECT_EQ(std::string(e.what()), FormatText("TCell.%s() [%d, %d] >> a cell read from its grid cannot change it!",
                                                    {std::string_view(operation), at.Col, at.Row}));
      }
    }
  }
  EXPECT_EQ(SavedTable(grid), before);
  EXPECT_EQ(grid.CellAt(2, 5), nullptr);
}

// Cells of one column coming back to looks seen a few cells before, and to more looks than the
// last few, each read back as written: colours, kinds, alignments, row heights and widths.
TEST(TableFormat, AColumnComingBackToEarlierLooksReadsBackAsWritten) {
  TStringGridEx grid;
  grid.SetColCount(2);
  grid.SetRowCount(40);
  grid.SetFixedRows(0);
  grid.SetFixedCols(0);
  // Fourteen looks that return to earlier ones, repeated over 40 rows, so the same look comes back
  // several times in one column.
  const int pattern[] = {0, 1, 2, 0, 1, 3, 4, 5, 0, 5, 2, 2, 1, 4};
  for (int row = 0; row < grid.RowCount(); ++row) {
    const int look = pattern[row % std::size(pattern)];
    // Alignments 2, 4, 8 and 16 from 2 << (look % 4). Red is 40 × look, and the multi-line setting
    // is on only for look 3.
    grid.PlaceCell(CellSettings{look % 2 == 0, false, static_cast<CellKind>(look), static_cast<CellAlignment>(2 << (look % 4)),
                                RgbColor{static_cast<std::uint8_t>(40 * look), 7, 7}, look == 3},
                   1, row);
    grid.SetCells(1, row, "tekst " + std::to_string(look));
    // Heights 20 to 22 from look % 3, so a row's height changes along with its look.
    grid.SetRowHeight(row, 20 + look % 3);
  }
  TStringGridEx loaded;
  ExpectRoundTrip(grid, loaded);
  ExpectReadsAlike(loaded, grid);
}

// A copy takes the table, not the view: it reads and saves as its source, keeps the source's
// positions without cells as they are, and has cells of its own.
TEST(CopyingTables, ACopyReadsAndSavesAsItsSourceWithCellsOfItsOwn) {
  TStringGridEx source;
  BuildSampleGridWithTemplate(source);
  // Changes only the width column 3 shows. The copy must show the width the column defines.
  source.SetShownStretch(3, 200);
  TStringGridEx copy;
  // The copy starts with nine columns and a text at (7,3); copying replaces all of it.
  copy.SetColCount(9);
  copy.GetCell(7, 3).SetCellText("replaced");
  copy.CopyTableFrom(source);
  ExpectReadsAlike(copy, source);
  EXPECT_EQ(SavedTable(copy), SavedTable(source));
  EXPECT_EQ(copy.CellAt(2, 5), nullptr);
  EXPECT_EQ(copy.CellAt(1, 2), copy.CellAt(1, 1)) << "a merged block is one cell in the copy too";
  EXPECT_EQ(copy.ShownColWidth(3), source.ColWidth(3)) << "the column shown wider belongs to the window";
  // Changing the copy's cells leaves the source's amount and multi-line setting as they were.
  copy.GetCell(2, 1).SetCash(Exact("1"));
  copy.GetCell(1, 1).SetMultiline(false);
  EXPECT_EQ(source.ReadCell(2, 1).GetCash(), Exact("1234,5"));
  EXPECT_TRUE(source.ReadCell(1, 1).Multiline());
}

}  // namespace
}  // namespace wzt
