#pragma once
#include <QApplication>

namespace wzt::app {

// The program's application object: an error that reaches the event loop is shown in an error
// box with its message, and the program goes on.
class Application : public QApplication {
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace wzt::app
