/*
 * Draws a TStringGridEx in a scroll area and edits it through a CellEditor it creates and deletes
 * itself. The grid's invalidate callbacks drive the work: a full change refits the column widths,
 * scroll ranges, editor place and height, while a cell change repaints only those blocks. Painting
 * splits the view into four bands, fixed and scrolling columns by fixed and scrolling rows, and
 * each band has its own scroll offset. Moves by mouse, keys and Tab all end in MoveTo, which
 * selects the cell (the grid may refuse), scrolls it into view and opens the editor. Changes and
 * focus are reported for accessibility.
 */
#include "app/GridWidget.hpp"

#include "app/CellEditor.hpp"
#include "app/TypedKeys.hpp"
#include "app/accessibility/Accessibility.hpp"
#include "app/accessibility/ProgramColours.hpp"
#include "print/GridPainter.hpp"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <set>
#include <utility>

namespace wzt::app {
namespace {

// Filled behind the cells, so the gaps of kGridLineWidth between blocks read as grid lines.
const QColor kGridLineColor(200, 200, 200);

// Scrolls so that [start, end) of the content lies in the part of the view after the fixed
// columns (rows), showing its start when it does not fit.
void ScrollToShow(QScrollBar& bar, int start, int end, int fixedExtent, int viewExtent) {
  if (end - bar.value() > viewExtent) bar.setValue(end - viewExtent);
  if (start - bar.value() < fixedExtent) bar.setValue(start - fixedExtent);
}

// The range is the content beyond the view; a page step covers only the scrolling part, the view
// less the fixed headers. The floors of 1 keep both steps positive when the view is smaller than
// its headers.
void SetScrollRange(QScrollBar& bar, int content, int view, int fixed, int step) {
  bar.setRange(0, std::max(content - view, 0));
  bar.setPageStep(std::max(view - fixed, 1));
  bar.setSingleStep(std::max(step, 1));
}

}  // namespace

// measure_ is built from the widget's font before grid_ is given it; the editor is created before
// it is handed to the grid.
GridWidget::GridWidget(QWidget* parent) : QAbstractScrollArea(parent), measure_(font()), editor_(nullptr) {
  grid_.SetTextMeasure(measure_);
  editor_ = new CellEditor(*this);
  grid_.SetEditor(editor_);
  grid_.OnInvalidate = [this] { Invalidated(); };
  grid_.OnInvalidateCells = [this](const std::vector<GridPosition>& cells) { CellsInvalidated(cells); };
  setFocusPolicy(Qt::StrongFocus);
  setStatusTip("Tab - następna komórka tabeli, Ctrl+Tab - następne pole wniosku.");
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  UpdateScrollBars();
  ReportGridChange(*this, nullptr);
}

// The callbacks are cleared and the editor detached before it is deleted, so the grid cannot call
// back into this half-destroyed widget or into a deleted editor.
GridWidget::~GridWidget() {
  grid_.OnInvalidate = nullptr;
  grid_.OnInvalidateCells = nullptr;
  grid_.OnCellChange = nullptr;
  grid_.SetEditor(nullptr);
  delete editor_;
}

// A fixed band gets no offset on that axis: it stays where it is drawn.
QPoint GridWidget::ScrollOffset(bool colScrolls, bool rowScrolls) const {
  return {colScrolls ? horizontalScrollBar()->value() : 0, rowScrolls ? verticalScrollBar()->value() : 0};
}

QRect GridWidget::BlockRect(const TCell& cell, QPoint offset) const {
  return {ColumnLeft(grid_, cell.Col()) - offset.x(), RowTop(grid_, cell.Row()) - offset.y(), grid_.ShownBlockWidth(cell),
          grid_.ShownBlockHeight(cell)};
}

// A block scrolls on an axis only when its origin lies past the frozen columns or the fixed rows.
QRect GridWidget::CellRect(const TCell& cell) const {
  return BlockRect(cell, ScrollOffset(cell.Col() >= FrozenCols(), cell.Row() >= grid_.FixedRows()));
}

void GridWidget::SetFrozenColumns(int count) {
  frozenCols_ = count;
  UpdateScrollBars();
  viewport()->update();
}

// The frozen columns stay only while they leave room for the others; the fixed ones always stay.
int GridWidget::FrozenCols() const {
  // With 1 fixed column, 3 frozen and a viewport 400 wide, ColumnLeft(3) = 300 and 300 + 150 >
  // 400, so only the fixed column stays. The clamp to ColCount - 1 keeps at least one column
  // scrolling.
  constexpr int kLeastScrollingWidth = 150;
  const int frozen = std::clamp(frozenCols_, grid_.FixedCols(), grid_.ColCount() - 1);
  if (frozen > grid_.FixedCols() && ColumnLeft(grid_, frozen) + kLeastScrollingWidth > viewport()->width())
    return grid_.FixedCols();
  return frozen;
}

// A point left of the frozen edge is looked up from column 0 with no sideways offset; any other
// point is looked up in the scrolled content from the first scrolling column. Rows work the same
// way with the fixed rows.
std::optional<GridPosition> GridWidget::PositionAt(QPoint point) const {
  const bool fixedCol = point.x() < ColumnLeft(grid_, FrozenCols());
  const bool fixedRow = point.y() < FixedRowsHeight(grid_);
  const QPoint content = point + ScrollOffset(!fixedCol, !fixedRow);
  const int col = ColumnAtX(grid_, content.x(), fixedCol ? 0 : FrozenCols());
  const int row = RowAtY(grid_, content.y(), fixedRow ? 0 : grid_.FixedRows());
  if (col < 0 || row < 0) return std::nullopt;
  return GridPosition{col, row};
}

// Selectable is asked first; a false from SelectCell (a refused edited value) leaves the
// selection, the view and the editor as they were.
bool GridWidget::MoveTo(GridPosition position) {
  if (Selectable && !Selectable(position)) return false;
  if (!grid_.SelectCell(position.Col, position.Row)) return false;
  EnsureVisible(position);
  OpenEditorAtCurrent();
  return true;
}

// Page steps are the rows that fit in the viewport. Home and End step a whole grid width, so they
// go as far as MovedWithinData lets them. A handled key returns true even when MoveTo refused the
// move.
bool GridWidget::MoveByKey(int key) {
  const int page = RowsPerPage();
  const int across = grid_.ColCount();
  QPoint step;
  switch (key) {
    case Qt::Key_Up: step = {0, -1}; break;
    case Qt::Key_Down: step = {0, 1}; break;
    case Qt::Key_Left: step = {-1, 0}; break;
    case Qt::Key_Right: step = {1, 0}; break;
    case Qt::Key_PageUp: step = {0, -page}; break;
    case Qt::Key_PageDown: step = {0, page}; break;
    case Qt::Key_Home: step = {-across, 0}; break;
    case Qt::Key_End: step = {across, 0}; break;
    default: return false;
  }
  MoveTo(MovedWithinData(grid_, {grid_.Col(), grid_.Row()}, step.x(), step.y()));
  return true;
}

// TabTarget starts from the current position passed through MovedWithinData with no step, the same
// start that OpenEditorAtCurrent uses.
void GridWidget::MoveByTab(bool backwards) {
  MoveTo(TabTarget(grid_, MovedWithinData(grid_, {grid_.Col(), grid_.Row()}, 0, 0), backwards));
}

// An editor still visible after EndEdit means its value was refused, and the focus stays. The grid
// takes the focus first, so focusNextPrevChild moves on from the grid rather than from the
// editor's field.
void GridWidget::LeaveGrid(bool backwards) {
  editor_->EndEdit();
  if (editor_->IsVisible()) return;
  setFocus(Qt::OtherFocusReason);
  focusNextPrevChild(!backwards);
}

// When that position differs from the selection, the selection moves there first; a refusal stops
// before BeginEdit.
void GridWidget::OpenEditorAtCurrent() {
  const GridPosition at = MovedWithinData(grid_, {grid_.Col(), grid_.Row()}, 0, 0);
  if ((at.Col != grid_.Col() || at.Row != grid_.Row()) && !grid_.SelectCell(at.Col, at.Row)) return;
  grid_.GetCell(at.Col, at.Row).BeginEdit();
}

// A viewport 200 high with rows of 20 and a line of 1 gives 200 / 21 = 9 rows. Both floors keep
// the result at least 1.
int GridWidget::RowsPerPage() const {
  return std::max(viewport()->height() / std::max(grid_.DefaultRowHeight() + TStringGridEx::kGridLineWidth, 1), 1);
}

// Each axis is adjusted only for a scrolling position, and the block is kept clear of the fixed
// area (the frozen columns' width, the fixed rows' height).
void GridWidget::EnsureVisible(GridPosition position) {
  const TCell& cell = grid_.ReadCell(position.Col, position.Row);
  if (position.Col >= FrozenCols()) {
    const int left = ColumnLeft(grid_, cell.Col());
    ScrollToShow(*horizontalScrollBar(), left, left + grid_.ShownBlockWidth(cell), ColumnLeft(grid_, FrozenCols()),
                 viewport()->width());
  }
  if (position.Row >= grid_.FixedRows()) {
    const int top = RowTop(grid_, cell.Row());
    ScrollToShow(*verticalScrollBar(), top, top + grid_.ShownBlockHeight(cell), FixedRowsHeight(grid_),
                 viewport()->height());
  }
}

// The list-grid rule is given the style's scroll bar thickness.
int GridWidget::ListHeight() const {
  return ListGridHeight(grid_, style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
}

// The width of the defined columns plus the frame on both sides.
QSize GridWidget::sizeHint() const {
  return {DefinedColumnsWidth(grid_) + 2 * frameWidth(), ListHeight()};
}

QSize GridWidget::minimumSizeHint() const { return {100, ListHeight()}; }

void GridWidget::SetFillsWidth(bool fills, std::vector<int> takers) {
  fillsWidth_ = fills;
  widthTakers_ = std::move(takers);
  FillWidth();
}

// Filling fits the columns to the viewport width, shared by the takers; otherwise each column fits
// its text.
void GridWidget::FillWidth() {
  if (fillsWidth_)
    FitToWidth(grid_, viewport()->width(), widthTakers_);
  else
    FitToText(grid_);
}

// A full change: widths are refitted before the scroll ranges that depend on them. Geometry is
// asked for only when the height differs from ListHeight, which sizeHint reports.
void GridWidget::Invalidated() {
  FillWidth();
  UpdateScrollBars();
  viewport()->update();
  editor_->Place();
  if (height() != ListHeight()) updateGeometry();
  ReportGridChange(*this, nullptr);
}

// Only texts or looks changed: their blocks are repainted, nothing moves.
void GridWidget::CellsInvalidated(const std::vector<GridPosition>& cells) {
  QRegion changed;
  // Positions past the current column or row count are skipped.
  for (const GridPosition& at : cells)
    if (at.Col < grid_.ColCount() && at.Row < grid_.RowCount()) changed += CellRect(grid_.ReadCell(at.Col, at.Row));
  viewport()->update(changed);
  ReportGridChange(*this, &cells);
}

// The horizontal fixed part ends at the frozen columns, not only at the stored fixed ones.
void GridWidget::UpdateScrollBars() {
  const QSize view = viewport()->size();
  SetScrollRange(*horizontalScrollBar(), ColumnLeft(grid_, grid_.ColCount()), view.width(), ColumnLeft(grid_, FrozenCols()),
                 grid_.DefaultColWidth());
  SetScrollRange(*verticalScrollBar(), RowTop(grid_, grid_.RowCount()), view.height(), FixedRowsHeight(grid_),
                 grid_.DefaultRowHeight());
}

// Tab is taken here rather than in keyPressEvent because QWidget::event uses Tab and Backtab to
// move the focus before keyPressEvent sees them. Shift+Tab may arrive as Backtab or as Tab with
// Shift. Alt+Tab goes to the base class.
bool GridWidget::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (tab && !(key->modifiers() & Qt::AltModifier)) {
      const bool backwards = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
      if (key->modifiers() & Qt::ControlModifier)
        LeaveGrid(backwards);
      else
        MoveByTab(backwards);
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

// Every dirty part gets the grid's background first. While the grid's UpdateCount is above zero,
// only that background is painted.
void GridWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRegion& dirty = event->region();
  for (const QRect& part : dirty) painter.fillRect(part, print::ToQColor(grid_.Color()));
  if (grid_.UpdateCount() > 0) return;
  painter.setFont(font());
  // The cells' text is black: a disabled grid greys its cells only as far as black still reads.
  const QColor disabled = ReadableTextOn(palette().color(QPalette::Button), Qt::black) == Qt::black
                              ? palette().color(QPalette::Button)
                              : ToColour(kButtonFaceColor);
  print::CellPaintState state{isEnabled(), disabled};
  state.wrapsHeaders = true;
  const int frozen = FrozenCols();
  // The frozen columns are painted as fixed ones: they do not scroll.
  const Band scrollingCols{frozen, grid_.ColCount(), true};
  const Band fixedCols{0, frozen, false};
  const Band scrollingRows{grid_.FixedRows(), grid_.RowCount(), true};
  const Band fixedRows{0, grid_.FixedRows(), false};
  // An edit repaints a few scattered cells (the item, its sums, the shares): each part alone.
  for (const QRect& part : dirty)
    // The fixed cells last: they stay over whatever scrolls beneath them.
    for (const Band& rows : {scrollingRows, fixedRows})
      for (const Band& cols : {scrollingCols, fixedCols}) PaintRegion(painter, part, cols, rows, state);
}

// The part of the view that belongs to this pair of bands is cut to the dirty rectangle. With the
// fixed corner at (120, 40), scrolling columns and fixed rows cover x from 120 to the right edge
// and y from 0 to 39. The bands' content, shifted by its offset, is filled with the line colour.
// Cells are then walked with left and top advanced by their shown size plus a line, and the loops
// stop past the region.
void GridWidget::PaintRegion(QPainter& painter, const QRect& dirty, Band cols, Band rows, const print::CellPaintState& state) {
  if (cols.first >= cols.end || rows.first >= rows.end) return;
  const QPoint offset = ScrollOffset(cols.scrolls, rows.scrolls);
  const QPoint fixedCorner(ColumnLeft(grid_, FrozenCols()), FixedRowsHeight(grid_));
  const QRect view = viewport()->rect();
  const QRect region = QRect(QPoint(cols.scrolls ? fixedCorner.x() : 0, rows.scrolls ? fixedCorner.y() : 0),
                             QPoint(cols.scrolls ? view.right() : fixedCorner.x() - 1,
                                    rows.scrolls ? view.bottom() : fixedCorner.y() - 1)) &
                       dirty;
  if (region.isEmpty()) return;
  painter.save();
  painter.setClipRect(region);
  const QRect covered(QPoint(ColumnLeft(grid_, cols.first), RowTop(grid_, rows.first)) - offset,
                      QPoint(ColumnLeft(grid_, cols.end), RowTop(grid_, rows.end)) - offset - QPoint(1, 1));
  painter.fillRect(covered & region, kGridLineColor);
  // A block is painted once, where it is first met: by the origin its cells read.
  std::set<std::pair<int, int>> painted;
  int top = covered.top();
  for (int row = rows.first; row < rows.end && top <= region.bottom(); ++row) {
    const int bottom = top + grid_.ShownRowHeight(row);
    int left = covered.left();
    for (int col = cols.first; col < cols.end && left <= region.right(); ++col) {
      const int right = left + grid_.ShownColWidth(col);
      // Cells ending before the region are not painted but still advance left and top.
      if (bottom >= region.top() && right >= region.left()) {
        const TCell& cell = grid_.ReadCell(col, row);
        if (painted.insert({cell.Col(), cell.Row()}).second) PaintGridCell(painter, cell, BlockRect(cell, offset), state);
      }
      left = right + TStringGridEx::kGridLineWidth;
    }
    top = bottom + TStringGridEx::kGridLineWidth;
  }
  painter.restore();
}

// TextMarks, when set, adds marks to a copy of the state, so the shared state stays unmarked for
// the other cells.
void GridWidget::PaintGridCell(QPainter& painter, const TCell& cell, const QRect& block,
                               const print::CellPaintState& state) {
  if (!TextMarks) return print::PaintCell(painter, cell, block, state);
  print::CellPaintState marked = state;
  marked.textMarks = TextMarks(cell);
  print::PaintCell(painter, cell, block, marked);
}

// A click outside the cells only ends the edit. Clicks on fixed cells move nothing; other buttons
// go to the base class.
void GridWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  const std::optional<GridPosition> at = PositionAt(event->position().toPoint());
  if (!at) {
    editor_->EndEdit();
    return;
  }
  if (at->Col >= grid_.FixedCols() && at->Row >= grid_.FixedRows()) MoveTo(*at);
}

void GridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && PositionAt(event->position().toPoint())) OpenEditorAtCurrent();
}

