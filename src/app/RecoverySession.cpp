/*
 * Keeps a recovery copy of the open document, written in the background, and on start offers
 * copies left by earlier runs. Input seen by an application-wide event filter starts a single-shot
 * countdown; its end, or the application leaving the active state, leads to WriteWhenNotBusy. That
 * retries every second while Busy reports true, then calls WriteIfChanged. WriteIfChanged
 * snapshots the document on this thread, hands the text to the writer and keeps it in written_, so
 * an unchanged snapshot is not written twice. A write failure on the writer's thread is queued
 * back here, clears written_ and emits WriteFailed. Discard stops pending work, cancels the
 * writer, deletes the copy and its backup, and releases the lock.
 */
#include "app/RecoverySession.hpp"

#include "app/FileCommands.hpp"
#include "app/MessageBoxes.hpp"
#include "app/UserDialogs.hpp"
#include "core/document/Document.hpp"
#include "core/document/RecoveryCopyFiles.hpp"
#include "core/document/SafeFile.hpp"
#include "core/text/FileIO.hpp"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>
#include <unistd.h>

namespace wzt::app {
namespace {

// A snapshot costs the window a few milliseconds, so a copy need not wait for a pause in typing.
constexpr std::chrono::milliseconds kDefaultInterval = std::chrono::seconds(20);
// The pause between checks of Busy while a write waits.
constexpr std::chrono::milliseconds kBusyRetry = std::chrono::seconds(1);

// Copies that cannot be read are moved here, out of the way of later offers.
QString AsideFolder() { return RecoverySession::Folder() + "/odlozone"; }

// "„wniosek.wzt” (folder „/home/ola”)" or, for an application never saved, its title.
QString ApplicationName(const RecoveryCopy& copy) {
  const RecoveryOrigin& origin = copy.Origin;
  // A bare file name wins over the origin and tells the user the folder is unknown.
  if (!copy.NameWithoutFolder.empty())
    return "„" + QString::fromStdString(copy.NameWithoutFolder) +
           "” (folder nieznany; po przywróceniu zapisz wniosek, wskazując jego plik)";
  // An empty origin file name means the application was never saved.
  if (origin.FileName.empty()) return "„Nowy Wniosek” (nigdy nie zapisany)";
  const QFileInfo file(QString::fromStdString(origin.FileName));
  return "„" + file.fileName() + "” (folder „" + QDir::toNativeSeparators(file.absolutePath()) + "”)";
}

QString WriteFailureText(const std::string& reason) {
  return "Nie udało się zapisać kopii odzyskiwania wniosku: " + FromCoreText(reason);
}

// Mouse moves and presses do not count; a release, a key press, a drop or input-method text may
// change the application.
bool IsInput(QEvent::Type type) {
  return type == QEvent::KeyPress || type == QEvent::MouseButtonRelease || type == QEvent::Drop ||
         type == QEvent::InputMethod;
}

}  // namespace

RecoverySession::RecoverySession(QWidget& window, FileCommands& files, UserDialogs& dialogs)
    : window_(window), files_(files), dialogs_(dialogs), writer_([this](const std::string& reason) {
        // On the writer's thread: the window hears of it on its own.
        QMetaObject::invokeMethod(
            this,
            [this, reason] {
              written_.clear();  // the next snapshot is written again
              emit WriteFailed(WriteFailureText(reason));
            },
            Qt::QueuedConnection);
      }) {
  // The process id together with the time to the millisecond gives each session its own name. The
  // file itself appears only with the first write.
  path_ = Folder() + QString("/sesja-%1-%2.odzysk")
                         .arg(::getpid())
                         .arg(QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss-zzz"));
  // Single-shot, and restarted only when nothing is pending, so a copy follows at most one
  // interval after the first unwritten change, however long the typing goes on.
  countdown_.setSingleShot(true);
  SetInterval(kDefaultInterval);
  connect(&countdown_, &QTimer::timeout, this, [this] {
    // Set before the call, so a busy retry still knows a write is wanted.
    due_ = true;
    WriteWhenNotBusy();
  });
  // Another window in front, the laptop's lid closed: what was typed goes into the copy now.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive && ChangesPending()) WriteWhenNotBusy();
  });
  // The filter sees events for every widget; eventFilter keeps only those of this window.
  qApp->installEventFilter(this);
}

RecoverySession::~RecoverySession() {
  qApp->removeEventFilter(this);
  // A clean close leaves no copy behind.
  Discard();
}

QString RecoverySession::Folder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/odzysk";
}

void RecoverySession::SetInterval(std::chrono::milliseconds interval) { countdown_.setInterval(interval); }

// Input in the window may have changed the application.
bool RecoverySession::eventFilter(QObject* watched, QEvent* event) {
  if (IsInput(event->type())) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Events in dialogs or other top-level windows are ignored.
    if (widget && widget->window() == &window_) ChangeSeen();
  }
  // Returning false lets every event go on to its widget.
  return false;
}

void RecoverySession::ChangeSeen() {
  if (!files_.Document()) return;
  if (!ChangesPending()) countdown_.start();
}

void RecoverySession::WriteWhenNotBusy() {
  // An unset Busy counts as never busy.
  if (Busy && Busy()) {
    // The retry checks due_, so a Discard or a finished write, both of which clear it, cancels the
    // retry.
    QTimer::singleShot(kBusyRetry, this, [this] {
      if (due_) WriteWhenNotBusy();
    });
    due_ = true;
    return;
  }
  WriteIfChanged();
}

