// A task's budget as the window's budget page shows it, printed as text.
#include "cli/Command.hpp"
#include "cli/Commands.hpp"

#include "core/budget/BudgetGrid.hpp"
#include "core/budget/BudgetRecompute.hpp"
#include "core/budget/BudgetTables.hpp"
#include "core/document/Document.hpp"
#include "core/export/ExportError.hpp"
#include "core/export/ShownTaskBudget.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/text/FileIO.hpp"
#include "core/text/Format.hpp"

#include <string>

namespace wzt::cli {
namespace {

// The text of a cell whose block starts at the position; empty for a position another block
// covers (the total row's caption spans the name).
std::string OwnText(const TStringGridEx& grid, int col, int row) {
  const TCell& cell = grid.ReadCell(col, row);
  return cell.Col() == col && cell.Row() == row ? OneLine(cell.GetCellText()) : std::string();
}

void PrintRow(const TStringGridEx& grid, int row, std::initializer_list<int> columns, std::ostream& out) {
  const char* separator = "";
  for (int col : columns) {
    out << separator << OwnText(grid, col, row);
    separator = "\t";
  }
  out << '\n';
}

void PrintCosts(const TStringGridEx& costs, std::ostream& out) {
  out << "L.p.\tRodzaj kosztu\tOgółem\tze środków DORVA\tWkład własny - finansowy\tWkład własny - niefinansowy\n";
  for (int row = costs.FixedRows(); row < costs.RowCount(); ++row)
    PrintRow(costs, row,
             {kNumberColumn, kCostNameColumn, kCostTotalColumn, kFundColumn, kOwnFinancialColumn, kOwnNonFinancialColumn},
             out);
}

void PrintSummary(const TStringGridEx& summary, std::ostream& out) {
  out << "L.p.\tKategorie kosztów zadania\tKwota (w zł)\tUwagi\n";
  for (int row = summary.FixedRows(); row < summary.RowCount(); ++row) PrintRow(summary, row, {0, 1, 2, 3}, out);
}

// The application opened for reading with the task the user names shown and its budget
// recomputed, as the budget page shows it.
std::unique_ptr<TDocument> OpenTaskBudget(HeadlessForm& form, const Args& args, std::ostream& err) {
  std::unique_ptr<TDocument> document = OpenForReading(form, args[0], err);
  document->SelectJob(TaskIndexOf(args[1], *document), false);
  form.Budget().Recompute();
  return document;
}

int RunBudget(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) throw UnusableInput{"Podaj plik wniosku i numer zadania, którego budżet pokazać."};
  HeadlessForm form;
  const std::unique_ptr<TDocument> document = OpenTaskBudget(form, args, err);
  BudgetTables& budget = form.Budget();
  PrintCosts(budget.Costs(), out);
  out << '\n';
  PrintSummary(budget.Summary(), out);
  if (std::string unreadable = UnreadableBudgetCells(budget.Costs(), budget.Summary()); !unreadable.empty()) {
    err << FormatText("Tabeli budżetu nie można odczytać: %s. Jej kwoty nie zostały zsumowane; pokazano ją tak, jak "
                      "zapisano ją w pliku.",
                      {unreadable})
        << "\n";
    return kExitCheckFailed;
  }
  return kExitOk;
}

// The application file is only read: a wrong checksum is reported and the budget exported as it
// stands, as the window would show it.
int RunExport(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 3)
    throw UnusableInput{"Podaj plik wniosku, numer zadania i nazwę pliku arkusza (.xlsx), do którego zapisać budżet."};
  const std::string& workbook = args[2];
  // A target that is refused is refused before anything is read.
  RequireOutput(workbook, {args[0]});
  HeadlessForm form;
  const std::unique_ptr<TDocument> document = OpenTaskBudget(form, args, err);
  BudgetTables& budget = form.Budget();
  try {
    NoExportProgress quiet;
    ExportBudgetToExcel(ShownTaskBudget(*document, form, budget.Costs(), budget.Summary()), workbook, quiet);
  } catch (const EBudgetUnreadable& failure) {
    throw UnusableInput{MessageLines(failure.what())};
  } catch (const EExportError& failure) {
    throw Refused{MessageLines(ExportFailureText(failure.what()))};
  } catch (const EFileError& failure) {
    throw Refused{MessageLines(failure.what())};
  }
  OutputReport(workbook, out, err) << FormatText("Budżet zadania %d zapisano w pliku „%s”.",
                                                 {ShownTaskNumber(*document), workbook})
                                    << "\n";
  return kExitOk;
}

}  // namespace

std::vector<Command> BudgetCommands() {
  return {
      {"budzet", "budget", "PLIK N",
       "wypisuje budżet zadania N po przeliczeniu, jak strona „Budżet zadania”: wiersz tabeli kosztów na wiersz\n"
       "      (L.p., rodzaj kosztu i kwoty, rozdzielone tabulatorem), potem tabelę podsumowania",
       RunBudget},
      {"eksport", "export", "PLIK N WYJŚCIE.xlsx",
       "zapisuje budżet zadania N jako arkusz kalkulacyjny (.xlsx) z formułami sum i udziałów, jak polecenie\n"
       "      „Eksportuj Budżet do Excela”; istniejący plik WYJŚCIE.xlsx zostaje zastąpiony",
       RunExport},
  };
}

}  // namespace wzt::cli
