/*
 * Measures text for a font in which every character has the same width. Widths are character
 * counts times that width. Wrapped heights count the lines a word-wrapping edit control would
 * break into, capped at kMaxGridPixelSize.
 */
#include "core/grid/TextMeasure.hpp"

#include "core/grid/GridTypes.hpp"
#include "core/text/CharSets.hpp"

#include <algorithm>

namespace wzt {

// Both sizes are at least 1, so the divisions below never divide by zero.
FixedPitchTextMeasure::FixedPitchTextMeasure(int charWidth, int lineHeight)
    : charWidth_(std::max(charWidth, 1)), lineHeight_(std::max(lineHeight, 1)) {}

int FixedPitchTextMeasure::TextWidth(std::string_view text) const {
  return static_cast<int>(std::min<std::size_t>(CharCount(text), kMaxGridPixelSize)) * charWidth_;
}

int FixedPitchTextMeasure::WrappedLineCount(std::string_view paragraph, int charsPerLine) const {
  int lines = 1;
  int used = 0;
  std::size_t start = 0;
  while (start <= paragraph.size()) {
    std::size_t space = paragraph.find(' ', start);
    if (space == std::string_view::npos) space = paragraph.size();
    int word = static_cast<int>(CharCount(paragraph.substr(start, space - start)));
    // Example with 10 per line: "hello world" fits "hello" (5), then needs 11 for "world", so
    // "world" opens a second line. A 25-character word on an empty line counts 3 lines, leaving 5
    // used.
    const int needed = used == 0 ? word : used + 1 + word;
    if (needed <= charsPerLine) {
      used = needed;
    } else {
      // The word goes to a new line; one longer than a line is cut into full lines.
      if (used > 0) ++lines;
      while (word > charsPerLine) {
        ++lines;
        word -= charsPerLine;
      }
      used = word;
    }
    start = space + 1;
  }
  return lines;
}

int FixedPitchTextMeasure::WrappedTextHeight(std::string_view text, int width) const {
  const int charsPerLine = std::max(width / charWidth_, 1);
  int lines = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    std::string_view paragraph = text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
    // Dropping the "\r" makes CR LF a single break, like LF.
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    lines += WrappedLineCount(paragraph, charsPerLine);
    // Scanning stops once the lines already fill the cap.
    if (end == std::string_view::npos || lines >= kMaxGridPixelSize / lineHeight_) break;
    start = end + 1;
  }
  return std::min(lines * lineHeight_, kMaxGridPixelSize);
}

const TextMeasure& DefaultTextMeasure() {
  static const FixedPitchTextMeasure measure;
  return measure;
}

}  // namespace wzt
