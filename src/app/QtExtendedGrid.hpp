#pragma once
#include "app/QtControls.hpp"
#include "core/form/ListTableAccess.hpp"

#include <QPointer>

namespace wzt::app {

class GridWidget;

// A list table of the window (representatives, authorised persons, past grants, bank accounts):
// the document's view of its grid widget, which draws and edits the table.
class QtExtendedGridControl : public QtControl {
 public:
  QtExtendedGridControl(QtFormHost& host, std::string name, GridWidget* grid);
  ~QtExtendedGridControl() override;
  ExtendedGridAccess* ExtendedGrid() override { return &table_; }

 private:
  QPointer<GridWidget> grid_;
  ListTableAccess table_;
};

}  // namespace wzt::app
