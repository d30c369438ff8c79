#pragma once
#include "app/Printer.hpp"

#include <QList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QWidget;

namespace wzt::print {
class TPrintManager;
}

namespace wzt::app {

class FileCommands;
class PrintPreviewPage;
class UserDialogs;
class VerificationPage;

// The window's printing: the final print (only of a verified application, saved first when the
// user agrees), the test print at any time, and the preview page. Every print prepares its own
// pages from the document, with the checksum (final), "PRÓBA" (test) or "--------" (preview) in
// the footers.
class PrintCommand {
 public:
  struct Parts {
    QWidget& window;
    UserDialogs& dialogs;
    FileCommands& files;
    VerificationPage& verification;
    PrintPreviewPage& preview;
    // What takes no input while pages are prepared or printed.
    std::vector<QWidget*> locked;
    QList<QAction*> actions;
    std::function<void()> startVerification;
    std::function<bool()> previewShown;
    std::function<void(bool)> showPreview;
    // Every task settled and the form taken into the document, as the print forms read it.
    std::function<void()> settleForPrinting;
  };
  explicit PrintCommand(Parts parts);
  ~PrintCommand();

  // The final print (PrintWniosek) or a test print (TestPrint).
  void Print(bool final);
  void OpenPreview();
  void ClosePreview();
  // Printing goes to a printer or to a PDF file: available wherever Qt writes PDF.
  bool PrintingAvailable() const { return true; }
  TAdvPrinter& Printer() { return printer_; }
  // While pages are prepared or printed: the window's idle refresh leaves the commands alone.
  bool Busy() const { return busy_ > 0; }

 private:
  bool MayPrint(bool final);
  PrintRangeChoice RangeOffered(bool final) const;
  std::pair<int, int> PagesChosen(bool final, const PrintRangeChoice& choice) const;
  std::unique_ptr<print::TPrintManager> PreparedManager(const std::string& footerChecksum, bool forPrinting);
  void PrintDocument(bool final, int first, int last);

  class BusyWindow;

  Parts parts_;
  TAdvPrinter printer_;
  int busy_ = 0;
};

}  // namespace wzt::app
