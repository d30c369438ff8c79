#include "print/QtTextMeasure.hpp"

#include "core/grid/GridTypes.hpp"

#include <QTextOption>
#include <algorithm>

namespace wzt::print {
namespace {

QString FromCore(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

QString SingleLineText(std::string_view text) {
  return FromCore(text).replace("\r\n", " ").replace('\n', ' ').replace('\r', ' ');
}

int LayOutWrapped(QTextLayout& layout, std::string_view text, int width, int lineHeight, Qt::Alignment alignment) {
  layout.setText(FromCore(text).replace("\r\n", "\n").replace('\n', QChar::LineSeparator));
  QTextOption option(alignment);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  int lines = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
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
}

int QtTextMeasure::LineHeight() const { return metrics_.height(); }

int QtTextMeasure::TextWidth(std::string_view text) const {
  return std::min(metrics_.horizontalAdvance(FromCore(text)), kMaxGridPixelSize);
}

int QtTextMeasure::WrappedTextHeight(std::string_view text, int width) const {
  QTextLayout layout;
  layout.setFont(font_);
  const int lines = std::max(LayOutWrapped(layout, text, width, LineHeight(), Qt::AlignLeft), 1);
  return std::min(lines, kMaxGridPixelSize / LineHeight()) * LineHeight();
}

}  // namespace wzt::print
