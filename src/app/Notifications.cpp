#include "app/Notifications.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace wzt::app {
namespace {

constexpr int kLifetimeMs = 20000;

// One note: the whole of it reacts to a click.
class Note : public QFrame {
 public:
  Note(NotificationBar::Kind kind, const QString& title, const QString& text, bool linked, QWidget* parent)
      : QFrame(parent) {
    setObjectName("Notification");
    setStyleSheet("QFrame#Notification { background: rgb(255, 255, 204); }");
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    auto* icon = new QLabel(this);
    QStyle::StandardPixmap pixmap = kind == NotificationBar::Error     ? QStyle::SP_MessageBoxCritical
                                    : kind == NotificationBar::Warning ? QStyle::SP_MessageBoxWarning
                                                                       : QStyle::SP_MessageBoxInformation;
    icon->setPixmap(style()->standardIcon(pixmap).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    row->addWidget(icon);
    auto* labels = new QVBoxLayout;
    labels->setSpacing(1);
    if (!title.trimmed().isEmpty()) {
      auto* caption = new QLabel("<b>" + title.toHtmlEscaped() + "</b>", this);
      labels->addWidget(caption);
    }
    auto* body = new QLabel(text, this);
    body->setWordWrap(true);
    labels->addWidget(body);
    if (linked) labels->addWidget(new QLabel("Kliknij tutaj aby przejść do pola które pokazało ten komunikat", this));
    row->addLayout(labels, 1);
  }
  std::function<void()> Clicked;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && Clicked) Clicked();
  }
};

}  // namespace

NotificationBar::NotificationBar(QWidget* parent) : QFrame(parent) {
  setObjectName("NotificationsPanel");
  setStyleSheet("QFrame#NotificationsPanel { background: black; border-radius: 8px; }");
  notes_ = new QVBoxLayout(this);
  notes_->setContentsMargins(3, 0, 3, 3);
  notes_->setSpacing(1);
  hide();
}

int NotificationBar::Count() const { return notes_->count(); }

void NotificationBar::Add(Kind kind, const QString& title, const QString& text, QWidget* control, int task) {
  QPointer<QWidget> target(control);
  auto* note = new Note(kind, title, text, control != nullptr, this);
  notes_->insertWidget(0, note);
  auto* timer = new QTimer(note);
  timer->setSingleShot(true);
  connect(timer, &QTimer::timeout, this, [this, note] { Close(note); });
  timer->start(kLifetimeMs);
  note->Clicked = [this, note, timer, target, task] {
    timer->stop();
    if (target) emit GoTo(target, task);
    Close(note);
  };
  if (kind == Error) QApplication::beep();
  show();
}

void NotificationBar::Close(QWidget* note) {
  notes_->removeWidget(note);
  note->hide();
  note->deleteLater();
  if (notes_->count() == 0) hide();
}

}  // namespace wzt::app
