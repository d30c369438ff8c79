#include "app/ScheduleGrid.hpp"

#include "app/CellEditor.hpp"
#include "app/PageLayout.hpp"
#include "app/QtControls.hpp"
#include "app/QtFormHost.hpp"
#include "app/accessibility/ProgramColours.hpp"
#include "core/document/Configuration.hpp"
#include "core/grid/GridGeometry.hpp"
#include "core/form/FormDescription.hpp"
#include "print/GridPainter.hpp"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace wzt::app {
namespace {

constexpr int kMinimumHeight = 50;
constexpr int kTaskScheduleMaximumHeight = 350;
constexpr int kContentMargin = 2;

// The project schedule, shown and never stored: the document keeps the sub-tasks themselves.
class QtProjectScheduleControl : public QtControl {
 public:
  QtProjectScheduleControl(QtFormHost& host, std::string name, QWidget* widget)
      : QtControl(host, ControlKind::ExtendedGrid, std::move(name), widget) {}
};

// The task schedule as the document copies a plain grid.
class QtTaskScheduleControl : public QtControl {
 public:
  QtTaskScheduleControl(QtFormHost& host, std::string name, TaskScheduleWidget* widget)
      : QtControl(host, ControlKind::StringGrid, std::move(name), widget), widget_(widget) {}
  PlainGridAccess* PlainGrid() override { return widget_ ? &widget_->Model().Access() : nullptr; }

 private:
  QPointer<TaskScheduleWidget> widget_;
};

}  // namespace

ScheduleGridWidget::ScheduleGridWidget(QWidget* parent) : GridWidget(parent) {
  viewport()->setMouseTracking(true);
  // A name being typed shows whole: its row grows with it (and the editor, laid over the row, too).
  connect(&Editor(), &CellEditor::TextEdited, this, [this](const QString& text) {
    if (const TCell* edited = Editor().EditedCell(); edited && edited->Multiline())
      GrowRowForText(Grid(), *edited, text.toStdString());
  });
}

int ScheduleGridWidget::RowsHeight(int margin, int limit) const {
  // Reading the grid's sizes changes nothing of it.
  TStringGridEx& grid = const_cast<ScheduleGridWidget*>(this)->Grid();
  const int rows = RowTop(grid, grid.RowCount());
  const int height = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + margin + rows;
  return std::clamp(height, kMinimumHeight, std::max(limit, kMinimumHeight));
}

void ScheduleGridWidget::PaintGridCell(QPainter& painter, const TCell& cell, const QRect& block,
                                       const print::CellPaintState& state) {
  const TickBoxMark mark = MarkAt(cell.Col(), cell.Row());
  if (!mark.Shown) return GridWidget::PaintGridCell(painter, cell, block, state);
  print::PaintCellBackground(painter, cell, block, state);
  const int size = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
  QStyleOptionButton box;
  box.initFrom(this);
  box.rect = QRect(0, 0, size, size);
  box.rect.moveCenter(block.adjusted(kContentMargin, kContentMargin, -kContentMargin, -kContentMargin).center());
  // The box stands on the grid's light cells: a light face and a dark tick whatever the desktop's
  // palette (a dark one would draw an empty box as a black square).
  box.palette.setColor(QPalette::Base, Qt::white);
  box.palette.setColor(QPalette::Text, Qt::black);
  box.palette.setColor(QPalette::Window, ToColour(kButtonFaceColor));
  box.state = mark.Ticked ? QStyle::State_On : QStyle::State_Off;
  if (mark.Enabled && isEnabled()) box.state |= QStyle::State_Enabled;
  const bool hot = hovered_ && hovered_->Col == cell.Col() && hovered_->Row == cell.Row();
  if (hot && mark.Enabled) box.state |= QStyle::State_MouseOver;
  style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, this);
  // The month the space bar would tick, marked as the grid marks its other current cells.
  if (cell.GetSelected() && mark.Enabled) print::MarkCurrentCell(painter, block);
}

void ScheduleGridWidget::mouseReleaseEvent(QMouseEvent* event) {
  GridWidget::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton || !IsMonthColumn(Grid().Col())) return;
  if (const std::optional<GridPosition> at = PositionAt(event->position().toPoint()); at && ToggleMonth(*at, true))
    viewport()->update();
}

