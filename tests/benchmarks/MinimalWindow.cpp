// The floor of the program's start-up: a Qt program that shows an empty main window and ends at
// its first paint.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <cstdlib>

namespace {

class EmptyWindow : public QMainWindow {
 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted_) {
      painted_ = true;
      // Ended as the program ends when measured: at once, without tearing down.
      QTimer::singleShot(0, qApp, [] { std::_Exit(0); });
    }
    return QMainWindow::event(event);
  }

 private:
  bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  EmptyWindow window;
  window.resize(900, 700);
  window.show();
  return application.exec();
}
