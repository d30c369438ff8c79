// The project schedule as the window's schedule page shows it, printed as text.
#include "cli/Command.hpp"
#include "cli/Commands.hpp"

#include "core/document/Configuration.hpp"
#include "core/document/Document.hpp"
#include "core/grid/StringGridEx.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/schedule/ProjectSchedule.hpp"

#include <string>

namespace wzt::cli {
namespace {

// Every month column headed by its month and year ("III 2011").
void PrintMonthHeader(const ProjectScheduleMonths& months, std::ostream& out) {
  out << "L.p.\tZadanie / podzadanie";
  for (const ScheduleYear& year : months.Years)
    for (int col = year.FirstColumn; col < year.EndColumn; ++col)
      out << '\t' << months.Labels[static_cast<std::size_t>(months.MonthOfColumn(col) - 1)] << ' ' << year.Year;
  out << '\n';
}

int RunSchedule(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) throw UnusableInput{"Podaj plik wniosku, którego harmonogram pokazać."};
  HeadlessForm form;
  std::unique_ptr<TDocument> document = OpenForReading(form, args.front(), err);
  TStringGridEx grid;
  ProjectSchedule schedule(grid, ReadProjectScheduleMonths(Configuration()));
  schedule.SetDocument(document.get());
  schedule.Rebuild();
  const ProjectScheduleMonths& months = schedule.Months();
  PrintMonthHeader(months, out);
  for (int row = ProjectSchedule::kFixedRows; row < grid.RowCount(); ++row) {
    const ProjectSchedule::RowKind kind = schedule.RowAt(row).Kind;
    if (kind != ProjectSchedule::RowKind::Task && kind != ProjectSchedule::RowKind::SubTask) continue;
    out << grid.Cells(ProjectSchedule::kNumberColumn, row) << '\t'
        << OneLine(grid.Cells(ProjectSchedule::kNameColumn, row));
    for (int month = 1; month <= months.Count(); ++month)
      out << '\t' << (schedule.MarkAt(ProjectScheduleMonths::ColumnOfMonth(month), row).Ticked ? "X" : ".");
    out << '\n';
  }
  return kExitOk;
}

}  // namespace

std::vector<Command> ScheduleCommands() {
  return {
      {"harmonogram", "schedule", "PLIK",
       "wypisuje harmonogram realizacji projektu: wiersz na zadanie i na podzadanie (L.p., nazwa, potem\n"
       "      miesiące: „X” zaznaczony, „.” wolny), pod nagłówkiem miesięcy, rozdzielone tabulatorem",
       RunSchedule},
  };
}

}  // namespace wzt::cli