void ScheduleGridWidget::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && IsMonthColumn(Grid().Col())) {
    if (ToggleMonth({Grid().Col(), Grid().Row()}, false)) viewport()->update();
    return;
  }
  GridWidget::keyPressEvent(event);
}

void ScheduleGridWidget::Hover(std::optional<GridPosition> at) {
  if (at.has_value() == hovered_.has_value() && (!at || (at->Col == hovered_->Col && at->Row == hovered_->Row))) return;
  for (const std::optional<GridPosition>& cell : {hovered_, at})
    if (cell) viewport()->update(CellRect(Grid().ReadCell(cell->Col, cell->Row)));
  hovered_ = at;
}

void ScheduleGridWidget::mouseMoveEvent(QMouseEvent* event) {
  GridWidget::mouseMoveEvent(event);
  Hover(PositionAt(event->position().toPoint()));
}

void ScheduleGridWidget::leaveEvent(QEvent* event) {
  GridWidget::leaveEvent(event);
  Hover(std::nullopt);
}

// ---- The project schedule -----------------------------------------------------------------------

ProjectScheduleWidget::ProjectScheduleWidget(QtFormHost& host)
    : host_(host), model_(Grid(), ReadProjectScheduleMonths(Configuration())) {
  // The numbers and names stay in view while the months scroll.
  SetFrozenColumns(ProjectSchedule::kNameColumn + 1);
  Selectable = [this](GridPosition at) { return model_.Selectable(at.Col, at.Row); };
  // Every change of a typed name reaches the document at once; a name typed into an entry row
  // makes the sub-task there and then.
  connect(&Editor(), &CellEditor::TextEdited, this, [this](const QString& text) {
    const TCell* edited = Editor().EditedCell();
    if (!edited || edited->Col() != ProjectSchedule::kNameColumn) return;
    FollowDocument();
    const int caret = Editor().CaretPosition();
    model_.NameTyped(edited->Row(), text.toStdString());
    // A new entry row below reopens the editor over the same name: the typing goes on where it was.
    if (Editor().Text() != text || Editor().HasSelectedText()) Editor().RestoreText(text, caret);
  });
}

void ProjectScheduleWidget::FollowDocument() {
  TDocument* open = host_.CurrentDocument ? host_.CurrentDocument() : nullptr;
  if (open == model_.Document()) return;
  model_.SetDocument(open);
  model_.Rebuild();
}

void ProjectScheduleWidget::LayOut() {
  TDocument* shown = model_.Document();
  FollowDocument();
  const bool marked = host_.TakeProjectScheduleMark();
  if (model_.MaintainRows(Editor().IsVisible(), marked && shown == model_.Document()) || shown != model_.Document())
    updateGeometry();
}

bool ProjectScheduleWidget::ToggleMonth(GridPosition at, bool) {
  FollowDocument();
  return model_.ToggleMonth(at.Col, at.Row);
}

void ProjectScheduleWidget::paintEvent(QPaintEvent* event) {
  FollowDocument();
  ScheduleGridWidget::paintEvent(event);
}

int ProjectScheduleWidget::ListHeight() const {
  const auto* notebook = EnclosingWidget<QStackedWidget>(*this);
  return RowsHeight(25, notebook ? notebook->height() - 100 : kTaskScheduleMaximumHeight);
}

// ---- The task schedule --------------------------------------------------------------------------

TaskScheduleWidget::TaskScheduleWidget() : model_(Grid()) { SetFrozenColumns(1); }

void TaskScheduleWidget::LayOut() {
  if (model_.LayOutRows()) updateGeometry();
}

int TaskScheduleWidget::ListHeight() const { return RowsHeight(10, kTaskScheduleMaximumHeight); }

// ---- Factories ----------------------------------------------------------------------------------

bool TakesProjectSchedule(const ControlSpec& entry) { return entry.Name == "AZ4_Grid"; }

BuiltControl BuildProjectSchedule(const ControlSpec& entry, QtFormHost& host) {
  auto* widget = new ProjectScheduleWidget(host);
  return {std::make_unique<QtProjectScheduleControl>(host, entry.Name, widget), widget};
}

bool TakesTaskSchedule(const ControlSpec& entry) { return entry.Name == "BZ4_Grid"; }

BuiltControl BuildTaskSchedule(const ControlSpec& entry, QtFormHost& host) {
  auto* widget = new TaskScheduleWidget;
  return {std::make_unique<QtTaskScheduleControl>(host, entry.Name, widget), widget};
}

}  // namespace wzt::app
