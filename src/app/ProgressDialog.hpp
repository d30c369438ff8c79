#pragma once
#include "core/view/ProgressCounter.hpp"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace wzt::app {

// A small window shown during a long operation: a text, a bar, "steps / all (percent)" and the
// time left. It has no buttons and the user cannot close it; the caller advances and frees it.
class TProgressForm : public QDialog {
  Q_OBJECT
 public:
  TProgressForm(QWidget* owner, int maximum, const QString& text = "Proszę czekać...",
                const Clock& clock = SystemClock());
  // The window it stood over takes the keyboard back, where the progress had it.
  ~TProgressForm() override;

  void SetText(const QString& text);
  void Step();

  QString Text() const;
  QString CounterText() const;
  QString TimeText() const;
  int Position() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Refresh();

  ProgressCounter counter_;
  QLabel* text_;
  QProgressBar* bar_;
  QLabel* counterLabel_;
  QLabel* timeLabel_;
};

}  // namespace wzt::app
