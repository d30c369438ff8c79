#include "app/UserDialogs.hpp"

#include "app/DatePicker.hpp"

#include <QFileDialog>

namespace wzt::app {
namespace {

QString FileFilter() { return "Wniosek WZT (*.wzt)"; }

}  // namespace

Answer UserDialogs::AskYesNoCancel(QWidget* parent, const QString& question) {
  return app::AskYesNoCancel(parent, question);
}

bool UserDialogs::AskYesNo(QWidget* parent, const QString& question) { return app::AskYesNo(parent, question); }

std::optional<QString> UserDialogs::OpenFileName(QWidget* parent) {
  QFileDialog dialog(parent, "Otwórz wniosek", QString(), FileFilter());
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix("wzt");
  dialog.selectFile("Wniosek");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

std::optional<QString> UserDialogs::SaveFileName(QWidget* parent) {
  QFileDialog dialog(parent, "Zapisz wniosek", QString(), FileFilter());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("wzt");
  dialog.selectFile("Wniosek");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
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

}  // namespace wzt::app
