// The budget of a task written as a workbook and read back as data: the title block, the rows
// left out, subtotals, the grand total and the shares as formulas with their values, the revenue,
// the summary, the look and the page set-up; and the same numbers recalculated by a spreadsheet.
#include "core/budget/BudgetGrid.hpp"
#include "core/budget/BudgetRecompute.hpp"
#include "core/document/Configuration.hpp"
#include "core/export/BudgetExport.hpp"
#include "core/export/ExportError.hpp"
#include "core/export/XlsxFile.hpp"
#include "core/text/FileIO.hpp"
#include "core/validation/Amounts.hpp"
#include "core/export/XlsxPackage.hpp"
#include "support/TempDir.hpp"

#include "support/BudgetCells.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

namespace wzt {
namespace {

using testing::TempDir;
using testing::XlsxSheet;

// A fixed date handed to every ValidateEdit call in the fixture, so the edits are checked against
// the same day on every run.
constexpr CalendarDate kToday{2025, 6, 15};

// Keeps the text and step count of the last Start, and counts how often Start, Step and Finish are
// called; the tests compare Stepped with Steps to see that the export steps exactly as often as it
// announced, and read Finishes to see that the progress is closed even when the export throws.
class RecordingProgress : public ExportProgress {
 public:
  // Only the last call's text and steps survive, so Starts is what shows that an export opened the
  // progress just once.
  void Start(std::string_view text, int steps) override {
    Text = text;
    Steps = steps;
    ++Starts;
  }
  void Step() override { ++Stepped; }
  void Finish() override { ++Finishes; }
  std::string Text;
  int Steps = 0, Stepped = 0, Starts = 0, Finishes = 0;
};

// A budget with items in categories 1, 3 and 5, a revenue item, a non-eligible amount in the
// summary, and the trailing empty item of every group that the export leaves out.
class BudgetExportTest : public ::testing::Test {
 protected:
  // The grids are built, then connected, then filled. Every typed amount therefore passes through
  // the connected grids, and the empty callback ignores the field texts it is handed. The fund
  // column sums to 1000 + 500 + 0 + 300 + 4000 = 5800. With 200 own and 50 non-financial, the
  // eligible total is 6050.
  BudgetExportTest() {
    BuildBudgetGrid(costs, summary);
    ConnectBudget(costs, summary, [](const FieldTexts&) {});
    // The fund share of category 1 comes from this item and the next: (1000 + 500) / 5800 ≈
    // 0.2586.
    TypeItem("1.1.1", "Koordynator projektu", "12 mies. x 100 zł", "1000", "200", "0");
    TypeItem("1.1.2", "Księgowa", "", "500", "0", "0");
    // It still appears on the sheet, as row 13, with its calculation in C13.
    TypeItem("1.1.3", "", "umowa zlecenie", "0", "0", "0");  // a calculation but no amounts
    TypeItem("3.2.1", "Sprzęt sportowy", "", "300", "0", "50");
    TypeItem("5.1.1", "Laptop", "", "4000", "0", "0");
    // A revenue item under category 11, below the totals row; its total shows on the sheet as the
    // text "150" in F40.
    Type("11.1", kCostNameColumn, "Opłaty uczestników");
    Type("11.1", kCostTotalColumn, "150");
    // Each EXPECT_TRUE checks that the edit was accepted. The 700 and its description "catering"
    // reach the sheet as D44 and E44.
    EXPECT_TRUE(summary.GetCell(kSummaryAmountColumn, kSummaryNonEligibleRow).ValidateEdit("700", kToday));
    EXPECT_TRUE(summary.GetCell(kSummaryAmountColumn, 3).ValidateEdit("400", kToday));
    EXPECT_TRUE(summary.GetCell(3, kSummaryNonEligibleRow).ValidateEdit("catering", kToday));
  }

