/*
 * Keeps a stack of notes in a scrolling box, with the newest at layout index 0 above a trailing
 * stretch. Each note's click closure stops its lifetime timer, emits GoTo while its control still
 * exists, and closes the note. Add and Close both restart heightStep_, which calls StepHeight
 * every 10 ms until the bar reaches TargetHeight, and the bar hides when that target is zero.
 * resizeEvent clips the bar to a rounded rectangle.
 */
#include "app/Notifications.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

namespace wzt::app {
namespace {

constexpr int kLifetimeMs = 20000;
constexpr int kStepMs = 10;
constexpr int kInnerSpacing = 3;  // around the box, except on the left
constexpr int kCornerRadius = 8;
const QString kStatusTip = "Kliknij komunikat albo naciśnij F8, aby przejść do pola, którego dotyczy najnowszy komunikat.";

// One note: the whole of it reacts to a click.
class Note : public QFrame {
 public:
  Note(NotificationBar::Kind kind, const QString& title, const QString& text, bool linked, QWidget* parent)
      : QFrame(parent) {
    setObjectName("Notification");
    setStyleSheet("QFrame#Notification { background: rgb(255, 255, 204); }");
    setCursor(Qt::PointingHandCursor);
    setStatusTip(kStatusTip);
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
    // A blank or whitespace-only title adds no label; the title is escaped because the label shows
    // it as rich text.
    if (!title.trimmed().isEmpty()) labels->addWidget(new QLabel("<b>" + title.toHtmlEscaped() + "</b>", this));
    auto* body = new QLabel(text, this);
    body->setObjectName("NotificationText");
    body->setWordWrap(true);
    labels->addWidget(body);
    // The hint appears only when a control was given; if that control is deleted later, a click
    // just closes the note.
    if (linked) labels->addWidget(new QLabel("Kliknij tutaj aby przejść do pola które pokazało ten komunikat", this));
    row->addLayout(labels, 1);
  }
  std::function<void()> Clicked;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && Clicked) Clicked();
  }
};

int StepTowards(int current, int target) {
  // Moves a third of the remaining distance, at least one pixel, and never overshoots: from 40
  // towards 100 it goes 60, 73, 82, 88 and so on. Callers pass differing values.
  const int step = std::max(std::abs(target - current) / 3, 1);
  return current < target ? current + step : current - step;
}

}  // namespace

NotificationBar::NotificationBar(QWidget* parent) : QFrame(parent) {
  setObjectName("NotificationsPanel");
  setStyleSheet("QFrame#NotificationsPanel { background: rgb(255, 255, 204); }");
  setStatusTip(kStatusTip);
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, kInnerSpacing, kInnerSpacing, kInnerSpacing);
  box_ = new QScrollArea(this);
  box_->setObjectName("NotificationsScrollBox");
  box_->setFrameShape(QFrame::NoFrame);
  box_->setFocusPolicy(Qt::NoFocus);
  box_->setWidgetResizable(true);
  box_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Black behind the notes, so that the pixel between two of them shows as a line.
  auto* content = new QWidget;
  content->setObjectName("NotificationsContent");
  content->setStyleSheet("QWidget#NotificationsContent { background: black; }");
  notes_ = new QVBoxLayout(content);
  notes_->setContentsMargins(0, 0, 0, 0);
  notes_->setSpacing(1);
  notes_->addStretch(1);
  box_->setWidget(content);
  frame->addWidget(box_);

  heightStep_ = new QTimer(this);
  heightStep_->setInterval(kStepMs);
  connect(heightStep_, &QTimer::timeout, this, &NotificationBar::StepHeight);

  // A window-wide shortcut, so F8 works wherever the focus is in the window, and it acts exactly
  // like clicking the newest note.
  auto* goToNewest = new QShortcut(QKeySequence(kGoToNewestKey), this);
  goToNewest->setContext(Qt::WindowShortcut);
  connect(goToNewest, &QShortcut::activated, this, [this] {
    if (QWidget* newest = Newest()) Activate(newest);
  });
  setFixedHeight(1);
  hide();
}

