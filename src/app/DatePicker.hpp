#pragma once
#include <QDate>
#include <optional>

class QWidget;

namespace wzt::app {

// The small calendar dropped under a date field's button: preset to the given date, it returns
// the chosen date on OK and nothing on "Anuluj".
std::optional<QDate> PickDate(QWidget* button, QDate preset);

}  // namespace wzt::app
