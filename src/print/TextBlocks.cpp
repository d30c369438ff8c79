#include "print/TextBlocks.hpp"

#include "print/PrintFonts.hpp"
#include "print/ShapedText.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <cmath>

namespace wzt::print {
namespace {

constexpr int kCellPadding = 3;  // between a frame and its text
constexpr int kRowGap = 2;       // below every row
constexpr int kRuleHeight = 7;

const QColor kFrameColor(0x40, 0x40, 0x40);
const QColor kRuleColor(0xAA, 0xAA, 0xAA);
const QColor kShadeColor(0xE8, 0xE8, 0xE8);

int LineSpacing(const QFont& font) { return static_cast<int>(std::ceil(QFontMetricsF(font).lineSpacing())); }

bool Padded(const BlockCell& cell) { return cell.framed || cell.style == TextStyle::TableHeader; }

}  // namespace

namespace {

QFont MakeStyleFont(TextStyle style) {
  switch (style) {
    case TextStyle::Title:
      return PrintFont(kBodyFamily, 20, true);
    case TextStyle::Heading:
      return PrintFont(kBodyFamily, kBodyPixelSize, true);
    case TextStyle::Caption:
      return PrintFont(kBodyFamily, 13);
    case TextStyle::Note:
      return PrintFont(kBodyFamily, 11, false, true);
    case TextStyle::TableHeader:
      return PrintFont(kSansFamily, 11, true);
    case TextStyle::TableCell:
      return PrintFont(kSansFamily, 12);
    case TextStyle::Body:
    case TextStyle::Value:
    case TextStyle::Rule:
      break;
  }
  return PrintFont(kBodyFamily, kBodyPixelSize);
}

// A picture records every change of font or pen it is told of, changed or not: only real
// changes are made, which keeps pages small and quick to finish.
void UseFont(QPainter& painter, const QFont& font) {
  if (painter.font() != font) painter.setFont(font);
}

void UsePen(QPainter& painter, const QPen& pen) {
  if (painter.pen() != pen) painter.setPen(pen);
}

}  // namespace

QFont StyleFont(TextStyle style) {
  static const std::array<QFont, 9> fonts = [] {
    std::array<QFont, 9> made;
    for (std::size_t i = 0; i < made.size(); ++i) made[i] = MakeStyleFont(static_cast<TextStyle>(i));
    return made;
  }();
  return fonts[static_cast<std::size_t>(style)];
}

namespace {

constexpr QChar kZeroWidthSpace(0x200B);

// Appends the lines Qt breaks the text into; with breakAnywhere, a zero-width space after each
// character makes every character a word boundary (taken out of the lines again).
void AppendLaidOutLines(QStringList& lines, const QFont& font, const QString& text, int width, bool breakAnywhere) {
  QString laidOut = text;
  if (breakAnywhere) {
    laidOut.clear();
    for (qsizetype k = 0; k < text.size(); ++k) {
      laidOut += text[k];
      const bool splitsACharacter = text[k].isHighSurrogate() || (k + 1 < text.size() && text[k + 1].isMark());
      if (!splitsACharacter) laidOut += kZeroWidthSpace;
    }
  }
  QTextLayout layout(laidOut, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  bool any = false;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(std::max(width, 1));
    QString piece = laidOut.mid(line.textStart(), line.textLength());
    if (breakAnywhere) piece.remove(kZeroWidthSpace);
    lines.push_back(piece.trimmed());
    any = true;
  }
  layout.endLayout();
  if (!any) lines.push_back(QString());
}

// Where the next word wider than the line lies in the paragraph, from the position on; an empty
// range at the end when there is none.
std::pair<qsizetype, qsizetype> NextLongWord(const QFontMetricsF& metrics, const QString& paragraph, qsizetype from,
                                             int width) {
  constexpr qsizetype kShortWord = 8;  // shorter words are never measured
  qsizetype start = from;
  for (qsizetype i = from; i <= paragraph.size(); ++i) {
    if (i < paragraph.size() && !paragraph[i].isSpace()) continue;
    if (i - start > kShortWord && metrics.horizontalAdvance(paragraph.mid(start, i - start)) > width) return {start, i};
    start = i + 1;
  }
  return {paragraph.size(), paragraph.size()};
}

// Qt looks for a word boundary up to a word's end before it breaks the word anywhere, and does
// so for every line: a long word without spaces took time with the square of its length. Such a
// word is laid out apart, broken at any character; it starts a line of its own and its last
// piece goes on with the words after it, as Qt would place them.
void AppendParagraphLines(QStringList& lines, const QFont& font, const QString& paragraph, int width) {
  const QFontMetricsF metrics(font);
  QString carried;
  qsizetype position = 0;
  for (;;) {
    const auto [start, end] = NextLongWord(metrics, paragraph, position, width);
    if (start == paragraph.size()) return AppendLaidOutLines(lines, font, carried + paragraph.mid(position), width, false);
    const QString before = carried + paragraph.mid(position, start - position);
    if (!before.trimmed().isEmpty()) AppendLaidOutLines(lines, font, before, width, false);
    AppendLaidOutLines(lines, font, paragraph.mid(start, end - start), width, true);
    carried = lines.takeLast();
    position = end;
  }
}

}  // namespace

QStringList WrapLines(const QFont& font, const QString& text, int width) {
  QStringList lines;
  const QString normalised = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
  for (const QString& paragraph : normalised.split('\n')) AppendParagraphLines(lines, font, paragraph, width);
  return lines;
}

void TextRow::LayOut(int width) const {
  if (laidOutWidth_ == width) return;
  laidOutWidth_ = width;
  laidOut_.clear();
  double fixedShares = 0;
  int sharedCells = 0;
  for (const BlockCell& cell : cells_) {
    fixedShares += cell.share;
    if (cell.share <= 0) ++sharedCells;
  }
  const double restShare = sharedCells > 0 ? std::max(0.0, 1.0 - fixedShares) / sharedCells : 0;
  int left = 0;
  height_ = 0;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    const BlockCell& cell = cells_[i];
    const double share = cell.share > 0 ? cell.share : restShare;
    const int cellWidth = i + 1 == cells_.size() ? width - left : static_cast<int>(std::lround(width * share));
    LaidOutCell laid{left, cellWidth, 0, {}};
    int cellHeight = kRuleHeight;
    if (cell.style != TextStyle::Rule) {
      const int padding = Padded(cell) ? kCellPadding : 0;
      const QFont font = StyleFont(cell.style);
      const int textWidth = cellWidth - 2 * padding;
      laid.lines = WrappedLines(font, cell.text, textWidth, [&] { return WrapLines(font, cell.text, textWidth); });
      cellHeight = static_cast<int>(laid.lines.size()) * LineSpacing(font) + 2 * padding;
    }
    laid.height = cellHeight;
    height_ = std::max(height_, cellHeight);
    laidOut_.push_back(std::move(laid));
    left += cellWidth;
  }
  height_ += kRowGap;
}

