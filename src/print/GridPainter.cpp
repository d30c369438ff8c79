#include "print/GridPainter.hpp"

#include "print/QtTextMeasure.hpp"
#include "print/ShapedText.hpp"
#include "print/TextBlocks.hpp"
#include "core/grid/GridGeometry.hpp"
#include "core/grid/StringGridEx.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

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

// The top of a line's box in its room by the cell's vertical alignment.
int AlignedLineTop(int lineHeight, const QRect& room, CellAlignment alignment) {
  const Qt::Alignment flags = CellTextAlignment(alignment);
  if (flags & Qt::AlignTop) return room.top();
  if (flags & Qt::AlignBottom) return room.bottom() + 1 - lineHeight;
  return room.top() + (room.height() - lineHeight) / 2;
}

// One line with the top of its box at the height, placed across the area by the cell's
// alignment; shaped once for measuring and drawing: what a page records is the line itself.
void DrawLineAt(QPainter& painter, const ShapedLine& line, int width, const QRect& area, int top,
                CellAlignment alignment) {
  const Qt::Alignment flags = HorizontalAlignment(alignment);
  int x = area.left();
  if (flags & Qt::AlignRight) x = area.right() + 1 - width;
  if (flags & Qt::AlignHCenter) x = area.left() + (area.width() - width) / 2;
  line.Draw(painter, QPointF(x, top + painter.fontMetrics().ascent()));
}

void DrawAlignedLine(QPainter& painter, const ShapedLine& line, int width, const QRect& area, CellAlignment alignment) {
  DrawLineAt(painter, line, width, area, AlignedLineTop(painter.fontMetrics().height(), area, alignment), alignment);
}

int RoundedAdvance(const ShapedLine& line) { return static_cast<int>(std::lround(line.Advance())); }

// In a row lower than a line and its margins, the margins give way before the text is cut.
QRect TextRoom(const QFontMetrics& metrics, const QRect& area) {
  return metrics.height() > area.height() ? area.adjusted(0, -kTextMargin, 0, kTextMargin) : area;
}

// A line on paper: shaped texts are shared while pages are prepared, as are the cut ones. The
// print look makes every text that does not fit its cell multi-line, so nothing is cut there.
void DrawPrintedLine(QPainter& painter, const QString& text, const QRect& area, CellAlignment alignment) {
  std::shared_ptr<const ShapedLine> line = ShapeLine(painter.font(), text);
  int width = RoundedAdvance(*line);
  if (width > area.width()) {
    line = ShapeLine(painter.font(), ElidedLine(painter.font(), text, area.width()));
    width = RoundedAdvance(*line);
  }
  DrawAlignedLine(painter, *line, width, TextRoom(painter.fontMetrics(), area), alignment);
}

// A multi-line cell on paper, line by line: of the lines, those whose boxes lie wholly inside
// the band. The print look gave the row room for all of them.
void DrawPrintedLines(QPainter& painter, const TCell& cell, const QRect& area, const QRect& band) {
  const QStringList lines = PrintedCellLines(painter.font(), cell.GetCellText(), area.width());
  const int lineHeight = painter.fontMetrics().height();
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const int top = area.top() + static_cast<int>(i) * lineHeight;
    if (lines[i].isEmpty() || top < band.top() || top + lineHeight > band.bottom() + 1) continue;
    const std::shared_ptr<const ShapedLine> line = ShapeLine(painter.font(), lines[i]);
    DrawLineAt(painter, *line, RoundedAdvance(*line), area, top, cell.Alignment());
  }
}

