/*
 * Lays out a fresh task budget in two grids and later tells what kind a cost-table row is. The
 * cost table is written top to bottom: three title rows, then each entry of kCategories, then the
 * total row and revenue category "11." with its item. Each category gets a category row, and each
 * sub-category letter gets a sub-category row followed by one empty item row. Every cell goes
 * through Put, which places the cell with its settings and spans before setting its text.
 * ClassifyBudgetRow reads back what this layout writes: the name cell's fixedness, the total
 * label's five-column span and the dotted numbers.
 */
#include "core/budget/BudgetGrid.hpp"

#include "core/budget/BudgetRules.hpp"
#include "core/text/Format.hpp"
#include "core/document/Configuration.hpp"
#include "core/text/StringList.hpp"
#include "core/validation/Amounts.hpp"

#include <initializer_list>

namespace wzt {
namespace {

// Structure rows take multiples of this height; a HeightInRows of 3 gives 54.
constexpr int kBudgetRowHeight = 18;
constexpr int kSummaryRowHeight = 20;
// ClassifyBudgetRow recognises the total row by exactly this span, so the label and the check must
// keep the same value.
constexpr int kTotalLabelSpan = 5;

constexpr std::string_view kCurrentCostsName = "koszty bieżące (niepodlegające ewidencji majątku trwałego)";
constexpr std::string_view kInvestmentCostsName = "koszty inwestycyjne (podlegające ewidencji majątku trwałego)";

// One cost category as a new budget shows it: its sub-categories are "c" (current costs) and
// "i" (investment costs), each with one empty item.
struct CategoryLayout {
  std::string_view Name;
  // Multiplied by kBudgetRowHeight to give the category row's height.
  int HeightInRows;
  // Each letter adds one sub-category and one item row. Any letter other than 'i' gets the
  // current-costs name.
  std::string_view SubCategories;
};

constexpr CategoryLayout kCategories[] = {
    {"Koszty osobowe administracji i obsługi zadania", 2, "c"},
    {"Koszty osobowe merytoryczne", 2, "c"},
    {"Koszty związane z uczestnictwem beneficjentów ostatecznych zadania", 2, "ci"},
    {"Koszty funkcjonowania jednostek wskazanych przez Wnioskodawcę do realizacji zadania", 3, "c"},
    {"Nakłady na nabycie środków trwałych, wartości niematerialnych i prawnych oraz wyposażenia a także koszty najmu "
     "(leasingu, itp.) ww. składników majątkowych",
     4, "ci"},
    {"Koszty remontów, adaptacji i modernizacji pomieszczeń dla celów realizacji zadania", 3, "ci"},
    {"Koszty podróży służbowych osób zaangażowanych w realizację zadania", 2, "c"},
    {"Koszty związane z działaniami informacyjnymi i promocyjnymi dotyczącymi zadania", 3, "c"},
    {"Koszty uzyskania zabezpieczeń prawidłowej realizacji umowy zawartej z DORVA", 3, "c"},
    {"Inne koszty związane z realizacją zadania", 2, "ci"},
};
// Matches the rows the layout fills: 3 title rows, 10 categories, 14 sub-categories each with an
// item (28 rows), then total, revenue and its item. That is 3+10+28+3 = 44, so changing
// kCategories means changing this count.
constexpr int kInitialCostRows = 44;

// The looks of the budget's cells.
CellSettings Title(const TStringGridEx& grid) { return {true, true, CellKind::Text, 0, grid.FixedColor(), true}; }
CellSettings StructureNumber(RgbColor color) { return {true, true, CellKind::Text, 0, color, false}; }
CellSettings StructureName(RgbColor color) { return {true, true, CellKind::Text, kAlignLeft, color, true}; }
CellSettings ItemNumber(const TStringGridEx& grid) { return {true, true, CellKind::Text, 0, grid.FixedColor(), false}; }
CellSettings Cross(const TStringGridEx& grid) { return {true, false, CellKind::Text, 0, grid.FixedColor(), false}; }
CellSettings ComputedMoney(const TStringGridEx& grid) {
  return {true, false, CellKind::Cash, kAlignRight, grid.FixedColor(), false};
}
CellSettings EditableMoney(const TStringGridEx& grid) { return {false, false, CellKind::Cash, kAlignRight, grid.Color(), false}; }
CellSettings EditableText(const TStringGridEx& grid, bool multiline = false) {
  return {false, false, CellKind::Text, kAlignLeft, grid.Color(), multiline};
}
CellSettings Share(const TStringGridEx& grid) { return {true, false, CellKind::Percent, 0, grid.FixedColor(), false}; }

// The cell is placed with its spans before its text is set; the returned cell is the one PlaceCell
// gave.
TCell& Put(TStringGridEx& grid, int col, int row, const CellSettings& settings, std::string_view text, int colSpan = 1,
           int rowSpan = 1) {
  TCell& cell = grid.PlaceCell(settings, col, row, colSpan, rowSpan);
  grid.SetCells(col, row, text);
  return cell;
}

void PutEach(TStringGridEx& grid, int row, std::initializer_list<int> cols, const CellSettings& settings,
             std::string_view text) {
  for (int col : cols) Put(grid, col, row, settings, text);
}

void PutCrosses(TStringGridEx& grid, int row, std::initializer_list<int> cols) { PutEach(grid, row, cols, Cross(grid), "X"); }

void PutComputedMoney(TStringGridEx& grid, int row, std::initializer_list<int> cols) {
  PutEach(grid, row, cols, ComputedMoney(grid), FormatCash(Decimal()));
}

void PutTitleRows(TStringGridEx& grid) {
  const CellSettings title = Title(grid);
  constexpr std::string_view kShareTitle =
      "Procentowy udział sumy kosztów danej kategorii, finansowanych ze środków DORVA, do łącznej wysokości kwoty "
      "wnioskowanego dofinansowania zadania";
  const std::string_view titles[] = {"L.p.", "Rodzaje kosztów kwalifikowalnych", "Kalkulacja kosztu",
                                     "Rodzaj dokumentu rozliczeniowego, który będzie potwierdzać  poniesione koszty",
                                     kShareTitle};
  // Columns 0 to kShareColumn each span the first two title rows. titles has exactly
  // kShareColumn+1 entries, one per column.
  for (int col = 0; col < kShareColumn + 1; ++col) Put(grid, col, 0, title, titles[col], 1, 2);
  CellSettings period = title;
  period.Color = kBudgetTotalColor;
  // The period heading spans the four money columns 5..8 in row 0 only, leaving row 1 for their
  // four sub-titles.
  Put(grid, kCostTotalColumn, 0, period,
      FormatText("Wartość kosztów kwalifikowalnych\r\n w %s (w zł)", {ConfigValue("BZ5_Periode1")}), 4, 1);
  const char* const valueTitles[] = {"Ogółem", "ze środków DORVA", "Wkład własny Wnioskodawcy - finansowy",
                                     "Wkład własny Wnioskodawcy - niefinansowy"};
  for (int i = 0; i < 4; ++i) Put(grid, kCostTotalColumn + i, 1, title, valueTitles[i]);
  // The third title row numbers every column, "1." through "9.".
  for (int col = 0; col < kBudgetColumns; ++col) Put(grid, col, 2, title, std::to_string(col + 1) + ".");
  const int titleHeights[] = {45, 55, 15};
  // titleHeights holds one height per title row, kBudgetTitleRows in all.
  for (int row = 0; row < kBudgetTitleRows; ++row) grid.SetRowHeight(row, titleHeights[row]);
}

void PutStructureRow(TStringGridEx& grid, int row, const std::string& number, std::string_view name, RgbColor color,
                     int heightInRows) {
  Put(grid, kNumberColumn, row, StructureNumber(color), number);
  Put(grid, kCostNameColumn, row, StructureName(color), name);
  grid.SetRowHeight(row, heightInRows * kBudgetRowHeight);
}

void PutItemRow(TStringGridEx& grid, int row, const std::string& number) {
  Put(grid, kNumberColumn, row, ItemNumber(grid), number);
  PutEach(grid, row, {1, 2, 3}, EditableText(grid), "");
  PutComputedMoney(grid, row, {kCostTotalColumn});
  PutEach(grid, row, {kFundColumn, kOwnFinancialColumn, kOwnNonFinancialColumn}, EditableMoney(grid), FormatCash(Decimal()));
}

// The category row, its sub-categories and their items, from the given row on; returns the row after them.
int PutCategory(TStringGridEx& grid, int row, int index, const CategoryLayout& layout) {
  const std::string number = std::to_string(index) + ".";
  const int first = row;
  PutStructureRow(grid, row, number, layout.Name, kCategoryColor, layout.HeightInRows);
  PutCrosses(grid, row, {2, 3});
  PutComputedMoney(grid, row, {kCostTotalColumn, kFundColumn, kOwnFinancialColumn, kOwnNonFinancialColumn});
  ++row;
  int subIndex = 0;
  for (char sub : layout.SubCategories) {
    const std::string subNumber = number + std::to_string(++subIndex);
    PutStructureRow(grid, row, subNumber, sub == 'i' ? kInvestmentCostsName : kCurrentCostsName, kSubCategoryColor, 2);
    PutCrosses(grid, row, {2, 3});
    PutComputedMoney(grid, row, {kCostTotalColumn, kFundColumn, kOwnFinancialColumn, kOwnNonFinancialColumn});
    PutItemRow(grid, row + 1, subNumber + ".1");
    row += 2;
  }
  // The share cell starts on the category row and spans all of its rows, row - first. For "ci"
  // that is 1+2*2 = 5 rows. CarriesShare picks a percent cell or a cross.
  if (CarriesShare(number))
    Put(grid, kShareColumn, first, Share(grid), FormatPercent(Decimal()), 1, row - first);
  else
    Put(grid, kShareColumn, first, Cross(grid), "X", 1, row - first);
  return row;
}

// Writes the total on row, revenue "11." on row+1 and its item on row+2; with the default
// categories that item is row 43, the last of the 44.
void PutTotalAndRevenue(TStringGridEx& grid, int row) {
  CellSettings label = StructureNumber(kBudgetTotalColor);
  label.Alignment = kAlignRight;
  // The label starts in column 0 and covers columns 0..4, so the total row's sums begin at
  // kCostTotalColumn.
  Put(grid, kNumberColumn, row, label, "Razem (całkowite koszty kwalifikowalne zadania)", kTotalLabelSpan);
  PutComputedMoney(grid, row, {kCostTotalColumn, kFundColumn, kOwnFinancialColumn, kOwnNonFinancialColumn});
  PutStructureRow(grid, row + 1, "11.", "Przychód zadania (należy wymienić kategorie przychodów)", kCategoryColor, 2);
  // Revenue has no share or funding split, so every column except the name and the total is
  // crossed out.
  PutCrosses(grid, row + 1, {2, 3, kShareColumn, kFundColumn, kOwnFinancialColumn, kOwnNonFinancialColumn});
  PutComputedMoney(grid, row + 1, {kCostTotalColumn});
  const int item = row + 2;
  Put(grid, kNumberColumn, item, ItemNumber(grid), "11.1");
  PutEach(grid, item, {1, 2}, EditableText(grid), "");
  PutCrosses(grid, item, {3, kShareColumn, kFundColumn, kOwnFinancialColumn, kOwnNonFinancialColumn});
  PutEach(grid, item, {kCostTotalColumn}, EditableMoney(grid), FormatCash(Decimal()));
}

// Cells are cleared before sizes and fixed rows are set, then titles and categories are written in
// order. Each PutCategory returns the next free row.
void BuildCostTable(TStringGridEx& costs) {
  costs.ClearCells();
  costs.SetColCount(kBudgetColumns);
  costs.SetRowCount(kInitialCostRows);
  costs.SetFixedCols(1);
  costs.SetFixedRows(kBudgetTitleRows);
  costs.SetDefaultRowHeight(kBudgetRowHeight);
  const int widths[kBudgetColumns] = {40, 200, 100, 130, 140, 100, 100, 100, 100};
  for (int col = 0; col < kBudgetColumns; ++col) costs.SetColWidth(col, widths[col]);
  PutTitleRows(costs);
  int row = kBudgetTitleRows;
  int index = 0;
  for (const CategoryLayout& layout : kCategories) row = PutCategory(costs, row, ++index, layout);
  PutTotalAndRevenue(costs, row);
}

// The table has four columns and six rows: one title row and five lines.
void BuildSummaryTable(TStringGridEx& summary) {
  summary.ClearCells();
  summary.SetColCount(4);
  summary.SetRowCount(6);
  summary.SetFixedCols(1);
  summary.SetFixedRows(1);
  summary.SetDefaultRowHeight(kSummaryRowHeight);
  const int widths[] = {40, 250, 100, 200};
  const char* const titles[] = {"L.p.", "Kategorie kosztów zadania", "Kwota (w zł)", "Uwagi"};
  for (int col = 0; col < 4; ++col) {
    summary.SetColWidth(col, widths[col]);
    Put(summary, col, 0, Title(summary), titles[col]);
  }
  const std::string eligible = FormatText("Koszty kwalifikowalne w %s", {ConfigValue("BZ5_Periode1")});
  const struct {
    const char* Number;
    std::string_view Name;
    bool Computed;
  } rows[] = {
      {"1.", eligible, true},
      {"2.", "Koszty niekwalifikowalne, w tym:", false},
      {"2.1", "   - finansowane ze środków Wnioskodawcy", false},
      {"2.2", "   - finansowane z innych źródeł", false},
      {"3.", "Całkowite koszty zadania (1+2)", true},
  };
  CellSettings name = ItemNumber(summary);
  name.Alignment = kAlignLeft;
  int row = 1;
  for (const auto& line : rows) {
    Put(summary, 0, row, ItemNumber(summary), line.Number);
    Put(summary, 1, row, name, line.Name);
    // Lines "1." and "3." are computed amounts; the three lines for non-eligible costs are
    // editable.
    Put(summary, kSummaryAmountColumn, row, line.Computed ? ComputedMoney(summary) : EditableMoney(summary), FormatCash(Decimal()));
    // The remarks cell is multiline on every line except the eligible-costs row (row 1).
    Put(summary, 3, row, EditableText(summary, row != kSummaryEligibleRow), "");
    ++row;
  }
}

}  // namespace

void BuildBudgetGrid(TStringGridEx& costs, TStringGridEx& summary) {
  {
    GridUpdate costsUpdate(costs);
    GridUpdate summaryUpdate(summary);
    BuildCostTable(costs);
    BuildSummaryTable(summary);
  }
  costs.SelectFirstEditableCell();
  summary.SelectFirstEditableCell();
}

int SummaryTableHeight(const TStringGridEx& summary) {
  constexpr int kFrame = 24;
  int height = kFrame;
  // The frame plus each row's height and one grid line. With six rows at the default 20 and a line
  // width w, the result is 24 + 6*(20+w).
  for (int row = 0; row < summary.RowCount(); ++row) height += summary.RowHeight(row) + TStringGridEx::kGridLineWidth;
  return height;
}

BudgetRowKind ClassifyBudgetRow(const TStringGridEx& costs, int row) {
  // An item is any row whose name cell is not fixed; the checks below run only for the other rows.
  if (!costs.ReadCell(kCostNameColumn, row).Fixed()) return BudgetRowKind::Item;
  const TCell& number = costs.ReadCell(kNumberColumn, row);
  // The cell must begin on this row and span kTotalLabelSpan columns to count as the total.
  if (number.Row() == row && number.ColSpan() == kTotalLabelSpan) return BudgetRowKind::Total;
  // "3." splits into "3" and "", a category, while "3.1" splits into "3" and "1", a sub-category.
  // Text without a dot gives fewer than two parts, which is Other.
  const StringList parts = SplitString('.', number.GetCellText());
  if (parts.size() < 2) return BudgetRowKind::Other;
  return parts[1].empty() ? BudgetRowKind::Category : BudgetRowKind::SubCategory;
}

}  // namespace wzt