int TextRow::Height(int width) const {
  LayOut(width);
  return height_;
}

const BlockCell* TextRow::TallestCell(int width) const {
  LayOut(width);
  const BlockCell* tallest = nullptr;
  int height = -1;
  for (std::size_t i = 0; i < cells_.size(); ++i)
    if (laidOut_[i].height > height) {
      height = laidOut_[i].height;
      tallest = &cells_[i];
    }
  return tallest;
}

std::string TextToShortenLine(const TextSource& source, const std::string& where) {
  if (source.field.empty()) return {};
  std::string line = "Tekst do skrócenia: ";
  line += source.caption.empty() ? "pole " + source.field : "pole „" + source.caption + "” (" + source.field + ")";
  if (source.task > 0) line += ", zadanie nr " + std::to_string(source.task);
  if (!where.empty()) line += ", " + where;
  return line + ".";
}

void TextRow::Paint(QPainter& painter, QPoint at, int width) const {
  LayOut(width);
  const int cellHeight = height_ - kRowGap;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    const BlockCell& cell = cells_[i];
    const LaidOutCell& laid = laidOut_[i];
    const QRect box(at.x() + laid.left, at.y(), laid.width, cellHeight);
    if (cell.style == TextStyle::Rule) {
      UsePen(painter, QPen(kRuleColor, 1));
      painter.drawLine(box.left(), box.center().y(), box.right(), box.center().y());
      continue;
    }
    if (cell.style == TextStyle::TableHeader) painter.fillRect(box, kShadeColor);
    if (cell.framed || cell.style == TextStyle::TableHeader) {
      UsePen(painter, QPen(kFrameColor, 1));
      if (painter.brush().style() != Qt::NoBrush) painter.setBrush(Qt::NoBrush);
      painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
    const QFont font = StyleFont(cell.style);
    UseFont(painter, font);
    UsePen(painter, QPen(Qt::black));
    const int padding = Padded(cell) ? kCellPadding : 0;
    const int spacing = LineSpacing(font);
    double y = box.top() + padding + QFontMetricsF(font).ascent();
    for (const QString& line : laid.lines) {
      // Shaped in the painter's font, as drawing the string would record it.
      const std::shared_ptr<const ShapedLine> shaped = ShapeLine(painter.font(), line);
      double x = box.left() + padding;
      const double free = box.width() - 2 * padding - shaped->Advance();
      if (cell.alignment & Qt::AlignHCenter) x += free / 2;
      if (cell.alignment & Qt::AlignRight) x += free;
      shaped->Draw(painter, QPointF(x, y));
      y += spacing;
    }
  }
}

}  // namespace wzt::print
