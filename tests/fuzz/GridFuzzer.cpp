// Arbitrary bytes as the table element of an extended grid, as a tampered application file
// would give it: nothing may crash, hang or exhaust memory. A table that loads saves to a table
// that loads back the same; a refused one leaves the grid as it was. The loaded grid then goes
// through row editing, the list-table rule, the budget recompute and the cell editor's filter.
#include "core/budget/BudgetGrid.hpp"
#include "core/budget/BudgetRecompute.hpp"
#include "core/text/Cp1250.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "core/grid/CellKeyFilter.hpp"
#include "core/form/ListTables.hpp"
#include "core/text/CharSets.hpp"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

std::string SavedTable(wzt::TStringGridEx& grid) {
  pugi::xml_document doc;
  grid.SaveToXHtml(doc);
  std::ostringstream out;
  doc.print(out, "", pugi::format_raw);
  return out.str();
}

// What the program's own operations may throw on a table it did not write.
template <typename Operation>
void Tolerating(Operation operation) {
  try {
    operation();
  } catch (const wzt::EGridError&) {
  } catch (const wzt::EConvertError&) {
  }
}

void EditLoadedGrid(wzt::TStringGridEx& grid, std::string_view text) {
  const int middle = grid.RowCount() / 2;
  Tolerating([&] {
    if (middle >= grid.FixedRows()) grid.DeleteRow(grid.InsertRow(middle));
  });
  wzt::TCell& cell = grid.GetCell(grid.ColCount() - 1, grid.RowCount() - 1);
  Tolerating([&] { cell.ValidateEdit(text, {2025, 6, 15}); });
  Tolerating([&] { wzt::KeepOneEmptyRowAtEnd(grid); });
  wzt::TStringGridEx summary;
  Tolerating([&] { wzt::RecomputeBudget(grid, summary); });
  SavedTable(grid);
}

void FilterKeys(std::string_view text) {
  std::size_t pos = 0;
  char32_t typed = 0;
  if (text.empty()) return;
  wzt::NextUtf8Char(text, pos, typed);
  for (int kind = 0; kind <= static_cast<int>(wzt::CellKind::Empty); ++kind)
    wzt::CellEditorKeyPress(static_cast<wzt::CellKind>(kind), text.substr(pos), typed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  FilterKeys(bytes);
  pugi::xml_document doc;
  try {
    wzt::LoadXmlFromBytes(doc, bytes);
  } catch (const wzt::EXmlParseError&) {
    return 0;
  }
  wzt::TStringGridEx grid;
  grid.GetCell(1, 1).SetCellText("przed");
  const std::string before = SavedTable(grid);
  try {
    grid.LoadFromXHtml(doc);
  } catch (const wzt::EGridError&) {
    Require(SavedTable(grid) == before);
    return 0;
  }
  const std::string saved = SavedTable(grid);
  pugi::xml_document savedDoc;
  wzt::LoadXmlFromBytes(savedDoc, saved);
  wzt::TStringGridEx reloaded;
  reloaded.LoadFromXHtml(savedDoc);
  Require(SavedTable(reloaded) == saved);
  EditLoadedGrid(grid, bytes.substr(0, 64));
  return 0;
}
