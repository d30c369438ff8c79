/*
 * A modeless progress window with no buttons, driven by a ProgressCounter. The constructor builds
 * a caption, a bar and two text lines and shows the counter's starting state. Each SetText or Step
 * updates the counter, and Refresh then copies its position and texts into the widgets. The
 * running operation keeps the event loop busy, so Refresh repaints at once rather than waiting for
 * a queued paint. Close requests and Esc are swallowed, so the window ends only when the caller
 * frees it.
 */
#include "app/ProgressDialog.hpp"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace wzt::app {

TProgressForm::TProgressForm(QWidget* owner, int maximum, const QString& text, const Clock& clock)
    // A window of the owner stays above it; without an owner it stands alone.
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      counter_(clock, maximum),
      text_(new QLabel(text, this)),
      bar_(new QProgressBar(this)),
      counterLabel_(new QLabel(this)),
      timeLabel_(new QLabel(this)) {
  setObjectName("ProgressForm");
  setWindowTitle("Proszę czekać");
  setModal(false);
  setFixedSize(277, 88);
  text_->setAlignment(Qt::AlignCenter);
  // A negative maximum is clamped to 0, so the bar's range never runs backwards.
  bar_->setRange(0, std::max(maximum, 0));
  bar_->setValue(0);
  bar_->setTextVisible(false);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 4, 8, 4);
  column->setSpacing(2);
  column->addWidget(text_);
  column->addWidget(bar_);
  column->addWidget(counterLabel_);
  column->addWidget(timeLabel_);
  if (owner) {
    const QPoint centre = owner->window()->geometry().center();
    // Centres the window on the owner's top-level window: a centre at (500, 300) puts the 277 by
    // 88 window's corner at (362, 256).
    move(centre.x() - width() / 2, centre.y() - height() / 2);
  }
  Refresh();
}

TProgressForm::~TProgressForm() {
  // Focus goes back only when the progress window holds it, so a window the user switched to keeps
  // the keyboard.
  if (isActiveWindow() && parentWidget()) parentWidget()->window()->activateWindow();
}

void TProgressForm::SetText(const QString& text) {
  text_->setText(text);
  counter_.Refresh();
  Refresh();
}

void TProgressForm::Step() {
  counter_.Step();
  Refresh();
}

void TProgressForm::Refresh() {
  // The position is clamped to the bar's maximum, because steps past the count would fall outside
  // the bar's range.
  bar_->setValue(std::min(counter_.Position(), bar_->maximum()));
  const QString counter = QString::fromStdString(counter_.CounterText());
  const QString time = QString::fromStdString(counter_.TimeText());
  // Each label is written only when its text differs, which spares a relayout on every step.
  if (counterLabel_->text() != counter) counterLabel_->setText(counter);
  if (timeLabel_->text() != time) timeLabel_->setText(time);
  // The operation keeps the event loop busy: show the state now.
  if (isVisible()) {
    repaint();
    raise();
  }
}

QString TProgressForm::Text() const { return text_->text(); }
QString TProgressForm::CounterText() const { return counterLabel_->text(); }
QString TProgressForm::TimeText() const { return timeLabel_->text(); }
int TProgressForm::Position() const { return bar_->value(); }

void TProgressForm::closeEvent(QCloseEvent* event) { event->ignore(); }

void TProgressForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return;  // Esc would reject the dialog
  QDialog::keyPressEvent(event);
}

}  // namespace wzt::app
