/*
 * Gives the window's dialogs their default behaviour. The question boxes, date picking and
 * printing are forwarded to free functions of the same names. Choosing a file and the recovery
 * question build their own modal dialogs. Each chooser returns nothing when cancelled.
 */
#include "app/UserDialogs.hpp"

#include "app/DatePicker.hpp"
#include "app/Printer.hpp"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace wzt::app {
namespace {

// An application file chosen in a dialog, "Wniosek.wzt" proposed; nothing when cancelled.
std::optional<QString> ChooseFile(QWidget* parent, const QString& title, QFileDialog::AcceptMode mode) {
  // The filter lists only .wzt files. setDefaultSuffix appends "wzt" to a name typed without a
  // suffix, so the proposed "Wniosek" is saved as "Wniosek.wzt".
  QFileDialog dialog(parent, title, QString(), "Wniosek WZT (*.wzt)");
  dialog.setAcceptMode(mode);
  // Opening requires an existing file, while saving accepts a new name.
  if (mode == QFileDialog::AcceptOpen) dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix("wzt");
  dialog.selectFile("Wniosek");
  // A dialog that is accepted with no file selected is treated the same as cancelled.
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

bool UserDialogs::WarnYesCancel(QWidget* parent, const QString& question) {
  return app::WarnYesCancel(parent, question);
}

std::optional<QString> UserDialogs::OpenFileName(QWidget* parent) {
  return ChooseFile(parent, "Otwórz wniosek", QFileDialog::AcceptOpen);
}

std::optional<QString> UserDialogs::SaveFileName(QWidget* parent) {
  return ChooseFile(parent, "Zapisz wniosek", QFileDialog::AcceptSave);
}

std::optional<QString> UserDialogs::SaveWorkbookName(QWidget* parent, const QString& proposed) {
  QFileDialog dialog(parent, "Eksportuj budżet zadania", QString(), "Arkusz Excel (*.xlsx)");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("xlsx");
  // The offered name is preselected; "xlsx" is appended when the user types a name without a
  // suffix.
  dialog.selectFile(proposed);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

std::optional<QDate> UserDialogs::PickDate(QWidget* button, QDate preset) { return app::PickDate(button, preset); }

// Each kind is routed to its own box; a value outside the four kinds shows nothing.
void UserDialogs::Show(QWidget* parent, MessageKind kind, const QString& text) {
  switch (kind) {
    case MessageKind::Information: return ShowInformation(parent, text);
    case MessageKind::Warning: return ShowWarning(parent, text);
    case MessageKind::Error: return ShowError(parent, text);
    case MessageKind::Plain: return ShowPlain(parent, text);
  }
}

RecoveryChoice UserDialogs::AskAboutRecoveryCopy(QWidget* parent, const QString& question) {
  // NoButton leaves only the three buttons added below.
  QMessageBox box(QMessageBox::Question, "Odzyskiwanie wniosku", question, QMessageBox::NoButton, parent);
  QPushButton* restore = box.addButton("&Przywróć", QMessageBox::AcceptRole);
  QPushButton* keep = box.addButton("&Zachowaj na później", QMessageBox::RejectRole);
  QPushButton* discard = box.addButton("&Usuń kopię", QMessageBox::DestructiveRole);
  box.setDefaultButton(restore);
  box.setEscapeButton(keep);
  box.exec();
  // The result is read from the button clicked, not from exec()'s return, because the buttons
  // carry custom roles.
  if (box.clickedButton() == restore) return RecoveryChoice::Restore;
  if (box.clickedButton() == discard) return RecoveryChoice::Discard;
  // Any outcome other than restore or discard, including the keep button and Escape, keeps the
  // copy.
  return RecoveryChoice::KeepForLater;
}

void UserDialogs::ReportFailure(QWidget* parent, const std::exception& failure) {
  // The box shows only the exception's message, converted by FromCoreText.
  Show(parent, MessageKind::Error, FromCoreText(failure.what()));
}

bool UserDialogs::ChoosePrint(QWidget* parent, TAdvPrinter& printer, PrintRangeChoice& choice) {
  return ExecPrintDialog(parent, printer, choice);
}

}  // namespace wzt::app
