/*
 * Wires the Edit menu's commands to whichever text field holds the keyboard focus at the moment an
 * action triggers, and writes the not-applicable text into that field. OnFocusedField looks up the
 * focused widget only when the action fires, so one connection per action serves every line edit
 * and plain-text edit of the window. An editable combo box is reached through its own line edit.
 * InsertNotApplicable reads the field's text, asks the user through the dialogs object when
 * EditNieDotyczyAsksConfirmation says so, and then replaces the whole text.
 */
#include "app/ClipboardCommands.hpp"

#include "app/MessageBoxes.hpp"
#include "app/UserDialogs.hpp"
#include "app/WindowActions.hpp"
#include "print/QtText.hpp"
#include "core/validation/FieldChecks.hpp"
#include "core/validation/Messages.hpp"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace wzt::app {
namespace {

// Each trigger of action does lineEdit or memo to the focused field (an editable list's own line).
template <typename OnLine, typename OnMemo>
void OnFocusedField(QAction* action, QObject& context, OnLine lineEdit, OnMemo memo) {
  // The focus is read inside the lambda, not when connecting, so the action follows the user from
  // field to field; with no text field focused, nothing happens.
  QObject::connect(action, &QAction::triggered, &context, [lineEdit, memo] {
    QWidget* focused = QApplication::focusWidget();
    // An editable combo box holds the focus itself while its text lives in its line edit; a
    // non-editable one gives null here, and neither cast below matches.
    if (auto* combo = qobject_cast<QComboBox*>(focused)) focused = combo->lineEdit();
    if (auto* edit = qobject_cast<QLineEdit*>(focused)) lineEdit(edit);
    if (auto* text = qobject_cast<QPlainTextEdit*>(focused)) memo(text);
  });
}

}  // namespace

ClipboardCommands::ClipboardCommands(QWidget& window, const WindowActions& actions, UserDialogs& dialogs)
    : QObject(&window), window_(window), dialogs_(dialogs) {
  OnFocusedField(actions.Cut, *this, [](QLineEdit* e) { e->cut(); }, [](QPlainTextEdit* e) { e->cut(); });
  OnFocusedField(actions.Copy, *this, [](QLineEdit* e) { e->copy(); }, [](QPlainTextEdit* e) { e->copy(); });
  OnFocusedField(actions.Paste, *this, [](QLineEdit* e) { e->paste(); }, [](QPlainTextEdit* e) { e->paste(); });
  // QLineEdit::del deletes the selection, or the character right of the caret when there is none;
  // the memo side removes only a selection.
  OnFocusedField(actions.Clear, *this, [](QLineEdit* e) { e->del(); },
                 [](QPlainTextEdit* e) { e->textCursor().removeSelectedText(); });
  OnFocusedField(actions.SelectAll, *this, [](QLineEdit* e) { e->selectAll(); },
                 [](QPlainTextEdit* e) { e->selectAll(); });
  connect(actions.NotApplicable, &QAction::triggered, this, &ClipboardCommands::InsertNotApplicable);
}

void ClipboardCommands::InsertNotApplicable() {
  QWidget* focused = QApplication::focusWidget();
  auto* edit = qobject_cast<QLineEdit*>(focused);
  auto* memo = qobject_cast<QPlainTextEdit*>(focused);
  if (!edit && !memo) return;
  std::string text = edit ? edit->text().toStdString() : memo->toPlainText().toStdString();
  // The question is asked only when the core check says the current text needs confirmation;
  // declining leaves the field as it was.
  if (EditNieDotyczyAsksConfirmation(text) &&
      !dialogs_.AskYesCancel(&window_, FromCoreText(std::string(kEditNieDotyczyQuestion))))
    return;
  const QString notApplicable = ToQt(kNieDotyczy);
  // setText and setPlainText replace the whole text, not just the selection.
  if (edit) edit->setText(notApplicable);
  if (memo) memo->setPlainText(notApplicable);
}

}  // namespace wzt::app
