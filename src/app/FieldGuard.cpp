#include "app/FieldGuard.hpp"

#include "app/MessageBoxes.hpp"
#include "app/TypedKeys.hpp"
#include "core/validation/Dates.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace wzt::app {

FieldGuard::FieldGuard(QLineEdit& edit, KeyFilter filter, std::optional<ValueKind> exitCheck,
                       const FieldReports& reports)
    : QObject(&edit), edit_(edit), filter_(filter), exitCheck_(exitCheck), reports_(reports) {
  edit_.installEventFilter(this);
  connect(&edit_, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
  connect(&edit_, &QLineEdit::textEdited, this, &FieldGuard::TextEdited);
}

bool FieldGuard::eventFilter(QObject*, QEvent* event) {
  if (edit_.isReadOnly()) return false;
  if (event->type() == QEvent::KeyPress) return KeyPressed(*static_cast<QKeyEvent*>(event));
  if (event->type() == QEvent::FocusOut) Left();
  return false;
}

bool FieldGuard::KeyPressed(const QKeyEvent& key) {
  std::optional<char32_t> typed = TypedCharacter(key);
  if (!typed) return false;
  return ApplyKeyPressResult(edit_, FilterKeyPress(filter_, edit_.text().toStdString(), *typed),
                             [this](const BalloonHint& hint) {
                               if (reports_.Hint) reports_.Hint(&edit_, hint);
                             });
}

// The inserted part is what lies between the common beginning and the common end of the text
// before and after the edit.
void FieldGuard::TextEdited(const QString& text) {
  const QString& before = before_;
  qsizetype prefix = 0;
  while (prefix < before.size() && prefix < text.size() && before[prefix] == text[prefix]) ++prefix;
  qsizetype suffix = 0;
  while (suffix < before.size() - prefix && suffix < text.size() - prefix &&
         before[before.size() - 1 - suffix] == text[text.size() - 1 - suffix])
    ++suffix;
  QString inserted = text.mid(prefix, text.size() - prefix - suffix);
  if (inserted.size() <= 1) return;  // a typed character: its key filter has run
  QString kept = QString::fromStdString(FilterInsertedText(filter_, inserted.toStdString()));
  if (kept == inserted) return;
  QApplication::beep();
  edit_.setText(text.left(prefix) + kept + text.right(suffix));
  edit_.setCursorPosition(static_cast<int>(prefix + kept.size()));
}

void FieldGuard::Left() {
  if (!exitCheck_ || !reports_.Checking || !reports_.Checking()) return;
  FieldExitCheck check = CheckFieldOnExit(*exitCheck_, edit_.text().toStdString(), Today());
  if (check.newText) edit_.setText(QString::fromStdString(*check.newText));
  if (!check.valid && reports_.CheckFailed) reports_.CheckFailed(&edit_, FromCoreText(std::string(check.message)));
}

}  // namespace wzt::app
