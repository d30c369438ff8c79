#include "print/GridUnit.hpp"

#include "core/grid/GridGeometry.hpp"
#include "print/GridPainter.hpp"
#include "print/PrintFonts.hpp"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace wzt::print {
namespace {

constexpr int kPageBottomRoom = 3;
constexpr int kLine = TStringGridEx::kGridLineWidth;
const QColor kPrintLineColor(128, 128, 128);

// The print look's font: 9 points.
QFont GridPrintFont() { return PrintFont(kSansFamily, 12); }

}  // namespace

GridUnit::GridUnit(std::string name, std::function<void(TStringGridEx&)> load, PageOrientation orientation,
                   bool newPageWhenNotWhole, TextSource source)
    : PrintUnit(std::move(name)),
      load_(std::move(load)),
      orientation_(orientation),
      newPageWhenNotWhole_(newPageWhenNotWhole),
      source_(std::move(source)) {}

void GridUnit::Load() {
  grid_ = std::make_unique<TStringGridEx>();
  load_(*grid_);
  FitToPrintFont();
  nextRow_ = grid_->FixedRows();
  nextOffset_ = 0;
}

// The print look: a text wider than its cell wraps, and every row grows to the texts of its
// cells as the print font measures them; a block over several rows makes room in its last row.
void GridUnit::FitToPrintFont() {
  const QFont font = GridPrintFont();
  measure_ = std::make_unique<PrintTextMeasure>(font);
  TStringGridEx& grid = *grid_;
  grid.SetTextMeasure(*measure_);
  GridUpdate update(grid);
  std::vector<GridPosition> spanning;
  for (int row = 0; row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColCount(); ++col) {
      const TCell& cell = grid.ReadCell(col, row);
      if (cell.Col() != col || cell.Row() != row) continue;
      if (cell.Kind() != CellKind::Empty && !cell.Multiline() && OverflowsOneLine(font, cell, grid.BlockWidth(cell)))
        grid.GetCell(col, row).SetMultiline(true);
      if (cell.RowSpan() > 1) spanning.push_back({col, row});
    }
  for (int row = 0; row < grid.RowCount(); ++row) grid.FitRowHeight(row);
  for (const GridPosition origin : spanning) {
    const TCell& cell = grid.ReadCell(origin.Col, origin.Row);
    const int missing = grid.TextExtentHeight(cell) - grid.BlockHeight(cell);
    const int last = std::min(cell.Row() + cell.RowSpan(), grid.RowCount()) - 1;
    if (missing > 0) grid.SetRowHeight(last, grid.RowHeight(last) + missing);
  }
}

double GridUnit::Scale() const {
  const int width = DefinedColumnsWidth(*grid_);
  return width > Width() && width > 0 ? static_cast<double>(Width()) / width : 1.0;
}

int GridUnit::PrintedRowHeight(const Chunk& chunk, int row) const {
  if (row != chunk.first) return grid_->RowHeight(row);
  return (chunk.tailCut >= 0 ? chunk.tailCut : grid_->RowHeight(row)) - chunk.headOffset;
}

int GridUnit::UnscaledHeight(const Chunk& chunk) const {
  int height = FixedRowsHeight(*grid_);
  for (int row = chunk.first; row < chunk.end; ++row) height += PrintedRowHeight(chunk, row) + kLine;
  return height;
}

int GridUnit::ScaledLength(int unscaled) const { return static_cast<int>(std::ceil(unscaled * Scale())) + 2; }

int GridUnit::ScaledHeight(const Chunk& chunk) const { return ScaledLength(UnscaledHeight(chunk)); }

int GridUnit::RowsThatFit(int height) const {
  Chunk trial{chunk_.first, chunk_.first, chunk_.headOffset};
  int unscaled = FixedRowsHeight(*grid_);
  while (trial.end < grid_->RowCount()) {
    unscaled += PrintedRowHeight(trial, trial.end) + kLine;
    if (ScaledLength(unscaled) > height) break;
    ++trial.end;
  }
  return trial.end - trial.first;
}

// The part of a row that fits a placement of the height under the header rows, unscaled; one
// less than exact, so that rounding never makes the placement taller than the room.
int GridUnit::UnscaledRoomForRow(int height) const {
  return static_cast<int>(std::floor((height - 2) / Scale())) - 1 - FixedRowsHeight(*grid_) - kLine;
}

