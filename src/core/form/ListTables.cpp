/*
 * Lays out and maintains the main window's list tables. The columns come from the form description
 * by grid name, ApplyListTableLayout rebuilds an empty table from them, and SetUpListTable
 * attaches an OnCellChange rule that tidies the empty rows. For the past-grants table, that rule
 * also writes two money-column sums into the host's total fields and refits the row heights.
 */
#include "core/form/ListTables.hpp"

#include "core/form/FormDescription.hpp"
#include "core/validation/Amounts.hpp"

#include <map>

namespace wzt {
namespace {

// The money columns of the past-grants table, counted among the non-fixed columns.
constexpr int kGrantedColumn = 3;
constexpr int kSettledColumn = 5;

// Columns are counted past the fixed ones, and a column beyond the grid sums to zero. Example:
// with FixedCols 0, nonFixedColumn 5 needs a ColCount of at least 6.
Decimal ColumnSum(const TStringGridEx& grid, int nonFixedColumn) {
  const int col = grid.FixedCols() + nonFixedColumn;
  Decimal sum;
  if (col >= grid.ColCount()) return sum;
  for (int row = grid.FixedRows(); row < grid.RowCount(); ++row) sum += CashAmountDef(grid.Cells(col, row));
  return sum;
}

// Rows are tidied first, so the totals and heights cover the final row set, all inside one
// GridUpdate.
void PastGrantsChanged(TStringGridEx& grid, FormHost* host) {
  GridUpdate update(grid);
  KeepOneEmptyRowAtEnd(grid);
  if (host) WriteFieldTexts(*host, PastGrantsTotals(grid));
  for (int row = grid.FixedRows(); row < grid.RowCount(); ++row) grid.FitRowHeight(row, grid.FixedCols());
}

}  // namespace

std::span<const ListTableColumn> ListTableColumns(std::string_view gridName) {
  const ControlSpec* entry = FindControlSpec(gridName);
  return entry ? entry->ListColumns : std::span<const ListTableColumn>{};
}

void ApplyListTableLayout(TStringGridEx& grid, std::span<const ListTableColumn> columns) {
  constexpr int kRowMargin = 6;
  GridUpdate update(grid);
  grid.ClearCells();
  grid.SetColCount(static_cast<int>(columns.size()));
  grid.SetRowCount(2);
  grid.SetFixedCols(0);
  grid.SetFixedRows(1);
  grid.SetDefaultRowHeight(grid.Measure().LineHeight() + kRowMargin);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const int col = static_cast<int>(i);
    grid.SetColWidth(col, columns[i].Width);
    grid.SetCells(col, 0, columns[i].Title);
    // Each column template starts from the grid's default cell settings and overrides only the
    // kind and the multiline flag.
    CellSettings settings = grid.DefaultCell().Settings();
    settings.Kind = columns[i].Kind;
    settings.Multiline = columns[i].Multiline;
    grid.SetColumnCell(col, TCell(grid, settings));
  }
}

bool IsEmptyRow(const TStringGridEx& grid, int row) {
  for (int col = grid.FixedCols(); col < grid.ColCount(); ++col)
    if (!grid.ReadCell(col, row).IsEmpty()) return false;
  return true;
}

void KeepOneEmptyRowAtEnd(TStringGridEx& grid) {
  GridUpdate update(grid);
  int row = grid.FixedRows();
  // Stops before the last row, which is checked on its own afterwards. Deleting keeps the index,
  // so the next row slides into place. Example: rows header, A, empty, empty become header, A,
  // empty; rows header, A gain an empty row.
  while (row < grid.RowCount() - 1) {
    if (IsEmptyRow(grid, row))
      grid.DeleteRow(row);
    else
      ++row;
  }
  if (!IsEmptyRow(grid, grid.RowCount() - 1)) grid.InsertRow(grid.RowCount());
}

FieldTexts PastGrantsTotals(const TStringGridEx& grid) {
  return {{std::string(kPastGrantsGrantedField), FormatCash(ColumnSum(grid, kGrantedColumn))},
          {std::string(kPastGrantsSettledField), FormatCash(ColumnSum(grid, kSettledColumn))}};
}

void SetUpListTable(TStringGridEx& grid, std::string_view gridName, FormHost* host) {
  ApplyListTableLayout(grid, ListTableColumns(gridName));
  // The lambda copies the host pointer; a null host skips the totals but still tidies the rows and
  // fits the heights.
  if (gridName == kPastGrantsGrid)
    grid.OnCellChange = [host](TStringGridEx& changed) { PastGrantsChanged(changed, host); };
  else
    grid.OnCellChange = KeepOneEmptyRowAtEnd;
}

}  // namespace wzt
