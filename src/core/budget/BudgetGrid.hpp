#pragma once
#include "core/grid/StringGridEx.hpp"

// The budget of a task (attachment BZ5): a cost table of ten categories with their
// sub-categories and cost items, a total row and a revenue category, and a small summary table.
namespace wzt {

inline constexpr RgbColor kCategoryColor{255, 204, 153};
inline constexpr RgbColor kSubCategoryColor{204, 255, 204};
inline constexpr RgbColor kBudgetTotalColor{204, 255, 255};
inline constexpr RgbColor kShareAboveLimitColor{255, 136, 136};

// Columns of the cost table.
inline constexpr int kNumberColumn = 0;          // "L.p."
inline constexpr int kCostNameColumn = 1;
inline constexpr int kShareColumn = 4;           // the category's share of the requested funding
inline constexpr int kCostTotalColumn = 5;       // "Ogółem"
inline constexpr int kFundColumn = 6;            // "ze środków DORVA"
inline constexpr int kOwnFinancialColumn = 7;
inline constexpr int kOwnNonFinancialColumn = 8;
inline constexpr int kBudgetColumns = 9;
inline constexpr int kBudgetTitleRows = 3;

// Rows of the summary table; its amounts stand in column 2.
inline constexpr int kSummaryEligibleRow = 1;
inline constexpr int kSummaryNonEligibleRow = 2;
inline constexpr int kSummaryTotalRow = 5;
inline constexpr int kSummaryAmountColumn = 2;

// Clears both grids and lays out a new task's budget: every category with one empty item per
// sub-category, the total row, the revenue category with one empty item, and the summary table,
// every amount 0. The period title comes from the configuration ("BZ5_Periode1").
void BuildBudgetGrid(TStringGridEx& costs, TStringGridEx& summary);

// The height the summary table takes in the window.
int SummaryTableHeight(const TStringGridEx& summary);

// What a row of the cost table is, by its cells: an item has an editable name; of the other
// rows, one whose "L.p." cell spans five columns is the total, "1." a category and "1.1" a
// sub-category.
enum class BudgetRowKind { Item, Category, SubCategory, Total, Other };
BudgetRowKind ClassifyBudgetRow(const TStringGridEx& costs, int row);

}  // namespace wzt