// A text wraps in a multi-line cell, and in a header whose text does not fit one line when the
// grid wraps its headers.
void DrawText(QPainter& painter, const TCell& cell, const QRect& area, bool printLook, bool wraps) {
  if (painter.pen() != QPen(Qt::black)) painter.setPen(Qt::black);
  if (cell.Multiline() && printLook) return DrawPrintedLines(painter, cell, area, area);
  const bool wrapped = cell.Multiline() ||
                       (wraps && painter.fontMetrics().horizontalAdvance(QString::fromStdString(cell.GetCellText())) > area.width());
  if (wrapped) {
    QTextLayout layout;
    layout.setFont(painter.font());
    // Kept after the layout, so that drawing does not shape the text again.
    layout.setCacheEnabled(true);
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
  if (printLook) return DrawPrintedLine(painter, line, area, cell.Alignment());
  // Most texts fit: measuring once is cheaper than eliding.
  if (painter.fontMetrics().horizontalAdvance(line) > area.width())
    line = painter.fontMetrics().elidedText(line, Qt::ElideRight, area.width());
  painter.drawText(TextRoom(painter.fontMetrics(), area),
                   static_cast<int>(CellTextAlignment(cell.Alignment()) | Qt::TextSingleLine), line);
}

// The lines of the text whose boxes lie wholly inside the band, each where the whole text has it.
void DrawTextPart(QPainter& painter, const TCell& cell, const QRect& area, const QRect& band) {
  if (painter.pen() != QPen(Qt::black)) painter.setPen(Qt::black);
  if (cell.Multiline()) return DrawPrintedLines(painter, cell, area, band);
  const QString line = SingleLineText(cell.GetCellText());
  const int lineHeight = painter.fontMetrics().height();
  const int top = AlignedLineTop(lineHeight, TextRoom(painter.fontMetrics(), area), cell.Alignment());
  if (!line.isEmpty() && top >= band.top() && top + lineHeight <= band.bottom() + 1)
    DrawPrintedLine(painter, line, area, cell.Alignment());
}

}  // namespace

QStringList PrintedCellLines(const QFont& font, std::string_view text, int width) {
  const QString written = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return WrappedLines(font, written, width, [&] { return WrapLines(font, written, width); });
}

PrintTextMeasure::PrintTextMeasure(const QFont& font) : font_(font), lineHeight_(QFontMetrics(font).height()) {}

int PrintTextMeasure::TextWidth(std::string_view text) const {
  return RoundedAdvance(*ShapeLine(font_, SingleLineText(text)));
}

int PrintTextMeasure::WrappedTextHeight(std::string_view text, int width) const {
  const auto lines = static_cast<int>(std::max<qsizetype>(PrintedCellLines(font_, text, width).size(), 1));
  return std::min(lines, kMaxGridPixelSize / lineHeight_) * lineHeight_;
}

namespace {

// An edge of a frame: where it stands across its direction, and where it starts and ends along it.
struct Edge {
  int across = 0;
  int start = 0;
  int end = 0;
  auto operator<=>(const Edge&) const = default;
};

// Edges on one line that meet or overlap, as one edge each.
std::vector<Edge> Merged(std::vector<Edge> edges) {
  std::sort(edges.begin(), edges.end());
  std::vector<Edge> merged;
  for (const Edge& edge : edges) {
    if (!merged.empty() && merged.back().across == edge.across && edge.start <= merged.back().end)
      merged.back().end = std::max(merged.back().end, edge.end);
    else
      merged.push_back(edge);
  }
  return merged;
}

// The frames' edges as the fewest lines. A rectangle's outline runs from its left and top to its
// right + 1 and bottom + 1.
std::pair<std::vector<Edge>, std::vector<Edge>> FrameEdges(const std::vector<QRect>& frames) {
  std::vector<Edge> horizontal;
  std::vector<Edge> vertical;
  for (const QRect& frame : frames) {
    const int right = frame.left() + frame.width();
    const int bottom = frame.top() + frame.height();
    horizontal.push_back({frame.top(), frame.left(), right});
    horizontal.push_back({bottom, frame.left(), right});
    vertical.push_back({frame.left(), frame.top(), bottom});
    vertical.push_back({right, frame.top(), bottom});
  }
  return {Merged(std::move(horizontal)), Merged(std::move(vertical))};
}

// Whether the point (across, along) lies on one of the edges, short of its ends.
bool Crosses(const std::vector<Edge>& edges, int across, int along) {
  // Merged edges on one line do not overlap: the one starting last before the point decides.
  auto after = std::upper_bound(edges.begin(), edges.end(), Edge{across, along - 1, std::numeric_limits<int>::max()});
  if (after == edges.begin()) return false;
  const Edge& edge = *std::prev(after);
  return edge.across == across && edge.start < along && along < edge.end;
}

// Whether every end of the edges, but those of the outline, lies within a crossing edge, which
// covers the square end of a line as it covers the corner of a rectangle: only then do the lines
// look like the frames.
bool EndsCovered(const std::vector<Edge>& edges, const std::vector<Edge>& crossing, const Edge& first,
                 const Edge& last) {
  return std::all_of(edges.begin(), edges.end(), [&](const Edge& edge) {
    return edge == first || edge == last ||
           (Crosses(crossing, edge.start, edge.across) && Crosses(crossing, edge.end, edge.across));
  });
}

bool Contains(const std::vector<Edge>& edges, const Edge& edge) { return std::binary_search(edges.begin(), edges.end(), edge); }

}  // namespace