// Moving keys come first, then Return, Enter and F2, then typed characters; anything else goes to
// the base class. The key is forwarded to the editor's field only when the editor did open, which
// it does not for a read-only cell.
void GridWidget::keyPressEvent(QKeyEvent* event) {
  if (MoveByKey(event->key())) return;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
      OpenEditorAtCurrent();
      return;
    default:
      break;
  }
  if (!TypedCharacter(*event)) return QAbstractScrollArea::keyPressEvent(event);
  // Typing opens the editor, whose whole text the character then replaces.
  OpenEditorAtCurrent();
  if (editor_->IsVisible()) QCoreApplication::sendEvent(&editor_->ActiveField(), event);
}

void GridWidget::wheelEvent(QWheelEvent* event) {
  // Only the grid being edited takes the wheel; over any other the page scrolls.
  if (!hasFocus() && !editor_->HasFocus()) return event->ignore();
  QAbstractScrollArea::wheelEvent(event);
}

// Tab into the grid opens its first data cell, and Backtab its last cell. Nothing moves when the
// editor is already open.
void GridWidget::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  ReportGridFocus(*this);
  if (editor_->IsVisible()) return;
  if (event->reason() == Qt::TabFocusReason) MoveTo({grid_.FixedCols(), grid_.FixedRows()});
  if (event->reason() == Qt::BacktabFocusReason) MoveTo({grid_.ColCount() - 1, grid_.RowCount() - 1});
}

// The width is refitted before the scroll ranges, and the editor is placed over its cell's new
// rectangle.
void GridWidget::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  FillWidth();
  UpdateScrollBars();
  editor_->Place();
}

// The whole view is repainted rather than its pixels moved, since the fixed bands must not move;
// the editor follows its cell.
void GridWidget::scrollContentsBy(int, int) {
  viewport()->update();
  editor_->Place();
}

// A new font reaches measure_, so the grid measures text with the font it is painted in.
void GridWidget::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) measure_.SetFont(font());
  if (event->type() == QEvent::FontChange || event->type() == QEvent::EnabledChange) viewport()->update();
}

// Every grid is committed even after one refuses, so each refused value shows its own balloon.
bool EndCellEditing(QWidget& root) {
  bool allTaken = true;
  for (GridWidget* grid : root.findChildren<GridWidget*>()) {
    grid->Editor().EndEdit();
    allTaken = allTaken && !grid->Editor().IsVisible();
  }
  return allTaken;
}

}  // namespace wzt::app
