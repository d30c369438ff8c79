/*
 * Guards one editable line edit or memo field as an event filter on it and as its child object. It
 * filters each typed character through the field's key filter, filters text inserted in other
 * ways, gives live hints for date fields, and runs the entry's exit check when a line edit loses
 * focus. The three constructors share the first, and each sets exactly one of edit_ and memo_.
 * Hints, failed checks and the question whether checking is on all go through the FieldReports
 * given at construction.
 */
#include "app/FieldGuard.hpp"

#include "app/MemoField.hpp"
#include "app/MessageBoxes.hpp"
#include "app/TypedKeys.hpp"
#include "app/VisualBell.hpp"
#include "core/form/FormDescription.hpp"
#include "core/form/LeavingField.hpp"
#include "core/validation/Dates.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace wzt::app {

FieldGuard::FieldGuard(QWidget& field, KeyFilter filter, const ControlSpec* entry, const FieldReports& reports)
    : QObject(&field), field_(field), filter_(filter), entry_(entry), reports_(reports) {
  field_.installEventFilter(this);
}

FieldGuard::FieldGuard(QLineEdit& edit, const ControlSpec& entry, const FieldReports& reports)
    : FieldGuard(static_cast<QWidget&>(edit), entry.Filter, &entry, reports) {
  edit_ = &edit;
  // before_ is updated on every change of the text, including ones made by code, and serves as the
  // old text that TextEdited compares against.
  connect(&edit, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
  connect(&edit, &QLineEdit::textEdited, this, &FieldGuard::TextEdited);
}

FieldGuard::FieldGuard(MemoField& memo, KeyFilter filter, const FieldReports& reports)
    : FieldGuard(static_cast<QWidget&>(memo), filter, nullptr, reports) {
  memo_ = &memo;
  // Text inserted into the memo passes through KeptOf before it lands; its key presses still go
  // through KeyPressed.
  memo.FilterInserted = [this](const QString& inserted) { return KeptOf(inserted); };
}

bool FieldGuard::ReadOnly() const { return edit_ ? edit_->isReadOnly() : memo_->isReadOnly(); }

bool FieldGuard::eventFilter(QObject*, QEvent* event) {
  // Read-only fields pass every event through untouched.
  if (ReadOnly()) return false;
  if (event->type() == QEvent::KeyPress) return KeyPressed(*static_cast<QKeyEvent*>(event));
  if (event->type() != QEvent::FocusOut) return false;
  const auto& focus = *static_cast<QFocusEvent*>(event);
  // Alt takes the keyboard to the menu bar: a line edit would drop its selection, which the Edit
  // menu's commands are about to act on.
  if (focus.reason() == Qt::MenuBarFocusReason) return edit_ != nullptr;
  // Only a focus loss that is not to the menu bar reaches the exit check, and the event still goes
  // on to the field.
  Left(focus);
  return false;
}

bool FieldGuard::KeyPressed(const QKeyEvent& key) {
  // Keys that give no character, such as arrows or shortcuts, get no verdict and pass to the
  // field.
  std::optional<char32_t> typed = FilteredCharacter(key);
  if (!typed) return false;
  auto hint = [this](const BalloonHint& shown) { ShowHint(shown); };
  if (edit_) {
    const std::string text = edit_->text().toStdString();
    auto judge = [&](char32_t character) { return FilterKeyPress(filter_, text, character); };
    // Currency fields go through JudgeAmountKey, which also receives TextTypedInto of the edit;
    // every other filter judges the key against the current text alone.
    const KeyPressResult result =
        filter_ == KeyFilter::Currency ? JudgeAmountKey(*typed, TextTypedInto(*edit_), judge) : judge(*typed);
    return ApplyKeyPressResult(*edit_, result, hint);
  }
  return ApplyKeyPressResult(*memo_, FilterKeyPress(filter_, memo_->toPlainText().toStdString(), *typed), hint);
}

void FieldGuard::ShowHint(const BalloonHint& hint) {
  emit reports_.Hint(&field_, hint);
}

QString FieldGuard::KeptOf(const QString& inserted) {
  QString kept = QString::fromStdString(FilterInsertedText(filter_, inserted.toStdString()));
  // Anything the filter dropped rings the visual bell, so a partly refused paste is noticed.
  if (kept != inserted) RefuseWithBell(field_);
  return kept;
}

// The inserted part is what lies between the common beginning and the common end of the text
// before and after the edit; a single character has been through the key filter already.
void FieldGuard::TextEdited(const QString& text) {
  const QString before = before_;
  qsizetype prefix = 0;
  while (prefix < before.size() && prefix < text.size() && before[prefix] == text[prefix]) ++prefix;
  qsizetype suffix = 0;
  while (suffix < before.size() - prefix && suffix < text.size() - prefix &&
         before[before.size() - 1 - suffix] == text[text.size() - 1 - suffix])
    ++suffix;
  const QString inserted = text.mid(prefix, text.size() - prefix - suffix);
  // A single inserted character was judged by KeyPressed already; a pure deletion leaves the
  // inserted text empty.
  if (inserted.size() > 1) {
    const QString kept = KeptOf(inserted);
    if (kept != inserted) {
      // The refused characters are taken out in place, and the caret goes right after the kept
      // ones.
      edit_->setText(text.left(prefix) + kept + text.right(suffix));
      edit_->setCursorPosition(static_cast<int>(prefix + kept.size()));
    }
  }
  // Only date entries get the live hint, which is told whether a hint is already showing at this
  // field.
  if (!entry_ || entry_->ExitCheck != ValueKind::Date) return;
  const bool shown = reports_.HintShownAt && reports_.HintShownAt(&field_);
  if (auto hint = DateEditChangeHint(edit_->text().toStdString(), shown)) ShowHint(*hint);
}

void FieldGuard::Left(const QFocusEvent& focus) {
  switch (focus.reason()) {
    case Qt::ActiveWindowFocusReason:  // a question or dialog of the program, another window
    case Qt::PopupFocusReason:         // a menu or a list opened over the window
      return;
    default:
      break;
  }
  // Exit checks run only for line edits with an entry, and only while the reports say checking is
  // on.
  if (!edit_ || !entry_ || !reports_.Checking || !reports_.Checking()) return;
  FieldExitCheck check = LeaveField(*entry_, edit_->text().toStdString(), Today());
  // The check may rewrite the text before its verdict is reported.
  if (check.newText) edit_->setText(QString::fromStdString(*check.newText));
  // The guard only reports the failure with the edit and the message; what follows is up to the
  // CheckFailed receiver.
  if (!check.valid) emit reports_.CheckFailed(edit_, FromCoreText(std::string(check.message)));
}

}  // namespace wzt::app
