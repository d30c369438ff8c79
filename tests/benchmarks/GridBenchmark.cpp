// The budget recompute and the table format's round trip on a large budget, against the floor:
// pugixml parsing the budget's saved table.
#include "AgainstFloor.hpp"
#include "LargeApplication.hpp"

#include "core/budget/BudgetGrid.hpp"
#include "core/budget/BudgetRecompute.hpp"
#include "core/validation/Amounts.hpp"

#include <sstream>
#include <utility>
#include <vector>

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

// The table written into a tree and read back into another grid, as saving and opening a file do.
void WriteAndReadBack(const wzt::TStringGridEx& table, wzt::TStringGridEx& loaded) {
  pugi::xml_document doc;
  pugi::xml_node holder = doc.append_child("div");
  table.SaveToXHtml(holder);
  loaded.LoadFromXHtml(holder);
}

// The budget written as its table and read back into a grid, as saving and opening a file do.
void BudgetTableRoundTrip(benchmark::State& state) {
  LargeBudget& budget = TheBudget();
  wzt::TStringGridEx loaded;
  wzt::bench::MeasureAgainstFloor(state, [&] { wzt::bench::ParseWithPugixml(budget.savedTable); },
                                  [&] { WriteAndReadBack(budget.costs, loaded); });
  if (loaded.RowCount() != budget.costs.RowCount()) state.SkipWithError("the table did not load back");
  state.counters["bytes"] = static_cast<double>(budget.savedTable.size());
}

// The budget's saved table as pugixml's node interface takes it: per row, each cell's element
// name, attributes and text, ready to be handed over.
struct TableNodes {
  struct Cell {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;
  };
  std::vector<std::vector<Cell>> rows;

  explicit TableNodes(const std::string& savedTable) {
    pugi::xml_document doc;
    doc.load_buffer(savedTable.data(), savedTable.size());
    for (pugi::xml_node tr : doc.first_child().children()) {
      std::vector<Cell>& row = rows.emplace_back();
      for (pugi::xml_node element : tr.children()) {
        Cell& cell = row.emplace_back();
        cell.name = element.name();
        for (pugi::xml_attribute attribute : element.attributes()) cell.attributes.emplace_back(attribute.name(), attribute.value());
        cell.text = element.child_value();
      }
    }
  }

  // Builds the table below holder node by node and reads every attribute and text back.
  void BuildAndRead(pugi::xml_node holder) const {
    pugi::xml_node table = holder.append_child("table");
    for (const auto& row : rows) {
      pugi::xml_node tr = table.append_child("tr");
      for (const Cell& cell : row) {
        pugi::xml_node element = tr.append_child(cell.name.c_str());
        for (const auto& [name, value] : cell.attributes)
          element.append_attribute(name.c_str()).set_value(value.data(), value.size());
        if (!cell.text.empty()) element.append_child(pugi::node_pcdata).set_value(cell.text.data(), cell.text.size());
      }
    }
    std::size_t read = 0;
    for (pugi::xml_node tr : table.children())
      for (pugi::xml_node element : tr.children()) {
        for (pugi::xml_attribute attribute : element.attributes()) read += *attribute.value() != 0;
        read += *element.child_value() != 0;
      }
    benchmark::DoNotOptimize(read);
  }
};

// The same round trip against a second floor: pugixml building the same nodes through its node
// interface and reading them back, which a round trip through the tree cannot do without. Parsing
// the text (the floor above) makes the same nodes several times faster than the node interface
// can, so that floor leaves less room than the work allows.
void BudgetTableRoundTripAgainstBuildingTheNodes(benchmark::State& state) {
  LargeBudget& budget = TheBudget();
  static const TableNodes nodes(budget.savedTable);
  wzt::TStringGridEx loaded;
  wzt::bench::MeasureAgainstFloor(state,
                                  [&] {
                                    pugi::xml_document doc;
                                    nodes.BuildAndRead(doc.append_child("div"));
                                  },
                                  [&] { WriteAndReadBack(budget.costs, loaded); });
  if (loaded.RowCount() != budget.costs.RowCount()) state.SkipWithError("the table did not load back");
}

BENCHMARK(BudgetRecompute)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BudgetTableRoundTrip)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BudgetTableRoundTripAgainstBuildingTheNodes)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
