/*
 * Brings the two budget tables back into one consistent state after an edit. RecomputeBudget first
 * checks with UnreadableBudgetCells that every amount it reads or writes stands in a money cell of
 * its own. It then reshapes the cost table: surplus empty items are dropped, items renumbered, one
 * empty item kept per group, and row heights fitted. Only then does it walk the final rows,
 * classified by ClassifyBudgetRow, summing items into sub-categories, categories, the total and
 * the revenue categories below it. The shares and the summary table follow from those sums, and
 * the B9 field texts are returned; ConnectBudget runs this on every cell change of either table.
 */
#include "core/budget/BudgetRecompute.hpp"

#include "core/budget/BudgetGrid.hpp"
#include "core/budget/BudgetRules.hpp"
#include "core/form/PeriodFields.hpp"
#include "core/document/Configuration.hpp"
#include "core/text/StringList.hpp"
#include "core/text/NumberText.hpp"
#include "core/text/Format.hpp"
#include "core/text/FileIO.hpp"
#include "core/validation/Amounts.hpp"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace wzt {
namespace {

// The order matches MoneySums::Column, so index i of this array is the column that Column(i) is
// written into.
constexpr int kMoneyColumns[] = {kCostTotalColumn, kFundColumn, kOwnFinancialColumn, kOwnNonFinancialColumn};

// Amounts of the four money columns: all costs, from the fund, own financial, own non-financial.
// Exact, so that totals and shares come out to the grosz whatever the amounts.
struct MoneySums {
  Decimal Total;
  Decimal Fund;
  Decimal OwnFinancial;
  Decimal OwnNonFinancial;

