/*
 * Lays out and maintains one task's sub-task grid, whose month ticks are "X" texts in read-only
 * cells. The header is built once by the constructor. LayOutRows deletes empty data rows and keeps
 * one empty row at the end, and ToggleMonth flips ticks. MarkAt turns the texts into tick boxes,
 * with the duration row summing every data row but the last. GridTextAccess hands the same texts
 * to the document through PlainGridAccess.
 */
#include "core/schedule/TaskSchedule.hpp"

#include "core/grid/StringGridEx.hpp"
#include "core/schedule/ScheduleMonths.hpp"

namespace wzt {
namespace {

constexpr int kNameWidth = 200;
constexpr int kMonthWidth = 30;
constexpr const char* kMonthLabels[TaskSchedule::kMonths] = {" I ", " II", "III", "IV", " V",   "VI",
                                                             "VII", "VIII", "IX", " X", "XI", "XII"};

CellSettings HeaderLook(const TStringGridEx& grid, CellAlignment alignment) {
  return {.ReadOnly = true, .Fixed = true, .Alignment = alignment, .Color = grid.FixedColor(), .Multiline = true};
}

}  // namespace

int GridTextAccess::ColCount() const { return grid_.ColCount(); }
int GridTextAccess::RowCount() const { return grid_.RowCount(); }
// Never fewer than one data row: with 3 fixed rows, a request for 0 or 2 rows gives 4.
void GridTextAccess::SetRowCount(int rows) { grid_.SetRowCount(std::max(rows, grid_.FixedRows() + 1)); }
int GridTextAccess::FixedRows() const { return grid_.FixedRows(); }
int GridTextAccess::FixedCols() const { return grid_.FixedCols(); }
std::string GridTextAccess::Cell(int col, int row) const { return grid_.Cells(col, row); }
void GridTextAccess::SetCell(int col, int row, const std::string& text) {
  // A cell outside the current grid is not written, so loaded data wider or longer than the grid
  // loses its overflow.
  if (col >= 0 && row >= 0 && col < grid_.ColCount() && row < grid_.RowCount()) grid_.SetCells(col, row, text);
}

TaskSchedule::TaskSchedule(TStringGridEx& grid) : grid_(grid), access_(grid) { BuildHeader(); }

void TaskSchedule::BuildHeader() {
  GridUpdate update(grid_);
  grid_.ClearCells();
  grid_.SetColCount(kMonths + 1);
  // One data row to start: the empty row for the first sub-task.
  grid_.SetRowCount(kFixedRows + 1);
  grid_.SetFixedRows(kFixedRows);
  // With no fixed column, RowIsEmpty's scan from FixedCols includes the name column, so a row with
  // only a name is kept.
  grid_.SetFixedCols(0);
  grid_.SetColWidth(kNameColumn, kNameWidth);
  for (int month = 1; month <= kMonths; ++month) grid_.SetColWidth(month, kMonthWidth);
  grid_.SetColumnCell(kNameColumn, TCell(grid_, {.Alignment = kAlignLeft, .Color = grid_.Color(), .Multiline = true}));
  for (int month = 1; month <= kMonths; ++month)
    grid_.SetColumnCell(month, TCell(grid_, {.ReadOnly = true, .Color = grid_.Color()}));

  const CellSettings right = HeaderLook(grid_, kAlignRight);
  grid_.PlaceCell(right, kNameColumn, 0).SetCellText("Miesiąc");
  grid_.PlaceCell(right, kNameColumn, kDurationRow).SetCellText("Czas trwania całego zadania");
  grid_.PlaceCell(HeaderLook(grid_, kAlignLeft), kNameColumn, 2).SetCellText("Nazwa podzadania");
  for (int month = 1; month <= kMonths; ++month)
    grid_.PlaceCell(HeaderLook(grid_, 0), month, 0).SetCellText(kMonthLabels[month - 1]);
}

bool TaskSchedule::RowIsEmpty(int row) const {
  for (int col = grid_.FixedCols(); col < grid_.ColCount(); ++col)
    if (!grid_.Cells(col, row).empty()) return false;
  return true;
}

bool TaskSchedule::LayOutRows() {
  bool changed = false;
  // Walks upward from the second-to-last row, so a deletion never shifts a row still to be
  // visited, and the last row is never deleted here. With data rows 3 to 6, where 4 and 6 are
  // empty, row 4 goes and the old row 6 becomes the empty last row 5.
  for (int row = grid_.RowCount() - 2; row >= kFixedRows; --row)
    if (RowIsEmpty(row)) {
      grid_.DeleteRow(row);
      changed = true;
    }
  // A last row that gained a name, or a tick by the space bar, gets a fresh empty row below it.
  if (!RowIsEmpty(grid_.RowCount() - 1)) {
    grid_.SetRowCount(grid_.RowCount() + 1);
    changed = true;
  }
  // Every name shows whole: its row grows to it.
  for (int row = kFixedRows; row < grid_.RowCount(); ++row) grid_.FitRowHeight(row);
  return changed;
}

bool TaskSchedule::IsMonthCell(int col, int row) const {
  return col >= 1 && col <= kMonths && row >= kFixedRows && row < grid_.RowCount();
}

bool TaskSchedule::ToggleMonth(int col, int row, bool byMouse) {
  // The empty last row is a month cell for the keyboard but not for a click.
  if (!IsMonthCell(col, row) || (byMouse && row == grid_.RowCount() - 1)) return false;
  // Toggles between kTickedMonth and empty. Any other text also counts as ticked and is cleared.
  grid_.SetCells(col, row, grid_.Cells(col, row).empty() ? kTickedMonth : "");
  return true;
}

bool TaskSchedule::TaskUsesMonth(int month) const {
  // Stops before the last row, so a tick there counts only once the next layout pass has added a
  // row below it.
  for (int row = kFixedRows; row < grid_.RowCount() - 1; ++row)
    if (!grid_.Cells(month, row).empty()) return true;
  return false;
}

TickBoxMark TaskSchedule::MarkAt(int col, int row) const {
  if (col < 1 || col > kMonths) return {};
  // The duration row's box sums the sub-tasks. It is shown but not enabled, so the user cannot
  // tick it.
  if (row == kDurationRow) return {true, TaskUsesMonth(col), false};
  // The last row waits for the next sub-task and shows no boxes.
  if (row >= kFixedRows && row < grid_.RowCount() - 1) return {true, !grid_.Cells(col, row).empty(), true};
  return {};
}

}  // namespace wzt
