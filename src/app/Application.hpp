#pragma once
#include <QApplication>

class QTranslator;

namespace wzt::app {

// The program's application object. It speaks Polish everywhere: the Polish locale for dates,
// numbers and the calendar, and Qt's own Polish translations for the standard dialogs and
// buttons. Toolbar pictures come from the desktop's icon theme, with the Tango theme behind it
// where the desktop has none (a bare X server). An error that reaches the event loop is shown
// in an error box with its message, and the program goes on.
class Application : public QApplication {
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;

  // The icon theme every toolbar picture can be found in.
  static constexpr const char* kFallbackIconTheme = "Tango";

 private:
  static void UseIconTheme();

  QTranslator* qtTranslations_ = nullptr;
};

}  // namespace wzt::app
