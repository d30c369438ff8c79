#pragma once
#include "core/form/FieldTexts.hpp"
#include "core/grid/StringGridEx.hpp"

#include <functional>
#include <string>

namespace wzt {

// Brings the budget up to date after a change of either table, with both tables' drawing and
// notifications held back meanwhile:
// 1. empty items that are not the last of their group are deleted, and the items renumbered;
// 2. the last item of a group that is not empty gets an empty item below it;
// 3. items grow to their texts (a text that does not fit on one line makes its cell multi-line);
// 4. the totals of every sub-category, category and of the whole are written into their rows;
// 5. the revenue items are summed into their category;
// 6. each category's share of the requested funding is written and coloured by its limit in the
//    configuration ("BZ5_Section1.Percentage" for category "1.");
// and the summary table is filled. Returns the period-1 fields of section B9 the budget decides
// (by base name, "B9_LaczneKoszty"), in the money format; none when the table has no total row.
// A money cell whose text is no amount makes it fail with the cell's error.
// A table whose cells cannot be read (UnreadableBudgetCells) is left as it stands: nothing is
// summed, and no fields are returned.
FieldTexts RecomputeBudget(TStringGridEx& costs, TStringGridEx& summary);

// The stored tables define their own layout, so a table read from a file may place its cells
// anywhere; the budget reads and writes its amounts at fixed columns. This says, in Polish, where
// an amount the budget reads or writes does not stand in a money cell of its own, at the place the
// page shows it (a cell spanning over it, a cell of another kind, a table of other columns, no
// total row); empty when both tables can be read.
std::string UnreadableBudgetCells(const TStringGridEx& costs, const TStringGridEx& summary);

// Gives both tables the change notification that recomputes the budget and hands the B9 values
// to the sink (the window writes them into the current task's fields).
using BudgetSink = std::function<void(const FieldTexts&)>;
void ConnectBudget(TStringGridEx& costs, TStringGridEx& summary, BudgetSink sink);

}  // namespace wzt