// A row taller than a page: its texts stand at its top, so that its number and name open it,
// and it ends below its last line (measured by another font, it may have been made taller).
void GridUnit::TightenTallRow(int row) {
  const QFont font = GridPrintFont();
  int bottom = measure_->LineHeight() + TStringGridEx::kTextMargin;
  for (int col = 0; col < grid_->ColCount(); ++col) {
    TCell& cell = grid_->GetCell(col, row);
    if (cell.Col() != col || cell.Row() != row || cell.RowSpan() != 1) continue;
    cell.SetAlignment((cell.Alignment() & ~kAlignBottom) | kAlignTop);
    for (const auto& line : TextLineBands(font, cell, QRect(0, 0, grid_->BlockWidth(cell), grid_->RowHeight(row))))
      bottom = std::max(bottom, line.second);
  }
  grid_->SetRowHeight(row, std::min(grid_->RowHeight(row), bottom + TStringGridEx::kTextMargin));
}

// Where to end the part of the row that starts at from: as low as the limit allows without
// cutting through a line of any of its texts.
int GridUnit::CutBetweenLines(int row, int from, int limit) const {
  std::vector<std::pair<int, int>> lines;
  const QFont font = GridPrintFont();
  for (int col = 0; col < grid_->ColCount(); ++col) {
    const TCell& cell = grid_->ReadCell(col, row);
    if (cell.Col() != col || cell.Row() != row || cell.RowSpan() != 1) continue;
    const auto bands = TextLineBands(font, cell, QRect(0, 0, grid_->BlockWidth(cell), grid_->RowHeight(row)));
    lines.insert(lines.end(), bands.begin(), bands.end());
  }
  const auto crossesALine = [&](int y) {
    return std::any_of(lines.begin(), lines.end(), [y](const auto& line) { return line.first < y && y < line.second; });
  };
  std::vector<int> candidates = {limit};
  for (const auto& [top, bottom] : lines) candidates.insert(candidates.end(), {top, bottom});
  int cut = -1;
  for (int y : candidates)
    if (y > from && y <= limit && y > cut && !crossesALine(y)) cut = y;
  return cut > from ? cut : limit;
}

void GridUnit::PlanChunk(PrintContext& context) {
  chunk_ = Chunk{nextRow_, nextRow_, nextOffset_};
  int room = context.RemainingHeight() - kPageBottomRoom;
  int rows = RowsThatFit(room);
  const bool whole = chunk_.first + rows >= grid_->RowCount();
  if (newPageWhenNotWhole_ && !whole && chunk_.first == grid_->FixedRows() && chunk_.headOffset == 0 &&
      context.RemainingHeight() < context.ContentHeight()) {
    context.StartNewPage(orientation_);
    room = context.RemainingHeight() - kPageBottomRoom;
    rows = RowsThatFit(room);
  }
  if (rows == 0 && chunk_.first < grid_->RowCount()) {
    rows = 1;
    // A row that fits a page stays whole and goes to the next page; a taller one is cut, here
    // already when a band of it fits the rest of this page.
    const int pageRoom = UnscaledRoomForRow(context.ContentHeight() - kPageBottomRoom);
    const int leastBand = measure_->LineHeight() + 2 * TStringGridEx::kTextMargin;
    const Chunk alone{chunk_.first, chunk_.first + 1, chunk_.headOffset};
    if (chunk_.headOffset == 0 && PrintedRowHeight(alone, chunk_.first) > pageRoom) TightenTallRow(chunk_.first);
    if (PrintedRowHeight(alone, chunk_.first) > pageRoom && pageRoom >= leastBand) {
      if (UnscaledRoomForRow(room) < leastBand) {
        context.StartNewPage(orientation_);
        room = context.RemainingHeight() - kPageBottomRoom;
      }
      chunk_.tailCut = CutBetweenLines(chunk_.first, chunk_.headOffset, chunk_.headOffset + UnscaledRoomForRow(room));
    }
  }
  chunk_.end = chunk_.first + rows;
}

