#pragma once
#include <QFont>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <functional>
#include <memory>

class QPainter;

namespace wzt::print {

// One line of text shaped once: measuring it and drawing it use the same glyphs, where measuring
// with the font metrics and then drawing the string would shape it twice. A picture records the
// same text item either way.
class ShapedLine {
 public:
  ShapedLine(const QString& text, const QFont& font);
  ShapedLine(const ShapedLine&) = delete;
  ShapedLine& operator=(const ShapedLine&) = delete;

  // The advance of the whole text, trailing spaces included, as QFontMetricsF gives it.
  double Advance() const { return advance_; }
  // Draws the text with its baseline starting at the point, in the painter's pen.
  void Draw(QPainter& painter, QPointF baseline) const;

 private:
  QTextLayout layout_;
  double advance_ = 0;
  double ascent_ = 0;
};

// The text shaped in the font: kept and shared while a ShapedTextScope lives on this thread
// (the forms repeat their captions and values for every task), shaped afresh otherwise.
std::shared_ptr<const ShapedLine> ShapeLine(const QFont& font, const QString& text);

// The text cut to the width with an ellipsis, as QFontMetrics::elidedText cuts it; kept like the
// shaped lines.
QString ElidedLine(const QFont& font, const QString& text, int width);

// The lines that wrap gives for the text in the font at the width; kept like the shaped lines.
QStringList WrappedLines(const QFont& font, const QString& text, int width,
                         const std::function<QStringList()>& wrap);

// Keeps shaped texts for its lifetime; scopes nest, the innermost keeps.
class ShapedTextScope {
 public:
  ShapedTextScope();
  ~ShapedTextScope();
  ShapedTextScope(const ShapedTextScope&) = delete;
  ShapedTextScope& operator=(const ShapedTextScope&) = delete;

  class Store;

 private:
  std::unique_ptr<Store> store_;
  Store* previous_;
};

}  // namespace wzt::print
