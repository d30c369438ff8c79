#include "core/grid/GridGeometry.hpp"

#include <algorithm>
#include <cmath>

namespace wzt {
namespace {

template <typename SizeOf>
int SizesBefore(int index, SizeOf sizeOf) {
  int pixels = 0;
  for (int i = 0; i < index; ++i) pixels += sizeOf(i) + TStringGridEx::kGridLineWidth;
  return pixels;
}

template <typename SizeOf>
int IndexAt(int pixel, int first, int count, SizeOf sizeOf) {
  if (first < 0 || first >= count) return -1;
  int end = SizesBefore(first, sizeOf);
  if (pixel < end) return -1;
  for (int i = first; i < count; ++i) {
    end += sizeOf(i) + TStringGridEx::kGridLineWidth;
    if (pixel < end) return i;
  }
  return -1;
}

std::uint8_t ScaledChannel(std::uint8_t channel, double factor) {
  return static_cast<std::uint8_t>(std::min(std::lround(channel * factor), 255L));
}

}  // namespace

int ColumnLeft(const TStringGridEx& grid, int col) {
  return SizesBefore(std::min(col, grid.ColCount()), [&](int i) { return grid.ShownColWidth(i); });
}

int DefinedColumnsWidth(const TStringGridEx& grid) {
  return SizesBefore(grid.ColCount(), [&](int i) { return grid.ColWidth(i); });
}

int LastTextColumn(const TStringGridEx& grid) {
  for (int col = grid.ColCount() - 1; col >= grid.FixedCols(); --col) {
    const TCell* columnCell = grid.GetColumnCell(col);
    if (!columnCell || columnCell->Kind() == CellKind::Text) return col;
  }
  return -1;
}

void StretchToWidth(TStringGridEx& grid, int width) {
  grid.SetShownStretch(LastTextColumn(grid), width - DefinedColumnsWidth(grid));
}

void GrowRowForText(TStringGridEx& grid, const TCell& cell, std::string_view text) {
  if (cell.RowSpan() != 1) return;
  const int margins = 2 * TStringGridEx::kTextMargin;
  const int height = grid.Measure().WrappedTextHeight(text, grid.BlockWidth(cell) - margins) + margins;
  if (height > grid.RowHeight(cell.Row())) grid.SetRowHeight(cell.Row(), height);
}

int RowTop(const TStringGridEx& grid, int row) {
  return SizesBefore(std::min(row, grid.RowCount()), [&](int i) { return grid.RowHeight(i); });
}

int ColumnAtX(const TStringGridEx& grid, int x, int first) {
  return IndexAt(x, first, grid.ColCount(), [&](int i) { return grid.ShownColWidth(i); });
}

int RowAtY(const TStringGridEx& grid, int y, int first) {
  return IndexAt(y, first, grid.RowCount(), [&](int i) { return grid.RowHeight(i); });
}

GridPosition TabTarget(const TStringGridEx& grid, GridPosition from, bool backwards) {
  const TCell* block = grid.CellAt(from.Col, from.Row);
  const int step = backwards ? -1 : 1;
  const int positions = grid.ColCount() * grid.RowCount();
  GridPosition at = from;
  for (int visited = 0; visited < positions; ++visited) {
    at.Col += step;
    if (at.Col >= grid.ColCount() || at.Col < grid.FixedCols()) {
      at.Col = backwards ? grid.ColCount() - 1 : grid.FixedCols();
      at.Row += step;
      if (at.Row >= grid.RowCount() || at.Row < grid.FixedRows()) at.Row = backwards ? grid.RowCount() - 1 : grid.FixedRows();
    }
    if (!block || grid.CellAt(at.Col, at.Row) != block) return at;
  }
  return from;
}

GridPosition MovedWithinData(const TStringGridEx& grid, GridPosition from, int cols, int rows) {
  return {std::clamp(from.Col + cols, grid.FixedCols(), grid.ColCount() - 1),
          std::clamp(from.Row + rows, grid.FixedRows(), grid.RowCount() - 1)};
}

RgbColor ScaledColor(RgbColor color, double factor) {
  return {ScaledChannel(color.Red, factor), ScaledChannel(color.Green, factor), ScaledChannel(color.Blue, factor)};
}

int ListGridHeight(const TStringGridEx& grid, int scrollBarHeight) {
  constexpr int kRoom = 10;
  constexpr int kLowest = 50;
  constexpr int kHighest = 350;
  return std::clamp(scrollBarHeight + kRoom + RowTop(grid, grid.RowCount()), kLowest, kHighest);
}

}  // namespace wzt
