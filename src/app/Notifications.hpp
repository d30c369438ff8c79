#pragma once
#include <QFrame>
#include <QPointer>

class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace wzt::app {

// The strip of short-lived notes across the top of the editing area: a failed check of a field
// that was just left, and the like. Newest on top, in a scrolling box; each closes after 20
// seconds or when clicked, and a note about a field leads to it when clicked. F8 does the same
// for the newest note from the keyboard.
//
// The bar is as high as the newest note (+6 pixels, at least 40), 20 pixels more while there are
// others below it to scroll to, and moves there in steps of a third of the way every 10 ms.
// While a mouse button is held the bar keeps its height until the button is released, so that a
// note appearing never moves the control being clicked between press and release.
class NotificationBar : public QFrame {
  Q_OBJECT
 public:
  enum Kind { Information = 0, Warning = 1, Error = 2 };

  explicit NotificationBar(QWidget* parent = nullptr);
  void Add(Kind kind, const QString& title, const QString& text, QWidget* control, int task);
  int Count() const;
  // The height the bar is moving to: 0 when it has no notes.
  int TargetHeight() const;
  // The newest note (null when there is none) and its own height at the box's width.
  QWidget* Newest() const;
  QScrollArea& Box() const { return *box_; }

  static constexpr int kGoToNewestKey = Qt::Key_F8;

 signals:
  void GoTo(QWidget* control, int task);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Close(QWidget* note);
  void Activate(QWidget* note);
  void StepHeight();
  int NoteHeight(QWidget* note) const;

  QScrollArea* box_;
  QVBoxLayout* notes_;
  QTimer* heightStep_;
};

}  // namespace wzt::app
