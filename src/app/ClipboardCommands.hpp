#pragma once
#include <QObject>

class QWidget;

namespace wzt::app {

class UserDialogs;
struct WindowActions;

// The commands of "Edycja" that work on the focused text field: cut, copy, paste, delete the
// selection, select all, and put "(Nie dotyczy)" in place of its text (asking first when the
// field holds more than that).
class ClipboardCommands : public QObject {
  Q_OBJECT
 public:
  ClipboardCommands(QWidget& window, const WindowActions& actions, UserDialogs& dialogs);

  // "(Nie dotyczy)" into the focused field.
  void InsertNotApplicable();

 private:
  QWidget& window_;
  UserDialogs& dialogs_;
};

}  // namespace wzt::app
