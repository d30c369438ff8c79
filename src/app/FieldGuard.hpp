#pragma once
#include "core/validation/FieldChecks.hpp"
#include "core/validation/KeyFilters.hpp"

namespace wzt {
struct ControlSpec;
}

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QFocusEvent;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;

namespace wzt::app {

class MemoField;

// What the guards of the fields tell the window, and the two things they ask it.
class FieldReports : public QObject {
  Q_OBJECT
 public:
  // Whether the balloon with a hint points at this field now.
  std::function<bool(QWidget* field)> HintShownAt;
  // Whether leaving a field runs its check: only while an application is open.
  std::function<bool()> Checking;

 signals:
  // A typed character was refused with a hint for the user, or a date is typed off its pattern.
  void Hint(QWidget* field, const BalloonHint& hint) const;
  // A field was left with a value its check refuses; the text stays as typed.
  void CheckFailed(QWidget* field, const QString& message) const;
};

// The guard of one text field of the form, installed by its control factory. Typed characters go
// through the field's key filter; several characters arriving at once (a paste, a drop) are
// filtered the same way, and what typing could not have put into the field is left out with a
// beep; a date typed off its pattern gets the pattern as a hint; leaving a single-line field for
// another control runs its check, which may reformat the text or report a failure. Going to a
// menu or to a question of the program is not leaving.
class FieldGuard : public QObject {
 public:
  FieldGuard(QLineEdit& edit, const ControlSpec& entry, const FieldReports& reports);
  FieldGuard(MemoField& memo, KeyFilter filter, const FieldReports& reports);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FieldGuard(QWidget& field, KeyFilter filter, const ControlSpec* entry, const FieldReports& reports);
  bool ReadOnly() const;
  bool KeyPressed(const QKeyEvent& key);
  void ShowHint(const BalloonHint& hint);
  // What of the inserted text typing would have kept; a beep when something is left out.
  QString KeptOf(const QString& inserted);
  void TextEdited(const QString& text);
  void Left(const QFocusEvent& focus);

  QWidget& field_;
  QLineEdit* edit_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  KeyFilter filter_;
  const ControlSpec* entry_;  // a single-line field's entry in the catalogue: its check on leaving
  const FieldReports& reports_;
  QString before_;  // the text of a single-line field before the last edit
};

}  // namespace wzt::app
