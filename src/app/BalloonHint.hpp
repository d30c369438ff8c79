#pragma once
#include "core/validation/BalloonHint.hpp"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

class QTimer;

namespace wzt::app {

// The one balloon of the window: a short message pointing at a control, shown with the desktop's
// sound. It never takes the focus; it closes on its close button or a click on it, after 8
// seconds, when its control moves by more than 3 pixels, and on any click, window move or
// deactivation in the application. A new balloon replaces the old one.
class BalloonTip : public QWidget {
  Q_OBJECT
 public:
  explicit BalloonTip(QWidget* window);
  ~BalloonTip() override;

  void ShowFor(QWidget* control, const BalloonHint& hint);
  // Shows nothing for a point outside the window's screen rectangle.
  void ShowAt(QPoint anchor, const BalloonHint& hint);
  void HideTip();
  bool IsShown() const { return isVisible(); }
  // The control the shown balloon points at; null while none is shown.
  QWidget* Owner() const { return isVisible() ? owner_.data() : nullptr; }

  // Where a balloon for the control points: the horizontal middle, 5 pixels above its bottom.
  static QPoint AnchorOf(const QWidget* control);
  // The close button in the balloon's own coordinates.
  QRect CloseButtonRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Tick();

  QWidget* window_;
  QPointer<QWidget> owner_;
  QPoint anchor_;
  QDateTime hideTime_;
  QTimer* timer_;
  BalloonHint hint_;
};

}  // namespace wzt::app
