/*
 * Builds the program's message boxes on QMessageBox, with Polish captions and button texts. The
 * Show functions give a single OK button and return nothing, while the Ask functions report which
 * button was clicked. Each box runs modally through exec and is parented to the widget it is
 * given, and the caller waits until the box closes.
 */
#include "app/MessageBoxes.hpp"

#include <QMessageBox>
#include <QPushButton>
#include <string>

namespace wzt::app {
namespace {

void Show(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text) {
  QMessageBox box(icon, caption, text, QMessageBox::NoButton, parent);
  box.addButton("OK", QMessageBox::AcceptRole);
  box.exec();
}

// A question with "&Tak" as its default and one other answer, which Escape also gives.
bool AskYesOr(QWidget* parent, const QString& text, const QString& other, QMessageBox::ButtonRole otherRole,
              QMessageBox::Icon icon = QMessageBox::Question, const QString& caption = "Potwierdź") {
  QMessageBox box(icon, caption, text, QMessageBox::NoButton, parent);
  QPushButton* yes = box.addButton("&Tak", QMessageBox::YesRole);
  QPushButton* no = box.addButton(other, otherRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(no);
  box.exec();
  // Escape and closing the box give the other button, so only an explicit "&Tak" returns true.
  return box.clickedButton() == yes;
}

}  // namespace

QString FromCoreText(const std::string& text) {
  // Only CR LF pairs are replaced, and a lone CR stays: "a\r\nb" becomes "a\nb".
  return QString::fromStdString(text).replace("\r\n", "\n");
}

void ShowInformation(QWidget* parent, const QString& text) {
  Show(parent, QMessageBox::Information, "Informacja", text);
}
void ShowWarning(QWidget* parent, const QString& text) { Show(parent, QMessageBox::Warning, "Ostrzeżenie", text); }
void ShowError(QWidget* parent, const QString& text) { Show(parent, QMessageBox::Critical, "Błąd", text); }
void ShowPlain(QWidget* parent, const QString& text) {
  Show(parent, QMessageBox::NoIcon, QStringLiteral("Generator Wniosków WZT"), text);
}

Answer AskYesNoCancel(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Question, "Potwierdź", text, QMessageBox::NoButton, parent);
  QPushButton* yes = box.addButton("&Tak", QMessageBox::YesRole);
  QPushButton* no = box.addButton("&Nie", QMessageBox::NoRole);
  QPushButton* cancel = box.addButton("Anuluj", QMessageBox::RejectRole);
  // Cancel is both the default and the escape button, so Enter without choosing, Escape and
  // closing the box all fall through to Answer::Cancel.
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == yes) return Answer::Yes;
  if (box.clickedButton() == no) return Answer::No;
  return Answer::Cancel;
}

// Escape gives "&Nie", so it returns false, the same as clicking that button.
bool AskYesNo(QWidget* parent, const QString& text) { return AskYesOr(parent, text, "&Nie", QMessageBox::NoRole); }

bool AskYesCancel(QWidget* parent, const QString& text) {
  return AskYesOr(parent, text, "Anuluj", QMessageBox::RejectRole);
}

bool WarnYesCancel(QWidget* parent, const QString& text) {
  // Only the icon and caption differ from AskYesCancel; Escape still means false.
  return AskYesOr(parent, text, "Anuluj", QMessageBox::RejectRole, QMessageBox::Warning, "Ostrzeżenie");
}

}  // namespace wzt::app
