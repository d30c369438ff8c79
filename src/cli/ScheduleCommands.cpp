// The project schedule as the window's schedule page shows it, printed as text.
#include "cli/Command.hpp"
#include "cli/Commands.hpp"
#include "cli/Json.hpp"

#include "core/document/Configuration.hpp"
#include "core/document/Document.hpp"
#include "core/grid/StringGridEx.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/schedule/ProjectSchedule.hpp"

#include <string>

namespace wzt::cli {
namespace {

// "III 2011": a month column's month and year.
std::string MonthLabel(const ProjectScheduleMonths& months, const ScheduleYear& year, int col) {
  // MonthOfColumn gives a month number from 1, so subtracting one indexes Labels from zero. For
  // example, a column whose month is 3 in year 2011 takes Labels[2] followed by " 2011".
  return months.Labels[static_cast<std::size_t>(months.MonthOfColumn(col) - 1)] + " " + std::to_string(year.Year);
}

// Every month column headed by its month and year.
void PrintMonthHeader(const ProjectScheduleMonths& months, std::ostream& out) {
  // The two leading headings stand over the number and name cells that PrintRow writes first.
  // After them comes one tab-separated label for each column in each year's column range.
  out << "L.p.\tZadanie / podzadanie";
  for (const ScheduleYear& year : months.Years)
    for (int col = year.FirstColumn; col < year.EndColumn; ++col) out << '\t' << MonthLabel(months, year, col);
  out << '\n';
}

// Writes one text line per row: the "L.p." cell, the name folded to one line, then for each month
// 1..Count an "X" if the mark in that month's column is ticked, else ".".
void PrintRow(ProjectSchedule& schedule, TStringGridEx& grid, int row, std::ostream& out) {
  out << grid.Cells(ProjectSchedule::kNumberColumn, row) << '\t'
      << OneLine(grid.Cells(ProjectSchedule::kNameColumn, row));
  // Months are walked by count and mapped to columns with ColumnOfMonth, while the header walks
  // each year's column range. The marks line up with the labels as long as both walks yield the
  // same columns in the same order.
  for (int month = 1; month <= schedule.Months().Count(); ++month)
    out << '\t' << (schedule.MarkAt(ProjectScheduleMonths::ColumnOfMonth(month), row).Ticked ? "X" : ".");
  out << '\n';
}

// {"lp", "nazwa", "rodzaj": "zadanie" or "podzadanie", "miesiace": the ticked months' labels}.
void PrintRowAsJson(ProjectSchedule& schedule, TStringGridEx& grid, int row, std::ostream& out) {
  const ProjectScheduleMonths& months = schedule.Months();
  // The array is built by hand. A size above 1 means a label already follows "[", so commas fall
  // only between labels, and a row with no ticked month ends as "[]".
  std::string ticked = "[";
  for (const ScheduleYear& year : months.Years)
    for (int col = year.FirstColumn; col < year.EndColumn; ++col)
      if (schedule.MarkAt(col, row).Ticked)
        ticked += (ticked.size() > 1 ? "," : "") + JsonString(MonthLabel(months, year, col));
  // ShowSchedule passes only Task and SubTask rows, so every row that is not a Task is reported as
  // "podzadanie".
  const bool task = schedule.RowAt(row).Kind == ProjectSchedule::RowKind::Task;
  out << JsonLine()
             .Text("lp", grid.Cells(ProjectSchedule::kNumberColumn, row))
             .Text("nazwa", grid.Cells(ProjectSchedule::kNameColumn, row))
             .Text("rodzaj", task ? "zadanie" : "podzadanie")
             .Raw("miesiace", ticked + "]")
             .Line();
}

// Opens the file for reading through a headless form and lets ProjectSchedule fill a private grid
// from the document and the configured months. It then prints the rows below the fixed rows; only
// the text form has a header.
int ShowSchedule(const Args& args, std::ostream& out, std::ostream& err, bool json) {
  // Exactly one file is accepted; any other count throws UnusableInput before anything is opened.
  if (args.size() != 1) throw UnusableInput{"Podaj plik wniosku, którego harmonogram pokazać."};
  HeadlessForm form;
  std::unique_ptr<TDocument> document = OpenForReading(form, args.front(), err);
  TStringGridEx grid;
  ProjectSchedule schedule(grid, ReadProjectScheduleMonths(Configuration()));
  // The document is attached before Rebuild, so the rows the loop reads below come from this file.
  schedule.SetDocument(document.get());
  schedule.Rebuild();
  if (!json) PrintMonthHeader(schedule.Months(), out);
  // Rows before kFixedRows are the schedule's headings. Of the rest, only task and sub-task rows
  // are printed.
  for (int row = ProjectSchedule::kFixedRows; row < grid.RowCount(); ++row) {
    const ProjectSchedule::RowKind kind = schedule.RowAt(row).Kind;
    if (kind != ProjectSchedule::RowKind::Task && kind != ProjectSchedule::RowKind::SubTask) continue;
    (json ? PrintRowAsJson : PrintRow)(schedule, grid, row, out);
  }
  // Nothing in the schedule's content is checked, so a schedule that gets printed always exits
  // with kExitOk.
  return kExitOk;
}

// The text and JSON commands share ShowSchedule and differ only in the json flag.
int RunSchedule(const Args& args, std::ostream& out, std::ostream& err) { return ShowSchedule(args, out, err, false); }
int RunScheduleAsJson(const Args& args, std::ostream& out, std::ostream& err) {
  return ShowSchedule(args, out, err, true);
}

}  // namespace

std::vector<Command> ScheduleCommands() {
  return {
      {"harmonogram", "schedule", "PLIK",
       "wypisuje harmonogram realizacji projektu: wiersz na zadanie i na podzadanie (L.p., nazwa, potem\n"
       "      miesiące: „X” zaznaczony, „.” wolny), pod nagłówkiem miesięcy, rozdzielone tabulatorem",
       RunSchedule, RunScheduleAsJson},
  };
}

}  // namespace wzt::cli
