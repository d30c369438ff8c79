/*
 * Measures text with Qt for the grid and remembers each result in a map keyed by kind, width and
 * text. The map is emptied when the font changes or the map fills. LayOutWrapped gives the line
 * layout used for measuring wrapped text.
 */
#include "print/QtTextMeasure.hpp"
#include "print/QtText.hpp"

#include "core/grid/GridTypes.hpp"

#include <QTextOption>
#include <algorithm>

namespace wzt::print {
namespace {


// Enough for every text of a large budget; beyond it the memory starts over.
constexpr std::size_t kRememberedMeasures = 16384;

}  // namespace

QString SingleLineText(std::string_view text) {
  return ToQt(text).replace("\r\n", " ").replace('\n', ' ').replace('\r', ' ');
}

int LayOutWrapped(QTextLayout& layout, std::string_view text, int width, int lineHeight, Qt::Alignment alignment) {
  // CR LF is replaced first, so it becomes one break, not two.
  layout.setText(ToQt(text).replace("\r\n", "\n").replace('\n', QChar::LineSeparator));
  QTextOption option(alignment);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  int lines = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // A width of at least 1 keeps a zero or negative width laying out.
    line.setLineWidth(std::max(width, 1));
    line.setPosition(QPointF(0, lines * lineHeight));
    ++lines;
  }
  layout.endLayout();
  return lines;
}

void QtTextMeasure::SetFont(const QFont& font) {
  font_ = font;
  metrics_ = QFontMetrics(font);
  measured_.clear();
}

int QtTextMeasure::Remembered(std::string key, auto measure) const {
  if (auto found = measured_.find(key); found != measured_.end()) return found->second;
  // Once 16384 entries are reached, all are dropped rather than some.
  if (measured_.size() >= kRememberedMeasures) measured_.clear();
  const int value = measure();
  measured_.emplace(std::move(key), value);
  return value;
}

int QtTextMeasure::LineHeight() const { return metrics_.height(); }

// Keys: "w" and the text for a width, "h", the width and the text for a wrapped height.
int QtTextMeasure::TextWidth(std::string_view text) const {
  return Remembered("w" + std::string(text), [&] {
    return std::min(metrics_.horizontalAdvance(ToQt(text)), kMaxGridPixelSize);
  });
}

int QtTextMeasure::WrappedTextHeight(std::string_view text, int width) const {
  return Remembered("h" + std::to_string(width) + ":" + std::string(text), [&] {
    QTextLayout layout;
    layout.setFont(font_);
    // Empty text still counts as one line.
    const int lines = std::max(LayOutWrapped(layout, text, width, LineHeight(), Qt::AlignLeft), 1);
    // Capped at the whole lines that fit in kMaxGridPixelSize.
    return std::min(lines, kMaxGridPixelSize / LineHeight()) * LineHeight();
  });
}

}  // namespace wzt::print