  void Add(const MoneySums& other) {
    Total += other.Total;
    Fund += other.Fund;
    OwnFinancial += other.OwnFinancial;
    OwnNonFinancial += other.OwnNonFinancial;
  }
  // WriteSums passes 0 to 3 only, the order of kMoneyColumns.
  const Decimal& Column(int index) const {
    const Decimal* values[] = {&Total, &Fund, &OwnFinancial, &OwnNonFinancial};
    return *values[index];
  }
};

// A cell of any other kind reads as 0, so a text or percent cell adds nothing to a sum.
Decimal MoneyValue(const TCell& cell) { return MoneyInCell(cell); }

// Computed amounts go only into money cells: a table read from a file may hold anything.
void SetMoney(TStringGridEx& grid, int col, int row, const Decimal& amount) {
  if (grid.ReadCell(col, row).Kind() == CellKind::Cash) grid.GetCell(col, row).SetCash(amount);
}

bool IsItem(const TStringGridEx& costs, int row) { return ClassifyBudgetRow(costs, row) == BudgetRowKind::Item; }

// A group ends at the table's last row or where the next row is not an item (a category,
// sub-category, the total or another row).
bool IsLastItemOfGroup(const TStringGridEx& costs, int row) {
  return row == costs.RowCount() - 1 || !IsItem(costs, row + 1);
}

// No editable cell of the item holds a value.
bool IsEmptyItem(const TStringGridEx& costs, int row) {
  // Read-only cells, such as a computed total or an "X", are ignored, so an item holding only
  // computed values still counts as empty.
  for (int col = kCostNameColumn; col < kBudgetColumns; ++col) {
    const TCell& cell = costs.ReadCell(col, row);
    if (!cell.ReadOnly() && !cell.IsEmpty()) return false;
  }
  return true;
}

void DeleteItem(TStringGridEx& costs, int row) {
  // A share cell starting above the row spans down over it; once the row is deleted that block is
  // shrunk by one so it covers one row less.
  TCell* share = costs.CellAt(kShareColumn, row);
  TCell* spanning = share && share->Row() < row ? share : nullptr;
  costs.DeleteRow(row);
  if (spanning && spanning->RowSpan() > 1) spanning->ShrinkRowSpan(1);
}

void RemoveEmptyItems(TStringGridEx& costs) {
  int row = costs.FixedRows();
  while (row < costs.RowCount()) {
    // After a deletion the row index is not advanced, because the next row has moved into it; the
    // last item of a group is kept even when empty, so every group keeps one empty item to type
    // into.
    if (IsItem(costs, row) && IsEmptyItem(costs, row) && !IsLastItemOfGroup(costs, row))
      DeleteItem(costs, row);
    else
      ++row;
  }
}

// "1.1" gives "1.1.", "1." stays "1.".
std::string ItemPrefix(std::string_view structureNumber) {
  StringList parts = SplitString('.', structureNumber);
  if (parts.empty() || !parts.back().empty()) parts.emplace_back();
  return JoinStrings('.', parts);
}

void Renumber(TStringGridEx& costs) {
  std::string prefix;
  int counter = 0;
  // Example: category "2." followed by three items gives "2.1", "2.2", "2.3"; each non-item row
  // restarts the counter, and items before any non-item row get bare numbers "1", "2" because the
  // prefix is still empty.
  for (int row = costs.FixedRows(); row < costs.RowCount(); ++row) {
    if (IsItem(costs, row)) {
      costs.SetCells(kNumberColumn, row, prefix + std::to_string(++counter));
    } else {
      prefix = ItemPrefix(costs.ReadCell(kNumberColumn, row).GetCellText());
      counter = 0;
    }
  }
}

// "1.1.1" gives "1.1.2".
std::string NextItemNumber(std::string_view number) {
  StringList parts = SplitString('.', number);
  if (parts.empty()) parts.emplace_back();
  // A last part that is not a whole number counts as 0, so "1.1.x" gives "1.1.1".
  parts.back() = std::to_string(ReadIntegerText(parts.back()).value_or(0) + 1);
  return JoinStrings('.', parts);
}

std::string NewItemText(const TCell& cell) {
  // New money cells start at a formatted zero, read-only text cells get "X", and editable text
  // cells stay empty.
  if (cell.Kind() == CellKind::Cash) return FormatCash(Decimal());
  return cell.ReadOnly() ? "X" : "";
}

// A new empty item below the row, its cells like the row's; blocks reaching down into the row
// (the category's share) grow over the new one.
void AddItemBelow(TStringGridEx& costs, int row) {
  const int added = costs.InsertRow(row + 1);
  // Cells starting in this row are copied with a row span of 1; a cell started in a row above only
  // grows its span by one.
  for (int col = 0; col < costs.ColCount();) {
    const TCell& above = costs.ReadCell(col, row);
    if (above.Row() == row) {
      const TCell& copy = costs.PlaceCell(above.Settings(), col, added, above.ColSpan(), 1);
      costs.SetCells(col, added, NewItemText(copy));
    } else {
      costs.GetCell(col, row).GrowRowSpan(1);
    }
    // The step jumps past column spans, so a cell spanning three columns is handled once and col
    // moves to the column after it.
    col = std::max(col + 1, above.Col() + above.ColSpan());
  }
  // The number follows from the item above, so after Renumber an item "1.3" gets "1.4" below it
  // without renumbering the table again.
  costs.SetCells(kNumberColumn, added, NextItemNumber(costs.ReadCell(kNumberColumn, row).GetCellText()));
}

void AddEmptyItems(TStringGridEx& costs) {
  for (int row = costs.FixedRows(); row < costs.RowCount(); ++row)
    if (IsItem(costs, row) && IsLastItemOfGroup(costs, row) && !IsEmptyItem(costs, row)) {
      AddItemBelow(costs, row);
      // The new item is empty, so it would not get an item of its own, and the item above it is no
      // longer the last of its group.
      ++row;  // the new item is empty
    }
}

// Name, calculation and document of an item wrap when they do not fit on one line; the row
// grows to the tallest of them.
void FitItemHeights(TStringGridEx& costs) {
  constexpr int kTextColumns[] = {1, 2, 3};
  for (int row = costs.FixedRows(); row < costs.RowCount(); ++row) {
    // Empty items keep their height; a row's height only grows here and never shrinks, so
    // shortening a text leaves the row as tall as before.
    if (!IsItem(costs, row) || IsEmptyItem(costs, row)) continue;
    int height = costs.RowHeight(row);
    for (int col : kTextColumns) {
      const TCell& cell = costs.ReadCell(col, row);
      // Header cells, cells covering several rows and cells started in another row are left alone,
      // since their height is not this row's alone.
      if (cell.Fixed() || cell.RowSpan() != 1 || cell.Row() != row) continue;
      // The usable width is the block's width less the text margin on both sides.
      const int room = costs.BlockWidth(cell) - 2 * TStringGridEx::kTextMargin;
      if (!cell.Multiline() && costs.Measure().TextWidth(cell.GetCellText()) > room)
        costs.GetCell(col, row).SetMultiline(true);
      // Read again: a reading keeps what the cell was when it was read.
      height = std::max(height, costs.TextExtentHeight(costs.ReadCell(col, row)));
    }
    if (height > costs.RowHeight(row)) costs.SetRowHeight(row, height);
  }
}

void WriteSums(TStringGridEx& costs, int row, const MoneySums& sums) {
  // -1 means no category or sub-category has been met yet, so there is no row to write into.
  if (row < 0) return;
  for (int i = 0; i < 4; ++i) SetMoney(costs, kMoneyColumns[i], row, sums.Column(i));
}

MoneySums ReadItem(TStringGridEx& costs, int row) {
  MoneySums item;
  item.Fund = MoneyValue(costs.ReadCell(kFundColumn, row));
  item.OwnFinancial = MoneyValue(costs.ReadCell(kOwnFinancialColumn, row));
  item.OwnNonFinancial = MoneyValue(costs.ReadCell(kOwnNonFinancialColumn, row));
  const TCell& total = costs.ReadCell(kCostTotalColumn, row);
  // A read-only total is computed from the three sources and written back, e.g. 100,00 + 20,00 +
  // 5,00 gives 125,00; an editable total is taken as typed and may differ from their sum.
  if (total.ReadOnly()) {
    item.Total = item.Fund + item.OwnFinancial + item.OwnNonFinancial;
    SetMoney(costs, kCostTotalColumn, row, item.Total);
  } else {
    item.Total = MoneyValue(total);
  }
  return item;
}

struct CostTotals {
  int TotalRow = -1;  // -1: the table has none
  MoneySums Grand;
  Decimal CurrentFunding;     // from the fund, in current-cost sub-categories
  Decimal InvestmentFunding;  // from the fund, in investment sub-categories
};

// Adds up the items above the total row into their sub-categories, categories and the total.
CostTotals SumCosts(TStringGridEx& costs) {
  CostTotals totals;
  MoneySums category, subCategory;
  int categoryRow = -1;
  int subCategoryRow = -1;
  bool current = false;
  bool investment = false;
  // A group's sums are only complete when the next header row starts, so they are written just
  // before a new category, sub-category or the total begins.
  auto writeOut = [&] {
    WriteSums(costs, categoryRow, category);
    WriteSums(costs, subCategoryRow, subCategory);
  };
  for (int row = costs.FixedRows(); row < costs.RowCount(); ++row) {
    switch (ClassifyBudgetRow(costs, row)) {
      case BudgetRowKind::Item: {
        const MoneySums item = ReadItem(costs, row);
        category.Add(item);
        subCategory.Add(item);
        totals.Grand.Add(item);
        if (current) totals.CurrentFunding += item.Fund;
        if (investment) totals.InvestmentFunding += item.Fund;
        break;
      }
      case BudgetRowKind::Category:
        writeOut();
        // A new category also ends the old sub-category: subCategoryRow goes to -1 so items
        // directly under the category are not written into the previous category's last
        // sub-category.
        category = subCategory = MoneySums{};
        categoryRow = row;
        subCategoryRow = -1;
        current = investment = false;
        break;
      case BudgetRowKind::SubCategory: {
        writeOut();
        subCategory = MoneySums{};
        subCategoryRow = row;
        const std::string& name = costs.ReadCell(kCostNameColumn, row).GetCellText();
        // The flags come from words in the sub-category's name and are false for items directly
        // under a category; they only decide which of the two funding totals an item's fund amount
        // also goes into.
        current = name.find("bieżące") != std::string::npos;
        investment = name.find("inwestycyjne") != std::string::npos;
        break;
      }
      case BudgetRowKind::Total:
        writeOut();
        WriteSums(costs, row, totals.Grand);
        totals.TotalRow = row;
        // Rows below the total are revenue, handled by SumRevenue, so the walk stops at the first
        // total row.
        return totals;
      case BudgetRowKind::Other:
        break;
    }
  }
  return totals;
}

// The revenue items below the total row, summed into their category.
void SumRevenue(TStringGridEx& costs, int totalRow) {
  int categoryRow = -1;
  Decimal revenue;
  auto writeOut = [&] {
    // Only the cost total column is written, and only once a category has been seen; revenue items
    // above the first category are added up but land in no row, since the sum restarts at that
    // category.
    if (categoryRow >= 0) SetMoney(costs, kCostTotalColumn, categoryRow, revenue);
  };
  for (int row = totalRow + 1; row < costs.RowCount(); ++row) {
    const BudgetRowKind kind = ClassifyBudgetRow(costs, row);
    if (kind == BudgetRowKind::Category) {
      writeOut();
      categoryRow = row;
      revenue = Decimal();
    } else if (kind == BudgetRowKind::Item) {
      revenue += MoneyValue(costs.ReadCell(kCostTotalColumn, row));
    }
  }
  // The last category has no following header to trigger its write, so it is written after the
  // loop.
  writeOut();
}

// Each category's share of the requested funding; a share above the category's configured
// limit is flagged, one within it (or without a readable limit) keeps its colour.
void ApplyShares(TStringGridEx& costs) {
  for (const CategoryShare& share : CategoryShares(costs, Configuration())) {
    // Every share is written, including 0 while nothing is requested; the colour is touched only
    // when a limit was read.
    TCell& cell = costs.GetCell(kShareColumn, share.Row);
    cell.SetPercent(share.Share);
    if (share.Limit) cell.SetColor(share.AboveLimit ? kShareAboveLimitColor : costs.FixedColor());
  }
}

bool IsSummaryTable(const TStringGridEx& summary) {
  // The summary must reach both its total row and its amount column before any of its cells are
  // used.
  return summary.RowCount() > kSummaryTotalRow && summary.ColCount() > kSummaryAmountColumn;
}

FieldTexts FillSummaryAndB9(TStringGridEx& summary, const CostTotals& totals) {
  const MoneySums& grand = totals.Grand;
  Decimal nonEligible;
  // On a smaller summary nothing is written there and the non-eligible costs count as 0. Example:
  // eligible 10 000,00 and non-eligible 2 000,00 give a summary total and total-cost field of 12
  // 000,00, and the own-contribution field adds the 2 000,00 to the own financial and
  // non-financial amounts.
  if (IsSummaryTable(summary)) {
    SetMoney(summary, kSummaryAmountColumn, kSummaryEligibleRow, grand.Total);
    nonEligible = MoneyValue(summary.ReadCell(kSummaryAmountColumn, kSummaryNonEligibleRow));
    SetMoney(summary, kSummaryAmountColumn, kSummaryTotalRow, grand.Total + nonEligible);
  }
  const Decimal ownContribution = grand.OwnFinancial + grand.OwnNonFinancial;
  auto field = [](std::string_view suffix, const Decimal& amount) {
    return FieldText{PeriodField("B9", 1, suffix), FormatCash(amount)};
  };
  return {
      field(kTotalCost, grand.Total + nonEligible),
      field(kOwnContribution, nonEligible + ownContribution),
      field(kEligibleCosts, grand.Total),
      field(kOwnEligibleContribution, ownContribution),
      field(kFinancialContribution, grand.OwnFinancial),
      field(kNonFinancialContribution, grand.OwnNonFinancial),
      field(kRequestedFunding, grand.Fund),
      field(kCurrentCosts, totals.CurrentFunding),
      field(kInvestmentCosts, totals.InvestmentFunding),
  };
}

bool IsOwnMoneyCell(const TStringGridEx& grid, int col, int row) {
  // Out of range counts as no cell; otherwise the cell must start at this very position, span one
  // column and one row, and be a money cell, so a spanning cell or a cell of another kind is
  // refused.
  if (col >= grid.ColCount() || row >= grid.RowCount()) return false;
  const TCell& cell = grid.ReadCell(col, row);
  return cell.Col() == col && cell.Row() == row && cell.ColSpan() == 1 && cell.RowSpan() == 1 &&
         cell.Kind() == CellKind::Cash;
}

// The money columns a row of the cost table holds amounts in: all four above the total row and in
// it, the total alone in the revenue rows.
std::vector<int> MoneyColumnsOf(BudgetRowKind kind, bool belowTotal) {
  // Category, item and total rows up to the total row get all four columns, below it only the
  // total column; sub-categories below the total and other rows carry no amounts.
  if (kind == BudgetRowKind::Other || (belowTotal && kind == BudgetRowKind::SubCategory)) return {};
  if (belowTotal) return {kCostTotalColumn};
  return {std::begin(kMoneyColumns), std::end(kMoneyColumns)};
}

std::string NotAnAmountCell(std::string_view table, std::string_view rowNumber, int col) {
  // The column is reported 1-based, as the page shows it.
  return FormatText("%s, wiersz „%s”, kolumna %d: kwota nie stoi w osobnej komórce kwoty",
                    {table, QuotedFromFile(rowNumber, 40), col + 1});
}

std::string UnreadableCostCells(const TStringGridEx& costs) {
  constexpr std::string_view kCosts = "tabela kosztów";
  int totalRow = -1;
  // Only the first total row counts; the loop stops once it is found.
  for (int row = costs.FixedRows(); row < costs.RowCount() && totalRow < 0; ++row)
    if (ClassifyBudgetRow(costs, row) == BudgetRowKind::Total) totalRow = row;
  if (totalRow < 0) return FormatText("%s nie ma wiersza „Razem”", {kCosts});
  // The first problem found is returned and the rest is not checked; a row of the other kind is
  // refused as soon as any of its cells holds money.
  for (int row = costs.FixedRows(); row < costs.RowCount(); ++row) {
    const BudgetRowKind kind = ClassifyBudgetRow(costs, row);
    const bool belowTotal = row > totalRow;
    const std::string& number = costs.ReadCell(kNumberColumn, row).GetCellText();
    for (int col : MoneyColumnsOf(kind, belowTotal))
      if (!IsOwnMoneyCell(costs, col, row)) return NotAnAmountCell(kCosts, number, col);
    if (kind == BudgetRowKind::Other)
      for (int col = 0; col < costs.ColCount(); ++col)
        if (costs.ReadCell(col, row).Kind() == CellKind::Cash)
          return FormatText("%s, wiersz „%s”: kwota w wierszu, który nie jest ani pozycją, ani kategorią kosztów",
                            {kCosts, QuotedFromFile(number, 40)});
  }
  // The column count is checked after the cells, so a table with too few columns is reported at
  // its first missing amount cell.
  if (costs.ColCount() != kBudgetColumns)
    return FormatText("%s ma %d kolumn zamiast %d", {kCosts, costs.ColCount(), kBudgetColumns});
  return {};
}

std::string UnreadableSummaryCells(const TStringGridEx& summary) {
  for (int row : {kSummaryEligibleRow, kSummaryNonEligibleRow, kSummaryTotalRow})
    if (!IsOwnMoneyCell(summary, kSummaryAmountColumn, row))
      return NotAnAmountCell("tabela podsumowania", row < summary.RowCount() ? summary.Cells(0, row) : std::string(),
                             kSummaryAmountColumn);
  return {};
}

}  // namespace

