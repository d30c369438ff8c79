#include "app/DatePicker.hpp"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace wzt::app {

std::optional<QDate> PickDate(QWidget* button, QDate preset) {
  QDialog dialog(button->window(), Qt::Popup);
  dialog.setWindowTitle("Wybierz datę");
  auto* layout = new QVBoxLayout(&dialog);
  layout->setContentsMargins(2, 2, 2, 2);
  auto* calendar = new QCalendarWidget(&dialog);
  calendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
  calendar->setSelectedDate(preset);
  layout->addWidget(calendar);
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton("OK", QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton("Anuluj", QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  dialog.adjustSize();
  // Right edge under the button's right edge, top under its bottom.
  QPoint corner = button->mapToGlobal(QPoint(button->width(), button->height()));
  dialog.move(corner.x() - dialog.width(), corner.y());
  // The keyboard goes to the calendar at once: arrows choose the day, Enter confirms, Esc cancels.
  calendar->setFocus(Qt::PopupFocusReason);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return calendar->selectedDate();
}

}  // namespace wzt::app
