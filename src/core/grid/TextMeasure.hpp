#pragma once
#include <string_view>

namespace wzt {

// How much room a text takes in the grid's font. The window measures with its real font; the
// core has a fixed-pitch stand-in, so that row heights can be computed without a window.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  // Height of one line.
  virtual int LineHeight() const = 0;
  // Width of the text drawn on one line (line breaks drawn as characters).
  virtual int TextWidth(std::string_view text) const = 0;
  // Height of the text broken at word boundaries to fit the width, as an edit control breaks it
  // (a word longer than the width is broken inside; CR LF and LF start a new line).
  virtual int WrappedTextHeight(std::string_view text, int width) const = 0;
};

// Every character the same width.
class FixedPitchTextMeasure : public TextMeasure {
 public:
  explicit FixedPitchTextMeasure(int charWidth = 7, int lineHeight = 13);
  int LineHeight() const override { return lineHeight_; }
  int TextWidth(std::string_view text) const override;
  int WrappedTextHeight(std::string_view text, int width) const override;

 private:
  int WrappedLineCount(std::string_view paragraph, int charsPerLine) const;

  int charWidth_;
  int lineHeight_;
};

// The measure a grid uses until the window gives it its own.
const TextMeasure& DefaultTextMeasure();

}  // namespace wzt
