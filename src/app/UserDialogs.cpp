#include "app/UserDialogs.hpp"

#include "app/DatePicker.hpp"
#include "app/Printer.hpp"

#include <QFileDialog>

namespace wzt::app {
namespace {

// An application file chosen in a dialog, "Wniosek.wzt" proposed; nothing when cancelled.
std::optional<QString> ChooseFile(QWidget* parent, const QString& title, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, title, QString(), "Wniosek WZT (*.wzt)");
  dialog.setAcceptMode(mode);
  if (mode == QFileDialog::AcceptOpen) dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix("wzt");
  dialog.selectFile("Wniosek");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

}  // namespace

Answer UserDialogs::AskYesNoCancel(QWidget* parent, const QString& question) {
  return app::AskYesNoCancel(parent, question);
}

bool UserDialogs::AskYesNo(QWidget* parent, const QString& question) { return app::AskYesNo(parent, question); }

bool UserDialogs::AskYesCancel(QWidget* parent, const QString& question) {
  return app::AskYesCancel(parent, question);
}

std::optional<QString> UserDialogs::OpenFileName(QWidget* parent) {
  return ChooseFile(parent, "Otwórz wniosek", QFileDialog::AcceptOpen);
}

std::optional<QString> UserDialogs::SaveFileName(QWidget* parent) {
  return ChooseFile(parent, "Zapisz wniosek", QFileDialog::AcceptSave);
}

std::optional<QDate> UserDialogs::PickDate(QWidget* button, QDate preset) { return app::PickDate(button, preset); }

void UserDialogs::Show(QWidget* parent, MessageKind kind, const QString& text) {
  switch (kind) {
    case MessageKind::Information: return ShowInformation(parent, text);
    case MessageKind::Warning: return ShowWarning(parent, text);
    case MessageKind::Error: return ShowError(parent, text);
    case MessageKind::Plain: return ShowPlain(parent, text);
  }
}

void UserDialogs::ReportFailure(QWidget* parent, const std::exception& failure) {
  Show(parent, MessageKind::Error, FromCoreText(failure.what()));
}

bool UserDialogs::ChoosePrint(QWidget* parent, TAdvPrinter& printer, PrintRangeChoice& choice) {
  return ExecPrintDialog(parent, printer, choice);
}

}  // namespace wzt::app
