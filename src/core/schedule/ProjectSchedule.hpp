#pragma once
#include "core/schedule/ScheduleMarks.hpp"
#include "core/schedule/ScheduleMonths.hpp"

#include <string_view>
#include <vector>

namespace wzt {

class TDocument;
class TStringGridEx;

// The project schedule as a grid over the document's tasks and their sub-tasks: four header rows
// (years, months, the duration of the whole project, the column titles), then per task its row,
// one row per sub-task and an entry row where the next sub-task's name is typed. Ticks and names
// go straight into the document; the grid is rebuilt from it after tasks or sub-tasks come or go.
class ProjectSchedule {
 public:
  static constexpr int kFixedRows = 4;
  static constexpr int kNumberColumn = 0;
  static constexpr int kNameColumn = 1;
  static constexpr int kDefaultRowHeight = 20;

  enum class RowKind { None, Task, SubTask, Entry };
  struct Row {
    RowKind Kind = RowKind::None;
    int Task = -1;
    int SubTask = -1;
  };

  ProjectSchedule(TStringGridEx& grid, ProjectScheduleMonths months);

  const ProjectScheduleMonths& Months() const { return months_; }
  // The document whose schedule the grid shows; null shows the header alone.
  void SetDocument(TDocument* document) { document_ = document; }
  TDocument* Document() const { return document_; }

  // The header and every task's rows from the document; the row heights start again from the default.
  void Rebuild();

  Row RowAt(int row) const;
  // Task rows cannot be selected, nor the month cells of entry rows.
  bool Selectable(int col, int row) const;
  // Only the names of sub-tasks and of entry rows are typed.
  bool Editable(int col, int row) const;

  // The edited name of a row changed: in an entry row a non-blank text makes a new sub-task (and a
  // new entry row below); a sub-task takes the text as its name.
  void NameTyped(int row, std::string_view text);
  // Flips a month of the sub-task in the row; false (and nothing changes) elsewhere.
  bool ToggleMonth(int col, int row);

  // The row upkeep of every layout pass: unless a name is being edited, the first sub-task whose
  // name and months are all blank is removed (one per pass); the grid is rebuilt when that happened
  // or when rebuildMarked. Returns whether it was rebuilt.
  bool MaintainRows(bool editing, bool rebuildMarked);

  TickBoxMark MarkAt(int col, int row) const;
  bool TaskUsesMonth(int task, int month) const;
  bool ProjectUsesMonth(int month) const;

 private:
  void BuildHeader();
  void AddTaskRows(int task);
  int AppendRow(Row row);
  void WriteEntryRow(int row, int task, int number);
  bool RowIsBlank(int row) const;

  TStringGridEx& grid_;
  ProjectScheduleMonths months_;
  TDocument* document_ = nullptr;
  std::vector<Row> rows_;  // per data row
};

}  // namespace wzt
