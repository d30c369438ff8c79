#pragma once
#include <QFont>
#include <QPoint>
#include <QString>
#include <QStringList>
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

// One cell of a row: a text in a style, framed or not.
struct BlockCell {
  QString text;
  TextStyle style = TextStyle::Body;
  double share = 0;  // of the row's width; 0: what the other cells leave
  bool framed = false;
  Qt::Alignment alignment = Qt::AlignLeft;
};

// Cells side by side, as tall as the tallest; texts are broken into lines once per width and
// drawn line by line, so a page replays exactly what was measured.
class TextRow {
 public:
  TextRow() = default;
  explicit TextRow(std::vector<BlockCell> cells) : cells_(std::move(cells)) {}

  const std::vector<BlockCell>& Cells() const { return cells_; }
  int Height(int width) const;
  void Paint(QPainter& painter, QPoint at, int width) const;

 private:
  struct LaidOutCell {
    int left = 0;
    int width = 0;
    QStringList lines;
  };
  void LayOut(int width) const;

  std::vector<BlockCell> cells_;
  mutable int laidOutWidth_ = -1;
  mutable int height_ = 0;
  mutable std::vector<LaidOutCell> laidOut_;
};

}  // namespace wzt::print