void DrawFrames(QPainter& painter, const std::vector<QRect>& frames) {
  if (frames.empty()) return;
  QRect bounds;
  for (const QRect& frame : frames) bounds |= frame;
  auto [horizontal, vertical] = FrameEdges(frames);
  const int right = bounds.left() + bounds.width();
  const int bottom = bounds.top() + bounds.height();
  const Edge top{bounds.top(), bounds.left(), right};
  const Edge base{bottom, bounds.left(), right};
  const Edge left{bounds.left(), bounds.top(), bottom};
  const Edge side{right, bounds.top(), bottom};
  // The frames as the outline of their bounds and lines inside it that end on other lines;
  // other shapes are drawn frame by frame.
  const bool asLines = Contains(horizontal, top) && Contains(horizontal, base) && Contains(vertical, left) &&
                       Contains(vertical, side) && EndsCovered(horizontal, vertical, top, base) &&
                       EndsCovered(vertical, horizontal, left, side);
  if (!asLines) {
    for (const QRect& frame : frames) painter.drawRect(frame);
    return;
  }
  std::erase_if(horizontal, [&](const Edge& edge) { return edge == top || edge == base; });
  std::erase_if(vertical, [&](const Edge& edge) { return edge == left || edge == side; });
  std::vector<QLine> lines;
  for (const Edge& edge : horizontal) lines.emplace_back(edge.start, edge.across, edge.end, edge.across);
  for (const Edge& edge : vertical) lines.emplace_back(edge.across, edge.start, edge.across, edge.end);
  painter.drawRect(bounds);
  painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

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
  const bool wraps = state.wrapsHeaders && cell.Fixed() && !state.printLook;
  if (cell.Kind() != CellKind::Empty) DrawText(painter, cell, text, state.printLook, wraps);
  if (!state.printLook && cell.ReadOnly() && cell.GetSelected()) MarkCurrentCell(painter, block);
}

void PaintCellPart(QPainter& painter, const TCell& cell, const QRect& block, const QRect& band,
                   const CellPaintState& state) {
  PaintCellBackground(painter, cell, band, state);
  if (cell.Kind() != CellKind::Empty) DrawTextPart(painter, cell, CellTextRect(block), band);
}

std::vector<std::pair<int, int>> TextLineBands(const QFont& font, const TCell& cell, const QRect& block) {
  std::vector<std::pair<int, int>> bands;
  if (cell.Kind() == CellKind::Empty || cell.GetCellText().empty()) return bands;
  const QFontMetrics metrics(font);
  const int lineHeight = metrics.height();
  const QRect area = CellTextRect(block);
  if (cell.Multiline()) {
    const qsizetype lines = PrintedCellLines(font, cell.GetCellText(), area.width()).size();
    for (int i = 0; i < lines; ++i) bands.emplace_back(area.top() + i * lineHeight, area.top() + (i + 1) * lineHeight);
    return bands;
  }
  const int top = AlignedLineTop(lineHeight, TextRoom(metrics, area), cell.Alignment());
  bands.emplace_back(top, top + lineHeight);
  return bands;
}

bool OverflowsOneLine(const QFont& font, const TCell& cell, int blockWidth) {
  return !cell.GetCellText().empty() && PrintTextMeasure(font).TextWidth(cell.GetCellText()) > blockWidth - 2 * kTextMargin;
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
