/*
 * Turns on word wrap and answers height-for-width queries from a four-slot cache of measured
 * widths. The cache is emptied when the text differs from the one last measured, or when a font,
 * style or contents-rect change event arrives.
 */
#include "app/WrappedLabel.hpp"

#include <QEvent>

namespace wzt::app {

WrappedLabel::WrappedLabel(QWidget* parent) : QLabel(parent) { setWordWrap(true); }

WrappedLabel::WrappedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { setWordWrap(true); }

int WrappedLabel::heightForWidth(int width) const {
  // The text is compared rather than watched: QLabel::setText cannot be overridden.
  if (text() != measuredText_) {
    Forget();
    measuredText_ = text();
  }
  for (const Measured& known : measured_)
    if (known.width == width) return known.height;
  const int height = QLabel::heightForWidth(width);
  measured_[next_] = {width, height};
  // Slots are overwritten in turn, so a fifth distinct width replaces the oldest of the four.
  next_ = (next_ + 1) % measured_.size();
  return height;
}

bool WrappedLabel::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
      Forget();
      break;
    default:
      break;
  }
  return QLabel::event(event);
}

void WrappedLabel::Forget() const {
  measured_.fill({});
  next_ = 0;
}

}  // namespace wzt::app
