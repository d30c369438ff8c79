/*
 * Keeps one worksheet as maps keyed by row and column: cell values and styles, border lines on
 * cell edges, row heights and column widths, plus a list of merges. Every setter first passes its
 * cell or range through ClampSheetCell. Whatever cannot be placed is counted in refused_ instead
 * of thrown, so building a sheet never stops halfway. The xlsx writer later reads the sheet back
 * through Cells, CellAt, BordersOf, BorderedCells and Merges.
 */
#include "core/export/Sheet.hpp"

#include "core/export/ExportError.hpp"
#include "core/export/NumberFormat.hpp"

#include <algorithm>
#include <set>

namespace wzt {

// A value outside the enum falls back to white.
std::uint32_t PaletteRgb(PaletteColor color) {
  switch (color) {
    case PaletteColor::White:
      return 0xFFFFFF;
    case PaletteColor::Grey25:
      return 0xC0C0C0;
    case PaletteColor::Grey50:
      return 0x808080;
    case PaletteColor::LightTurquoise:
      return 0xCCFFFF;
    case PaletteColor::LightGreen:
      return 0xCCFFCC;
    case PaletteColor::Tan:
      return 0xFFCC99;
  }
  return 0xFFFFFF;
}

StyleEdit Bold() {
  return [](SheetCellStyle& style) { style.Bold = true; };
}
StyleEdit FontSize(int points) {
  return [points](SheetCellStyle& style) { style.FontSize = points; };
}
StyleEdit Align(HorizontalAlign horizontal) {
  return [horizontal](SheetCellStyle& style) { style.Horizontal = horizontal; };
}
StyleEdit Align(VerticalAlign vertical) {
  return [vertical](SheetCellStyle& style) { style.Vertical = vertical; };
}
StyleEdit Centered() {
  return [](SheetCellStyle& style) {
    style.Horizontal = HorizontalAlign::Center;
    style.Vertical = VerticalAlign::Center;
  };
}
StyleEdit Wrapped(bool wrap) {
  return [wrap](SheetCellStyle& style) { style.Wrap = wrap; };
}
// The conversion runs once, when the edit is made; the lambda holds the neutral string and copies
// it into each cell.
StyleEdit NumberFormat(std::string_view polish) {
  return [neutral = NeutralNumberFormat(polish)](SheetCellStyle& style) { style.NumberFormat = neutral; };
}
StyleEdit SolidFill(PaletteColor color) {
  return [color](SheetCellStyle& style) {
    style.Pattern = FillPattern::Solid;
    style.Interior = color;
  };
}
StyleEdit HalfGreyFill(PaletteColor color) {
  return [color](SheetCellStyle& style) {
    style.Pattern = FillPattern::HalfGrey;
    style.Interior = color;
    style.PatternColor = PaletteColor::White;
  };
}

// Rows past 65000 and columns past 256 are pulled onto the last row or column, so two writes past
// the edge land in the same cell and the later one wins. operator[] creates the cell when it is
// absent.
Sheet::Cell* Sheet::Assignable(int row, int col) {
  const auto cell = ClampSheetCell(row, col);
  if (!cell) {
    ++refused_;
    return nullptr;
  }
  return &cells_[{cell->Row, cell->Col}];
}

std::optional<SheetRange> Sheet::Clamped(const SheetRange& range) {
  const auto first = ClampSheetCell(range.FirstRow, range.FirstCol);
  const auto last = ClampSheetCell(range.LastRow, range.LastCol);
  // A range is refused whole when any corner is below 1, or when after clamping its last cell
  // comes before its first.
  if (!first || !last || last->Row < first->Row || last->Col < first->Col) {
    ++refused_;
    return std::nullopt;
  }
  return SheetRange{first->Row, first->Col, last->Row, last->Col};
}

void Sheet::SetText(int row, int col, std::string_view text) {
  if (Cell* cell = Assignable(row, col)) cell->Value = std::string(text);
}

void Sheet::SetNumber(int row, int col, const Decimal& value) {
  if (Cell* cell = Assignable(row, col)) cell->Value = value;
}

void Sheet::SetFormula(int row, int col, std::string_view r1c1, const Decimal& cached) {
  const auto at = ClampSheetCell(row, col);
  if (!at) {
    ++refused_;
    return;
  }
  try {
    // Since C++17 the right side of an assignment is evaluated first, so when R1C1ToA1 throws, no
    // cell is created. The formula is resolved against the clamped cell, not the requested one.
    cells_[{at->Row, at->Col}].Value = SheetFormula{R1C1ToA1(r1c1, *at), cached};
  } catch (const EExportError&) {
    ++refused_;
  }
}

void Sheet::Format(const SheetRange& range, std::initializer_list<StyleEdit> edits) {
  const auto clamped = Clamped(range);
  if (!clamped) return;
  // operator[] creates every cell of the range, so formatted but empty cells exist in cells_ and
  // are written with their look. Edits apply in list order, and a later edit overrides an earlier
  // one on the same field.
  for (int row = clamped->FirstRow; row <= clamped->LastRow; ++row)
    for (int col = clamped->FirstCol; col <= clamped->LastCol; ++col)
      for (const StyleEdit& edit : edits) edit(cells_[{row, col}].Style);
}

void Sheet::Merge(const SheetRange& range) {
  const auto clamped = Clamped(range);
  if (!clamped || (clamped->FirstRow == clamped->LastRow && clamped->FirstCol == clamped->LastCol)) return;
  merges_.push_back(*clamped);
}

void Sheet::SetBorders(const SheetRange& range, BorderEdges edges, BorderLine line) {
  const auto r = Clamped(range);
  if (!r) return;
  // Each edge is stored once, as a line left of or above a cell: a right edge goes to column
  // LastCol+1, a bottom edge to row LastRow+1. Rows 2–3, columns 2–4 with kOutline give vertical
  // lines at (2,2), (3,2), (2,5), (3,5) and horizontal lines at (2,2…4) and (4,2…4). A later call
  // on the same edge replaces the line, BorderLine::None included.
  for (int row = r->FirstRow; row <= r->LastRow; ++row) {
    if (edges & kEdgeLeft) vertical_[{row, r->FirstCol}] = line;
    if (edges & kEdgeRight) vertical_[{row, r->LastCol + 1}] = line;
    if (edges & kInsideVertical)
      for (int col = r->FirstCol + 1; col <= r->LastCol; ++col) vertical_[{row, col}] = line;
  }
  for (int col = r->FirstCol; col <= r->LastCol; ++col) {
    if (edges & kEdgeTop) horizontal_[{r->FirstRow, col}] = line;
    if (edges & kEdgeBottom) horizontal_[{r->LastRow + 1, col}] = line;
    if (edges & kInsideHorizontal)
      for (int row = r->FirstRow + 1; row <= r->LastRow; ++row) horizontal_[{row, col}] = line;
  }
}

void Sheet::SetRowHeight(int row, double points) {
  if (const auto cell = ClampSheetCell(row, 1))
    rowHeights_[cell->Row] = points;
  else
    ++refused_;
}

void Sheet::SetColumnWidth(int col, double characters) {
  if (const auto cell = ClampSheetCell(1, col))
    columnWidths_[cell->Col] = characters;
  else
    ++refused_;
}

const Sheet::Cell* Sheet::CellAt(int row, int col) const {
  const auto found = cells_.find({row, col});
  return found == cells_.end() ? nullptr : &found->second;
}

BorderLine Sheet::Line(const std::map<std::pair<int, int>, BorderLine>& lines, int row, int col) const {
  const auto found = lines.find({row, col});
  return found == lines.end() ? BorderLine::None : found->second;
}

CellBorders Sheet::BordersOf(int row, int col) const {
  // Right and bottom are read from the neighbour's left and top slots, so a cell and its neighbour
  // report one line for their shared edge.
  return {Line(vertical_, row, col), Line(vertical_, row, col + 1), Line(horizontal_, row, col),
          Line(horizontal_, row + 1, col)};
}

std::vector<SheetCell> Sheet::BorderedCells() const {
  std::set<std::pair<int, int>> cells;
  auto add = [&](int row, int col) {
    // Each line touches two cells. The right edge of column 256 reaches column 257, and the top
    // edge of row 1 touches row 0; such neighbours name no cell and are dropped.
    if (row >= 1 && col >= 1 && row <= kMaxSheetRow && col <= kMaxSheetColumn) cells.insert({row, col});
  };
  for (const auto& [position, line] : horizontal_) {
    if (line == BorderLine::None) continue;
    add(position.first - 1, position.second);
    add(position.first, position.second);
  }
  for (const auto& [position, line] : vertical_) {
    if (line == BorderLine::None) continue;
    add(position.first, position.second - 1);
    add(position.first, position.second);
  }
  std::vector<SheetCell> result;
  // The set yields each cell once, ordered by row, then column.
  for (const auto& [row, col] : cells) result.push_back({row, col});
  return result;
}

// Counts rows with cells or a set height; border lines and merges alone do not count. An empty
// sheet gives 0.
int Sheet::LastRow() const {
  int last = 0;
  for (const auto& [position, cell] : cells_) last = std::max(last, position.first);
  for (const auto& [row, height] : rowHeights_) last = std::max(last, row);
  return last;
}

}  // namespace wzt
