#pragma once
#include "core/grid/TextMeasure.hpp"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QTextLayout>
#include <string>
#include <string_view>
#include <unordered_map>

namespace wzt::print {

// A cell's text as one line: line breaks become spaces.
QString SingleLineText(std::string_view text);

// A multi-line cell's text laid out in lines of the given width, one below another lineHeight
// apart, broken at word boundaries and inside a word longer than a line, as an edit control
// breaks it; CR LF and LF start a new line. Gives the number of lines.
int LayOutWrapped(QTextLayout& layout, std::string_view text, int width, int lineHeight, Qt::Alignment alignment);

// How much room a text takes in the grid's font, measured as the grid draws it.
class QtTextMeasure : public TextMeasure {
 public:
  explicit QtTextMeasure(const QFont& font) : font_(font), metrics_(font) {}
  void SetFont(const QFont& font);

  int LineHeight() const override;
  int TextWidth(std::string_view text) const override;
  int WrappedTextHeight(std::string_view text, int width) const override;

 private:
  // Measurements kept until the font changes: a budget recompute measures the same item texts
  // after every edit, and laying text out costs far more than looking it up.
  int Remembered(std::string key, auto measure) const;

  QFont font_;
  QFontMetrics metrics_;
  mutable std::unordered_map<std::string, int> measured_;
};

}  // namespace wzt::print
