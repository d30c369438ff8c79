#pragma once
#include <QApplication>
#include <memory>

class QTranslator;

namespace wzt::app {

class PolishSystemLocale;

// The program's application object. It speaks Polish everywhere: the Polish locale for dates,
// numbers and the calendar (also as Qt's system locale, which its own dialogs read), and Qt's
// own Polish translations for the standard dialogs and buttons. Toolbar pictures come from the desktop's icon theme, with the Tango theme behind it
// where the desktop has none (a bare X server). An error that reaches the event loop is shown
// in an error box with its message, and the program goes on.
class Application : public QApplication {
 public:
  Application(int& argc, char** argv);
  ~Application() override;
  bool notify(QObject* receiver, QEvent* event) override;

  // The icon theme every toolbar picture can be found in.
  static constexpr const char* kFallbackIconTheme = "Tango";

 private:
  static void UseIconTheme();

  QTranslator* qtTranslations_ = nullptr;
  std::unique_ptr<PolishSystemLocale> systemLocale_;
};

}  // namespace wzt::app
