// What the window keeps between runs and across a crash: the recent files and the recovery copy.
#include "app/FileCommands.hpp"
#include "app/MainWindow.hpp"
#include "app/RecentFiles.hpp"
#include "app/RecoverySession.hpp"
#include "app/VerificationCommand.hpp"
#include "app/WelcomePage.hpp"

#include <QMenuBar>
#include <QStatusBar>

namespace wzt::app {

void TMain::KeepSession() {
  recent_ = new RecentFiles(this);
  // "Plik": the recent files after the save commands, in a group of their own.
  QMenu* file = menuBar()->actions().front()->menu();
  QAction* afterSaving = actions_.SaveAs;
  const QList<QAction*> fileActions = file->actions();
  QAction* separator = fileActions.at(fileActions.indexOf(afterSaving) + 1);
  file->insertMenu(separator, new RecentFilesMenu(*recent_, file));
  file->insertSeparator(file->actions().at(fileActions.indexOf(afterSaving) + 1));
  if (auto* welcome = findChild<WelcomePage*>()) welcome->ShowBelowButtons(new RecentFilesPanel(*recent_, welcome));
  connect(recent_, &RecentFiles::OpenRequested, this, [this](const QString& path) {
    if (RecentFiles::Exists(path)) return gate_.Run([this, path] { files_->OpenChosen(path); });
    dialogs_->Show(this, MessageKind::Error,
                   "Plik „" + path + "” nie istnieje. Został usunięty z listy ostatnio używanych wniosków.");
    recent_->Remove(path);
  });

  recovery_ = std::make_unique<RecoverySession>(*this, *files_, *dialogs_);
  recovery_->Busy = [this] { return verification_->Running(); };
  connect(recovery_.get(), &RecoverySession::WriteFailed, this,
          [this](const QString& message) { statusBar()->showMessage(message, 20000); });
  connect(files_.get(), &FileCommands::Opened, recent_, &RecentFiles::Add);
  connect(files_.get(), &FileCommands::Saved, recent_, &RecentFiles::Add);
  connect(files_.get(), &FileCommands::Saved, recovery_.get(), &RecoverySession::Discard);
  connect(files_.get(), &FileCommands::DocumentShown, recovery_.get(), &RecoverySession::PrepareForCopies);
  // The application goes only after it was saved or the user chose not to save it.
  connect(files_.get(), &FileCommands::DocumentClosing, recovery_.get(), &RecoverySession::Discard);
}

}  // namespace wzt::app