  // Finds the grid row whose number column holds the given text; every helper below locates its
  // row this way, so the numbers must match the grid's exactly.
  int RowOf(std::string_view number) { return testing::BudgetRowOf(costs, number); }
  void Type(std::string_view number, int col, std::string_view text) {
    testing::TypeIntoBudget(costs, number, col, text);
  }
  // Fills the five typed columns of one item. Column 2 holds the free-text calculation and becomes
  // sheet column C.
  void TypeItem(std::string_view number, std::string_view name, std::string_view calculation, std::string_view fund,
                std::string_view own, std::string_view nonFinancial) {
    Type(number, kCostNameColumn, name);
    Type(number, 2, calculation);
    Type(number, kFundColumn, fund);
    Type(number, kOwnFinancialColumn, own);
    Type(number, kOwnNonFinancialColumn, nonFinancial);
  }
  // What the budget page shows, as a number.
  double Money(std::string_view number, int col) { return CashTextToFloat(costs.Cells(col, RowOf(number))); }
  // The page shows the share as percent text, which is divided by 100 into a fraction comparable
  // with the sheet's values: a text of 25.86 gives 0.2586.
  double Share(std::string_view category) {
    return PercentTextToFloat(costs.Cells(kShareColumn, RowOf(category))) / 100;
  }

  // The caption's task number 2, its name and its title end up in A4 as two lines. The period text
  // from the configuration appears in A3, F6 and B43.
  BudgetExportSource Source(std::string fileName = "/home/ngo/wniosek.wzt") {
    return {std::move(fileName), BudgetTaskCaption(2, "Sport dla wszystkich", "Lato 2025"), ConfigValue("BZ5_Periode1"),
            costs, summary};
  }
  // Writes into the temporary folder and reads the workbook back; the progress is the fixture's
  // own, so a test that exports twice sees counts from both calls.
  XlsxSheet Export(BudgetExportSource source) {
    const std::string path = dir.File("budzet.xlsx");
    ExportBudgetToExcel(source, path, progress);
    return XlsxSheet(path);
  }