bool RecoverySession::WriteIfChanged() {
  TDocument* document = files_.Document();
  // Refusing while busy leaves due_ set, so a pending retry still writes later.
  if (!document || (Busy && Busy())) return false;
  // Cleared before the snapshot, so typing after this point starts a new countdown.
  due_ = false;
  countdown_.stop();
  try {
    ApplicationText application = document->SnapshotApplication();
    // The same as the file it was loaded from or saved to: nothing to recover.
    if (!document->SavedCRC().empty() && document->GetCRCIncremental() == document->SavedCRC()) {
      Discard();
      return false;
    }
    // If the copy was deleted from disk, the same text is written again.
    if (SameApplicationText(application, written_) && QFile::exists(path_)) return false;
    const std::string path = path_.toStdString();
    // The lock is taken with the first write and kept until Discard.
    if (!lock_.Held()) lock_ = LockRecoveryCopy(path);
    RecoveryOrigin origin{.FileName = document->FileName(),
                          .WrittenAt = QDateTime::currentSecsSinceEpoch(),
                          .Disk = document->FileStateOnDisk()};
    writer_.Write({.Path = path, .Origin = std::move(origin), .Application = application, .LockHeld = lock_.Held()});
    // Recorded when handed over, not when written; the failure callback clears it.
    written_ = std::move(application);
    return true;
  } catch (const std::exception& failure) {
    emit WriteFailed(WriteFailureText(failure.what()));
    return false;
  }
}

void RecoverySession::PrepareForCopies() {
  if (TDocument* document = files_.Document()) document->PrepareSnapshots();
}

void RecoverySession::Discard() {
  due_ = false;
  countdown_.stop();
  writer_.Cancel();  // a copy being written would come back after the removal
  written_.clear();
  // The backup file named by BackupFileName goes too.
  RemoveCopy(path_);
  lock_.Release();  // its lock file goes with the copy
}

void RecoverySession::RemoveCopy(const QString& path) {
  QFile::remove(path);
  QFile::remove(QString::fromStdString(BackupFileName(path.toStdString())));
}

bool RecoverySession::OfferCopiesLeftBehind() {
  RemoveAbandonedLocks(Folder().toStdString());
  const QDir folder(Folder());
  for (const QFileInfo& copy : folder.entryInfoList({"*.odzysk"}, QDir::Files, QDir::Time)) {
    // This session's own copy is never offered.
    if (copy.absoluteFilePath() == QFileInfo(path_).absoluteFilePath()) continue;
    FileLock lock;
    try {
      lock = FileLock::Acquire(copy.absoluteFilePath().toStdString());
    } catch (const EFileLocked&) {
      // Acquire throws EFileLocked while another program holds the copy's lock.
      continue;  // the copy of a program still running
    }
    // The first restored copy ends the search; the others wait for the next start.
    if (OfferCopy(copy.absoluteFilePath(), lock)) return true;
  }
  return false;
}

bool RecoverySession::OfferCopy(const QString& path, FileLock& lock) {
  RecoveryCopy copy;
  try {
    // A copy that cannot be read is moved aside, and the next one is offered.
    copy = ReadRecoveryCopy(ReadFileBytes(path.toStdString()));
  } catch (const std::exception& refusal) {
    PutAside(path, FromCoreText(refusal.what()));
    return false;
  }
  const QDateTime written = QDateTime::fromSecsSinceEpoch(copy.Origin.WrittenAt);
  const QString question =
      QString("Generator Wniosków nie został poprawnie zamknięty. Pozostała kopia odzyskiwania wniosku %1, "
              "zapisana %2 o godzinie %3.\n\n"
              "„Przywróć” otwiera wniosek z kopii; zapisz go, aby zachować zmiany.\n"
              "„Zachowaj na później” zostawia kopię do następnego uruchomienia programu.\n"
              "„Usuń kopię” usuwa ją bezpowrotnie.")
          .arg(ApplicationName(copy), written.toString("yyyy-MM-dd"), written.toString("hh:mm:ss"));
  switch (dialogs_.AskAboutRecoveryCopy(&window_, question)) {
    case RecoveryChoice::KeepForLater: return false;
    // The copy and its backup go; returning false offers the next copy.
    case RecoveryChoice::Discard: RemoveCopy(path); return false;
    case RecoveryChoice::Restore: break;
  }
  if (!files_.Restore(copy)) return false;  // told why; the copy stays for later
  // The restored application's copy becomes this session's: it is kept until saved or closed.
  Discard();
  // Keeping the lock stops another running program from offering the restored copy.
  lock_ = std::move(lock);
  path_ = path;
  return true;
}

void RecoverySession::PutAside(const QString& path, const QString& reason) {
  const QString name = QFileInfo(path).fileName();
  const QString backup = QString::fromStdString(BackupFileName(path.toStdString()));
  bool putAside = false;
  try {
    MakePrivateFolder(AsideFolder().toStdString());
    // QFile::rename does not overwrite, so a name already in the folder leaves putAside false, as
    // does a failure to make the folder.
    putAside = QFile::rename(path, AsideFolder() + "/" + name);
  } catch (const EFileError&) {
    // The copy stays where it is, and the message says so.
  }
  // The backup moves only with its copy, so the two stay together.
  if (putAside && QFile::exists(backup)) QFile::rename(backup, AsideFolder() + "/" + QFileInfo(backup).fileName());
  const QString where = putAside ? "Kopia „" + name + "” została odłożona do folderu „" +
                                       QDir::toNativeSeparators(AsideFolder()) + "”."
                                 : "Kopii „" + name + "” nie udało się odłożyć; pozostaje w folderze „" +
                                       QDir::toNativeSeparators(Folder()) + "”.";
  dialogs_.Show(&window_, MessageKind::Error, reason + "\n\n" + where);
}

}  // namespace wzt::app
