#include "app/PrintCommand.hpp"

#include "app/FileCommands.hpp"
#include "app/PrintPreviewPage.hpp"
#include "app/ProgressDialog.hpp"
#include "app/UserDialogs.hpp"
#include "app/VerificationPage.hpp"
#include "app/WindowLock.hpp"
#include "core/document/Document.hpp"
#include "core/document/SafeFile.hpp"
#include "core/validation/Dates.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "print/PrintForms.hpp"
#include "print/PrintOutput.hpp"

#include <QApplication>
#include <memory>

namespace wzt::app {
namespace {

const char* const kNotVerifiedQuestion =
    "Plik Wniosku nie został jeszcze zweryfikowany!\r\n\r\nAby możliwy był wydruk Wniosku, musi on najpierw przejść "
    "bezbłędnie procedurę Weryfikacji.\r\n\r\nCzy chcesz teraz przejść do Weryfikacji?";
const char* const kBeingVerifiedMessage =
    "Plik Wniosku jest właśnie weryfikowany!\r\nProszę poczekać z wydrukiem do końca Weryfikacji!";
const char* const kVerifiedWithErrorsQuestion =
    "Plik Wniosku nie został jeszcze poprawnie zweryfikowany!\r\n\r\nAby możliwy był wydruk Wniosku, musi on najpierw "
    "przejść bezbłędnie procedurę Weryfikacji!\r\n\r\nCzy chcesz teraz przejść do Weryfikacji?";
const char* const kUnsavedQuestion =
    "Plik Wniosku nie został jeszcze zapisany od czasu ostatniej modyfikacji!\r\n\r\nZapisana, elekronicza wersja "
    "Wniosku musi mieć takią samą sumę kontrolną jak wydruk. Dlatego zalecane jest zapisanie pliku Wniosku przed "
    "wydrukiem.\r\n\r\nCzy chcesz teraz zapisać plik Wniosku?";

constexpr int kLargestPageNumber = 9999;

// The progress window of page preparation and printing, letting the window repaint meanwhile.
class WindowProgress : public print::PrintProgress {
 public:
  explicit WindowProgress(QWidget& owner) : owner_(owner) {}
  void Start(int steps, const std::string& text) override {
    form_ = std::make_unique<TProgressForm>(&owner_, steps, QString::fromStdString(text));
    form_->show();
  }
  void Step() override {
    if (form_) form_->Step();
  }
  void Finish() override { form_.reset(); }
  void LetEventsRun() override { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

 private:
  QWidget& owner_;
  std::unique_ptr<TProgressForm> form_;
};

}  // namespace

// The window busy: its commands and parts locked, the idle refresh held back.
class PrintCommand::BusyWindow {
 public:
  explicit BusyWindow(PrintCommand& command) : command_(command), lock_(command.parts_.locked, command.parts_.actions) {
    ++command_.busy_;
  }
  ~BusyWindow() { --command_.busy_; }
  BusyWindow(const BusyWindow&) = delete;
  BusyWindow& operator=(const BusyWindow&) = delete;

