#include "app/FileCommands.hpp"

#include "app/GridWidget.hpp"
#include "app/QtFormHost.hpp"
#include "app/UserDialogs.hpp"
#include "app/MessageBoxes.hpp"
#include "core/document/Document.hpp"
#include "core/document/SafeFile.hpp"
#include "core/text/Format.hpp"
#include "core/form/Navigator.hpp"

#include <optional>

namespace wzt::app {

FileCommands::FileCommands(QWidget& window, UserDialogs& dialogs, QtFormHost& host)
    : window_(window), dialogs_(dialogs), host_(host) {}

FileCommands::~FileCommands() = default;

void FileCommands::Notify() const {
  if (Done) Done();
}

bool FileCommands::FinishEditing() {
  // A cell being edited is committed first; a refused value stays open with its balloon, and
  // the command waits until it is corrected.
  return EndCellEditing(window_);
}

bool FileCommands::SaveChangesFirst(const QString& question) {
  if (!FinishEditing()) return false;
  if (!document_ || !document_->IsModified()) return true;
  switch (dialogs_.AskYesNoCancel(&window_, question)) {
    case Answer::Yes: return Save();
    case Answer::No: return true;
    case Answer::Cancel: return false;
  }
  return false;
}

void FileCommands::CloseDocument() {
  if (DocumentClosing) DocumentClosing();
  document_.reset();
  host_.ShowPage(Page::Welcome);
  host_.Navigator().Clear();
  host_.ClearControls();
}

void FileCommands::CreateDocument(const std::string& fileName) {
  try {
    document_ = std::make_unique<TDocument>(host_, fileName);
    host_.ShowPage(Page::Introduction);
    if (DocumentShown) DocumentShown();
  } catch (const std::exception& failure) {
    document_.reset();
    host_.ShowPage(Page::Welcome);
    dialogs_.ReportFailure(&window_, failure);
  }
  Notify();
}

void FileCommands::New() {
  if (!OnEditingPage()) return;
  if (!SaveChangesFirst("Wniosek nie został zapisany od czasu ostatniej modyfikacji.\nCzy chcesz go zapisać teraz?"))
    return;
  CloseDocument();
  CreateDocument("");
}

void FileCommands::Open() {
  if (!OnEditingPage()) return;
  if (!SaveChangesFirst(
          "Aktualny Wniosek nie został zapisany od czasu ostatniej modyfikacji.\nCzy chcesz go zapisać teraz?"))
    return;
  CloseDocument();
  Notify();
  std::optional<QString> path = dialogs_.OpenFileName(&window_);
  if (path) OpenFile(*path);
}

void FileCommands::OpenFile(const QString& path) {
  CloseDocument();
  CreateDocument(path.toStdString());
}

bool FileCommands::Save() {
  if (!document_ || !FinishEditing()) return false;
  try {
    if (!QString::fromStdString(document_->FileName()).trimmed().isEmpty()) {
      // Another program may have changed the file since it was opened or saved here.
      if (document_->ChangedOnDisk() &&
          !dialogs_.AskYesNo(&window_, FromCoreText(FormatText(
                                           "Plik „%s” został zmieniony przez inny program od czasu, gdy wniosek został "
                                           "tu wczytany lub zapisany.\r\nCzy zastąpić go wnioskiem z tego okna? "
                                           "(Zmieniony plik zostanie zachowany jako kopia .bak)",
                                           {document_->FileName()}))))
        return false;
      document_->Save();
    } else {
      std::optional<QString> path = dialogs_.SaveFileName(&window_);
      if (!path) return false;
      document_->SaveAs(path->toStdString());
    }
  } catch (const EFileReadOnly& refusal) {
    // A file the user may not write to: the application can still be saved under another name.
    if (!dialogs_.AskYesNo(&window_, FromCoreText(refusal.what()) + "\n\nCzy zapisać wniosek teraz pod inną nazwą?"))
      return false;
    return SaveUnderChosenName();
  } catch (const std::exception& failure) {
    dialogs_.ReportFailure(&window_, failure);
    return false;
  }
  Notify();
  return true;
}

bool FileCommands::SaveUnderChosenName() {
  std::optional<QString> path = dialogs_.SaveFileName(&window_);
  if (!path) return false;
  bool saved = false;
  try {
    document_->SaveAs(path->toStdString());
    saved = true;
  } catch (const std::exception& failure) {
    dialogs_.ReportFailure(&window_, failure);
  }
  Notify();
  return saved;
}

void FileCommands::SaveAs() {
  if (!OnEditingPage() || !document_ || !FinishEditing()) return;
  SaveUnderChosenName();
}

bool FileCommands::MayClose() {
  return SaveChangesFirst(
      "Wniosek nie został zapisany od czasu ostatniej modyfikacji.\nCzy chcesz go zapisać przed zamknięciem aplikacji?");
}

}  // namespace wzt::app
