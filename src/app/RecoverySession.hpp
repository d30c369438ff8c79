#pragma once
#include "core/document/FileLock.hpp"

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
// crash, a power cut or a killed program loses at most the last few minutes of typing. The copy
// lives in the user's data folder (never beside or over the user's file) and is written with the
// same safe write as a save:
// - typing starts a countdown (two minutes); when it ends, the copy is written at the next idle
//   moment (no input for a short while), and when the window loses the focus;
// - never while the window is busy (verification, printing);
// - a successful save, and the application's going (closed after saving or a deliberate "Nie",
//   or the window closed cleanly), remove it.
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

  // Writes the copy now if the application has changes the copy lacks; true when written.
  bool WriteIfChanged();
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
  void WriteWhenIdle();
  bool ChangesPending() const { return countdown_.isActive() || due_; }
  bool OfferCopy(const QString& path, FileLock& lock);
  void PutAside(const QString& path, const QString& reason);
  static void RemoveCopy(const QString& path);

  QWidget& window_;
  FileCommands& files_;
  UserDialogs& dialogs_;
  QTimer countdown_;
  QTimer pause_;  // no input for this long is an idle moment
  bool due_ = false;
  std::string writtenContent_;  // what the copy holds, so that an unchanged application is not written again
  FileLock lock_;
  QString path_;
};

}  // namespace wzt::app
