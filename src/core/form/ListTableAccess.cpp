/*
 * Adapts a list-table grid to the extended-grid interface. Construction and clearing both rerun
 * the layout for the table's name, which empties the rows and reinstalls the cell-change rule.
 */
#include "core/form/ListTableAccess.hpp"

#include "core/form/ListTables.hpp"

#include <utility>

namespace wzt {

ListTableAccess::ListTableAccess(TStringGridEx& grid, std::string gridName, FormHost* host)
    : grid_(grid), gridName_(std::move(gridName)), host_(host) {
  SetUpListTable(grid_, gridName_, host_);
}

void ListTableAccess::ClearDataRows() { SetUpListTable(grid_, gridName_, host_); }

bool ListTableAccess::HoldsEntries() const {
  // Starts after the header rows, so titles never count as entries.
  for (int row = grid_.FixedRows(); row < grid_.RowCount(); ++row)
    if (!IsEmptyRow(grid_, row)) return true;
  return false;
}

bool IsListTable(std::string_view gridName) { return !ListTableColumns(gridName).empty(); }

}  // namespace wzt
