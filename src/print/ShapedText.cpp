/*
 * Shapes single lines of text once and keeps them, along with elided and wrapped forms, per font
 * while a ShapedTextScope lives on the thread. A scope installs its store as the thread's current
 * one and restores the previous store when destroyed, so scopes nest and must end in reverse
 * order. ShapeLine, ElidedLine and WrappedLines use the current store, or compute afresh when
 * there is none. Lines are shared pointers, so a line already handed out outlives a cleared map.
 */
#include "print/ShapedText.hpp"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QTextOption>
#include <limits>
#include <utility>
#include <vector>

namespace wzt::print {
namespace {

// 1 << 24 = 16777216 units: wide enough for any single line.
constexpr double kUnboundedWidth = 1 << 24;

}  // namespace

ShapedLine::ShapedLine(const QString& text, const QFont& font) : layout_(text, font) {
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(Qt::LeftToRight);  // as a painter draws a string
  layout_.setTextOption(option);
  // Without the cache the layout drops its glyphs at the end and drawing would shape again.
  layout_.setCacheEnabled(true);
  layout_.beginLayout();
  QTextLine line = layout_.createLine();
  if (line.isValid()) {
    // Lays the line out; no wrapping, so the width only has to hold the text.
    line.setLineWidth(kUnboundedWidth);
    line.setPosition(QPointF(0, 0));
    // These are set only when a line could be created.
    advance_ = line.horizontalAdvance();
    ascent_ = line.ascent();
  }
  layout_.endLayout();
}

void ShapedLine::Draw(QPainter& painter, QPointF baseline) const {
  // Empty text draws nothing.
  if (layout_.text().isEmpty()) return;
  // Subtracting the ascent turns the baseline into the top of the line, where the layout draws
  // from.
  layout_.draw(&painter, QPointF(baseline.x(), baseline.y() - ascent_));
}

// The shaped lines and cut texts of each font; fonts are few, so they are looked up in a list.
class ShapedTextScope::Store {
 public:
  std::shared_ptr<const ShapedLine> Line(const QFont& font, const QString& text) {
    auto& lines = ForFont(font).lines;
    if (auto found = lines.constFind(text); found != lines.constEnd()) return *found;
    auto shaped = std::make_shared<const ShapedLine>(text, font);
    Remember(lines, text, shaped);
    return shaped;
  }

  QString Elided(const QFont& font, const QString& text, int width) {
    auto& elided = ForFont(font).elided;
    const std::pair<QString, int> key{text, width};
    if (auto found = elided.constFind(key); found != elided.constEnd()) return *found;
    QString cut = QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
    Remember(elided, key, cut);
    return cut;
  }

  QStringList Wrapped(const QFont& font, const QString& text, int width, const std::function<QStringList()>& wrap) {
    auto& wrapped = ForFont(font).wrapped;
    const std::pair<QString, int> key{text, width};
    if (auto found = wrapped.constFind(key); found != wrapped.constEnd()) return *found;
    // wrap runs only on a miss, and the key holds only text and width, so its result must depend
    // only on those and the font.
    QStringList lines = wrap();
    Remember(wrapped, key, lines);
    return lines;
  }

  static Store*& Current() {
    thread_local Store* current = nullptr;
    return current;
  }

 private:
  // Enough for every text of a large application; beyond it the memory starts over.
  static constexpr qsizetype kRemembered = 1 << 16;

  struct OfFont {
    QFont font;
    QHash<QString, std::shared_ptr<const ShapedLine>> lines;
    QHash<std::pair<QString, int>, QString> elided;
    QHash<std::pair<QString, int>, QStringList> wrapped;
  };

  template <typename Map, typename Key, typename Value>
  static void Remember(Map& map, const Key& key, const Value& value) {
    // At 65536 entries the whole map is dropped before inserting.
    if (map.size() >= kRemembered) map.clear();
    map.insert(key, value);
  }

  // Fonts are compared with QFont equality, and an unseen font is appended.
  OfFont& ForFont(const QFont& font) {
    for (OfFont& known : fonts_)
      if (known.font == font) return known;
    fonts_.push_back(OfFont{font, {}, {}, {}});
    return fonts_.back();
  }

  std::vector<OfFont> fonts_;
};

// The previous store is read before it is replaced, so the destructor can put it back.
ShapedTextScope::ShapedTextScope() : store_(std::make_unique<Store>()), previous_(Store::Current()) {
  Store::Current() = store_.get();
}

ShapedTextScope::~ShapedTextScope() { Store::Current() = previous_; }

std::shared_ptr<const ShapedLine> ShapeLine(const QFont& font, const QString& text) {
  if (auto* store = ShapedTextScope::Store::Current()) return store->Line(font, text);
  return std::make_shared<const ShapedLine>(text, font);
}

QString ElidedLine(const QFont& font, const QString& text, int width) {
  if (auto* store = ShapedTextScope::Store::Current()) return store->Elided(font, text, width);
  return QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
}

QStringList WrappedLines(const QFont& font, const QString& text, int width, const std::function<QStringList()>& wrap) {
  if (auto* store = ShapedTextScope::Store::Current()) return store->Wrapped(font, text, width, wrap);
  return wrap();
}

}  // namespace wzt::print
