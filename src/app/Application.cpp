#include "app/Application.hpp"

#include "app/PolishSystemLocale.hpp"
#include "app/SlotEdge.hpp"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>
#include <exception>

namespace wzt::app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  // The name only: a display name would be appended to every window title by the window system.
  setApplicationName("Generator Wniosków WZT");
  // The installed desktop entry: the desktop takes the program's icon and name from it.
  setDesktopFileName("wzt-generator");
  // Qt's own dialogs read the system locale: it speaks Polish too.
  systemLocale_ = std::make_unique<PolishSystemLocale>();
  QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
  qtTranslations_ = new QTranslator(this);
  if (qtTranslations_->load(QLocale(), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    installTranslator(qtTranslations_);
  UseIconTheme();
}

Application::~Application() = default;

// The desktop's icon theme first and the fallback theme behind it; a platform without a theme
// of its own (a bare X server, the offscreen one) takes the fallback theme as its theme.
void Application::UseIconTheme() {
  QStringList searchPaths = QIcon::themeSearchPaths();
  for (const QString& folder :
       QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons", QStandardPaths::LocateDirectory))
    if (!searchPaths.contains(folder)) searchPaths << folder;
  QIcon::setThemeSearchPaths(searchPaths);
  QIcon::setFallbackThemeName(kFallbackIconTheme);
  if (QIcon::themeName().isEmpty()) QIcon::setThemeName(kFallbackIconTheme);
}

bool Application::notify(QObject* receiver, QEvent* event) {
  // The last net under event handlers (a slot catches at its own edge, CatchAtSlotEdge).
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowCaughtFailure(activeWindow());
  }
  return false;
}

}  // namespace wzt::app
