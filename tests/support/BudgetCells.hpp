#pragma once
// Finding and typing into rows of a task's cost table by their "L.p.".
#include "core/budget/BudgetGrid.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace wzt::testing {

// The row whose "L.p." reads number; -1, and a failure of the test, when there is none.
inline int BudgetRowOf(const TStringGridEx& costs, std::string_view number) {
  for (int row = costs.FixedRows(); row < costs.RowCount(); ++row)
    if (costs.Cells(kNumberColumn, row) == number) return row;
  ADD_FAILURE() << "no row " << number;
  return -1;
}

// Commits text into a cell of that row as the cell editor does.
inline void TypeIntoBudget(TStringGridEx& costs, std::string_view number, int col, std::string_view text) {
  constexpr CalendarDate kToday{2025, 6, 15};
  EXPECT_TRUE(costs.GetCell(col, BudgetRowOf(costs, number)).ValidateEdit(text, kToday))
      << number << " " << col << " " << text;
}

}  // namespace wzt::testing
