#include "app/TypedKeys.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace wzt::app {

std::optional<char32_t> TypedCharacter(const QKeyEvent& key) {
  const QString typed = key.text();
  if (typed.isEmpty() || typed.front().unicode() < 32) return std::nullopt;
  return typed.toUcs4().front();
}

bool ApplyKeyPressResult(QLineEdit& edit, const KeyPressResult& result,
                         const std::function<void(const BalloonHint&)>& showHint) {
  switch (result.action) {
    case KeyPressResult::Action::Pass:
      return false;
    case KeyPressResult::Action::PassAs:
      edit.insert(QString::fromUcs4(&result.character, 1));
      return true;
    case KeyPressResult::Action::ReplaceText:
      edit.setText(QString::fromStdString(result.newText));
      return true;
    case KeyPressResult::Action::Refuse:
      QApplication::beep();
      if (result.hint && showHint) showHint(*result.hint);
      return true;
  }
  return false;
}

}  // namespace wzt::app