 private:
  PrintCommand& command_;
  WindowLock lock_;
};

PrintCommand::PrintCommand(Parts parts) : parts_(std::move(parts)) {}

PrintCommand::~PrintCommand() = default;

// The questions before a print, in their order; false when the print does not go on.
bool PrintCommand::MayPrint(bool final) {
  const VerificationStatus status = parts_.verification.Status();
  if (final && status == VerificationStatus::NotVerified) {
    if (parts_.dialogs.AskYesNo(&parts_.window, FromCoreText(kNotVerifiedQuestion))) parts_.startVerification();
    return false;
  }
  if (status == VerificationStatus::Running) {
    parts_.dialogs.Show(&parts_.window, MessageKind::Error, FromCoreText(kBeingVerifiedMessage));
    return false;
  }
  if (final && status == VerificationStatus::Failed) {
    if (parts_.dialogs.AskYesNo(&parts_.window, FromCoreText(kVerifiedWithErrorsQuestion))) parts_.startVerification();
    return false;
  }
  if (final && status != VerificationStatus::Passed) return false;
  if (final && parts_.files.Document()->IsModified() &&
      parts_.dialogs.AskYesNo(&parts_.window, FromCoreText(kUnsavedQuestion)))
    parts_.files.Save();
  return true;
}

PrintRangeChoice PrintCommand::RangeOffered(bool final) const {
  PrintRangeChoice choice;
  if (final) return choice;  // the whole application only
  choice.rangeAllowed = true;
  choice.minPage = 1;
  const print::TPrintManager* preview = parts_.preview.Manager();
  if (parts_.previewShown() && preview && preview->PageCount() > 0) {
    choice.currentPageAllowed = true;
    choice.maxPage = preview->PageCount();
    choice.fromPage = 1;
    choice.toPage = preview->PageCount();
  } else {
    choice.maxPage = kLargestPageNumber;
    choice.fromPage = 1;
    choice.toPage = kLargestPageNumber;
  }
  return choice;
}

// 0-based, last -1 for the last page.
std::pair<int, int> PrintCommand::PagesChosen(bool final, const PrintRangeChoice& choice) const {
  if (final || choice.range == PrintRangeChoice::Range::AllPages) return {0, -1};
  if (choice.range == PrintRangeChoice::Range::CurrentPage && parts_.previewShown() && parts_.preview.Manager())
    return {parts_.preview.CurrentPage(), parts_.preview.CurrentPage()};
  return {choice.fromPage - 1, choice.toPage - 1};
}

void PrintCommand::Print(bool final) {
  if (!PrintingAvailable() || !parts_.files.Document()) return;
  if (!MayPrint(final)) return;
  BusyWindow busy(*this);
  PrintRangeChoice choice = RangeOffered(final);
  if (!parts_.dialogs.ChoosePrint(&parts_.window, printer_, choice)) return;
  const auto [first, last] = PagesChosen(final, choice);
  try {
    PrintDocument(final, first, last);
  } catch (const std::exception& failure) {
    parts_.dialogs.ReportFailure(&parts_.window, failure);
  }
}

// The preview and the print lay pages out on the printer's printable area alike, so the preview
// shows the pages that print.
std::unique_ptr<print::TPrintManager> PrintCommand::PreparedManager(const std::string& footerChecksum, bool forPrinting) {
  TDocument& document = *parts_.files.Document();
  parts_.settleForPrinting();
  auto manager = std::make_unique<print::TPrintManager>(
      [this](print::PageOrientation orientation) { return printer_.Metrics(orientation); });
  manager->SetCompatibleRendering(forPrinting && printer_.CompatibleRendering());
  // The forms read the document while the pages are prepared, here and now.
  const print::PrintDocument printed(document.XmlDoc(), document.JobsCount(), FormatDate(Today()),
                                     footerChecksum.empty() ? document.GetCRC() : footerChecksum, &document.Host());
  print::BuildPrintForms(*manager, printed);
  WindowProgress progress(parts_.window);
  manager->SetProgress(&progress);
  manager->PreparePages();
  manager->SetProgress(nullptr);
  return manager;
}

void PrintCommand::PrintDocument(bool final, int first, int last) {
  QPrinter& printer = printer_.Printer();
  // A print to a file is the archival PDF the tool writes, through the same function, written as
  // every output of the program is: never over the application, nor over one a program holds
  // open (refused before the pages are prepared), and never half.
  const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
  const std::string file = printer.outputFileName().toStdString();
  const std::vector<std::string> application = {parts_.files.Document()->FileName()};
  if (toFile) RequireOutputTarget(file, application);
  std::unique_ptr<print::TPrintManager> manager = PreparedManager(final ? "" : std::string(print::kTestPrintFooter), true);
  WindowProgress progress(parts_.window);
  manager->SetProgress(&progress);
  if (toFile)
    print::WritePdf(*manager, file, final, first, last, application);
  else
    print::PrintPages(*manager, printer, final, first, last);
}

void PrintCommand::OpenPreview() {
  if (!PrintingAvailable() || !parts_.files.Document()) return;
  std::unique_ptr<print::TPrintManager> manager;
  {
    BusyWindow busy(*this);
    try {
      manager = PreparedManager(std::string(print::kPreviewFooter), false);
    } catch (const std::exception& failure) {
      parts_.dialogs.ReportFailure(&parts_.window, failure);
      return;
    }
  }
  // The window is itself again before the preview page sets its commands.
  parts_.preview.Open(std::move(manager));
  parts_.showPreview(true);
}

void PrintCommand::ClosePreview() {
  parts_.preview.Close();
  parts_.showPreview(false);
}

}  // namespace wzt::app
