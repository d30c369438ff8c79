// What a page records: texts shaped once and frames drawn as shared lines must give the page a
// string drawn by the painter and each frame drawn as its own rectangle would give.
#include "print/GridPainter.hpp"
#include "print/PrintFonts.hpp"
#include "print/ShapedText.hpp"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <functional>

namespace wzt::print {
namespace {

QByteArray Recorded(const std::function<void(QPainter&)>& draw) {
  QPicture picture;
  {
    QPainter painter(&picture);
    painter.setFont(PrintFont(kSansFamily, 12));
    draw(painter);
  }
  return QByteArray(picture.data(), picture.size());
}

TEST(PageRecording, AShapedLineRecordsWhatDrawingTheStringRecords) {
  const QStringList texts = {"Wartość ogółem", "  wcięty i z odstępem na końcu  ", "12 345,67 zł", "ŻÓŁĆ żółć",
                             "słowo\tpo tabulatorze", "a-b/c (d) [e] „f”", QString(), "x"};
  for (const QString& text : texts) {
    for (const QPointF at : {QPointF(10, 20), QPointF(13.37, 41.5)}) {
      const QByteArray drawn = Recorded([&](QPainter& painter) { painter.drawText(at, text); });
      const QByteArray shaped = Recorded([&](QPainter& painter) {
        const std::shared_ptr<const ShapedLine> line = ShapeLine(painter.font(), text);
        EXPECT_DOUBLE_EQ(line->Advance(), QFontMetricsF(painter.font()).horizontalAdvance(text)) << text.toStdString();
        line->Draw(painter, at);
      });
      EXPECT_EQ(drawn, shaped) << text.toStdString();
    }
  }
}

TEST(PageRecording, SharedTextsAreKeptOnlyWhileTheirScopeLives) {
  const QFont font = PrintFont(kBodyFamily, 15);
  std::shared_ptr<const ShapedLine> first;
  {
    const ShapedTextScope scope;
    first = ShapeLine(font, "Podpis");
    EXPECT_EQ(first, ShapeLine(font, "Podpis"));
    EXPECT_NE(first, ShapeLine(PrintFont(kBodyFamily, 15, true), "Podpis"));
    EXPECT_EQ(ElidedLine(font, "Bardzo długi tekst komórki", 60),
              QFontMetrics(font).elidedText("Bardzo długi tekst komórki", Qt::ElideRight, 60));
  }
  EXPECT_NE(first, ShapeLine(font, "Podpis"));
}

QImage Painted(const std::vector<QRect>& frames, double scale, const std::function<void(QPainter&)>& draw) {
  QImage image(QSize(80, 60) * scale, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.scale(scale, scale);
  painter.translate(2, 2);
  painter.setPen(QPen(QColor(128, 128, 128), 1));
  draw(painter);
  painter.setPen(QPen(Qt::black, 1));
  // The grid's own outline over the frames, as a printed grid has it.
  QRect bounds;
  for (const QRect& frame : frames) bounds |= frame;
  painter.drawRect(bounds.adjusted(0, 0, -1, -1));
  return image;
}

TEST(PageRecording, FramesDrawnAsSharedLinesLookLikeEachFrameDrawnAlone) {
  const std::vector<std::vector<QRect>> layouts = {
      {QRect(-1, -1, 21, 11)},
      // Two rows of three cells, the first cell spanning both rows.
      {QRect(-1, -1, 21, 21), QRect(19, -1, 16, 11), QRect(34, -1, 16, 11), QRect(19, 9, 16, 11),
       QRect(34, 9, 16, 11)},
      // A header over cells of different widths with no cell in the middle of the row.
      {QRect(-1, -1, 51, 11), QRect(-1, 9, 11, 11), QRect(29, 9, 21, 11), QRect(-1, 19, 51, 11)},
      // Frames that overlap without sharing their edges.
      {QRect(-1, -1, 51, 8), QRect(-1, 6, 11, 11), QRect(29, 6, 21, 11), QRect(-1, 16, 51, 11)},
      // Frames that do not close into one rectangle.
      {QRect(-1, -1, 21, 11), QRect(-1, 9, 41, 11)},
      {QRect(0, 0, 10, 10), QRect(20, 20, 10, 10)},
  };
  for (std::size_t i = 0; i < layouts.size(); ++i)
    for (const double scale : {1.0, 2.0, 3.0}) {
      const std::vector<QRect>& frames = layouts[i];
      const QImage alone = Painted(frames, scale, [&](QPainter& painter) {
        for (const QRect& frame : frames) painter.drawRect(frame);
      });
      const QImage shared = Painted(frames, scale, [&](QPainter& painter) { DrawFrames(painter, frames); });
      EXPECT_EQ(alone, shared) << "layout " << i << " at " << scale;
    }
}

}  // namespace
}  // namespace wzt::print
