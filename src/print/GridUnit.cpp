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
const QColor kPrintLineColor(128, 128, 128);

}  // namespace

GridUnit::GridUnit(std::string name, std::function<void(TStringGridEx&)> load, PageOrientation orientation,
                   bool newPageWhenNotWhole)
    : PrintUnit(std::move(name)), load_(std::move(load)), orientation_(orientation), newPageWhenNotWhole_(newPageWhenNotWhole) {}

double GridUnit::Scale() const {
  const int width = DefinedColumnsWidth(*grid_);
  return width > Width() && width > 0 ? static_cast<double>(Width()) / width : 1.0;
}

int GridUnit::UnscaledHeight(int firstRow, int endRow) const {
  int height = FixedRowsHeight(*grid_);
  for (int row = firstRow; row < endRow; ++row) height += grid_->RowHeight(row) + TStringGridEx::kGridLineWidth;
  return height;
}

int GridUnit::ScaledHeight(int firstRow, int endRow) const {
  return static_cast<int>(std::ceil(UnscaledHeight(firstRow, endRow) * Scale())) + 2;
}

int GridUnit::RowsThatFit(int height) const {
  int rows = 0;
  while (chunkFirst_ + rows < grid_->RowCount() && ScaledHeight(chunkFirst_, chunkFirst_ + rows + 1) <= height) ++rows;
  return rows;
}

void GridUnit::Prepare(PrintContext& context, bool& repeat) {
  if (!grid_) {
    grid_ = std::make_unique<TStringGridEx>();
    load_(*grid_);
    nextRow_ = grid_->FixedRows();
  } else if (nextRow_ > grid_->FixedRows() && nextRow_ < grid_->RowCount()) {
    context.StartNewPage(orientation_);
  }
  asPicture_ = context.CompatibleRendering();
  chunkFirst_ = nextRow_;
  int rows = RowsThatFit(context.RemainingHeight() - kPageBottomRoom);
  const bool whole = chunkFirst_ + rows >= grid_->RowCount();
  if (newPageWhenNotWhole_ && !whole && chunkFirst_ == grid_->FixedRows() &&
      context.RemainingHeight() < context.ContentHeight()) {
    context.StartNewPage(orientation_);
    rows = RowsThatFit(context.RemainingHeight() - kPageBottomRoom);
  }
  rows = std::max(rows, std::min(1, grid_->RowCount() - chunkFirst_));
  chunkEnd_ = chunkFirst_ + rows;
  nextRow_ = chunkEnd_;
  height_ = ScaledHeight(chunkFirst_, chunkEnd_) + kPageBottomRoom;
  repeat = nextRow_ < grid_->RowCount();
  if (!repeat) nextRow_ = grid_->FixedRows();
}

void GridUnit::PaintRows(QPainter& painter, int firstRow, int endRow, int top) const {
  const CellPaintState state{true, QColor(), true};
  std::vector<int> rowTops;
  int y = top;
  for (int row = firstRow; row < endRow; ++row) {
    rowTops.push_back(y);
    y += grid_->RowHeight(row) + TStringGridEx::kGridLineWidth;
  }
  rowTops.push_back(y);
  const auto rowTop = [&](int row) { return rowTops[static_cast<std::size_t>(row - firstRow)]; };
  std::vector<QRect> frames;
  for (int row = firstRow; row < endRow; ++row)
    for (int col = 0; col < grid_->ColCount(); ++col) {
      const TCell& cell = grid_->GetCell(col, row);
      const bool startsHere = cell.Col() == col && (cell.Row() == row || row == firstRow);
      if (!startsHere) continue;
      const int lastRow = std::min(cell.Row() + cell.RowSpan(), endRow);
      const QRect block(ColumnLeft(*grid_, col), rowTop(row), grid_->ShownBlockWidth(cell),
                        rowTop(lastRow) - rowTop(row) - TStringGridEx::kGridLineWidth);
      PaintCell(painter, cell, block, state);
      frames.push_back(block.adjusted(-1, -1, 0, 0));
    }
  // The frames run between the blocks, outside every fill and text, so they are drawn last, in
  // one pen: a picture records every change of pen, and switching per cell doubled the page.
  painter.setPen(QPen(kPrintLineColor, 1));
  painter.setBrush(Qt::NoBrush);
  DrawFrames(painter, frames);
}

void GridUnit::PaintGrid(QPainter& painter) const {
  painter.setFont(PrintFont(kSansFamily, 12));
  PaintRows(painter, 0, grid_->FixedRows(), 0);
  PaintRows(painter, chunkFirst_, chunkEnd_, FixedRowsHeight(*grid_));
  painter.setPen(QPen(Qt::black, 1));
  painter.drawRect(QRect(-1, -1, DefinedColumnsWidth(*grid_), UnscaledHeight(chunkFirst_, chunkEnd_)));
}

void GridUnit::Paint(QPainter& painter, QPoint at) const {
  if (!grid_) return;
  painter.save();
  painter.translate(at + QPoint(1, 1));
  painter.scale(Scale(), Scale());
  if (asPicture_) {
    // Drawn at three times the resolution into an image that the page stretches back.
    constexpr int kFactor = 3;
    const QSize size(DefinedColumnsWidth(*grid_) + 2, UnscaledHeight(chunkFirst_, chunkEnd_) + 2);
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
