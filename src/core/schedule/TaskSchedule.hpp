#pragma once
#include "core/form/FormControl.hpp"
#include "core/schedule/ScheduleMarks.hpp"

namespace wzt {

class TStringGridEx;

// A grid's texts as the document copies a plain grid: SaveStringGrid writes its data rows and
// LoadStringGrid reads them back.
class GridTextAccess : public PlainGridAccess {
 public:
  explicit GridTextAccess(TStringGridEx& grid) : grid_(grid) {}
  int ColCount() const override;
  int RowCount() const override;
  void SetRowCount(int rows) override;
  int FixedRows() const override;
  int FixedCols() const override;
  std::string Cell(int col, int row) const override;
  void SetCell(int col, int row, const std::string& text) override;

 private:
  TStringGridEx& grid_;
};

// The schedule of one task: sub-task names in the first column, the twelve months of the chosen
// year beside them, three header rows (months, the duration of the whole task, the column title)
// and always one empty row at the end for the next sub-task.
class TaskSchedule {
 public:
  static constexpr int kFixedRows = 3;
  static constexpr int kNameColumn = 0;
  static constexpr int kMonths = 12;
  static constexpr int kDurationRow = 1;

  explicit TaskSchedule(TStringGridEx& grid);
  PlainGridAccess& Access() { return access_; }

  // Empty rows between the header and the last row go; a filled last row gets an empty one below;
  // rows grow to their names. Returns whether rows came or went.
  bool LayOutRows();

  // Flips a month of a data row. A click (byMouse) leaves the empty last row alone; the space bar
  // ticks there too, and the next layout pass adds a new empty row.
  bool ToggleMonth(int col, int row, bool byMouse);

  // Whether any data row but the last has the month (1..12) ticked.
  bool TaskUsesMonth(int month) const;
  TickBoxMark MarkAt(int col, int row) const;
  bool Editable(int col, int row) const { return col == kNameColumn && row >= kFixedRows; }

 private:
  void BuildHeader();
  bool RowIsEmpty(int row) const;
  bool IsMonthCell(int col, int row) const;

  TStringGridEx& grid_;
  GridTextAccess access_;
};

}  // namespace wzt
