#pragma once
#include "app/ControlFactories.hpp"
#include "app/GridWidget.hpp"
#include "core/schedule/ProjectSchedule.hpp"
#include "core/schedule/TaskSchedule.hpp"

#include <optional>

namespace wzt::app {

class QtFormHost;

// A schedule grid: months drawn as tick boxes, ticked by a mouse release over a month cell (when
// the current cell is a month) or by the space bar on the current cell. The box under the pointer
// is drawn hot.
class ScheduleGridWidget : public GridWidget {
  Q_OBJECT
 public:
  explicit ScheduleGridWidget(QWidget* parent = nullptr);
  // The rows' upkeep of a layout pass; the widget then asks for its new height.
  virtual void LayOut() = 0;

 protected:
  virtual TickBoxMark MarkAt(int col, int row) const = 0;
  virtual bool ToggleMonth(GridPosition at, bool byMouse) = 0;
  virtual bool IsMonthColumn(int col) const = 0;
  // The height of the rows, the scroll bar and a margin, kept between 50 pixels and the limit.
  int RowsHeight(int margin, int limit) const;

  void PaintGridCell(QPainter& painter, const TCell& cell, const QRect& block, const print::CellPaintState& state) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Hover(std::optional<GridPosition> at);
  std::optional<GridPosition> hovered_;
};

// The project schedule (page 7): every task with its sub-tasks, over the open application.
class ProjectScheduleWidget : public ScheduleGridWidget {
  Q_OBJECT
 public:
  explicit ProjectScheduleWidget(QtFormHost& host);
  ProjectSchedule& Model() { return model_; }
  // Removes one blank sub-task (not while a name is edited) and rebuilds when the document asked.
  void LayOut() override;
  int ListHeight() const override;

 protected:
  TickBoxMark MarkAt(int col, int row) const override { return model_.MarkAt(col, row); }
  bool ToggleMonth(GridPosition at, bool byMouse) override;
  bool IsMonthColumn(int col) const override { return model_.Months().MonthOfColumn(col) != 0; }
  void paintEvent(QPaintEvent* event) override;

 private:
  // Shows the application that is open now; the grid never reads a document that is gone.
  void FollowDocument();
  QtFormHost& host_;
  ProjectSchedule model_;
};

// The task schedule (page 8): the sub-tasks of the task shown and the months of the chosen year.
class TaskScheduleWidget : public ScheduleGridWidget {
  Q_OBJECT
 public:
  TaskScheduleWidget();
  TaskSchedule& Model() { return model_; }
  void LayOut() override;
  int ListHeight() const override;

 protected:
  TickBoxMark MarkAt(int col, int row) const override { return model_.MarkAt(col, row); }
  bool ToggleMonth(GridPosition at, bool byMouse) override { return model_.ToggleMonth(at.Col, at.Row, byMouse); }
  bool IsMonthColumn(int col) const override { return col >= 1 && col <= TaskSchedule::kMonths; }

 private:
  TaskSchedule model_;
};

bool TakesProjectSchedule(const ControlSpec& entry);
BuiltControl BuildProjectSchedule(const ControlSpec& entry, QtFormHost& host);
bool TakesTaskSchedule(const ControlSpec& entry);
BuiltControl BuildTaskSchedule(const ControlSpec& entry, QtFormHost& host);

}  // namespace wzt::app
