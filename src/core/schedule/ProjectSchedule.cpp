/*
 * Shows and edits the project schedule in a string grid, kept in step with the document's AZ4
 * sub-jobs. Below the fixed header rows, each task gets a task row, one row per sub-job, and an
 * entry row for typing a new sub-job. rows_ records the kind, task and sub-job of each body row,
 * with element i describing grid row kFixedRows + i. Rebuild recreates grid and rows_ from the
 * document, and MaintainRows removes a blank sub-job and rebuilds.
 */
#include "core/schedule/ProjectSchedule.hpp"

#include "core/document/Document.hpp"
#include "core/grid/StringGridEx.hpp"
#include "core/text/CharSets.hpp"
#include "core/text/Format.hpp"

#include <string>
#include <utility>

namespace wzt {
namespace {

constexpr int kNumberWidth = 45;
constexpr int kNameWidth = 300;
constexpr int kMonthWidth = 30;
constexpr int kYearRow = 0;
constexpr int kMonthRow = 1;
constexpr int kDurationRow = 2;
constexpr int kTitleRow = 3;

// Header cells are read-only, fixed, drawn in the grid's fixed colour and may wrap; alignment 0 is
// used for centred text.
CellSettings HeaderLook(const TStringGridEx& grid, CellAlignment alignment) {
  return {.ReadOnly = true, .Fixed = true, .Alignment = alignment, .Color = grid.FixedColor(), .Multiline = true};
}

}  // namespace

ProjectSchedule::ProjectSchedule(TStringGridEx& grid, ProjectScheduleMonths months)
    : grid_(grid), months_(std::move(months)) {
  Rebuild();
}

// Header rows and rows past rows_ give a default Row, so callers never index out of range.
ProjectSchedule::Row ProjectSchedule::RowAt(int row) const {
  const int index = row - kFixedRows;
  return index >= 0 && index < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(index)] : Row{};
}

// Sub-job rows can be selected in every column so their months can be ticked. Entry rows can be
// selected only in the name column, and task and header rows never.
bool ProjectSchedule::Selectable(int col, int row) const {
  switch (RowAt(row).Kind) {
    case RowKind::SubTask: return true;
    case RowKind::Entry: return col == kNameColumn;
    default: return false;
  }
}

bool ProjectSchedule::Editable(int col, int row) const {
  const RowKind kind = RowAt(row).Kind;
  return col == kNameColumn && (kind == RowKind::SubTask || kind == RowKind::Entry);
}

void ProjectSchedule::BuildHeader() {
  grid_.SetColCount(months_.Count() + ProjectScheduleMonths::kFirstMonthColumn);
  grid_.SetRowCount(kFixedRows + 1);
  grid_.SetFixedRows(kFixedRows);
  grid_.SetFixedCols(1);
  grid_.SetColWidth(kNumberColumn, kNumberWidth);
  grid_.SetColWidth(kNameColumn, kNameWidth);
  for (int month = 1; month <= months_.Count(); ++month)
    grid_.SetColWidth(ProjectScheduleMonths::ColumnOfMonth(month), kMonthWidth);

  // Names are typed into their column; months are only ticked.
  grid_.SetColumnCell(kNameColumn, TCell(grid_, {.Alignment = kAlignLeft, .Color = grid_.Color(), .Multiline = true}));
  for (int month = 1; month <= months_.Count(); ++month)
    grid_.SetColumnCell(ProjectScheduleMonths::ColumnOfMonth(month),
                        TCell(grid_, {.ReadOnly = true, .Color = grid_.Color()}));

  const CellSettings right = HeaderLook(grid_, kAlignRight);
  const CellSettings centred = HeaderLook(grid_, 0);
  const std::pair<int, const char*> titles[] = {
      {kYearRow, "Rok"}, {kMonthRow, "Miesiąc"}, {kDurationRow, "Czas trwania całego projektu"}};
  for (const auto& [row, title] : titles) grid_.PlaceCell(right, kNameColumn, row).SetCellText(title);
  grid_.PlaceCell(HeaderLook(grid_, kAlignLeft), kNameColumn, kTitleRow).SetCellText("Nazwa zadania i jego podzadań");
  for (int row : {kDurationRow, kTitleRow}) grid_.PlaceCell(centred, kNumberColumn, row).SetCellText(" ");
  // Each year's number stands once over all of its months.
  for (const ScheduleYear& year : months_.Years)
    if (year.EndColumn > year.FirstColumn)
      grid_.PlaceCell(centred, year.FirstColumn, kYearRow, year.EndColumn - year.FirstColumn)
          .SetCellText(std::to_string(year.Year));
  for (int month = 1; month <= months_.Count(); ++month)
    grid_.PlaceCell(centred, ProjectScheduleMonths::ColumnOfMonth(month), kMonthRow)
        .SetCellText(months_.Labels[static_cast<std::size_t>(month - 1)]);
}

