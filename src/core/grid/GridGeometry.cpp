#include "core/grid/GridGeometry.hpp"

#include "core/text/StringList.hpp"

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
    if (grid.ColWidth(col) > 0 && (!columnCell || columnCell->Kind() == CellKind::Text)) return col;
  }
  return -1;
}

void StretchToWidth(TStringGridEx& grid, int width) {
  grid.SetShownStretch(LastTextColumn(grid), width - DefinedColumnsWidth(grid));
}

namespace {

constexpr int kTextMargins = 2 * TStringGridEx::kTextMargin;
constexpr int kNarrowestColumn = 40;

// A cell that breaks its text into lines: its own setting, or its column's for a missing cell.
bool WrapsText(const TStringGridEx& grid, const TCell* cell, int col) {
  if (cell) return cell->Multiline();
  const TCell* columnCell = grid.GetColumnCell(col);
  return columnCell && columnCell->Multiline();
}

// A column whose texts all stand on one line: only such a column may be shown narrower than it is
// defined (down to its values), since the rows were fitted to the defined widths.
bool OneLineColumn(const TStringGridEx& grid, int col) {
  const TCell* template_ = grid.GetColumnCell(col);
  if (template_ && template_->Multiline()) return false;
  for (int row = grid.FixedRows(); row < grid.RowCount(); ++row)
    if (const TCell* cell = grid.CellAt(col, row); cell && (cell->Multiline() || cell->ColSpan() != 1)) return false;
  return true;
}

// The width the widest of a column's values needs, counting those that stand on one line and in
// this column alone (a wrapping text takes any width, a block's text shares its columns).
int WidestValue(const TStringGridEx& grid, int col) {
  int widest = 0;
  for (int row = grid.FixedRows(); row < grid.RowCount(); ++row) {
    const TCell* cell = grid.CellAt(col, row);
    if (cell && (cell->ColSpan() != 1 || cell->Col() != col)) continue;
    if (const std::string& text = grid.Cells(col, row); !text.empty() && !WrapsText(grid, cell, col))
      widest = std::max(widest, grid.Measure().TextWidth(text) + kTextMargins + 1);
  }
  return widest;
}

// Whether a cell's text starts at the position: a missing cell's does, a position inside another
// cell's block holds none of its own.
bool StartsAt(const TCell* cell, int col, int row) { return !cell || (cell->Col() == col && cell->Row() == row); }

// The width the longest word of a column's own titles needs (titles over several columns left out).
int LongestTitleWord(const TStringGridEx& grid, int col) {
  int longest = 0;
  for (int row = 0; row < grid.FixedRows(); ++row) {
    const TCell* cell = grid.CellAt(col, row);
    if (!StartsAt(cell, col, row) || (cell && cell->ColSpan() != 1)) continue;
    for (const std::string& word : SplitString(' ', grid.Cells(col, row)))
      if (!word.empty()) longest = std::max(longest, grid.Measure().TextWidth(word) + kTextMargins + 1);
  }
  return longest;
}

// The width each column needs so that no value is cut and no word of its title is broken.
std::vector<int> NeededColumnWidths(const TStringGridEx& grid) {
  std::vector<int> needed(static_cast<std::size_t>(grid.ColCount()), 0);
  for (int col = 0; col < grid.ColCount(); ++col)
    needed[static_cast<std::size_t>(col)] = std::max(WidestValue(grid, col), LongestTitleWord(grid, col));
  return needed;
}

// The width under which a one-line column does not give way: the width it needs, and a least width.
int NarrowestWidth(const TStringGridEx& grid, int col, int needed) {
  return std::min(std::max(needed, kNarrowestColumn), grid.ColWidth(col));
}

// The height a text needs in its cell, its margins included: titles (fixed cells) and multi-line
// values word-wrapped, other values on one line, where the text margins give way before the text
// (as painted).
int NeededTextHeight(const TStringGridEx& grid, const TCell* cell, int col, int row, const std::string& text, int width) {
  const TextMeasure& measure = grid.Measure();
  const bool title = row < grid.FixedRows() || (cell && cell->Fixed());
  const bool wraps = title || WrapsText(grid, cell, col);
  // Most values stand on one line: measuring their width is much cheaper than wrapping them.
  if (!wraps || (!title && text.find('\n') == std::string::npos && measure.TextWidth(text) <= width - kTextMargins))
    return measure.LineHeight() + 2;
  return measure.WrappedTextHeight(text, width - kTextMargins) + kTextMargins;
}

// What each row has to grow by, as shown, so that every text of the grid shows whole at the widths
// shown: first the cells of one row each, then the cells over several rows, whose last row takes
// what their rows together lack.
template <typename ShownWidth>
std::vector<int> RowExtras(const TStringGridEx& grid, ShownWidth shownWidth) {
  std::vector<int> extras(static_cast<std::size_t>(grid.RowCount()), 0);
  const auto extraOf = [&](int row) -> int& { return extras[static_cast<std::size_t>(row)]; };
  for (int pass = 0; pass < 2; ++pass) {
    const bool spanning = pass == 1;
    for (int row = 0; row < grid.RowCount(); ++row)
      for (int col = 0; col < grid.ColCount(); ++col) {
        const TCell* cell = grid.CellAt(col, row);
        const int span = cell ? std::min(cell->RowSpan(), grid.RowCount() - row) : 1;
        const std::string& text = grid.Cells(col, row);
        if (text.empty() || !StartsAt(cell, col, row) || (span > 1) != spanning) continue;
        int shown = (span - 1) * TStringGridEx::kGridLineWidth;
        for (int r = row; r < row + span; ++r) shown += grid.RowHeight(r) + extraOf(r);
        const int lacking = NeededTextHeight(grid, cell, col, row, text, shownWidth(cell, col)) - shown;
        if (lacking > 0 && grid.RowHeight(row + span - 1) > 0) extraOf(row + span - 1) += lacking;
      }
  }
  return extras;
}

// The columns widened to the widths they need (see NeededColumnWidths).
std::vector<int> WholeTextColumnExtras(const TStringGridEx& grid, const std::vector<int>& needed) {
  std::vector<int> extras(static_cast<std::size_t>(grid.ColCount()), 0);
  for (int col = 0; col < grid.ColCount(); ++col)
    if (grid.ColWidth(col) > 0)  // a column of no width is hidden, and stays so
      extras[static_cast<std::size_t>(col)] = std::max(needed[static_cast<std::size_t>(col)] - grid.ColWidth(col), 0);
  return extras;
}

// Shows the grid with the columns' extras given and every row as tall as its texts need then.
void ShowWithColumnExtras(TStringGridEx& grid, std::vector<int> colExtras) {
  const auto shownWidth = [&](const TCell* cell, int col) {
    const int span = cell ? cell->ColSpan() : 1;
    int pixels = cell ? grid.BlockWidth(*cell) : grid.ColWidth(col);
    for (int c = col; c < std::min(col + span, grid.ColCount()); ++c) pixels += colExtras[static_cast<std::size_t>(c)];
    return pixels;
  };
  std::vector<int> rowExtras = RowExtras(grid, shownWidth);
  grid.SetShownStretch(-1, 0);
  grid.SetShownExtras(std::move(colExtras), std::move(rowExtras));
}

}  // namespace