  TStringGridEx costs;
  TStringGridEx summary;
  RecordingProgress progress;
  TempDir dir;
};

// Sheet rows of the budget above: 9 "1.", 10 "1.1", 11–13 its items, 14 "2.", …, 38 the total,
// 39 "11.", 40 "11.1", 41 the spacer, 42 the summary's header, 43–47 its rows.
constexpr int kTotalsRow = 38;

// Checks the texts, merges, fonts, row heights and column widths of rows 1 to 8 that precede the
// budget's rows.
TEST_F(BudgetExportTest, TitleBlockAndHeaderCarryTheTextsOfTheTask) {
  const XlsxSheet sheet = Export(Source());
  EXPECT_EQ(sheet.Text("A1"), "Załącznik nr 5 do wniosku: /home/ngo/wniosek.wzt");
  EXPECT_EQ(sheet.Text("A3"), "Budżet zadania - kalkulacja wydatków kwalifikowalnych zadania realizowanego w " +
                                  ConfigValue("BZ5_Periode1"));
  EXPECT_EQ(sheet.Text("A4"), "Zadanie 2: Sport dla wszystkich\nzatytułowane: Lato 2025");
  EXPECT_EQ(sheet.Text("D6"), "Rodzaj dokumentu rozliczeniowego, który będzie potwierdzać  poniesione koszty");
  EXPECT_EQ(sheet.Text("F6"), "Wartość kosztów kwalifikowalnych w " + ConfigValue("BZ5_Periode1") + " (w zł)");
  EXPECT_EQ(sheet.Text("I7"), "Wkład własny Wnioskodawcy - niefinansowy");
  // col 1 is letter A and col 9 is I; row 8 numbers the columns "1." to "9.".
  for (int col = 1; col <= 9; ++col)
    EXPECT_EQ(sheet.Text(std::string(1, char('A' + col - 1)) + "8"), std::to_string(col) + ".");
  const std::vector<std::string> merges = sheet.Merges();
  for (const char* merge : {"A1:I1", "A3:I3", "A4:I4", "A6:A7", "B6:B7", "E6:E7", "F6:I6"})
    EXPECT_NE(std::find(merges.begin(), merges.end(), merge), merges.end()) << merge;
  EXPECT_TRUE(sheet.Bold("A1"));
  EXPECT_EQ(sheet.FontSize("A4"), 10);
  EXPECT_EQ(std::string(sheet.Alignment("A4").attribute("wrapText").value()), "1");
  // Rows 2 and 5 are thin spacers of height 6 between the title lines and the header.
  const double heights[][2] = {{1, 16}, {2, 6}, {3, 16}, {4, 26}, {5, 6}, {6, 25}, {7, 40}};
  for (const auto& [row, height] : heights) EXPECT_EQ(sheet.RowHeight(static_cast<int>(row)), height) << row;
  // ceiling(grid column width ÷ 6) characters, and the library's padding of a character's part.
  const double widths[] = {7, 34, 17, 22, 24, 17, 17, 17, 17};
  // A grid column for which the list gives 34 is expected as 34.71, within 0.01.
  for (int col = 1; col <= 9; ++col) EXPECT_NEAR(sheet.ColumnWidth(col), widths[col - 1] + 0.71, 0.01) << col;
}

// Rows 9 to 40 give 32 numbers. Each group's trailing empty item is missing from the list, while
// the totals label takes row 38 between "10.2" and "11.".
TEST_F(BudgetExportTest, EmptyItemsAreLeftOutAndTheRestFollowInOrder) {
  const XlsxSheet sheet = Export(Source());
  EXPECT_EQ(sheet.ColumnTexts("A", 9, 40),
            (std::vector<std::string>{
                "1.",  "1.1", "1.1.1", "1.1.2", "1.1.3", "2.",
                "2.1", "3.",  "3.1",   "3.2",   "3.2.1", "4.",
                "4.1", "5.",  "5.1",   "5.1.1", "5.2",   "6.",
                "6.1", "6.2", "7.",    "7.1",   "8.",    "8.1",
                "9.",  "9.1", "10.",   "10.1",  "10.2",  "Razem (całkowite koszty kwalifikowalne zadania)",
                "11.", "11.1"}));
  EXPECT_EQ(sheet.Text("B11"), "Koordynator projektu");
  EXPECT_EQ(sheet.Text("C11"), "12 mies. x 100 zł");
  EXPECT_EQ(sheet.Text("C13"), "umowa zlecenie");
  EXPECT_EQ(sheet.Number("G11"), 1000);
  EXPECT_EQ(sheet.Number("H11"), 200);
  EXPECT_EQ(sheet.Number("I19"), 50);
  // Each sheet row is 2 higher than its grid row.
  EXPECT_EQ(sheet.RowHeight(9), costs.RowHeight(RowOf("1.")) + 2);
  EXPECT_EQ(sheet.RowHeight(11), costs.RowHeight(RowOf("1.1.1")) + 2);
}

// Each listed cell must hold the formula text and also a stored value equal to the amount the
// budget page shows for the same row and column.
TEST_F(BudgetExportTest, SubtotalsTotalsAndSharesAreFormulasWithTheValuesOfTheBudgetPage) {
  const XlsxSheet sheet = Export(Source());
  const struct {
    const char* cell;
    const char* formula;
    double value;
  } formulas[] = {
      {"F11", "SUM(G11:I11)", Money("1.1.1", kCostTotalColumn)},
      {"G10", "SUM(G11:G13)", Money("1.1", kFundColumn)},
      {"H10", "SUM(H11:H13)", Money("1.1", kOwnFinancialColumn)},
      {"G9", "SUM(G10)", Money("1.", kFundColumn)},
      {"F9", "SUM(G9:I9)", Money("1.", kCostTotalColumn)},
      {"I18", "SUM(I19)", Money("3.2", kOwnNonFinancialColumn)},
      {"I16", "SUM(I17:I18)", Money("3.", kOwnNonFinancialColumn)},
      {"G38", "SUM(G9,G14,G16,G20,G22,G26,G29,G31,G33,G35)",
       Money("Razem (całkowite koszty kwalifikowalne zadania)", kFundColumn)},
      {"F38", "SUM(G38:I38)", Money("Razem (całkowite koszty kwalifikowalne zadania)", kCostTotalColumn)},
      {"E9", "IF(G38=0,0,G9/G38)", Share("1.")},
      {"E22", "IF(G38=0,0,G22/G38)", Share("5.")},
      {"E20", "IF(G38=0,0,G20/G38)", 0},
      {"F39", "SUM(F40)", Money("11.", kCostTotalColumn)},
      {"D43", "F38", CashTextToFloat(summary.Cells(kSummaryAmountColumn, kSummaryEligibleRow))},
      {"D47", "D43+D44", CashTextToFloat(summary.Cells(kSummaryAmountColumn, kSummaryTotalRow))},
  };
  for (const auto& f : formulas) {
    EXPECT_EQ(sheet.Formula(f.cell), f.formula) << f.cell;
    EXPECT_NEAR(sheet.Number(f.cell), f.value, 0.0001) << f.cell;
  }
  // E9 must hold 1500 / 5800 ≈ 0.258620…, not the 0.2586 read back from the page's rounded text.
  EXPECT_NEAR(sheet.Number("E9"), 1500.0 / 5800, 1e-9) << "the exact share, not its rounded text";
  EXPECT_EQ(sheet.Number("G38"), 5800);
  // 6050 is 5800 fund + 200 own + 50 non-financial.
  EXPECT_EQ(sheet.Number("D47"), 6050 + 700) << "the eligible total and the non-eligible costs";
  // A sub-category without items, and a category without any, have the value 0.
  EXPECT_EQ(sheet.Formula("G17"), "");
  EXPECT_EQ(sheet.Number("G17"), 0);
  EXPECT_EQ(sheet.Text("E14"), "X") << "category 2 has no share";
  EXPECT_EQ(sheet.Text("F40"), "150");
  EXPECT_EQ(sheet.Number("D44"), 700);
  EXPECT_EQ(sheet.Text("E44"), "catering");
  EXPECT_EQ(sheet.Text("B43"), "Koszty kwalifikowalne w " + ConfigValue("BZ5_Periode1"));
  const std::vector<std::string> merges = sheet.Merges();
  for (const char* merge :
       {"E9:E13", "E14:E15", "E16:E19", "E35:E37", "A38:E38", "B42:C42", "E42:I42", "B47:C47", "E47:I47"})
    EXPECT_NE(std::find(merges.begin(), merges.end(), merge), merges.end()) << merge;
}

// Rows 9, 14, 16, 20, 22, 26, 29, 31, 33 and 35 are categories 1 to 10; the others show the text
// "X" in column E instead of a formula.
TEST_F(BudgetExportTest, OnlyCategoriesOneFourFiveSixAndEightCarryAShareFormula) {
  const XlsxSheet sheet = Export(Source());
  const struct {
    int row;
    bool share;
  } categories[] = {{9, true},  {14, false}, {16, false}, {20, true},  {22, true},
                    {26, true}, {29, false}, {31, true},  {33, false}, {35, false}};
  for (const auto& category : categories) {
    const std::string cell = "E" + std::to_string(category.row);
    // For row 20 the expected formula is IF(G38=0,0,G20/G38); the IF yields 0 instead of a
    // division by zero when the grand fund total is 0.
    EXPECT_EQ(sheet.Formula(cell), category.share ? "IF(G38=0,0,G" + std::to_string(category.row) + "/G38)" : "") << cell;
    if (!category.share) {
      EXPECT_EQ(sheet.Text(cell), "X") << cell;
    }
  }
}

TEST_F(BudgetExportTest, FormatsColoursAndBordersFollowTheRowKinds) {
  const XlsxSheet sheet = Export(Source());
  EXPECT_EQ(sheet.NumberFormat("A11"), "@");
  EXPECT_EQ(sheet.NumberFormat("C11"), "@");
  EXPECT_EQ(sheet.NumberFormat("E9"), "0.00\\ %");
  EXPECT_EQ(sheet.NumberFormat("E14"), "@");
  // Two decimals with thousands grouping and the "zł" suffix; a negative amount gets a leading
  // minus.
  const std::string money = "#,##0.00\\ \"zł\";-#,##0.00\\ \"zł\"";
  for (const char* cell : {"F9", "G11", "I38", "F40", "D43", "D44"}) EXPECT_EQ(sheet.NumberFormat(cell), money) << cell;

  // Colours are ARGB hex strings; an empty pattern and empty colours mean the cell has no fill.
  const struct {
    const char* cell;
    const char* pattern;
    const char* foreground;
    const char* background;
  } fills[] = {
      {"B9", "solid", "FFFFCC99", ""},               // category: tan
      {"B10", "solid", "FFCCFFCC", ""},              // sub-category: light green
      {"F6", "solid", "FFCCFFFF", ""},               // the period's heading: light turquoise
      {"A38", "solid", "FFCCFFFF", ""},              // the totals' label
      {"A6", "mediumGray", "FFFFFFFF", "FFC0C0C0"},  // grey texture
      {"A9", "mediumGray", "FFFFFFFF", "FFC0C0C0"},
      {"G9", "mediumGray", "FFFFFFFF", "FFC0C0C0"},
      {"F11", "mediumGray", "FFFFFFFF", "FFC0C0C0"},
      {"F38", "mediumGray", "FFFFFFFF", "FF808080"},  // the totals' amounts: darker grey texture
      {"G11", "", "", ""},
      {"B11", "", "", ""},
  };
  for (const auto& f : fills) {
    const testing::XlsxFill fill = sheet.Fill(f.cell);
    EXPECT_EQ(fill.Pattern, f.pattern) << f.cell;
    EXPECT_EQ(fill.Foreground, f.foreground) << f.cell;
    EXPECT_EQ(fill.Background, f.background) << f.cell;
  }
  EXPECT_TRUE(sheet.Bold("B9"));
  EXPECT_EQ(sheet.FontSize("B9"), 9);
  EXPECT_FALSE(sheet.Bold("B11"));
  EXPECT_TRUE(sheet.Bold("G38"));

  // Thick lines frame the header and the right edge, medium lines frame the totals' amounts, and
  // thin lines run between ordinary cells.
  const struct {
    const char* cell;
    const char* left;
    const char* right;
    const char* top;
    const char* bottom;
  } borders[] = {
      {"A6", "thick", "medium", "thick", "thin"},      {"A8", "thick", "medium", "thin", "thick"},
      {"E9", "thin", "thin", "thick", "thin"},         {"I11", "thin", "thick", "thin", "thin"},
      {"F38", "medium", "medium", "medium", "medium"}, {"I40", "thin", "thick", "thin", "thick"},
      {"A42", "medium", "thin", "thick", "medium"},    {"I47", "thin", "thick", "thin", "thick"},
  };
  for (const auto& b : borders) {
    const testing::XlsxBorders found = sheet.Borders(b.cell);
    EXPECT_EQ(found.Left, b.left) << b.cell;
    EXPECT_EQ(found.Right, b.right) << b.cell;
    EXPECT_EQ(found.Top, b.top) << b.cell;
    EXPECT_EQ(found.Bottom, b.bottom) << b.cell;
  }
}

// The file name contains "&" because header text uses "&" for its codes (&C centre, &P page, &N
// page count). The name must therefore come out with "&&".
TEST_F(BudgetExportTest, PageSetUpPrintsOneLandscapePageWideWithTheHeaderRepeated) {
  const XlsxSheet sheet = Export(Source("/home/ngo/A&B.wzt"));
  const pugi::xml_node worksheet = sheet.Worksheet();
  EXPECT_EQ(std::string(worksheet.child("pageSetup").attribute("orientation").value()), "landscape");
  EXPECT_EQ(worksheet.child("pageSetup").attribute("paperSize").as_int(), 9) << "A4";
  // A height of 1000 pages with a width of 1 page prints one page wide and as many pages tall as
  // the budget needs.
  EXPECT_EQ(worksheet.child("pageSetup").attribute("fitToHeight").as_int(), 1000);
  // as_int(1) reads an absent fitToWidth as 1.
  EXPECT_EQ(worksheet.child("pageSetup").attribute("fitToWidth").as_int(1), 1);
  EXPECT_TRUE(worksheet.child("sheetPr").child("pageSetUpPr").attribute("fitToPage").as_bool());
  EXPECT_TRUE(worksheet.child("printOptions").attribute("horizontalCentered").as_bool());
  EXPECT_FALSE(worksheet.child("printOptions").attribute("gridLines").as_bool());
  EXPECT_EQ(std::string(worksheet.child("headerFooter").child_value("oddHeader")), "&CBudżet - /home/ngo/A&&B.wzt");
  EXPECT_EQ(std::string(worksheet.child("headerFooter").child_value("oddFooter")), "&CStrona &P / &N");
  const pugi::xml_node sheetEntry = sheet.Workbook().child("sheets").child("sheet");
  EXPECT_EQ(std::string(sheetEntry.attribute("name").value()), "Budżet");
  const pugi::xml_node titles =
      sheet.Workbook().child("definedNames").find_child_by_attribute("definedName", "name", "_xlnm.Print_Titles");
  // Only the row part is checked: rows 5 to 8 repeat at the top of every printed page.
  EXPECT_NE(std::string(titles.child_value()).find("!$5:$8"), std::string::npos) << titles.child_value();
}

// An empty file name leaves both the title and the page header ending right after their fixed
// text.
TEST_F(BudgetExportTest, AnUnsavedApplicationExportsAnEmptyFileName) {
  const XlsxSheet sheet = Export(Source(""));
  EXPECT_EQ(sheet.Text("A1"), "Załącznik nr 5 do wniosku: ");
  EXPECT_EQ(std::string(sheet.Worksheet().child("headerFooter").child_value("oddHeader")), "&CBudżet - ");
}

// One step for each row of the cost grid and of the summary grid, plus three more.
TEST_F(BudgetExportTest, ProgressIsSteppedOncePerRowOfBothTablesAndThreeMore) {
  Export(Source());
  EXPECT_EQ(progress.Text, "Eksportowanie do Excela...");
  EXPECT_EQ(progress.Starts, 1);
  EXPECT_EQ(progress.Steps, costs.RowCount() + summary.RowCount() + 3);
  EXPECT_EQ(progress.Stepped, progress.Steps);
  EXPECT_EQ(progress.Finishes, 1);
}

// Builds the sheet in memory only. No refused assignments means no cell write fell outside the
// sheet's bounds.
TEST_F(BudgetExportTest, EveryAssignmentOfTheBudgetSheetIsMade) {
  NoExportProgress quiet;
  const Sheet sheet = BuildBudgetSheet(Source(), quiet);
  EXPECT_EQ(sheet.RefusedAssignments(), 0);
  EXPECT_EQ(sheet.Name(), "Budżet");
}

// The change handler is detached before the totals row is deleted, so only the export meets the
// grid without it.
TEST_F(BudgetExportTest, ABudgetWithoutTotalsRowIsRefusedAndNothingIsWritten) {
  costs.OnCellChange = nullptr;
  costs.DeleteRow(RowOf("Razem (całkowite koszty kwalifikowalne zadania)"));
  const std::string path = dir.File("budzet.xlsx");
  try {
    ExportBudgetToExcel(Source(), path, progress);
    FAIL() << "exported";
  } catch (const EExportError& error) {
    EXPECT_STREQ(error.what(), "ExportBudzetToExcel() >> unable to find totals row number!");
    // Shown as it stands, with what it means in Polish on a line of its own.
    EXPECT_EQ(ExportFailureText(error.what()).rfind("ExportBudzetToExcel() >> unable to find totals row number!\nTabela "
                                                    "kosztów zadania nie ma wiersza sumy",
                                                    0),
              0u);
  }
  // The failure comes before anything is written, so no file exists at the path.
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(progress.Finishes, 1) << "the progress closes on failure too";
}

// A workbook is a zip, so after the export the file no longer starts with "old". The folder must
// still hold exactly one entry after a successful export and after a failed one.
TEST_F(BudgetExportTest, AWorkbookReplacesAnOldFileAndAFailedOneLeavesNothingBehind) {
  const std::string path = dir.Write("budzet.xlsx", "old");
  Export(Source());
  EXPECT_NE(TempDir::Read(path).substr(0, 2), "ol");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "no temporary file is left";

  const std::string missing = dir.File("brak/budzet.xlsx");
  try {
    ExportBudgetToExcel(Source(), missing, progress);
    FAIL() << "written";
  } catch (const EFileError& error) {
    EXPECT_EQ(std::string(error.what()), "Nie udało się zapisać pliku „" + missing + "”: folder nie istnieje.");
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

// Of the three writes, the far one is moved to the last cell (65000, 256). Two are counted as
// refused, and nothing is placed at (1, 1).
TEST(ExportSheet, AssignmentsOutsideTheSheetAreClampedOrSkipped) {
  Sheet sheet;
  sheet.SetText(70000, 300, "daleko");
  sheet.SetText(0, 1, "nigdzie");
  sheet.SetFormula(1, 1, "=R[-1]C", Decimal());
  ASSERT_NE(sheet.CellAt(65000, 256), nullptr);
  EXPECT_EQ(std::get<std::string>(sheet.CellAt(65000, 256)->Value), "daleko");
  EXPECT_EQ(sheet.RefusedAssignments(), 2);
  EXPECT_EQ(sheet.CellAt(1, 1), nullptr);
}

// LibreOffice recalculates a copy of the workbook whose stored formula values were removed; every
// total, subtotal and share it computes must be the number of the budget page.
TEST_F(BudgetExportTest, ASpreadsheetRecalculatesTheNumbersOfTheBudgetPage) {
  // Without the engine this test proves nothing, so its absence is a failure, not a skip.
  ASSERT_EQ(std::system("command -v soffice > /dev/null 2>&1"), 0)
      << "LibreOffice (soffice) is not installed: run scripts/install-deps.sh, which installs libreoffice-calc-nogui";
  // The stored result after each formula is removed, so any number read later must come from
  // LibreOffice's own recalculation; the assertions before and after prove the removal did happen.
  const std::string path = dir.File("budzet.xlsx");
  ExportBudgetToExcel(Source(), path, progress);
  std::map<std::string, std::string> parts = testing::ReadZipParts(path);
  std::string& xml = parts["xl/worksheets/sheet1.xml"];
  ASSERT_NE(xml.find("</f><v>"), std::string::npos);
  xml = std::regex_replace(xml, std::regex("(</f>)<v>[^<]*</v>"), "$1");
  ASSERT_EQ(xml.find("</f><v>"), std::string::npos);
  const std::string stripped = dir.File("bez_wartosci.xlsx");
  ASSERT_TRUE(testing::WriteZipParts(stripped, parts));

  // A separate user profile in the temporary folder is used. The conversion writes
  // bez_wartosci.csv next to the workbook and sends its output to soffice.log, which is shown if
  // the command fails.
  const std::string command =
      "cd '" + dir.Path().string() + "' && soffice -env:UserInstallation=file://" + dir.File("profil") +
      " --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false' "
      "bez_wartosci.xlsx > soffice.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << TempDir::Read(dir.File("soffice.log"));
  // Fields may be quoted and hold line breaks.
  const std::string csv = TempDir::Read(dir.File("bez_wartosci.csv"));
  // A quote toggles the quoted state, and outside quotes a comma ends a field while a newline ends
  // the row too; rows starts with one empty row to receive the first fields.
  std::vector<std::vector<std::string>> rows(1);
  std::string field;
  bool quoted = false;
  for (char c : csv) {
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && (c == ',' || c == '\n')) {
      rows.back().push_back(std::exchange(field, ""));
      if (c == '\n') rows.emplace_back();
    } else {
      field += c;
    }
  }
  // Rows are counted from 1 and columns by letter. An absent or empty field gives -1, so a blank
  // cell fails the comparison instead of reading as 0.
  auto value = [&](int row, char col) {
    const std::vector<std::string>& fields = rows.at(static_cast<std::size_t>(row - 1));
    const std::size_t index = static_cast<std::size_t>(col - 'A');
    if (index >= fields.size() || fields[index].empty()) return -1.0;
    // A percentage is written as such ("25.86%").
    const std::string& text = fields[index];
    // std::stod stops at the sign, so "25.86%" gives 25.86 and then 0.2586.
    return text.back() == '%' ? std::stod(text) / 100 : std::stod(text);
  };
  const std::string totals = "Razem (całkowite koszty kwalifikowalne zadania)";
  // Grid column c is sheet letter 'A' + c, so the total column lands on F and the funding columns
  // on G to I.
  for (int col = kCostTotalColumn; col <= kOwnNonFinancialColumn; ++col) {
    const char sheetCol = static_cast<char>('A' + col);
    EXPECT_NEAR(value(kTotalsRow, sheetCol), Money(totals, col), 0.001) << sheetCol;
    EXPECT_NEAR(value(9, sheetCol), Money("1.", col), 0.001) << sheetCol;
    EXPECT_NEAR(value(16, sheetCol), Money("3.", col), 0.001) << sheetCol;
    EXPECT_NEAR(value(22, sheetCol), Money("5.", col), 0.001) << sheetCol;
  }
  EXPECT_NEAR(value(9, 'E'), Share("1."), 0.0001) << "above its limit of 10 %";
  EXPECT_NEAR(value(22, 'E'), Share("5."), 0.0001);
  EXPECT_NEAR(value(20, 'E'), 0, 0.0001);
  EXPECT_NEAR(value(39, 'F'), Money("11.", kCostTotalColumn), 0.001);
  EXPECT_NEAR(value(43, 'D'), CashTextToFloat(summary.Cells(kSummaryAmountColumn, kSummaryEligibleRow)), 0.001);
  EXPECT_NEAR(value(47, 'D'), CashTextToFloat(summary.Cells(kSummaryAmountColumn, kSummaryTotalRow)), 0.001);
}

}  // namespace
}  // namespace wzt