void GridUnit::Prepare(PrintContext& context, bool& repeat) {
  if (!grid_)
    Load();
  else if (continuing_)
    context.StartNewPage(orientation_);
  asPicture_ = context.CompatibleRendering();
  PlanChunk(context);
  const bool cut = chunk_.tailCut >= 0;
  nextRow_ = cut ? chunk_.first : chunk_.end;
  nextOffset_ = cut ? chunk_.tailCut : 0;
  height_ = ScaledHeight(chunk_) + kPageBottomRoom;
  repeat = continuing_ = nextRow_ < grid_->RowCount();
  if (!repeat) {
    nextRow_ = grid_->FixedRows();
    nextOffset_ = 0;
  }
}

std::string GridUnit::TextToShorten() const {
  if (!grid_ || chunk_.first >= grid_->RowCount()) return TextToShortenLine(source_);
  const std::string number = grid_->Cells(0, chunk_.first);
  return TextToShortenLine(source_, number.empty() ? std::string() : "wiersz „" + number + "”");
}

void GridUnit::PaintRows(QPainter& painter, const Chunk& chunk, int top) const {
  const CellPaintState state{true, QColor(), true};
  std::vector<int> rowTops;
  int y = top;
  for (int row = chunk.first; row < chunk.end; ++row) {
    rowTops.push_back(y);
    y += PrintedRowHeight(chunk, row) + kLine;
  }
  rowTops.push_back(y);
  const auto rowTop = [&](int row) { return rowTops[static_cast<std::size_t>(row - chunk.first)]; };
  const bool firstRowInPart = chunk.headOffset > 0 || chunk.tailCut >= 0;
  std::vector<QRect> frames;
  for (int row = chunk.first; row < chunk.end; ++row)
    for (int col = 0; col < grid_->ColCount(); ++col) {
      const TCell& cell = grid_->ReadCell(col, row);
      const bool startsHere = cell.Col() == col && (cell.Row() == row || row == chunk.first);
      if (!startsHere) continue;
      const int lastRow = std::min(cell.Row() + cell.RowSpan(), chunk.end);
      const QRect block(ColumnLeft(*grid_, col), rowTop(row), grid_->ShownBlockWidth(cell),
                        rowTop(lastRow) - rowTop(row) - kLine);
      if (firstRowInPart && row == chunk.first && cell.Row() == row && cell.RowSpan() == 1) {
        // The band of a cut row, the text placed where the whole row has it.
        const QRect whole(block.left(), block.top() - chunk.headOffset, block.width(), grid_->RowHeight(row));
        PaintCellPart(painter, cell, whole, block, state);
      } else {
        PaintCell(painter, cell, block, state);
      }
      frames.push_back(block.adjusted(-1, -1, 0, 0));
    }
  // The frames run between the blocks, outside every fill and text, so they are drawn last, in
  // one pen: a picture records every change of pen, and switching per cell doubled the page.
  painter.setPen(QPen(kPrintLineColor, 1));
  painter.setBrush(Qt::NoBrush);
  DrawFrames(painter, frames);
}

void GridUnit::PaintGrid(QPainter& painter) const {
  painter.setFont(GridPrintFont());
  PaintRows(painter, Chunk{0, grid_->FixedRows()}, 0);
  PaintRows(painter, chunk_, FixedRowsHeight(*grid_));
  painter.setPen(QPen(Qt::black, 1));
  painter.drawRect(QRect(-1, -1, DefinedColumnsWidth(*grid_), UnscaledHeight(chunk_)));
}

void GridUnit::Paint(QPainter& painter, QPoint at) const {
  if (!grid_) return;
  painter.save();
  painter.translate(at + QPoint(1, 1));
  painter.scale(Scale(), Scale());
  if (asPicture_) {
    // Drawn at three times the resolution into an image that the page stretches back.
    constexpr int kFactor = 3;
    const QSize size(DefinedColumnsWidth(*grid_) + 2, UnscaledHeight(chunk_) + 2);
    QImage image(size * kFactor, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter imagePainter(&image);
      imagePainter.scale(kFactor, kFactor);
      imagePainter.translate(1, 1);
      PaintGrid(imagePainter);
    }
    painter.drawImage(QRect(QPoint(-1, -1), size), image);
  } else {
    PaintGrid(painter);
  }
  painter.restore();
}

}  // namespace wzt::print
