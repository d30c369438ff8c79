/*
 * Carries out the window's file commands on the single document it owns. Each command that
 * replaces the document first checks that the editing page is shown and asks about unsaved
 * changes, saving when told to. It then closes the current document and builds the next one
 * through CreateDocumentWith, which shows the introduction page, or falls back to the welcome page
 * and reports the exception. Saving asks before overwriting a file changed by another program, and
 * a read-only refusal becomes an offer to save under another name. Done is emitted when a command
 * ends, so the window refreshes its title and commands.
 */
#include "app/FileCommands.hpp"

#include "app/QtFormHost.hpp"
#include "app/UserDialogs.hpp"
#include "app/MessageBoxes.hpp"
#include "core/carryover/CarryOver.hpp"
#include "core/document/Document.hpp"
#include "core/document/SafeFile.hpp"
#include "core/text/Format.hpp"
#include "core/form/Navigator.hpp"

#include <QFileInfo>
#include <optional>

namespace wzt::app {
namespace {

// SaveChangesFirst asks this question before Open and OpenChosen, and the next one before New and
// NewFromEarlier.
constexpr const char* kSaveBeforeOpening =
    "Aktualny Wniosek nie został zapisany od czasu ostatniej modyfikacji.\nCzy chcesz go zapisać teraz?";

constexpr const char* kSaveBeforeNew =
    "Wniosek nie został zapisany od czasu ostatniej modyfikacji.\nCzy chcesz go zapisać teraz?";

}  // namespace

FileCommands::FileCommands(QWidget& window, UserDialogs& dialogs, QtFormHost& host)
    : window_(window), dialogs_(dialogs), host_(host) {}

FileCommands::~FileCommands() = default;

void FileCommands::Notify() {
  emit Done();
}

// The file name may have changed by SaveAs, so writability is looked at again before Saved is
// emitted, and Saved is emitted only while a document exists.
void FileCommands::NotifySaved() {
  LookWhetherWritable();
  if (document_) emit Saved(QString::fromStdString(document_->FileName()));
}

// An unnamed application (empty file name) is never read-only there; only a named file is tested
// with MayReplaceFile.
void FileCommands::LookWhetherWritable() {
  const std::string fileName = document_ ? document_->FileName() : std::string();
  readOnlyThere_ = !fileName.empty() && !MayReplaceFile(fileName);
}

// Returns whether the caller may go on: true with no document, with no changes, or after No. Yes
// goes on only when Save succeeds, so a cancelled or failed save keeps the open application.
// Cancel stops the command.
bool FileCommands::SaveChangesFirst(const QString& question) {
  if (!document_ || !document_->IsModified()) return true;
  switch (dialogs_.AskYesNoCancel(&window_, question)) {
    case Answer::Yes: return Save();
    case Answer::No: return true;
    case Answer::Cancel: return false;
  }
  // Any answer outside the three cases is treated as Cancel.
  return false;
}

// DocumentClosing is emitted while document_ still exists, so listeners can still read it. Then
// the document goes and the host returns to the welcome page with its navigation and controls
// cleared.
void FileCommands::CloseDocument() {
  emit DocumentClosing();
  document_.reset();
  readOnlyThere_ = false;
  host_.ShowPage(Page::Welcome);
  host_.Navigator().Clear();
  host_.ClearControls();
}

// Opened is emitted only for a named file that was created; an unnamed new application is not
// reported.
void FileCommands::CreateDocument(const std::string& fileName) {
  if (CreateDocumentWith([&] { return std::make_unique<TDocument>(host_, fileName); }) && !fileName.empty())
    emit Opened(QString::fromStdString(fileName));
}

// make runs inside the try, so a throwing constructor or carry-over leaves no document, the
// welcome page shown and the failure reported. Done is emitted on both outcomes.
bool FileCommands::CreateDocumentWith(const std::function<std::unique_ptr<TDocument>()>& make) {
  bool created = false;
  try {
    document_ = make();
    LookWhetherWritable();
    host_.ShowPage(Page::Introduction);
    emit DocumentShown();
    created = true;
  } catch (const std::exception& failure) {
    document_.reset();
    readOnlyThere_ = false;
    host_.ShowPage(Page::Welcome);
    dialogs_.ReportFailure(&window_, failure);
  }
  Notify();
  return created;
}

// Returns false when the copy could not be built; CreateDocumentWith has already reported why.
bool FileCommands::Restore(const RecoveryCopy& copy) {
  CloseDocument();
  return CreateDocumentWith([&] { return std::make_unique<TDocument>(host_, copy); });
}

void FileCommands::New() {
  if (!OnEditingPage()) return;
  if (!SaveChangesFirst(kSaveBeforeNew)) return;
  CloseDocument();
  CreateDocument("");
}

// The earlier file is read, and the carry-over question asked, before the current document is
// closed. A read failure or a cancelled question therefore leaves the open application untouched.
void FileCommands::NewFromEarlier() {
  if (!OnEditingPage()) return;
  if (!SaveChangesFirst(kSaveBeforeNew)) return;
  std::optional<QString> path = dialogs_.OpenFileName(&window_);
  if (!path) return;
  std::unique_ptr<EarlierApplication> earlier;
  try {
    earlier = ReadEarlierApplication(QFileInfo(*path).absoluteFilePath().toStdString());
  } catch (const std::exception& failure) {
    dialogs_.ReportFailure(&window_, failure);
    return;
  }
  std::optional<bool> withTasks = dialogs_.AskCarryOverTasks(&window_, QFileInfo(*path).fileName());
  if (!withTasks) return;
  CloseDocument();
  std::vector<RefusedValue> refused;
  // The carry-over runs inside make, so an exception it throws is handled like a failed creation.
  const bool created = CreateDocumentWith([&] {
    auto document = std::make_unique<TDocument>(host_, "");
    refused = CarryOver(*earlier, *document, host_, *withTasks, Today());
    return document;
  });
  if (!created) return;
  // The list of refused values, with the checksum warning put in front when the earlier file's
  // checksum did not hold; nothing is shown when both are empty. Done is emitted again after the
  // warning.
  QString told = FromCoreText(RefusedValuesMessage(refused));
  if (!earlier->ChecksumHolds)
    told.prepend("Uwaga: wcześniejszy wniosek ma błędną sumę kontrolną; jego wartości przeszły te same sprawdzenia "
                 "co wpisane.\n\n");
  if (!told.isEmpty()) dialogs_.Show(&window_, MessageKind::Warning, told.trimmed());
  Notify();
}

// The current document is closed before the file dialog. Cancelling the dialog therefore leaves
// the welcome page with no document, and Done refreshes the window for that state.
void FileCommands::Open() {
  if (!OnEditingPage()) return;
  if (!SaveChangesFirst(kSaveBeforeOpening))
    return;
  CloseDocument();
  Notify();
  std::optional<QString> path = dialogs_.OpenFileName(&window_);
  if (path) OpenFile(*path);
}

void FileCommands::OpenChosen(const QString& path) {
  if (!OnEditingPage()) return;
  if (!SaveChangesFirst(kSaveBeforeOpening))
    return;
  OpenFile(path);
}

// A blank path is passed on unchanged and creates an unnamed application; any other path is made
// absolute first.
void FileCommands::OpenFile(const QString& path) {
  CloseDocument();
  // Named from the working folder (the command line): the document, the recent files and the
  // recovery copy keep the whole name, which means the same file from any folder.
  CreateDocument(path.trimmed().isEmpty() ? path.toStdString() : QFileInfo(path).absoluteFilePath().toStdString());
}

// A named document is saved in place; an unnamed one (blank name) asks for a name. Returns false
// on cancel, on a refused overwrite or on any failure, which also stops MayClose.
bool FileCommands::Save() {
  if (!document_) return false;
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
    readOnlyThere_ = true;
    // Declining returns false, so a close or open waiting on this save stops.
    if (!dialogs_.AskYesNo(&window_, FromCoreText(refusal.what()) + "\n\nCzy zapisać wniosek teraz pod inną nazwą?"))
      return false;
    return SaveUnderChosenName();
  } catch (const std::exception& failure) {
    dialogs_.ReportFailure(&window_, failure);
    return false;
  }
  // The name and writability are updated before Done makes the window refresh its title.
  NotifySaved();
  Notify();
  return true;
}

// Needs document_ to be set; Save and SaveAs check it before calling. A cancelled dialog returns
// without emitting Done; a failed save emits it after the report.
bool FileCommands::SaveUnderChosenName() {
  std::optional<QString> path = dialogs_.SaveFileName(&window_);
  if (!path) return false;
  bool saved = false;
  try {
    document_->SaveAs(path->toStdString());
    saved = true;
    NotifySaved();
  } catch (const std::exception& failure) {
    dialogs_.ReportFailure(&window_, failure);
  }
  Notify();
  return saved;
}

void FileCommands::SaveAs() {
  if (!OnEditingPage() || !document_) return;
  SaveUnderChosenName();
}

// True at once when nothing is unsaved; otherwise as SaveChangesFirst answers.
bool FileCommands::MayClose() {
  return SaveChangesFirst(
      "Wniosek nie został zapisany od czasu ostatniej modyfikacji.\nCzy chcesz go zapisać przed zamknięciem aplikacji?");
}

}  // namespace wzt::app