int NotificationBar::Count() const { return notes_->count() - 1; }  // the stretch below the notes

QWidget* NotificationBar::Newest() const { return Count() > 0 ? notes_->itemAt(0)->widget() : nullptr; }

// The note's height at the width the box gives it (less a scroll bar when there are several).
int NotificationBar::NoteHeight(QWidget* note) const {
  // While the bar is hidden its own width may be stale, so the parent's contents width stands in;
  // without a parent the bar's own width is used.
  const int barWidth = isVisible() || !parentWidget() ? width() : parentWidget()->contentsRect().width();
  int noteWidth = barWidth - kInnerSpacing;
  // With several notes the box may show a vertical scroll bar, which narrows the notes.
  if (Count() > 1) noteWidth -= box_->verticalScrollBar()->sizeHint().width();
  return note->hasHeightForWidth() ? note->heightForWidth(noteWidth) : note->sizeHint().height();
}

int NotificationBar::TargetHeight() const {
  QWidget* newest = Newest();
  if (!newest) return 0;
  const int noteHeight = NoteHeight(newest);
  // Example: a note 50 high gives 56, or 76 with another note below it; a note 30 high gives the
  // floor of 40.
  const int height = noteHeight < 34 ? 40 : noteHeight + 6;
  return Count() > 1 ? height + 20 : height;
}

void NotificationBar::Add(Kind kind, const QString& title, const QString& text, QWidget* control, int task) {
  // A QPointer, so that if the control is deleted within the note's lifetime, a click only closes
  // the note and emits nothing.
  QPointer<QWidget> target(control);
  auto* note = new Note(kind, title, text, control != nullptr, box_->widget());
  notes_->insertWidget(0, note);
  // The timer is the note's child, so it goes with the note and cannot fire for a deleted one.
  auto* timer = new QTimer(note);
  timer->setSingleShot(true);
  connect(timer, &QTimer::timeout, this, [this, note] { Close(note); });
  timer->start(kLifetimeMs);
  note->Clicked = [this, note, timer, target, task] {
    timer->stop();
    if (target) emit GoTo(target, task);
    Close(note);
  };
  // Scrolls to the top, where the new note was inserted.
  box_->verticalScrollBar()->setValue(0);
  if (kind == Error) QApplication::beep();
  // One step at once, then the timer continues every 10 ms.
  StepHeight();
  heightStep_->start();
}

void NotificationBar::Activate(QWidget* note) {
  if (auto* clickable = dynamic_cast<Note*>(note); clickable && clickable->Clicked) clickable->Clicked();
}

void NotificationBar::Close(QWidget* note) {
  // Leaving the layout first makes Count and Newest ignore the note at once, even though
  // deleteLater frees it only later.
  notes_->removeWidget(note);
  note->hide();
  note->deleteLater();
  StepHeight();
  heightStep_->start();
}

// One step of the height towards the target; nothing moves while a mouse button is held.
void NotificationBar::StepHeight() {
  // The timer keeps running during the wait, so the movement resumes once the button is released.
  if (QApplication::mouseButtons() != Qt::NoButton) return;
  const int target = TargetHeight();
  if (target == 0) {
    hide();
    // With no notes left the bar hides at height 1 and grows again from there on the next Add.
    setFixedHeight(1);
    heightStep_->stop();
    return;
  }
  if (isHidden()) show();
  if (height() != target) setFixedHeight(StepTowards(height(), target));
  // Checked after the step, so the timer stops on the very step that arrives.
  if (height() == target) heightStep_->stop();
}

void NotificationBar::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  QPainterPath outline;
  // Rebuilt on each resize, and every height step resizes the bar; a region mask is pixel-exact,
  // so the corners are cut without smoothing.
  outline.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
  setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

}  // namespace wzt::app
