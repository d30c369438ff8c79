#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QScrollArea;
class QWidget;

namespace wzt {
class TDocument;
}

namespace wzt::app {

class QtFormHost;
class UserDialogs;

// Opens a written workbook with the desktop's program for spreadsheets.
class SpreadsheetOpener {
 public:
  virtual ~SpreadsheetOpener() = default;
  // False when no program on this computer takes the file.
  virtual bool Open(const QString& path) = 0;
};

// Asks the desktop which program opens .xlsx files before handing the file over: the desktop's
// "open this" call reports success under X11 even when nothing can open it.
class DesktopSpreadsheetOpener : public SpreadsheetOpener {
 public:
  bool Open(const QString& path) override;
};

// "Eksportuj Budżet do Excela": the budget of the task shown, written as a workbook where the user
// chooses, with the progress dialog meanwhile, then opened in the spreadsheet program.
class BudgetExportCommand : public QObject {
  Q_OBJECT
 public:
  struct Parts {
    QWidget& window;
    UserDialogs& dialogs;
    QtFormHost& host;
    std::function<TDocument*()> document;
    QAction& action;
  };
  explicit BudgetExportCommand(Parts parts);

  // The window runs it from its action, through its CommandGate.
  void Run();
  // Tests put a recording opener in place of the desktop.
  void UseOpener(std::unique_ptr<SpreadsheetOpener> opener) { opener_ = std::move(opener); }
  // The progress dialog's counter as the last export left it.
  const QString& LastProgressCounter() const { return lastCounter_; }

 private:
  // The command's button on the budget page, above the cost table.
  void AddButton(QScrollArea& page);
  std::optional<QString> ChooseWorkbook(const TDocument& document);
  bool Write(const TDocument& document, const QString& path);

  Parts parts_;
  std::unique_ptr<SpreadsheetOpener> opener_;
  QString lastCounter_;
};

}  // namespace wzt::app
