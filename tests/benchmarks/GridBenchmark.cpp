// The budget recompute and the table format's round trip on a large budget, against the floor:
// pugixml parsing the budget's saved table.
#include "AgainstFloor.hpp"
#include "LargeApplication.hpp"

#include "core/budget/BudgetGrid.hpp"
#include "core/budget/BudgetRecompute.hpp"
#include "core/validation/Amounts.hpp"

#include <sstream>

namespace {

constexpr int kItems = 300;

// A budget with 300 filled items spread over every group of every category, revenue included.
struct LargeBudget {
  wzt::TStringGridEx costs;
  wzt::TStringGridEx summary;
  std::string savedTable;

  LargeBudget() {
    wzt::BuildBudgetGrid(costs, summary);
    wzt::samples::FillBudgetItems(costs, summary, kItems);
    pugi::xml_document doc;
    costs.SaveToXHtml(doc.append_child("div"));
    std::ostringstream out;
    doc.first_child().first_child().print(out, "", pugi::format_raw);
    savedTable = out.str();
  }
};

LargeBudget& TheBudget() {
  static LargeBudget budget;
  return budget;
}

// One recompute as after an edit: every step walks the whole table.
void BudgetRecompute(benchmark::State& state) {
  LargeBudget& budget = TheBudget();
  const int row = budget.costs.FixedRows() + 2;
  int edits = 0;
  wzt::bench::MeasureAgainstFloor(state, [&] { wzt::bench::ParseWithPugixml(budget.savedTable); },
                                  [&] {
                                    budget.costs.SetCells(wzt::kFundColumn, row, wzt::FormatCash(++edits % 1000));
                                    benchmark::DoNotOptimize(wzt::RecomputeBudget(budget.costs, budget.summary));
                                  });
  state.counters["rows"] = budget.costs.RowCount();
}

// The budget written as its table and read back into a grid, as saving and opening a file do.
void BudgetTableRoundTrip(benchmark::State& state) {
  LargeBudget& budget = TheBudget();
  wzt::TStringGridEx loaded;
  wzt::bench::MeasureAgainstFloor(state, [&] { wzt::bench::ParseWithPugixml(budget.savedTable); },
                                  [&] {
                                    pugi::xml_document doc;
                                    pugi::xml_node holder = doc.append_child("div");
                                    budget.costs.SaveToXHtml(holder);
                                    loaded.LoadFromXHtml(holder);
                                  });
  if (loaded.RowCount() != budget.costs.RowCount()) state.SkipWithError("the table did not load back");
  state.counters["bytes"] = static_cast<double>(budget.savedTable.size());
}

BENCHMARK(BudgetRecompute)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BudgetTableRoundTrip)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
