#pragma once
#include "core/grid/GridTypes.hpp"

#include <optional>
#include <string>
#include <string_view>

// The style attribute of a cell in the table format: "background-color: Window; width: 100px;
// height: 24px; vertical-align: top; text-align: left".
namespace wzt {

// The declarations the grid reads back; alignment is read from the class words instead. The
// background is a view into the style text read.
struct CellStyle {
  std::optional<std::string_view> Background;
  std::optional<int> Width;   // only values that read as pixels ("120px") within the grid limits
  std::optional<int> Height;
};

// Pieces between ";" that split at ":" into exactly two parts, trimmed; names ignore case.
CellStyle ReadCellStyle(std::string_view style);

// "Window" and "ButtonFace" (any case) are the grid's two colours; "#rrggbb" and "#rgb" are
// hexadecimal (each digit of "#rgb" times 17). Nothing for any other value or a bad digit.
std::optional<RgbColor> ReadStyleColor(std::string_view value, RgbColor window, RgbColor buttonFace);

// The value written for a colour: "Window", "ButtonFace" or "#rrggbb".
std::string StyleColorValue(RgbColor color, RgbColor window, RgbColor buttonFace);

// The five declarations in their order, joined by "; ", into style (its content replaced).
void WriteCellStyle(std::string& style, std::string_view background, int width, int height, CellAlignment alignment);

}  // namespace wzt
