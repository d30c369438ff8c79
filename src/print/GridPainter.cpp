#include "print/GridPainter.hpp"

#include "print/QtTextMeasure.hpp"
#include "core/grid/GridGeometry.hpp"
#include "core/grid/StringGridEx.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>

namespace wzt::print {
namespace {

constexpr int kTextMargin = 3;
constexpr int kCurrentMarkDistance = 2;

void FrameHeader(QPainter& painter, const QRect& block) {
  painter.setPen(QPen(Qt::black, TStringGridEx::kGridLineWidth));
  painter.setBrush(Qt::NoBrush);
  // The outline runs over the grid lines around the block.
  painter.drawRect(block.adjusted(-1, -1, 0, 0));
}

void FillBlock(QPainter& painter, const TCell& cell, const QRect& block, const QColor& brush) {
  if (!cell.Fixed()) {
    painter.fillRect(block, brush);
    return;
  }
  const RgbColor base{static_cast<std::uint8_t>(brush.red()), static_cast<std::uint8_t>(brush.green()),
                      static_cast<std::uint8_t>(brush.blue())};
  QLinearGradient gradient(block.topLeft(), block.bottomLeft());
  gradient.setColorAt(0, ToQColor(ScaledColor(base, kFixedGradientTop)));
  gradient.setColorAt(1, ToQColor(ScaledColor(base, kFixedGradientBottom)));
  painter.fillRect(block, gradient);
}

// One line placed by the cell's alignment, measured once: what a page records is the line itself.
void DrawAlignedLine(QPainter& painter, const QString& line, int width, const QRect& area, CellAlignment alignment) {
  const QFontMetrics metrics = painter.fontMetrics();
  const Qt::Alignment flags = CellTextAlignment(alignment);
  int x = area.left();
  if (flags & Qt::AlignRight) x = area.right() + 1 - width;
  if (flags & Qt::AlignHCenter) x = area.left() + (area.width() - width) / 2;
  int y = area.top() + (area.height() - metrics.height()) / 2;
  if (flags & Qt::AlignTop) y = area.top();
  if (flags & Qt::AlignBottom) y = area.bottom() + 1 - metrics.height();
  painter.drawText(QPoint(x, y + metrics.ascent()), line);
}

void DrawText(QPainter& painter, const TCell& cell, const QRect& area, bool printLook) {
  if (painter.pen() != QPen(Qt::black)) painter.setPen(Qt::black);
  if (cell.Multiline()) {
    QTextLayout layout;
    layout.setFont(painter.font());
    LayOutWrapped(layout, cell.GetCellText(), area.width(), painter.fontMetrics().height(),
                  HorizontalAlignment(cell.Alignment()));
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    layout.draw(&painter, area.topLeft());
    painter.restore();
    return;
  }
  QString line = SingleLineText(cell.GetCellText());
  if (line.isEmpty()) return;
  // Most texts fit: measuring once is cheaper than eliding.
  int width = painter.fontMetrics().horizontalAdvance(line);
  if (width > area.width()) {
    line = painter.fontMetrics().elidedText(line, Qt::ElideRight, area.width());
    width = painter.fontMetrics().horizontalAdvance(line);
  }
  // In a row lower than a line and its margins, the margins give way before the text is cut.
  const QRect room =
      painter.fontMetrics().height() > area.height() ? area.adjusted(0, -kTextMargin, 0, kTextMargin) : area;
  if (printLook) return DrawAlignedLine(painter, line, width, room, cell.Alignment());
  painter.drawText(room, static_cast<int>(CellTextAlignment(cell.Alignment()) | Qt::TextSingleLine), line);
}

}  // namespace

QColor ToQColor(RgbColor color) { return QColor(color.Red, color.Green, color.Blue); }

QRect CellTextRect(const QRect& block) { return block.adjusted(kTextMargin, kTextMargin, -kTextMargin, -kTextMargin); }

Qt::Alignment HorizontalAlignment(CellAlignment alignment) {
  if (alignment & kAlignRight) return Qt::AlignRight;
  if (alignment & kAlignLeft) return Qt::AlignLeft;
  return Qt::AlignHCenter;
}

Qt::Alignment CellTextAlignment(CellAlignment alignment) {
  Qt::Alignment vertical = Qt::AlignVCenter;
  if (alignment & kAlignBottom) vertical = Qt::AlignBottom;
  if (alignment & kAlignTop) vertical = Qt::AlignTop;
  return HorizontalAlignment(alignment) | vertical;
}

void PaintCellBackground(QPainter& painter, const TCell& cell, const QRect& block, const CellPaintState& state) {
  const TStringGridEx& grid = cell.Grid();
  QColor brush = ToQColor(cell.Kind() == CellKind::Empty ? grid.FixedColor() : cell.Color());
  if (!state.gridEnabled) brush = state.disabledColor;
  if (state.printLook) {
    if (brush != Qt::white) painter.fillRect(block, brush);
    return;
  }
  if (cell.Fixed()) FrameHeader(painter, block);
  FillBlock(painter, cell, block, brush);
}

void PaintCell(QPainter& painter, const TCell& cell, const QRect& block, const CellPaintState& state) {
  PaintCellBackground(painter, cell, block, state);
  const QRect text = CellTextRect(block);
  if (cell.Kind() != CellKind::Empty) DrawText(painter, cell, text, state.printLook);
  if (!state.printLook && cell.ReadOnly() && cell.GetSelected()) MarkCurrentCell(painter, block);
}

void MarkCurrentCell(QPainter& painter, const QRect& block) {
  const QRect text = CellTextRect(block);
  painter.save();
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(text.adjusted(-kCurrentMarkDistance, -kCurrentMarkDistance, kCurrentMarkDistance - 1,
                                 kCurrentMarkDistance - 1));
  painter.restore();
}

}  // namespace wzt::print
