// Exporting a task budget of about 300 rows as a workbook (the sheet built with its formulas,
// looks and page set-up, written to a temporary file and renamed) against its floor: the same
// library writing as many cells, plain numbers without any format, to a file.
#include "AgainstFloor.hpp"
#include "LargeApplication.hpp"

#include "core/budget/BudgetGrid.hpp"
#include "core/export/BudgetExport.hpp"

#include <xlsxwriter.h>

#include <filesystem>
#include <set>
#include <unistd.h>

namespace {

constexpr int kBudgetRows = 300;

struct FilledBudget {
  wzt::TStringGridEx costs;
  wzt::TStringGridEx summary;
  FilledBudget() {
    wzt::BuildBudgetGrid(costs, summary);
    wzt::samples::FillBudgetItems(costs, summary, kBudgetRows - costs.RowCount());
  }
  wzt::BudgetExportSource Source() {
    return {"/home/ngo/wniosek.wzt", wzt::BudgetTaskCaption(1, "Sport", "Lato"), "roku 2025", costs, summary};
  }
};

// Every cell the export writes: those with a value or look, and those only a border reaches.
int WrittenCells(const wzt::Sheet& sheet) {
  std::set<std::pair<int, int>> positions;
  for (const auto& [position, cell] : sheet.Cells()) positions.insert(position);
  for (const wzt::SheetCell& cell : sheet.BorderedCells()) positions.insert({cell.Row, cell.Col});
  return static_cast<int>(positions.size());
}

void WritePlainNumbers(const std::string& path, int cells) {
  lxw_workbook* workbook = workbook_new(path.c_str());
  lxw_worksheet* worksheet = workbook_add_worksheet(workbook, nullptr);
  for (int i = 0; i < cells; ++i)
    worksheet_write_number(worksheet, static_cast<lxw_row_t>(i / 9), static_cast<lxw_col_t>(i % 9), i, nullptr);
  workbook_close(workbook);
}

void BM_ExportBudget(benchmark::State& state) {
  FilledBudget budget;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("wzt-export-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string exported = (folder / "budzet.xlsx").string();
  const std::string plain = (folder / "liczby.xlsx").string();
  wzt::NoExportProgress quiet;
  const int cells = WrittenCells(wzt::BuildBudgetSheet(budget.Source(), quiet));
  wzt::bench::MeasureAgainstFloor(
      state, [&] { WritePlainNumbers(plain, cells); },
      [&] { wzt::ExportBudgetToExcel(budget.Source(), exported, quiet); });
  state.counters["rows"] = budget.costs.RowCount();
  state.counters["cells"] = cells;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ExportBudget)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
