/*
 * Draws and manages one tool-tip window per main window: a rounded body with a stem, a standard
 * icon, a close cross and HTML text. ShowAt hides any earlier balloon, refuses anchors outside the
 * window, sizes itself from the laid-out text and starts a 300 ms timer. Tick closes it at the
 * deadline or when its owner's anchor moves. An application-wide event filter closes it on clicks,
 * window moves or resizes, deactivation and wheel turns.
 */
#include "app/BalloonHint.hpp"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>

namespace wzt::app {
namespace {

// Width of the text column; the balloon is 200 + 16 + 14 + 4 × 8 = 262 pixels wide.
constexpr int kTextWidth = 200;
constexpr int kCloseSize = 14;  // the close button in the top right corner
// Height of the stem triangle; the body starts this far below the top.
constexpr int kStem = 12;
constexpr int kPadding = 8;
constexpr int kIconSize = 16;

// Both parts are escaped before the line breaks are inserted, so no hint text becomes markup.
// "\r\n" is replaced first, or it would leave a stray "\r" before each break.
QString TipHtml(const BalloonHint& hint) {
  return QString("<b>%1</b><br>%2")
      .arg(QString::fromStdString(hint.title).toHtmlEscaped(),
           QString::fromStdString(hint.text).toHtmlEscaped().replace("\r\n", "<br>").replace("\n", "<br>"));
}

QStyle::StandardPixmap IconOf(HintIcon icon) {
  switch (icon) {
    case HintIcon::Warning: return QStyle::SP_MessageBoxWarning;
    case HintIcon::Error: return QStyle::SP_MessageBoxCritical;
    default: return QStyle::SP_MessageBoxInformation;
  }
}

// Only a first sift; eventFilter still requires moves, resizes and activations to come from a
// window.
bool ClosesTheTip(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ApplicationDeactivate:
    case QEvent::Wheel:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The tool-tip flag makes it a top-level window, it shows without taking focus, and its
// translucent background keeps the corners outside the rounded shape clear.
BalloonTip::BalloonTip(QWidget* window)
    : QWidget(window, Qt::ToolTip | Qt::FramelessWindowHint), window_(window), timer_(new QTimer(this)) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TranslucentBackground);
  setObjectName("BalloonHint");
  timer_->setInterval(300);
  connect(timer_, &QTimer::timeout, this, &BalloonTip::Tick);
  // The filter sees events of every object in the application; the destructor removes it.
  qApp->installEventFilter(this);
}

BalloonTip::~BalloonTip() { qApp->removeEventFilter(this); }

QPoint BalloonTip::AnchorOf(const QWidget* control) {
  QRect area = control->rect();
  QPoint topLeft = control->mapToGlobal(area.topLeft());
  QPoint bottomRight = control->mapToGlobal(area.bottomRight());
  // The rectangle's bottom-right is inclusive. A control at global (100,50) that is 100 × 30 gives
  // (100 + 99/2, 79 − 5) = (149, 74).
  return {topLeft.x() + (bottomRight.x() - topLeft.x()) / 2, bottomRight.y() - 5};
}

void BalloonTip::ShowFor(QWidget* control, const BalloonHint& hint) {
  ShowAt(AnchorOf(control), hint);
  // ShowAt can refuse. The owner is set only when the balloon is actually shown, so Tick's
  // movement check applies only then.
  if (isVisible()) owner_ = control;
}

void BalloonTip::ShowAt(QPoint anchor, const BalloonHint& hint) {
  HideTip();
  // The earlier balloon is already hidden, so an anchor outside the window leaves nothing shown.
  if (!QRect(window_->mapToGlobal(QPoint(0, 0)), window_->size()).contains(anchor)) return;
  hint_ = hint;
  QTextDocument text;
  text.setHtml(TipHtml(hint));
  text.setTextWidth(kTextWidth);
  QSize size(kTextWidth + kIconSize + kCloseSize + 4 * kPadding,
             static_cast<int>(text.size().height()) + 2 * kPadding + kStem);
  resize(size);
  // The stem's tip is drawn 24 pixels in, so this puts the tip on the anchor.
  move(anchor.x() - 24, anchor.y());
  anchor_ = anchor;
  // Checked by the 300 ms tick, so the balloon closes up to 300 ms after the 8 seconds.
  hideTime_ = QDateTime::currentDateTime().addSecs(8);
  timer_->start();
  show();
  QApplication::beep();  // the desktop's notification sound
}

QRect BalloonTip::CloseButtonRect() const {
  // For a width of 262 this gives x 240, y 16, size 14 × 14.
  return {width() - kPadding - kCloseSize, kStem + kPadding / 2, kCloseSize, kCloseSize};
}

// A click on the balloon closes it, on its close button or anywhere else.
void BalloonTip::mousePressEvent(QMouseEvent* event) {
  event->accept();
  HideTip();
}

void BalloonTip::HideTip() {
  timer_->stop();
  owner_ = nullptr;
  hide();
}

// Without an owner, only the deadline counts.
void BalloonTip::Tick() {
  if (!owner_) {
    if (QDateTime::currentDateTime() > hideTime_) HideTip();
    return;
  }
  QPoint now = AnchorOf(owner_);
  if (std::abs(now.x() - anchor_.x()) > 3 || std::abs(now.y() - anchor_.y()) > 3 ||
      QDateTime::currentDateTime() > hideTime_)
    HideTip();
}

bool BalloonTip::eventFilter(QObject* watched, QEvent* event) {
  // Its own events are skipped: the resize and move in ShowAt would otherwise close it at once.
  if (isVisible() && watched != this && ClosesTheTip(event->type())) {
    auto* widget = qobject_cast<QWidget*>(watched);
    bool windowEvent = widget && widget->isWindow();
    bool click = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (click || windowEvent || event->type() == QEvent::ApplicationDeactivate || event->type() == QEvent::Wheel)
      HideTip();
  }
  // It never consumes an event, so the click or move still reaches its target.
  return false;
}

void BalloonTip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Offset by half a pixel so the one-pixel border falls on pixel centres.
  QRectF body(0.5, kStem + 0.5, width() - 1.0, height() - kStem - 1.0);
  QPainterPath shape;
  shape.addRoundedRect(body, 8, 8);
  QPainterPath stem;
  // The base runs from x 16 to 34, one pixel into the body so the union closes the seam; the tip
  // at 24 matches the move offset in ShowAt.
  stem.moveTo(16, kStem + 1);
  stem.lineTo(24, 0.5);
  stem.lineTo(34, kStem + 1);
  stem.closeSubpath();
  shape = shape.united(stem);
  painter.setPen(QColor(118, 118, 118));
  painter.setBrush(QColor(255, 255, 225));
  painter.drawPath(shape);
  QIcon icon = style()->standardIcon(IconOf(hint_.icon));
  painter.drawPixmap(kPadding, kStem + kPadding, icon.pixmap(kIconSize, kIconSize));
  // The close button: a cross in a small square.
  const QRect close = CloseButtonRect().adjusted(3, 3, -3, -3);
  painter.setPen(QPen(QColor(90, 90, 90), 1.5));
  painter.drawLine(close.topLeft(), close.bottomRight());
  painter.drawLine(close.topRight(), close.bottomLeft());
  // Laid out with the same width as in ShowAt, so the text fits the height computed there.
  QTextDocument text;
  text.setHtml(TipHtml(hint_));
  text.setTextWidth(kTextWidth);
  painter.translate(2 * kPadding + kIconSize, kStem + kPadding);
  text.drawContents(&painter);
}

}  // namespace wzt::app
