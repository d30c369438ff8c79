#pragma once
#include <QtCore/private/qlocale_p.h>

namespace wzt::app {

// The program's formats as the system's locale of Qt, whatever the desktop's locale is: Qt's own
// dialogs (the dates and sizes of the file dialog) read the system locale, not the default one.
// Only Qt's view of the system changes; the C library's locale stays as it is. Made once by the
// application, which it serves until it is destroyed.
class PolishSystemLocale : public QSystemLocale {
 public:
  QVariant query(QueryType type, QVariant in = QVariant()) const override;
  QLocale fallbackLocale() const override;
};

}  // namespace wzt::app
