#pragma once
#include "core/grid/GridTypes.hpp"

#include <QAccessibleWidget>
#include <QPointer>
#include <map>
#include <optional>
#include <vector>

namespace wzt::app {

class GridWidget;
class GridCellAccessible;

// The extended grid as assistive technology reads it: a table of all its rows and columns (the
// header rows among them), each cell with its text, kind and headers; a merged block is one cell
// spanning its rows and columns. The open cell editor is the last child while it is shown.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit GridAccessible(GridWidget* grid);
  ~GridAccessible() override;

  void* interface_cast(QAccessible::InterfaceType type) override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;

  QAccessibleInterface* cellAt(int row, int column) const override;
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QString columnDescription(int column) const override;
  QString rowDescription(int row) const override;
  int columnCount() const override;
  int rowCount() const override;
  int selectedCellCount() const override;
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  QList<QAccessibleInterface*> selectedCells() const override;
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent* event) override;

  // The table of a grid that assistive technology has asked about; null while none has.
  static GridAccessible* Of(const GridWidget& grid);

  GridWidget& Grid() const;
  // The rows, columns or spans may have changed: when they did, every cell is read afresh.
  void StructureMayHaveChanged();
  void ForgetCells();
  // Texts changed: the cells that assistive technology already knows report their new names;
  // a new current cell is reported as the focused child.
  void CellsChanged(const std::vector<GridPosition>& cells);
  void FollowCurrentCell();
  // The current cell as the focused one: the grid has just taken the focus, or the cell changed.
  void ReportCurrentCell(bool focused);

 private:
  // The positions that start a cell's block, in reading order.
  const std::vector<GridPosition>& Blocks() const;
  std::vector<GridPosition> ReadBlocks() const;
  int BlockIndex(GridPosition at) const;
  GridCellAccessible* CellOf(int blockIndex) const;
  QAccessibleInterface* EditorInterface() const;

  mutable std::vector<GridPosition> blocks_;
  mutable std::map<std::pair<int, int>, int> blockIndex_;  // (row, column) of a block's start
  mutable std::vector<GridCellAccessible*> cells_;
  mutable bool blocksRead_ = false;
  std::optional<GridPosition> current_;
};

// What a cell of the grid says about itself: its column's header texts and its kind.
QString CellDescription(const GridWidget& grid, GridPosition at);
// The header texts of a column, top to bottom, without repeats.
QString ColumnHeaderText(const GridWidget& grid, int column);

}  // namespace wzt::app
