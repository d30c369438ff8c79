#pragma once
#include "print/QtTextMeasure.hpp"
#include "core/grid/GridGeometry.hpp"
#include "core/grid/StringGridEx.hpp"

#include <QAbstractScrollArea>
#include <functional>
#include <optional>

namespace wzt::print {
struct CellPaintState;
}

namespace wzt::app {

class CellEditor;

// The window's extended grid: draws its TStringGridEx (header rows and columns stay in place
// while the rest scrolls) and edits it through its cell editor. Clicking or moving to an editable
// cell opens the editor there; Enter, F2, a double click or typing open it on the current cell.
// Tab moves from cell to cell (Ctrl+Tab leaves the grid, and Tab into the grid opens its first
// cell, Shift+Tab its last); the arrow and page keys move the selection. Every move commits the
// edited value first and stops at a refused one.
class GridWidget : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit GridWidget(QWidget* parent = nullptr);
  ~GridWidget() override;

  TStringGridEx& Grid() { return grid_; }
  CellEditor& Editor() const { return *editor_; }

  // The rectangle of the cell's block in the viewport.
  QRect CellRect(const TCell& cell) const;
  // The position under a point of the viewport; nothing outside the cells.
  std::optional<GridPosition> PositionAt(QPoint point) const;

  // Moves the selection (committing the edited value first) and opens the editor there when the
  // cell is editable; false when a refused value kept the selection where it was.
  bool MoveTo(GridPosition position);
  // Arrows, Page Up, Page Down, Home and End move the selection among the data cells; false for
  // any other key.
  bool MoveByKey(int key);
  void MoveByTab(bool backwards);
  // Commits and, when the value is taken, gives the focus to the next (previous) control.
  void LeaveGrid(bool backwards);
  // Opens the editor on the cell at the current position (nothing for a read-only cell).
  void OpenEditorAtCurrent();

  // On screen only, never in the stored table: every one-line column as wide as its widest value,
  // the last text column taking the width the columns leave free, and header titles wrapped.
  // The columns given share the free width (the last text column when none are).
  void SetFillsWidth(bool fills, std::vector<int> takers = {});
  // The first columns stay in view while the others scroll sideways, as the fixed ones do, as long
  // as the view leaves the others room; the stored fixed columns do not change.
  void SetFrozenColumns(int count);
  int FrozenCols() const;

  // The height the list-grid rule gives this grid for its rows; the widget asks for it.
  virtual int ListHeight() const;

  // Positions the selection may not move to (the grid's own rule); every one when unset.
  std::function<bool(GridPosition)> Selectable;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  // Paints one cell's block; a grid that draws some cells otherwise overrides it.
  virtual void PaintGridCell(QPainter& painter, const TCell& cell, const QRect& block, const print::CellPaintState& state);

 private:
  // A range of columns or rows that scroll together (or stay, for the fixed ones).
  struct Band {
    int first;
    int end;  // one past the last
    bool scrolls;
  };
  void Invalidated();
  void CellsInvalidated(const std::vector<GridPosition>& cells);
  void FillWidth();
  void UpdateScrollBars();
  QPoint ScrollOffset(bool colScrolls, bool rowScrolls) const;
  QRect BlockRect(const TCell& cell, QPoint offset) const;
  void PaintRegion(QPainter& painter, const QRect& dirty, Band cols, Band rows, const print::CellPaintState& state);
  void EnsureVisible(GridPosition position);
  int RowsPerPage() const;

  print::QtTextMeasure measure_;
  TStringGridEx grid_;
  CellEditor* editor_;
  bool fillsWidth_ = false;
  std::vector<int> widthTakers_;
  int frozenCols_ = 0;
};

// Commits the value of every open cell editor of the grids below root, as leaving them would;
// false when a refused value keeps one of them open (its balloon then shows why).
bool EndCellEditing(QWidget& root);

}  // namespace wzt::app
