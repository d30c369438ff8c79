#pragma once
#include "core/grid/StringGridEx.hpp"
#include "core/text/Decimal.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The fund's rules over a task's cost table, asked alike by the budget page, the verification,
// the print and the export: which categories carry a share of the requested funding, where the
// total stands and which shares exceed their limits.
namespace wzt {

class TConfiguration;

// Whether a category ("1." or "1") has its share of the requested funding computed: 1, 4, 5, 6, 8.
bool CarriesShare(std::string_view categoryNumber);

// The row of the total ("Razem"), or nothing when the table has none.
std::optional<int> FindBudgetTotalRow(const TStringGridEx& costs);

// The amount of a money cell of the cost table; 0 for a cell of another kind.
Decimal MoneyInCell(const TCell& cell);

// The requested funding: the fund's column of the total row, 0 without a total row.
Decimal RequestedFunding(const TStringGridEx& costs);

// One category's share of the requested funding against its configured limit
// ("BZ5_Section1.Percentage" for "1.").
struct CategoryShare {
  int Row = 0;
  std::string Number;  // "1."
  std::string Name;
  Decimal Share;                 // in percent, cut off after three places
  std::optional<Decimal> Limit;  // nothing: no readable limit configured, or nothing requested
  bool AboveLimit = false;       // compared exactly, not on the rounded share
};

// Every category with a share cell above the total row (the fund's amount of the category over
// the requested funding; all 0 while nothing is requested).
std::vector<CategoryShare> CategoryShares(const TStringGridEx& costs, TConfiguration& configuration);

}  // namespace wzt
