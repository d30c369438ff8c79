/*
 * RefuseWithBell beeps and lays a translucent red layer over the widget as its direct child. A
 * refusal that comes while a layer is still up finds it by its object name and rings it again, so
 * the timer restarts and no second layer is made. The layer follows the widget's resizes through
 * an event filter and deletes itself when its single-shot timer fires. BellShownOver checks for
 * that child and whether it is visible.
 */
#include "app/VisualBell.hpp"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace wzt::app {
namespace {

constexpr int kFlashMilliseconds = 200;
// The mark FlashOver looks for among the widget's direct children.
constexpr const char* kFlashName = "VisualBell";

// The tinted layer over the refusing widget; it takes no input and goes by itself.
class BellFlash : public QWidget {
 public:
  // As the widget's child the layer is destroyed with it; the filter on the widget lets it keep
  // the widget's size.
  explicit BellFlash(QWidget& over) : QWidget(&over), over_(over) {
    setObjectName(kFlashName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    over_.installEventFilter(this);
    timer_.setSingleShot(true);
    timer_.setInterval(kFlashMilliseconds);
    // The single-shot timeout ends the flash by deleting the layer, so there is no hide step to
    // undo.
    connect(&timer_, &QTimer::timeout, this, &QObject::deleteLater);
  }

  // Covers the whole widget, lifts above its siblings and restarts the timer, so a second refusal
  // within the 200 ms lengthens the flash.
  void Ring() {
    setGeometry(over_.rect());
    raise();
    show();
    update();
    timer_.start();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(220, 0, 0, 70));
    painter.setPen(QPen(QColor(200, 0, 0), 2));
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &over_ && event->type() == QEvent::Resize) setGeometry(over_.rect());
    // Returns false so the widget itself still handles every event, its resize included.
    return false;
  }

 private:
  QWidget& over_;
  QTimer timer_;
};

BellFlash* FlashOver(const QWidget& widget) {
  // Only a BellFlash carries the name.
  return static_cast<BellFlash*>(widget.findChild<QWidget*>(kFlashName, Qt::FindDirectChildrenOnly));
}

}  // namespace

void RefuseWithBell(QWidget& widget) {
  QApplication::beep();
  BellFlash* flash = FlashOver(widget);
  if (!flash) flash = new BellFlash(widget);
  flash->Ring();
}

bool BellShownOver(const QWidget& widget) {
  const BellFlash* flash = FlashOver(widget);
  return flash && flash->isVisible();
}

}  // namespace wzt::app
