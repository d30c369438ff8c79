/*
 * Turns key presses into the character a field's key filter judges, and carries out the filter's
 * verdict on either a line edit or a plain-text memo. The InsertInto and SetTextOf overload pairs
 * let one Apply template serve both field types. JudgeAmountKey sits between the key and the judge
 * so that a typed full stop can be retried as a decimal comma.
 */
#include "app/TypedKeys.hpp"

#include "app/VisualBell.hpp"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace wzt::app {
namespace {

void InsertInto(QLineEdit& edit, const QString& text) { edit.insert(text); }
void InsertInto(QPlainTextEdit& memo, const QString& text) { memo.insertPlainText(text); }
void SetTextOf(QLineEdit& edit, const QString& text) { edit.setText(text); }
void SetTextOf(QPlainTextEdit& memo, const QString& text) { memo.setPlainText(text); }

template <typename Field>
bool Apply(Field& field, const KeyPressResult& result, const std::function<void(const BalloonHint&)>& showHint) {
  // The return value tells the caller whether the key is consumed. Pass returns false, so the
  // field inserts the key itself.
  switch (result.action) {
    case KeyPressResult::Action::Pass:
      return false;
    case KeyPressResult::Action::PassAs:
      InsertInto(field, QString::fromUcs4(&result.character, 1));
      return true;
    case KeyPressResult::Action::ReplaceText:
      SetTextOf(field, QString::fromStdString(result.newText));
      return true;
    case KeyPressResult::Action::Refuse:
      RefuseWithBell(field);
      // The hint is shown only when the verdict carries one and a showHint callback was given; an
      // empty std::function is skipped.
      if (result.hint && showHint) showHint(*result.hint);
      return true;
  }
  return false;
}

}  // namespace

std::optional<char32_t> TypedCharacter(const QKeyEvent& key) {
  const QString typed = key.text();
  // Keys with no text, or whose first character is a control code below 32, give nothing. This
  // includes Enter's carriage return (13); FilteredCharacter lets it back in.
  if (typed.isEmpty() || typed.front().unicode() < 32) return std::nullopt;
  return typed.toUcs4().front();
}

std::optional<char32_t> FilteredCharacter(const QKeyEvent& key) {
  const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
  // Only Enter without modifiers, from the main keyboard or the keypad, counts; Shift+Enter falls
  // through to TypedCharacter, which gives nothing for it.
  if (enter && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) return U'\r';
  return TypedCharacter(key);
}

QString TextTypedInto(const QLineEdit& field) {
  QString text = field.text();
  // For example, "12,50" with "2,5" selected (start 1, size 3) gives "10".
  if (field.hasSelectedText()) text.remove(field.selectionStart(), field.selectedText().size());
  return text;
}

KeyPressResult JudgeAmountKey(char32_t typed, const QString& textTypedInto,
                              const std::function<KeyPressResult(char32_t)>& judge) {
  // "." typed into "12" is judged as ','. Into "12,5" it reaches the judge unchanged.
  if (typed != U'.' || textTypedInto.contains(',')) return judge(typed);
  KeyPressResult asComma = judge(U',');
  // A passed comma must be inserted as a comma explicitly, or the field would insert the full stop
  // actually typed. A refusal or rewrite is returned as it is.
  if (asComma.action == KeyPressResult::Action::Pass) return KeyPressResult::PassedAs(U',');
  return asComma;
}

bool ApplyKeyPressResult(QLineEdit& edit, const KeyPressResult& result,
                         const std::function<void(const BalloonHint&)>& showHint) {
  return Apply(edit, result, showHint);
}

bool ApplyKeyPressResult(QPlainTextEdit& memo, const KeyPressResult& result,
                         const std::function<void(const BalloonHint&)>& showHint) {
  return Apply(memo, result, showHint);
}

}  // namespace wzt::app
