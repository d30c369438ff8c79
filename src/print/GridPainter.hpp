#pragma once
#include "core/grid/Cell.hpp"
#include "core/grid/GridTypes.hpp"
#include "core/grid/TextMeasure.hpp"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QTextLayout>
#include <QRect>
#include <utility>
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
  // On screen: a header cell's text that does not fit one line wraps (the window sets it).
  bool wrapsHeaders = false;
  // Looks laid over parts of the text on screen (the spell-checker's underlines), in UTF-16 units
  // of the cell's text; never on paper.
  QList<QTextLayout::FormatRange> textMarks = {};
};

// Paints one cell's block into its rectangle with the painter's font: a header cell framed in
// black with a vertical gradient, an ordinary cell filled in its colour (an Empty one in the
// grid's fixed colour), the text inside a 3-pixel margin aligned by the cell's flags (wrapped when
// multi-line, else one line ending in an ellipsis), and a dotted mark around the text of a
// read-only cell that holds the grid's current position.
void PaintCell(QPainter& painter, const TCell& cell, const QRect& block, const CellPaintState& state);
// PaintCell for the part of the block inside the band (the block's full width): the fill covers
// the band, and of the text only the lines that lie wholly inside it are drawn. A row taller than
// a page is printed in bands, each line on exactly one of them.
void PaintCellPart(QPainter& painter, const TCell& cell, const QRect& block, const QRect& band,
                   const CellPaintState& state);
// Where the lines of the cell's text stand in its block, as PaintCell draws them in the font:
// the top and the bottom (exclusive) of each.
std::vector<std::pair<int, int>> TextLineBands(const QFont& font, const TCell& cell, const QRect& block);
// The lines of a multi-line cell's text on paper, broken between words (inside a word longer than
// the width) once per text and width while pages are prepared.
QStringList PrintedCellLines(const QFont& font, std::string_view text, int width);

// How much room a text takes on paper: the same shaped lines and broken lines the page draws.
class PrintTextMeasure : public TextMeasure {
 public:
  explicit PrintTextMeasure(const QFont& font);
  int LineHeight() const override { return lineHeight_; }
  int TextWidth(std::string_view text) const override;
  int WrappedTextHeight(std::string_view text, int width) const override;

 private:
  QFont font_;
  int lineHeight_;
};

// Whether the cell's text, as one line in the font, needs more room than its block's width gives.
bool OverflowsOneLine(const QFont& font, const TCell& cell, int blockWidth);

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
