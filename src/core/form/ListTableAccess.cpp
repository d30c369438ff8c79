#include "core/form/ListTableAccess.hpp"

#include "core/form/ListTables.hpp"

#include <utility>

namespace wzt {

ListTableAccess::ListTableAccess(TStringGridEx& grid, std::string gridName, FormHost* host)
    : grid_(grid), gridName_(std::move(gridName)), host_(host) {
  SetUpListTable(grid_, gridName_, host_);
}

void ListTableAccess::ClearDataRows() { SetUpListTable(grid_, gridName_, host_); }

bool IsListTable(std::string_view gridName) { return !ListTableColumns(gridName).empty(); }

}  // namespace wzt
