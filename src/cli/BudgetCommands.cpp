// A task's budget as the window's budget page shows it, printed as text.
#include "cli/Command.hpp"
#include "cli/Commands.hpp"
#include "cli/Json.hpp"

#include "core/budget/BudgetGrid.hpp"
#include "core/budget/BudgetRecompute.hpp"
#include "core/budget/BudgetTables.hpp"
#include "core/document/Document.hpp"
#include "core/export/ExportError.hpp"
#include "core/export/ShownTaskBudget.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/text/FileIO.hpp"
#include "core/text/Format.hpp"

#include <span>
#include <string>
#include <utility>

namespace wzt::cli {
namespace {

// The text of a cell whose block starts at the position; empty for a position another block
// covers (the total row's caption spans the name).
std::string OwnText(const TStringGridEx& grid, int col, int row) {
  const TCell& cell = grid.ReadCell(col, row);
  return cell.Col() == col && cell.Row() == row ? cell.GetCellText() : std::string();
}

// A table's columns as the tool shows them: the heading of each and its key under --json.
struct ShownColumn {
  int column;
  std::string_view heading;
  std::string_view key;
};

constexpr ShownColumn kCostColumns[] = {
    {kNumberColumn, "L.p.", "lp"},
    {kCostNameColumn, "Rodzaj kosztu", "rodzaj_kosztu"},
    {kCostTotalColumn, "Ogółem", "ogolem"},
    {kFundColumn, "ze środków DORVA", "ze_srodkow_dorva"},
    {kOwnFinancialColumn, "Wkład własny - finansowy", "wklad_wlasny_finansowy"},
    {kOwnNonFinancialColumn, "Wkład własny - niefinansowy", "wklad_wlasny_niefinansowy"},
};
constexpr ShownColumn kSummaryColumns[] = {
    {0, "L.p.", "lp"}, {1, "Kategorie kosztów zadania", "kategoria"}, {2, "Kwota (w zł)", "kwota"}, {3, "Uwagi", "uwagi"}};

// The heading line, then a line of the shown columns for every row below the fixed ones.
void PrintTable(const TStringGridEx& grid, std::span<const ShownColumn> columns, std::ostream& out) {
  const char* separator = "";
  for (const ShownColumn& column : columns) out << std::exchange(separator, "\t") << column.heading;
  out << '\n';
  for (int row = grid.FixedRows(); row < grid.RowCount(); ++row) {
    separator = "";
    for (const ShownColumn& column : columns) out << std::exchange(separator, "\t") << OneLine(OwnText(grid, column.column, row));
    out << '\n';
  }
}

// One object a row: {"tabela": name, key: text, ...}.
void PrintTableAsJson(const TStringGridEx& grid, std::string_view name, std::span<const ShownColumn> columns,
                      std::ostream& out) {
  for (int row = grid.FixedRows(); row < grid.RowCount(); ++row) {
    JsonLine line;
    line.Text("tabela", name);
    for (const ShownColumn& column : columns) line.Text(column.key, OwnText(grid, column.column, row));
    out << line.Line();
  }
}

// The application opened for reading with the task the user names shown and its budget
// recomputed, as the budget page shows it.
std::unique_ptr<TDocument> OpenTaskBudget(HeadlessForm& form, const Args& args, std::ostream& err) {
  std::unique_ptr<TDocument> document = OpenForReading(form, args[0], err);
  document->SelectJob(TaskIndexOf(args[1], *document), false);
  form.Budget().Recompute();
  return document;
}

int ShowBudget(const Args& args, std::ostream& out, std::ostream& err, bool json) {
  if (args.size() != 2) throw UnusableInput{"Podaj plik wniosku i numer zadania, którego budżet pokazać."};
  HeadlessForm form;
  const std::unique_ptr<TDocument> document = OpenTaskBudget(form, args, err);
  BudgetTables& budget = form.Budget();
  if (json) {
    PrintTableAsJson(budget.Costs(), "koszty", kCostColumns, out);
    PrintTableAsJson(budget.Summary(), "podsumowanie", kSummaryColumns, out);
  } else {
    PrintTable(budget.Costs(), kCostColumns, out);
    out << '\n';
    PrintTable(budget.Summary(), kSummaryColumns, out);
  }
  if (std::string unreadable = UnreadableBudgetCells(budget.Costs(), budget.Summary()); !unreadable.empty()) {
    err << FormatText("Tabeli budżetu nie można odczytać: %s. Jej kwoty nie zostały zsumowane; pokazano ją tak, jak "
                      "zapisano ją w pliku.",
                      {unreadable})
        << "\n";
    return kExitCheckFailed;
  }
  return kExitOk;
}

int RunBudget(const Args& args, std::ostream& out, std::ostream& err) { return ShowBudget(args, out, err, false); }
int RunBudgetAsJson(const Args& args, std::ostream& out, std::ostream& err) { return ShowBudget(args, out, err, true); }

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
       RunBudget, RunBudgetAsJson},
      {"eksport", "export", "PLIK N WYJŚCIE.xlsx",
       "zapisuje budżet zadania N jako arkusz kalkulacyjny (.xlsx) z formułami sum i udziałów, jak polecenie\n"
       "      „Eksportuj Budżet do Excela”; istniejący plik WYJŚCIE.xlsx zostaje zastąpiony",
       RunExport},
  };
}

}  // namespace wzt::cli
