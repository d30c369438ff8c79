#include "app/QtExtendedGrid.hpp"

#include "app/CellEditor.hpp"
#include "app/GridWidget.hpp"
#include "app/QtFormHost.hpp"

namespace wzt::app {

QtExtendedGridControl::QtExtendedGridControl(QtFormHost& host, std::string name, GridWidget* grid)
    : QtControl(host, ControlKind::ExtendedGrid, name, grid), grid_(grid), table_(grid->Grid(), name, &host) {
  // The date button of a date cell opens the window's date picker, as beside a date field.
  grid->Editor().DateButtonClicked = [&host](QLineEdit* field, QWidget* button) {
    emit host.DateButtonClicked(field, button);
  };
}

// The table's rule writes into the host, which goes before the window's widgets do.
QtExtendedGridControl::~QtExtendedGridControl() {
  if (grid_) grid_->Grid().OnCellChange = nullptr;
}

}  // namespace wzt::app