void FitToText(TStringGridEx& grid) { ShowWithColumnExtras(grid, WholeTextColumnExtras(grid, NeededColumnWidths(grid))); }

void FitToWidth(TStringGridEx& grid, int width, const std::vector<int>& takers) {
  // Every value whole and no title word broken first.
  const std::vector<int> needed = NeededColumnWidths(grid);
  std::vector<int> colExtras = WholeTextColumnExtras(grid, needed);
  int shown = DefinedColumnsWidth(grid);
  for (int extra : colExtras) shown += extra;
  // Without room for them, one-line columns wider than their values give way, each in proportion
  // to what it can give.
  if (shown > width) {
    std::vector<int> slack(colExtras.size(), 0);
    int slackSum = 0;
    for (int col = grid.FixedCols(); col < grid.ColCount(); ++col)
      if (colExtras[static_cast<std::size_t>(col)] == 0 && OneLineColumn(grid, col))
        slackSum += slack[static_cast<std::size_t>(col)] = grid.ColWidth(col) - NarrowestWidth(grid, col, needed[static_cast<std::size_t>(col)]);
    const int given = std::min(shown - width, slackSum);
    for (int col = grid.FixedCols(); col < grid.ColCount() && slackSum > 0; ++col) {
      const int part = given * slack[static_cast<std::size_t>(col)] / slackSum;
      colExtras[static_cast<std::size_t>(col)] -= part;
      shown -= part;
    }
  }
  // What is left goes to the takers, the last of them taking what rounding leaves.
  std::vector<int> sharing;
  for (int col : takers.empty() ? std::vector<int>{LastTextColumn(grid)} : takers)
    if (col >= 0 && col < grid.ColCount()) sharing.push_back(col);
  int left = std::max(width - shown, 0);
  int shares = 0;
  for (int col : sharing) shares += grid.ColWidth(col);
  for (std::size_t i = 0; i < sharing.size() && shares > 0; ++i) {
    const int share = i + 1 == sharing.size() ? left : left * grid.ColWidth(sharing[i]) / shares;
    shares -= grid.ColWidth(sharing[i]);
    left -= share;
    colExtras[static_cast<std::size_t>(sharing[i])] += share;
  }
  ShowWithColumnExtras(grid, std::move(colExtras));
}

void GrowRowForText(TStringGridEx& grid, const TCell& cell, std::string_view text) {
  if (cell.RowSpan() != 1) return;
  const int margins = 2 * TStringGridEx::kTextMargin;
  const int height = grid.Measure().WrappedTextHeight(text, grid.BlockWidth(cell) - margins) + margins;
  if (height > grid.RowHeight(cell.Row())) grid.SetRowHeight(cell.Row(), height);
}

int RowTop(const TStringGridEx& grid, int row) {
  return SizesBefore(std::min(row, grid.RowCount()), [&](int i) { return grid.ShownRowHeight(i); });
}

int ColumnAtX(const TStringGridEx& grid, int x, int first) {
  return IndexAt(x, first, grid.ColCount(), [&](int i) { return grid.ShownColWidth(i); });
}

int RowAtY(const TStringGridEx& grid, int y, int first) {
  return IndexAt(y, first, grid.RowCount(), [&](int i) { return grid.ShownRowHeight(i); });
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