int ProjectSchedule::AppendRow(Row row) {
  rows_.push_back(row);
  const int index = kFixedRows + static_cast<int>(rows_.size()) - 1;
  if (index >= grid_.RowCount()) grid_.SetRowCount(index + 1);
  return index;
}

void ProjectSchedule::WriteEntryRow(int row, int task, int number) {
  // Numbers read task.position from 1; for example, the second sub-job of the first task shows
  // 1.2.
  grid_.PlaceCell(HeaderLook(grid_, 0), kNumberColumn, row).SetCellText(FormatText("%d.%d", {task + 1, number}));
}

void ProjectSchedule::AddTaskRows(int task) {
  const int taskRow = AppendRow({RowKind::Task, task, -1});
  grid_.PlaceCell(HeaderLook(grid_, 0), kNumberColumn, taskRow).SetCellText(FormatText("%d.", {task + 1}));
  const CellSettings taskLook = HeaderLook(grid_, kAlignLeft);
  grid_.PlaceCell(taskLook, kNameColumn, taskRow)
      .SetCellText(FormatText("%s, zatytułowane: \"%s\"", {document_->GetJobName(task), document_->GetJobTitle(task)}));
  for (int month = 1; month <= months_.Count(); ++month)
    grid_.PlaceCell(taskLook, ProjectScheduleMonths::ColumnOfMonth(month), taskRow);

  const int subTasks = document_->GetAZ4SubJobsCount(task);
  for (int subTask = 0; subTask < subTasks; ++subTask) {
    const int row = AppendRow({RowKind::SubTask, task, subTask});
    WriteEntryRow(row, task, subTask + 1);
    grid_.SetCells(kNameColumn, row, document_->GetAZ4SubJobName(task, subTask));
    for (int month = 1; month <= months_.Count(); ++month)
      if (document_->GetAZ4SubJobMonthChecked(task, subTask, month))
        grid_.SetCells(ProjectScheduleMonths::ColumnOfMonth(month), row, kTickedMonth);
  }
  // The entry row continues the numbering: task 0 with two sub-jobs shows 1.3 there.
  WriteEntryRow(AppendRow({RowKind::Entry, task, -1}), task, subTasks + 1);
}

void ProjectSchedule::Rebuild() {
  {
    GridUpdate update(grid_);
    grid_.ClearCells();
    rows_.clear();
    BuildHeader();
    if (document_)
      for (int task = 0; task < document_->JobsCount(); ++task) AddTaskRows(task);
    // The grid keeps one row below its header even without a document.
    grid_.SetRowCount(kFixedRows + std::max(static_cast<int>(rows_.size()), 1));
    grid_.SetDefaultRowHeight(kDefaultRowHeight);
    for (int row = 0; row < grid_.RowCount(); ++row) grid_.FitRowHeight(row);
  }
  grid_.SelectFirstEditableCell();
}

