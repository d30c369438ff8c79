#include "app/BudgetExportCommand.hpp"
#include "print/QtText.hpp"

#include "app/BudgetPage.hpp"
#include "app/MessageBoxes.hpp"
#include "app/ProgressDialog.hpp"
#include "app/QtFormHost.hpp"
#include "app/UserDialogs.hpp"
#include "core/document/Document.hpp"
#include "core/export/BudgetExport.hpp"
#include "core/export/ExportError.hpp"
#include "core/export/ShownTaskBudget.hpp"
#include "core/text/FileIO.hpp"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace wzt::app {
namespace {

constexpr const char* kWorkbookType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";


// The export's progress in the progress dialog, which lives from Start to Finish.
class DialogProgress : public ExportProgress {
 public:
  DialogProgress(QWidget& owner, QString& lastCounter) : owner_(owner), lastCounter_(lastCounter) {}
  void Start(std::string_view text, int steps) override {
    dialog_ = std::make_unique<TProgressForm>(&owner_, steps, ToQt(text));
    dialog_->show();
  }
  void Step() override { dialog_->Step(); }
  void Finish() override {
    lastCounter_ = dialog_->CounterText();
    dialog_.reset();
  }

 private:
  QWidget& owner_;
  QString& lastCounter_;
  std::unique_ptr<TProgressForm> dialog_;
};

}  // namespace

bool DesktopSpreadsheetOpener::Open(const QString& path) {
  QProcess query;
  query.start("xdg-mime", {"query", "default", kWorkbookType});
  if (query.waitForFinished(5000) && query.exitStatus() == QProcess::NormalExit) {
    // The desktop answered: without a program for the type there is nothing to open the file with.
    if (query.exitCode() != 0 || query.readAllStandardOutput().trimmed().isEmpty()) return false;
    return QProcess::startDetached("xdg-open", {path});
  }
  // A desktop without its command-line tools: Qt's own way is all there is.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

BudgetExportCommand::BudgetExportCommand(Parts parts)
    : parts_(std::move(parts)), opener_(std::make_unique<DesktopSpreadsheetOpener>()) {
  connect(&parts_.host, &QtFormHost::PageBuilt, this, [this](Page page, QScrollArea* area) {
    if (page == Page::BZ5) AddButton(*area);
  });
}

void BudgetExportCommand::AddButton(QScrollArea& page) {
  auto* column = page.widget() ? qobject_cast<QVBoxLayout*>(page.widget()->layout()) : nullptr;
  if (!column) return;
  auto* button = new QToolButton(page.widget());
  button->setObjectName("ExportBudzetToExcelButton");
  button->setDefaultAction(&parts_.action);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Below the page's heading, where the budget starts.
  column->insertWidget(std::min(1, column->count()), button, 0, Qt::AlignLeft);
}

void BudgetExportCommand::Run() {
  TDocument* document = parts_.document();
  if (!document || !parts_.host.Budget) return;
  const std::optional<QString> path = ChooseWorkbook(*document);
  if (!path || !Write(*document, *path)) return;
  if (!opener_->Open(*path))
    parts_.dialogs.Show(&parts_.window, MessageKind::Warning,
                        "Budżet zapisano w pliku „" + QDir::toNativeSeparators(*path) +
                            "”, ale na tym komputerze nie ma programu, który otwiera arkusze Excel (.xlsx).\n"
                            "Otwórz ten plik w arkuszu kalkulacyjnym (np. LibreOffice Calc), gdy go zainstalujesz.");
}

// Beside the application file, named after it and the task; a new application proposes the home
// folder.
std::optional<QString> BudgetExportCommand::ChooseWorkbook(const TDocument& document) {
  QString proposed = ToQt(ProposedWorkbookName(document.FileName(), ShownTaskNumber(document)));
  if (QFileInfo(proposed).isRelative()) proposed = QDir::home().filePath(proposed);
  return parts_.dialogs.SaveWorkbookName(&parts_.window, proposed);
}

bool BudgetExportCommand::Write(const TDocument& document, const QString& path) {
  BudgetTables& budget = parts_.host.Budget->Tables();
  DialogProgress progress(parts_.window, lastCounter_);
  try {
    ExportBudgetToExcel(ShownTaskBudget(document, parts_.host, budget.Costs(), budget.Summary()),
                        path.toStdString(), progress);
    return true;
  } catch (const EExportError& failure) {
    parts_.dialogs.Show(&parts_.window, MessageKind::Error, FromCoreText(ExportFailureText(failure.what())));
    return false;
  } catch (const EFileError& failure) {
    // Refused (the application itself, one open in a program) or not written: the previous file stands.
    parts_.dialogs.Show(&parts_.window, MessageKind::Error, FromCoreText(failure.what()));
    return false;
  } catch (const std::exception& failure) {
    // Whatever else failed (the budget read, the program's own logic), the user is told and keeps working.
    parts_.dialogs.ReportFailure(&parts_.window, failure);
    return false;
  }
}

}  // namespace wzt::app
