/*
 * Holds the rules on the cost table that several readers share: which category numbers carry a
 * share, where the first total row stands, what amount is requested and each category's share of
 * it. CategoryShares builds on the rest, reading the requested funding from the fund column of the
 * total row and dividing each category's fund amount by it.
 */
#include "core/budget/BudgetRules.hpp"

#include "core/budget/BudgetGrid.hpp"
#include "core/document/Configuration.hpp"

#include <algorithm>

namespace wzt {
namespace {

constexpr std::string_view kShareCategories[] = {"1", "4", "5", "6", "8"};

// Whether part ÷ whole × 100 exceeds the limit, compared exactly: 300,15 of 3 000,00 (10,005 %)
// is above a limit of 10 even though it is written "10,01 %", and one of 10,0049 % "10 %".
bool ShareAboveLimit(const Decimal& partTimes100, const Decimal& whole, const Decimal& limit) {
  // Multiplying the limit by the whole avoids a division; a negative whole flips the comparison,
  // since multiplying both sides by a negative number reverses the inequality.
  const Decimal limitPart = limit * whole;
  return whole.Negative() ? partTimes100 < limitPart : partTimes100 > limitPart;
}

}  // namespace

bool CarriesShare(std::string_view categoryNumber) {
  // Only one trailing dot is dropped, so "1." matches "1" while "1.." does not.
  if (categoryNumber.ends_with('.')) categoryNumber.remove_suffix(1);
  return std::find(std::begin(kShareCategories), std::end(kShareCategories), categoryNumber) !=
         std::end(kShareCategories);
}

std::optional<int> FindBudgetTotalRow(const TStringGridEx& costs) {
  for (int row = costs.FixedRows(); row < costs.RowCount(); ++row)
    if (ClassifyBudgetRow(costs, row) == BudgetRowKind::Total) return row;
  return std::nullopt;
}

Decimal MoneyInCell(const TCell& cell) { return cell.Kind() == CellKind::Cash ? cell.GetCash() : Decimal(); }

Decimal RequestedFunding(const TStringGridEx& costs) {
  if (costs.ColCount() < kBudgetColumns) return {};
  const std::optional<int> total = FindBudgetTotalRow(costs);
  return total ? MoneyInCell(costs.ReadCell(kFundColumn, *total)) : Decimal();
}

std::vector<CategoryShare> CategoryShares(const TStringGridEx& costs, TConfiguration& configuration) {
  std::vector<CategoryShare> shares;
  if (costs.ColCount() < kBudgetColumns) return shares;
  const int end = FindBudgetTotalRow(costs).value_or(costs.RowCount());
  const Decimal requested = RequestedFunding(costs);
  const Decimal hundred = Decimal::FromInteger(100);
  for (int row = costs.FixedRows(); row < end; ++row) {
    if (ClassifyBudgetRow(costs, row) != BudgetRowKind::Category) continue;
    const TCell& shareCell = costs.ReadCell(kShareColumn, row);
    // Categories whose share cell is not a percent cell, or is covered by a block started above,
    // are left out.
    if (shareCell.Kind() != CellKind::Percent || shareCell.Row() != row) continue;
    CategoryShare share{row, costs.Cells(kNumberColumn, row), costs.Cells(kCostNameColumn, row), {}, {}, false};
    if (!requested.IsZero()) {
      share.Limit = configuration.GetItem("BZ5_Section" + share.Number + "Percentage").AsDecimal();
      // Multiplying by 100 first makes the quotient a percent: 300,15 of 3 000,00 gives 30 015 ÷ 3
      // 000 = 10,005.
      const Decimal categoryFunding = MoneyInCell(costs.ReadCell(kFundColumn, row)) * hundred;
      // Three places cut off still round half away from zero to the two shown.
      share.Share = Decimal::Quotient(categoryFunding, requested, 3);
      share.AboveLimit = share.Limit && ShareAboveLimit(categoryFunding, requested, *share.Limit);
    }
    shares.push_back(std::move(share));
  }
  return shares;
}

}  // namespace wzt
