/*
 * Reads and writes the style attribute text of a table cell and its colour values. ReadCellStyle
 * splits the text into declarations, keeps the background as a view into it, and passes width and
 * height through PixelValue. ReadStyleColor turns a background value into a colour through
 * HexColor and HexDigit, and StyleColorValue is its inverse for writing. WriteCellStyle builds the
 * whole attribute in a fixed declaration order.
 */
#include "core/grid/TableStyle.hpp"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/text/Format.hpp"
#include "core/text/StringList.hpp"
#include "core/text/NumberText.hpp"
#include "core/text/CharSets.hpp"


namespace wzt {
namespace {

// Only the text before the first "px" is read as the number; a value without "px", one that does
// not read as an integer, or one outside 0 to kMaxGridPixelSize gives nothing.
std::optional<int> PixelValue(std::string_view value) {
  const std::size_t px = value.find("px");
  if (px == std::string_view::npos) return std::nullopt;
  const std::optional<int> pixels = ReadIntegerText(value.substr(0, px));
  if (!pixels || *pixels < 0 || *pixels > kMaxGridPixelSize) return std::nullopt;
  return pixels;
}

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// The colour of three channels each given by `digits` hexadecimal digits (1 or 2) after the "#".
std::optional<RgbColor> HexColor(std::string_view hex, std::size_t digits) {
  std::uint8_t channels[3] = {};
  for (std::size_t i = 0; i < 3; ++i) {
    int value = 0;
    for (std::size_t d = 0; d < digits; ++d) {
      // The caller has checked the length, so hex holds 1 + 3 * digits characters; for "#1a2b3c"
      // the green channel reads positions 3 and 4.
      const std::optional<int> digit = HexDigit(hex[1 + i * digits + d]);
      if (!digit) return std::nullopt;
      value = value * 16 + *digit;
    }
    // One digit fills both nibbles: "#f80" gives 15 * 17 = 255, 8 * 17 = 136 and 0.
    channels[i] = static_cast<std::uint8_t>(digits == 1 ? value * 17 : value);
  }
  return RgbColor{channels[0], channels[1], channels[2]};
}

}  // namespace

CellStyle ReadCellStyle(std::string_view style) {
  // Read in place: every cell of a table being opened passes through here.
  CellStyle read;
  while (!style.empty()) {
    const std::size_t end = std::min(style.find(';'), style.size());
    const std::string_view declaration = style.substr(0, end);
    style.remove_prefix(std::min(end + 1, style.size()));
    const std::size_t colon = declaration.find(':');
    // A piece with no colon or with a second colon is skipped, so "width:1px:2" sets nothing.
    if (colon == std::string_view::npos || declaration.find(':', colon + 1) != std::string_view::npos) continue;
    const std::string_view name = TrimmedEditText(declaration.substr(0, colon));
    const std::string_view value = TrimmedEditText(declaration.substr(colon + 1));
    // A later declaration of the same name replaces an earlier one, even an unreadable one for
    // width and height, so "width: 10px; width: auto" leaves Width empty.
    if (SameAsciiWord(name, "background-color")) read.Background = value;
    if (SameAsciiWord(name, "width")) read.Width = PixelValue(value);
    if (SameAsciiWord(name, "height")) read.Height = PixelValue(value);
  }
  return read;
}

std::optional<RgbColor> ReadStyleColor(std::string_view value, RgbColor window, RgbColor buttonFace) {
  if (SameAsciiWord(value, "Window")) return window;
  if (SameAsciiWord(value, "ButtonFace")) return buttonFace;
  if (value.size() == 7 && value[0] == '#') return HexColor(value, 2);
  if (value.size() == 4 && value[0] == '#') return HexColor(value, 1);
  return std::nullopt;
}

std::string StyleColorValue(RgbColor color, RgbColor window, RgbColor buttonFace) {
  // Window is tested first, so a colour equal to both is written as "Window".
  if (color == window) return "Window";
  if (color == buttonFace) return "ButtonFace";
  return FormatText("#%2.2x%2.2x%2.2x", {color.Red, color.Green, color.Blue});
}

void WriteCellStyle(std::string& style, std::string_view background, int width, int height, CellAlignment alignment) {
  // Top wins over bottom and left over right when both flags are set; with neither, the result is
  // middle and center.
  const std::string_view vertical = (alignment & kAlignTop) ? "top" : (alignment & kAlignBottom) ? "bottom" : "middle";
  const std::string_view horizontal = (alignment & kAlignLeft) ? "left" : (alignment & kAlignRight) ? "right" : "center";
  // Joined by hand into the caller's buffer: every cell of a table being stored passes through here.
  auto appendNumber = [&style](int number) {
    char digits[12];
    style.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
  };
  style.clear();
  style.append("background-color: ").append(background);
  style.append("; width: ");
  appendNumber(width);
  style.append("px; height: ");
  appendNumber(height);
  style.append("px; vertical-align: ").append(vertical);
  style.append("; text-align: ").append(horizontal);
}

}  // namespace wzt
