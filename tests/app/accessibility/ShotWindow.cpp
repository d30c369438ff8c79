// Pictures of the window for looking at by eye: the program on an application file, each chosen
// page in a PNG of its own, with the application font at a size, and with a dark palette.
// Usage: ShotWindow FILE OUTPUT-PREFIX [--font-pt N] [--dark] [--width W --height H]
// (QT_SCALE_FACTOR scales it as it scales the program.)
#include "app/Application.hpp"
#include "app/BalloonHint.hpp"
#include "app/FileCommands.hpp"
#include "app/MainWindow.hpp"
#include "app/QtFormHost.hpp"
#include "app/ScriptedDialogs.hpp"
#include "app/VerificationCommand.hpp"
#include "app/accessibility/DarkPalette.hpp"

#include <QScreen>
#include <QStyleFactory>
#include <QTest>
#include <cstdio>

using namespace wzt;
using namespace wzt::app;


int main(int argc, char** argv) {
  Application application(argc, argv);
  const QStringList arguments = application.arguments();
  if (arguments.size() < 3) {
    std::fprintf(stderr, "Użycie: ShotWindow PLIK PREFIKS [--font-pt N] [--dark] [--width W --height H]\n");
    return 2;
  }
  auto option = [&](const char* name) {
    const qsizetype at = arguments.indexOf(name);
    return at > 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
  };
  if (const QString points = option("--font-pt"); !points.isEmpty()) {
    QFont font = QApplication::font();
    font.setPointSizeF(points.toDouble());
    QApplication::setFont(font);
  }
  if (arguments.contains("--dark")) {
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(DarkPalette());
  }
  TMain window(std::make_unique<ScriptedDialogs>());
  window.resize(option("--width").isEmpty() ? 1280 : option("--width").toInt(),
                option("--height").isEmpty() ? 900 : option("--height").toInt());
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  window.Files().OpenFile(arguments.at(1));
  const QString prefix = arguments.at(2);
  // The screen under the window, so that the balloon (a window of its own) is in the picture.
  auto shoot = [&](const char* name) {
    QTest::qWait(300);
    const QRect frame = window.frameGeometry();
    window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(prefix + "-" + name + ".png");
  };
  const std::pair<Page, const char*> pages[] = {
      {Page::PartA, "czesc-a"}, {Page::Task, "zadanie"}, {Page::BZ5, "budzet"},
      {Page::AZ3, "rachunki"},  {Page::AZ4, "harmonogram"}, {Page::BZ4, "harmonogram-zadania"}};
  for (const auto& [page, name] : pages) {
    window.Host().ShowPage(page);
    window.RefreshNow();
    shoot(name);
  }
  // The list after a verification, and a balloon at a field.
  window.RunVerification();
  window.Host().ShowPage(Page::Verification);
  shoot("weryfikacja");
  window.Host().ShowPage(Page::PartA);
  window.RefreshNow();
  QWidget* field = window.Host().WidgetOf("A1_KodPocztowy");
  field->setFocus();
  window.Balloon().ShowFor(field, {"Błąd weryfikacji!", HintIcon::Error, "Nieprawidłowy kod pocztowy.\nPrawidłowy format to 00-000."});
  shoot("dymek");
  return 0;
}
