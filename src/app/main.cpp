#include "app/Application.hpp"
#include "app/FileCommands.hpp"
#include "app/MainWindow.hpp"
#include "app/RecoverySession.hpp"

#include "core/document/FileLock.hpp"
#include "core/text/NumberText.hpp"

#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <optional>

namespace {

// For measuring start-up: with WZT_QUIT_AFTER_FIRST_PAINT set, the program ends at its first paint,
// at once: tearing down (and waiting for the spelling dictionary still loading in the background)
// is not start-up, and nothing of this run is kept.
class QuitAtFirstPaint : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) QTimer::singleShot(0, qApp, [] { std::_Exit(0); });
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit makes a save fail with a Polish message instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  // Named so in the message another program shows when this one holds an application file.
  wzt::SetLockProgramName("Generator Wniosków WZT");
  wzt::app::Application application(argc, argv);
  wzt::app::TMain window;
  QuitAtFirstPaint quitter;
  if (std::getenv("WZT_QUIT_AFTER_FIRST_PAINT")) window.installEventFilter(&quitter);
  window.show();
  // For trying the recovery copy out without waiting two minutes.
  if (const char* interval = std::getenv("WZT_RECOVERY_INTERVAL_MS"))
    if (const std::optional<int> milliseconds = wzt::ReadIntegerText(interval))
      window.Recovery().SetInterval(std::chrono::milliseconds(*milliseconds));
  // What a session that ended without closing left behind comes first; a restored application
  // stays in the window instead of a file named on the command line.
  const bool restored = window.Recovery().OfferCopiesLeftBehind();
  // A file named on the command line is opened as "Otwórz wniosek" would open it.
  const QStringList arguments = application.arguments();
  if (!restored && arguments.size() > 1) window.Files().OpenFile(arguments.at(1));
  return application.exec();
}
