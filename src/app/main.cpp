#include "app/Application.hpp"
#include "app/FileCommands.hpp"
#include "app/MainWindow.hpp"

#include <QTimer>
#include <cstdlib>

namespace {

// For measuring start-up: with WZT_QUIT_AFTER_FIRST_PAINT set, the program ends at its first paint.
class QuitAtFirstPaint : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) QTimer::singleShot(0, qApp, &QApplication::quit);
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  wzt::app::Application application(argc, argv);
  wzt::app::TMain window;
  QuitAtFirstPaint quitter;
  if (std::getenv("WZT_QUIT_AFTER_FIRST_PAINT")) window.installEventFilter(&quitter);
  window.show();
  // A file named on the command line is opened as "Otwórz wniosek" would open it.
  const QStringList arguments = application.arguments();
  if (arguments.size() > 1) window.Files().OpenFile(arguments.at(1));
  return application.exec();
}
