#pragma once
#include "core/document/FileLock.hpp"
#include "core/document/RecoveryCopyWriter.hpp"

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>

class QWidget;

namespace wzt::app {

class FileCommands;
class UserDialogs;

// Keeps a recovery copy of the open application while it has changes not saved, so that a
// crash, a power cut or a killed program loses at most the last half minute of typing. The copy
// lives in the user's data folder (never beside or over the user's file) and is written with the
// same safe write as a save:
// - typing starts a countdown (twenty seconds); when it ends, and when the window loses the focus,
//   the window's thread takes a snapshot of the application (a few milliseconds: only what changed
//   is made into text again) and the session's writer writes it on a thread of its own;
// - never while the window is busy (verification, printing);
// - a successful save, and the application's going (closed after saving or a deliberate "Nie",
//   or the window closed cleanly), remove it, after waiting for a write under way.
// Each session holds the lock of its own copy, so that another running program never offers a
// live session's copy for recovery.
class RecoverySession : public QObject {
  Q_OBJECT
 public:
  RecoverySession(QWidget& window, FileCommands& files, UserDialogs& dialogs);
  ~RecoverySession() override;

  // The folder of the copies: "odzysk" in the user's data folder of the program.
  static QString Folder();
  // This session's copy (it exists only while there is something to recover).
  QString CopyPath() const { return path_; }

  // The countdown from the first change not in the copy.
  void SetInterval(std::chrono::milliseconds interval);
  // Whether a long operation runs; the copy waits for its end.
  std::function<bool()> Busy;

  // Takes a snapshot now and hands it to the writer if the application has changes the copy
  // lacks; true when handed over.
  bool WriteIfChanged();
  // An application was opened, restored or made: its text is made now, with the opening, so that
  // later snapshots only make the parts that change.
  void PrepareForCopies();
  // Waits until the copies handed over are on disk.
  void FinishWriting() { writer_.Finish(); }
  // This session's copy goes: there is nothing to recover any more.
  void Discard();

  // On start: each copy that a session left behind without closing is offered for recovery
  // (restore, keep for later, discard); a damaged copy or one of another version is told about
  // and put aside in the folder's "odlozone" subfolder. True when an application was restored.
  bool OfferCopiesLeftBehind();

 signals:
  // A copy could not be written: the window tells the user (no box, the work goes on).
  void WriteFailed(const QString& message);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ChangeSeen();
  void WriteWhenNotBusy();
  bool ChangesPending() const { return countdown_.isActive() || due_; }
  bool OfferCopy(const QString& path, FileLock& lock);
  void PutAside(const QString& path, const QString& reason);
  static void RemoveCopy(const QString& path);

  QWidget& window_;
  FileCommands& files_;
  UserDialogs& dialogs_;
  QTimer countdown_;
  bool due_ = false;
  ApplicationText written_;  // what the copy holds, so that an unchanged application is not written again
  FileLock lock_;
  QString path_;
  RecoveryCopyWriter writer_;  // last: its thread ends before the rest goes
};

}  // namespace wzt::app