void ProjectSchedule::NameTyped(int row, std::string_view text) {
  const std::size_t index = static_cast<std::size_t>(row - kFixedRows);
  Row at = RowAt(row);
  if (!document_ || at.Kind == RowKind::None || at.Kind == RowKind::Task) return;
  if (at.Kind == RowKind::Entry) {
    // Blank text typed on the entry row creates nothing.
    if (TrimmedEditText(text).empty()) return;
    // The new sub-job's index equals the count taken before AddAZ4SubJob.
    const int subTask = document_->GetAZ4SubJobsCount(at.Task);
    document_->AddAZ4SubJob(at.Task);
    // The entry row becomes that sub-job's row and keeps its number. A new entry row numbered
    // subTask + 2 is inserted below in both the grid and rows_, so they stay parallel; with two
    // earlier sub-jobs, the new one is x.3 and the entry row x.4.
    at = rows_[index] = {RowKind::SubTask, at.Task, subTask};
    const int below = grid_.InsertRow(row + 1);
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(index) + 1, Row{RowKind::Entry, at.Task, -1});
    WriteEntryRow(below, at.Task, subTask + 2);
  }
  document_->SetAZ4SubJobName(at.Task, at.SubTask, std::string(text));
  grid_.SetCells(kNameColumn, row, text);
}

bool ProjectSchedule::ToggleMonth(int col, int row) {
  const Row at = RowAt(row);
  const int month = months_.MonthOfColumn(col);
  if (!document_ || at.Kind != RowKind::SubTask || month == 0) return false;
  // The document holds the tick; the grid cell only mirrors it as kTickedMonth or empty.
  const bool ticked = !document_->GetAZ4SubJobMonthChecked(at.Task, at.SubTask, month);
  document_->SetAZ4SubJobMonthChecked(at.Task, at.SubTask, month, ticked);
  grid_.SetCells(col, row, ticked ? kTickedMonth : "");
  return true;
}

bool ProjectSchedule::RowIsBlank(int row) const {
  // Starts at the name column, so the number text is ignored, while a ticked month counts as
  // content.
  for (int col = kNameColumn; col < grid_.ColCount(); ++col)
    if (!TrimmedEditText(grid_.Cells(col, row)).empty()) return false;
  return true;
}

bool ProjectSchedule::MaintainRows(bool editing, bool rebuildMarked) {
  bool rebuild = rebuildMarked;
  // Nothing is removed while editing, so a name being cleared keeps its row. Only the first blank
  // sub-job is removed per call, because removal shifts the sub-job indices held in rows_; other
  // blank rows remain until a later call.
  if (!editing && document_) {
    for (int row = kFixedRows; row < kFixedRows + static_cast<int>(rows_.size()); ++row) {
      const Row at = RowAt(row);
      if (at.Kind == RowKind::SubTask && RowIsBlank(row)) {
        document_->RemoveAZ4SubJob(at.Task, at.SubTask);
        rebuild = true;
        break;
      }
    }
  }
  if (rebuild) Rebuild();
  return rebuild;
}

bool ProjectSchedule::TaskUsesMonth(int task, int month) const {
  const int subTasks = document_ ? document_->GetAZ4SubJobsCount(task) : 0;
  for (int subTask = 0; subTask < subTasks; ++subTask)
    if (document_->GetAZ4SubJobMonthChecked(task, subTask, month)) return true;
  return false;
}

bool ProjectSchedule::ProjectUsesMonth(int month) const {
  const int tasks = document_ ? document_->JobsCount() : 0;
  for (int task = 0; task < tasks; ++task)
    if (TaskUsesMonth(task, month)) return true;
  return false;
}

TickBoxMark ProjectSchedule::MarkAt(int col, int row) const {
  const int month = months_.MonthOfColumn(col);
  if (month == 0) return {};
  // Duration and task marks are derived from the document's ticks, while a sub-job mark reads its
  // own grid cell; the third flag is set only for sub-job rows.
  if (row == kDurationRow) return {true, ProjectUsesMonth(month), false};
  const Row at = RowAt(row);
  switch (at.Kind) {
    case RowKind::Task: return {true, TaskUsesMonth(at.Task, month), false};
    case RowKind::SubTask: return {true, !TrimmedEditText(grid_.Cells(col, row)).empty(), true};
    default: return {};
  }
}

}  // namespace wzt
