#pragma once
#include "core/grid/GridTypes.hpp"
#include "core/grid/StringGridEx.hpp"

#include <vector>

namespace wzt {

// Where the grid's columns and rows lie as shown, in pixels from the grid's top-left corner when nothing
// is scrolled: each column (row) is followed by one grid line.
int ColumnLeft(const TStringGridEx& grid, int col);  // col may be ColCount(): the right end
int RowTop(const TStringGridEx& grid, int row);      // row may be RowCount(): the bottom end
// The width of the fixed columns and the height of the fixed rows, their grid lines included.
inline int FixedColumnsWidth(const TStringGridEx& grid) { return ColumnLeft(grid, grid.FixedCols()); }
inline int FixedRowsHeight(const TStringGridEx& grid) { return RowTop(grid, grid.FixedRows()); }

// The width of every column as defined, grid lines included (no shown stretch).
int DefinedColumnsWidth(const TStringGridEx& grid);
// The last shown scrolling column that holds plain text; -1 when there is none.
int LastTextColumn(const TStringGridEx& grid);
// Shows the last text column wider so the columns fill the width (nothing when they fill it).
void StretchToWidth(TStringGridEx& grid, int width);
// A grid's view of a width: every one-line column first shown as wide as its widest value needs
// (at most as wide as the other columns leave room for), then the columns given (the last text
// column when none are) share what is left in proportion to their widths, and the rows grow until
// their texts fit in the grid's font: titles and multi-line values word-wrapped, other values on
// one line. Only the view changes (SetShownExtras), never the stored sizes.
void FitToWidth(TStringGridEx& grid, int width, const std::vector<int>& takers = {});

// A grid's view at its own width: every column as wide as its values and the words of its titles
// need, every row as tall as its texts need, as FitToWidth shows them, with no width to share.
void FitToText(TStringGridEx& grid);

// The cell's row grows to hold the text word-wrapped in the cell's width, with the text margins
// around it (a text being typed, before the cell stores it); it never shrinks.
void GrowRowForText(TStringGridEx& grid, const TCell& cell, std::string_view text);

// The column (row) whose cell or trailing grid line holds the pixel, searched from `first` on;
// -1 when the pixel lies before `first` or past the last column (row).
int ColumnAtX(const TStringGridEx& grid, int x, int first);
int RowAtY(const TStringGridEx& grid, int y, int first);

// Where Tab (Shift+Tab when backwards) moves the selection: to the next (previous) position that
// lies outside the present block; past the last column on to the first non-fixed column of the
// next row, past the last row back to the first non-fixed row, and backwards alike.
GridPosition TabTarget(const TStringGridEx& grid, GridPosition from, bool backwards);

// The position moved by the given numbers of columns and rows, kept among the non-fixed ones.
GridPosition MovedWithinData(const TStringGridEx& grid, GridPosition from, int cols, int rows);

// A colour with each of red, green and blue multiplied, rounded and capped at 255: the ends of
// the gradient of a header cell are its colour times 1.05 (top) and 0.85 (bottom).
RgbColor ScaledColor(RgbColor color, double factor);
inline constexpr double kFixedGradientTop = 1.05;
inline constexpr double kFixedGradientBottom = 0.85;

// The height a list grid of the main window takes: its rows, each with its grid line, a
// horizontal scroll bar and 10 pixels, within 50 and 350 pixels.
int ListGridHeight(const TStringGridEx& grid, int scrollBarHeight);

}  // namespace wzt
