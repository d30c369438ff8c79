#pragma once
#include "core/grid/Cell.hpp"
#include "core/grid/GridTypes.hpp"

#include <QColor>
#include <QRect>
#include <vector>

class QPainter;

namespace wzt::print {

QColor ToQColor(RgbColor color);

// What the grid around a cell decides about its look on screen.
struct CellPaintState {
  bool gridEnabled = true;
  QColor disabledColor;  // the brush of every cell of a disabled grid
  // On paper: header cells filled flat like the others (the page draws the frames), white cells
  // not filled at all, no mark of the current cell.
  bool printLook = false;
};

// Paints one cell's block into its rectangle with the painter's font: a header cell framed in
// black with a vertical gradient, an ordinary cell filled in its colour (an Empty one in the
// grid's fixed colour), the text inside a 3-pixel margin aligned by the cell's flags (wrapped when
// multi-line, else one line ending in an ellipsis), and a dotted mark around the text of a
// read-only cell that holds the grid's current position.
void PaintCell(QPainter& painter, const TCell& cell, const QRect& block, const CellPaintState& state);
// The frame and fill of PaintCell alone, for a cell that draws something else than its text.
void PaintCellBackground(QPainter& painter, const TCell& cell, const QRect& block, const CellPaintState& state);

// The dotted mark of the grid's current position around the text of a cell that shows no editor.
void MarkCurrentCell(QPainter& painter, const QRect& block);

// Outlines the rectangles in the painter's pen, as drawing each would, but with the edges that
// neighbours share drawn once and edges on one line drawn as one: a picture records every
// rectangle as a path of its own.
void DrawFrames(QPainter& painter, const std::vector<QRect>& frames);

// The rectangle of the cell's text: the block less the text margin on every side.
QRect CellTextRect(const QRect& block);

// The alignment flags of a cell in Qt's terms; without a vertical flag the text stands in the
// middle, without a horizontal one in the centre.
Qt::Alignment HorizontalAlignment(CellAlignment alignment);
Qt::Alignment CellTextAlignment(CellAlignment alignment);

}  // namespace wzt::print
