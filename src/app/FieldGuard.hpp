#pragma once
#include "core/validation/FieldChecks.hpp"
#include "core/validation/KeyFilters.hpp"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QKeyEvent;
class QLineEdit;

namespace wzt::app {

// What the guards of the fields tell the window.
struct FieldReports {
  // A typed character was refused with a hint for the user.
  std::function<void(QWidget* field, const BalloonHint& hint)> Hint;
  // A field was left with a value its check refuses; the text stays as typed.
  std::function<void(QWidget* field, const QString& message)> CheckFailed;
  // Whether leaving a field runs its check: only while an application is open.
  std::function<bool()> Checking;
};

// The guard of one line edit of the form, installed by its control factory. Typed characters go
// through the field's key filter; several characters arriving at once (a paste, a drop) are
// filtered the same way, and what typing could not have put into the field is left out with a
// beep; leaving the field runs its check, which may reformat the text or report a failure.
class FieldGuard : public QObject {
 public:
  FieldGuard(QLineEdit& edit, KeyFilter filter, std::optional<ValueKind> exitCheck, const FieldReports& reports);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool KeyPressed(const QKeyEvent& key);
  void TextEdited(const QString& text);
  void Left();

  QLineEdit& edit_;
  KeyFilter filter_;
  std::optional<ValueKind> exitCheck_;
  const FieldReports& reports_;
  QString before_;  // the text before the last edit
};

}  // namespace wzt::app
