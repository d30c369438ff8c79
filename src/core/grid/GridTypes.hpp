#pragma once
#include <cstdint>
#include <stdexcept>

namespace wzt {

// A position in the grid.
struct GridPosition {
  int Col = -1;
  int Row = -1;
  friend bool operator==(const GridPosition&, const GridPosition&) = default;
};

// A colour as plain red, green and blue bytes.
struct RgbColor {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

// The colours a grid starts with: the window background for ordinary cells and the face of
// buttons for header cells. The window may set the platform's own.
inline constexpr RgbColor kWindowColor{255, 255, 255};
inline constexpr RgbColor kButtonFaceColor{240, 240, 240};

// What a cell holds; the numbers are those of the stored kinds.
enum class CellKind : std::uint8_t { Text = 0, Cash = 1, Date = 2, Integer = 3, Percent = 4, Email = 5, Phone = 6, IBAN = 7, Empty = 8 };

// Alignment flags of a cell. Without a vertical flag the text stands in the middle, without a
// horizontal one in the centre.
using CellAlignment = std::uint8_t;
inline constexpr CellAlignment kAlignTop = 2;
inline constexpr CellAlignment kAlignBottom = 4;
inline constexpr CellAlignment kAlignLeft = 8;
inline constexpr CellAlignment kAlignRight = 16;

// Everything a cell takes from its template: how it looks and what it accepts.
struct CellSettings {
  bool ReadOnly = false;
  bool Fixed = false;
  CellKind Kind = CellKind::Text;
  CellAlignment Alignment = 0;
  RgbColor Color = kWindowColor;
  bool Multiline = false;
  friend bool operator==(const CellSettings&, const CellSettings&) = default;
};

// A failure of the grid's own logic or of a table that cannot be read; the message names the
// class and the operation.
class EGridError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The largest grid there can be. A table read from a file is untrusted: these bounds keep an
// absurd one from exhausting memory, while a real application (a few dozen rows in the list
// tables, some hundreds in a budget) stays far below them. The grid never grows beyond them, so
// whatever it holds can be saved and read again.
inline constexpr int kMaxGridColumns = 256;
inline constexpr int kMaxGridRows = 20000;
inline constexpr long long kMaxGridPositions = 200000;
// Widths and heights read from a table above this are ignored.
inline constexpr int kMaxGridPixelSize = 32767;

}  // namespace wzt
