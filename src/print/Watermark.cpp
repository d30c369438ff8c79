/*
 * Builds the grey, outlined "WYDRUK" over "PRÓBNY" watermark for test prints. FontOfLineHeight
 * probes the sans font at 100 px to learn how tall a line is per pixel of size.
 * TestPrintWatermarkPath uses that to make each line a quarter of the area's width high. It stacks
 * the two words around the area's vertical middle, then centres and, if needed, narrows them
 * horizontally about the area's centre. PaintTestPrintWatermark strokes that path unfilled, inside
 * save and restore, so the caller's pen and brush survive.
 */
#include "print/Watermark.hpp"

#include "print/PrintFonts.hpp"
#include "print/PrintOutput.hpp"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>
#include <algorithm>

namespace wzt::print {
namespace {

// The font whose line is the given height: a typeface's line is taller than its pixel size.
QFont FontOfLineHeight(int lineHeight) {
  constexpr int kProbeSize = 100;
  QFont font = PrintFont(kSansFamily, kProbeSize);
  // The ratio of line height to pixel size, read once at the probe size; for example, a line of
  // 115 px at size 100 gives 1.15.
  const double linePerPixel = QFontMetricsF(font).height() / kProbeSize;
  // Dividing by that ratio gives the pixel size: with ratio 1.15 and a wanted line of 200 px this
  // gives size 173; the size never drops below 1.
  font.setPixelSize(std::max(1, static_cast<int>(lineHeight / linePerPixel)));
  return font;
}

}  // namespace

QPainterPath TestPrintWatermarkPath(const QRect& area) {
  const int lineHeight = std::max(1, area.width() / 4);
  const QFont font = FontOfLineHeight(lineHeight);
  const QFontMetricsF metrics(font);
  const QString first = QStringLiteral("WYDRUK");
  const QString second = QStringLiteral("PRÓBNY");
  const qreal textWidth = std::max(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
  const qreal left = area.left() + (area.width() - textWidth) / 2;
  QPainterPath path;
  path.addText(left, area.top() + (area.height() - 2 * lineHeight) / 2 + metrics.ascent(), font, first);
  path.addText(left, area.top() + area.height() / 2 + metrics.ascent(), font, second);
  // A twentieth of the width on either side stays clear.
  const qreal room = area.width() * 0.9 - kWatermarkPenWidth;
  const QRectF bounds = path.boundingRect();
  // For example, an area 1000 wide leaves room 895; a path 1000 wide is scaled by 0.895, while a
  // narrower path, or no room at all, keeps scale 1.
  const qreal narrowing = bounds.width() > room && room > 0 ? room / bounds.width() : 1.0;
  const qreal centre = area.left() + area.width() / 2.0;
  QTransform placing;
  placing.translate(centre, 0);
  placing.scale(narrowing, 1);
  placing.translate(-bounds.center().x(), 0);
  return placing.map(path);
}

void PaintTestPrintWatermark(QPainter& painter, const QRect& area) {
  painter.save();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(0xAA, 0xAA, 0xAA), kWatermarkPenWidth, Qt::SolidLine));
  painter.drawPath(TestPrintWatermarkPath(area));
  painter.restore();
}

}  // namespace wzt::print
