#pragma once
#include <QFont>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class QPainter;

namespace wzt::print {

// The looks of the printed forms' texts.
enum class TextStyle {
  Title,        // a part's title, bold and large, centred
  Heading,      // a section heading, bold
  Body,         // running text
  Caption,      // the caption beside or above a value
  Value,        // a value of the application, in a frame
  Note,         // an explanation in small type
  TableHeader,  // the column header of a table, shaded
  TableCell,    // a cell of a table row
  Rule,         // a thin grey line across the cell; its text is not drawn
};

QFont StyleFont(TextStyle style);

// The text broken into lines that fit the width in the font, at word boundaries (inside a word
// longer than a line); line breaks of the text start new lines. An empty text is one empty line.
QStringList WrapLines(const QFont& font, const QString& text, int width);

// Where a printed text comes from, for people: the caption of its field, the control's name and
// the task (1-based; 0 for the whole application).
struct TextSource {
  std::string caption;
  std::string field;
  int task = 0;
};

// The line that names the field whose text is too long for a page, to be shortened there; empty
// when the source is not known.
std::string TextToShortenLine(const TextSource& source, const std::string& where = {});

// One cell of a row: a text in a style, framed or not.
struct BlockCell {
  QString text;
  TextStyle style = TextStyle::Body;
  double share = 0;  // of the row's width; 0: what the other cells leave
  bool framed = false;
  Qt::Alignment alignment = Qt::AlignLeft;
  TextSource source = {};
};

// Cells side by side, as tall as the tallest; texts are broken into lines once per width and
// drawn line by line, so a page replays exactly what was measured.
class TextRow {
 public:
  TextRow() = default;
  explicit TextRow(std::vector<BlockCell> cells) : cells_(std::move(cells)) {}

  const std::vector<BlockCell>& Cells() const { return cells_; }
  int Height(int width) const;
  // The cell that makes the row as tall as it is.
  const BlockCell* TallestCell(int width) const;
  void Paint(QPainter& painter, QPoint at, int width) const;

 private:
  struct LaidOutCell {
    int left = 0;
    int width = 0;
    int height = 0;
    QStringList lines;
  };
  void LayOut(int width) const;

  std::vector<BlockCell> cells_;
  mutable int laidOutWidth_ = -1;
  mutable int height_ = 0;
  mutable std::vector<LaidOutCell> laidOut_;
};

}  // namespace wzt::print
