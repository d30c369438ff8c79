#pragma once
#include <optional>
#include <string>
#include <string_view>

// Cells of a worksheet by row and column, both counted from 1, and formulas written relative to
// the cell that holds them.
namespace wzt {

struct SheetCell {
  int Row = 0;
  int Col = 0;
  friend bool operator==(const SheetCell&, const SheetCell&) = default;
};

// The largest row and column the export addresses.
inline constexpr int kMaxSheetRow = 65000;
inline constexpr int kMaxSheetColumn = 256;

// A reference kept inside the sheet the way the export addresses cells: a row or column past the
// largest is the largest, one below 1 is no cell at all.
std::optional<SheetCell> ClampSheetCell(int row, int col);

// "A", "Z", "AA", "IV" for 1, 26, 27, 256.
std::string ColumnName(int col);
// "C5" for row 5, column 3.
std::string CellName(SheetCell cell);

// The formula in A1 notation as it reads from the cell at: "R[n]C[m]" (relative), "R5C3"
// (absolute, "$C$5") and the mixed forms, "R" and "C" alone meaning the cell's own row and
// column. Everything else, names of functions and quoted texts included, is kept. Throws
// EExportError when a reference falls outside the sheet.
std::string R1C1ToA1(std::string_view formula, SheetCell at);

}  // namespace wzt
