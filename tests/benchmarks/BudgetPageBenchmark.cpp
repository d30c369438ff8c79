// The budget page with 300 items: one committed edit (its recompute, the summary and B9 written,
// and the repaint it asks for, of the cells it changed) against its floor, one full repaint of the
// visible cost table.
#include "AgainstFloor.hpp"
#include "LargeApplication.hpp"

#include "app/GridWidget.hpp"
#include "app/MainWindow.hpp"
#include "app/QtFormHost.hpp"
#include "core/budget/BudgetGrid.hpp"
#include "core/validation/Amounts.hpp"

#include <QAction>
#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kItems = 300;

struct FilledBudgetPage {
  wzt::app::TMain window{std::make_unique<wzt::app::UserDialogs>()};
  wzt::app::GridWidget* costs = nullptr;

  FilledBudgetPage() {
    window.resize(1280, 900);
    window.show();
    window.Actions().New->trigger();
    window.Host().ShowPage(wzt::Page::BZ5);
    costs = qobject_cast<wzt::app::GridWidget*>(window.Host().WidgetOf("BZ5_Grid"));
    auto* summary = qobject_cast<wzt::app::GridWidget*>(window.Host().WidgetOf("BZ5_GridSmall"));
    wzt::samples::FillBudgetItems(costs->Grid(), summary->Grid(), kItems);
    QApplication::processEvents();
  }
};

// Made by the first run, gone before the application object.
std::unique_ptr<FilledBudgetPage> thePage;

void BudgetEditAgainstRepaint(benchmark::State& state) {
  if (!thePage) thePage = std::make_unique<FilledBudgetPage>();
  FilledBudgetPage& page = *thePage;
  wzt::TStringGridEx& costs = page.costs->Grid();
  QWidget* view = page.costs->viewport();
  // A fund amount of an item in the middle of the table, committed as the cell editor commits.
  int row = costs.FixedRows();
  for (int seen = 0; row < costs.RowCount() && seen < kItems / 2; ++row)
    seen += wzt::ClassifyBudgetRow(costs, row) == wzt::BudgetRowKind::Item;
  wzt::TCell& amount = costs.GetCell(wzt::kFundColumn, row);
  int edits = 0;
  double recomputeSeconds = 0;
  wzt::bench::MeasureAgainstFloor(state, [&] { view->repaint(); },
                                  [&] {
                                    const auto start = std::chrono::steady_clock::now();
                                    amount.ValidateEdit(wzt::FormatCash(100 + ++edits % 1000), {2025, 6, 15});
                                    recomputeSeconds +=
                                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                                    // The repaint the edit asked for: the cells it changed.
                                    QApplication::processEvents();
                                  });
  state.counters["rows"] = costs.RowCount();
  // What the edit adds to the repaint it needs anyway, as a share of one repaint.
  state.counters["recompute_x_repaint"] = recomputeSeconds * 1e3 / static_cast<double>(state.iterations()) /
                                          state.counters["floor_ms"];
}

BENCHMARK(BudgetEditAgainstRepaint)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  thePage.reset();
  return 0;
}