std::string UnreadableBudgetCells(const TStringGridEx& costs, const TStringGridEx& summary) {
  // The summary is checked only when the cost table passes, so the message describes one table at
  // most.
  std::string costProblem = UnreadableCostCells(costs);
  return costProblem.empty() ? UnreadableSummaryCells(summary) : costProblem;
}

FieldTexts RecomputeBudget(TStringGridEx& costs, TStringGridEx& summary) {
  // A table that fails the check is not touched at all, not even reshaped.
  if (!UnreadableBudgetCells(costs, summary).empty()) return {};
  // Held-back updates keep the changes made here from notifying anyone, this recompute included.
  GridUpdate costsUpdate(costs);
  GridUpdate summaryUpdate(summary);
  // Renumbering follows deletion so the numbers close the gaps, new empty items take their number
  // from the renumbered item above, and the sums are taken only once the rows are final.
  RemoveEmptyItems(costs);
  Renumber(costs);
  AddEmptyItems(costs);
  FitItemHeights(costs);
  const CostTotals totals = SumCosts(costs);
  // Without a total row there are no sums to hand on, so no fields are returned.
  if (totals.TotalRow < 0) return {};
  SumRevenue(costs, totals.TotalRow);
  // Shares read the fund column of the category and total rows that SumCosts has just written, so
  // they come after it.
  ApplyShares(costs);
  return FillSummaryAndB9(summary, totals);
}

void ConnectBudget(TStringGridEx& costs, TStringGridEx& summary, BudgetSink sink) {
  // The grids are captured by reference and the sink moved in; the grid argument is ignored
  // because a change to either table recomputes both.
  auto recompute = [&costs, &summary, sink = std::move(sink)](TStringGridEx&) {
    const FieldTexts b9 = RecomputeBudget(costs, summary);
    // An empty sink only skips handing on the fields; the tables are recomputed all the same.
    if (sink) sink(b9);
  };
  costs.OnCellChange = recompute;
  summary.OnCellChange = recompute;
}

}  // namespace wzt
