#pragma once
#include "app/MessageBoxes.hpp"
#include "core/form/FormControl.hpp"

#include <QDate>
#include <QString>
#include <exception>
#include <optional>

class QWidget;

namespace wzt::app {
class TAdvPrinter;
struct PrintRangeChoice;
}

namespace wzt::app {

// Questions and file dialogs of the window, replaceable so that tests can answer them.
// What to do with a recovery copy that a session left behind.
enum class RecoveryChoice { Restore, KeepForLater, Discard };

class UserDialogs {
 public:
  virtual ~UserDialogs() = default;
  virtual Answer AskYesNoCancel(QWidget* parent, const QString& question);
  virtual bool AskYesNo(QWidget* parent, const QString& question);
  // "Tak" and "Anuluj": true for Tak.
  virtual bool AskYesCancel(QWidget* parent, const QString& question);
  // A warning with "Tak" and "Anuluj": true for Tak.
  virtual bool WarnYesCancel(QWidget* parent, const QString& question);
  virtual std::optional<QString> OpenFileName(QWidget* parent);
  virtual std::optional<QString> SaveFileName(QWidget* parent);
  // Where to write an exported workbook, proposed is the name offered; nothing when cancelled.
  virtual std::optional<QString> SaveWorkbookName(QWidget* parent, const QString& proposed);
  virtual void Show(QWidget* parent, MessageKind kind, const QString& text);
  virtual std::optional<QDate> PickDate(QWidget* button, QDate preset);
  // "Przywróć", "Zachowaj na później" or "Usuń kopię"; Escape keeps the copy for later.
  virtual RecoveryChoice AskAboutRecoveryCopy(QWidget* parent, const QString& question);
  // The print dialog over the printer (app/Printer.hpp); false when cancelled.
  virtual bool ChoosePrint(QWidget* parent, TAdvPrinter& printer, PrintRangeChoice& choice);

  // A failed operation of the document, told in an error box with the document's own message.
  void ReportFailure(QWidget* parent, const std::exception& failure);
};

}  // namespace wzt::app
