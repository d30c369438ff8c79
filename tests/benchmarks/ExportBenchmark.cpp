// Exporting a task budget of about 300 rows as a workbook (the sheet built with its formulas,
// looks and page set-up, written safely: a temporary file beside the target, flushed, renamed, the
// folder flushed) against its floor: the same library writing as many cells, plain numbers without
// any format, made as durable in the same way. The floor's plain writing alone is reported too.
#include "AgainstFloor.hpp"
#include "LargeApplication.hpp"

#include "core/budget/BudgetGrid.hpp"
#include "core/export/BudgetExport.hpp"

#include <xlsxwriter.h>

#include <chrono>
#include <fcntl.h>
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

// The least that makes a written file durable where it is to stand: flushed, renamed over the
// target, and the folder's names flushed.
void PlaceDurably(const std::filesystem::path& written, const std::filesystem::path& target) {
  const int file = ::open(written.c_str(), O_WRONLY | O_CLOEXEC);
  ::fsync(file);
  ::close(file);
  std::filesystem::rename(written, target);
  const int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ::fsync(folder);
  ::close(folder);
}

void BM_ExportBudget(benchmark::State& state) {
  FilledBudget budget;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("wzt-export-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string exported = (folder / "budzet.xlsx").string();
  const std::filesystem::path plain = folder / "liczby.xlsx";
  const std::filesystem::path plainWritten = folder / ".liczby.xlsx.zapis";
  wzt::NoExportProgress quiet;
  const int cells = WrittenCells(wzt::BuildBudgetSheet(budget.Source(), quiet));
  double plainSeconds = 0;
  wzt::bench::MeasureAgainstFloor(
      state,
      [&] {
        const auto start = std::chrono::steady_clock::now();
        WritePlainNumbers(plainWritten.string(), cells);
        plainSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        PlaceDurably(plainWritten, plain);
      },
      [&] { wzt::ExportBudgetToExcel(budget.Source(), exported, quiet); });
  const double plainMs = plainSeconds * 1e3 / static_cast<double>(state.iterations());
  state.counters["plain_floor_ms"] = plainMs;
  state.counters["x_plain_floor"] = state.counters["ms"].value / plainMs;
  state.counters["rows"] = budget.costs.RowCount();
  state.counters["cells"] = cells;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ExportBudget)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
