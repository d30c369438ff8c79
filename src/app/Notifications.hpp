#pragma once
#include <QFrame>
#include <QPointer>

class QVBoxLayout;

namespace wzt::app {

// The strip of short-lived notes across the top of the editing area: a failed check of a field
// that was just left, and the like. Newest on top; each closes after 20 seconds or when clicked,
// and a note about a field leads to it when clicked.
class NotificationBar : public QFrame {
  Q_OBJECT
 public:
  enum Kind { Information = 0, Warning = 1, Error = 2 };

  explicit NotificationBar(QWidget* parent = nullptr);
  void Add(Kind kind, const QString& title, const QString& text, QWidget* control, int task);
  int Count() const;

 signals:
  void GoTo(QWidget* control, int task);

 private:
  void Close(QWidget* note);

  QVBoxLayout* notes_;
};

}  // namespace wzt::app
