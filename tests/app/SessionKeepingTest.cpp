// The window between runs and across a crash: the recent files, and the recovery copy that a
// killed program leaves and the next start restores.
#include "app/Application.hpp"
#include "app/FileCommands.hpp"
#include "app/MainWindow.hpp"
#include "app/QtFormHost.hpp"
#include "app/RecentFiles.hpp"
#include "app/RecoverySession.hpp"
#include "app/ScriptedDialogs.hpp"
#include "cli/Commands.hpp"
#include "core/document/Document.hpp"
#include "core/text/FileIO.hpp"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <iostream>
#include <sstream>

using namespace wzt;
using namespace wzt::app;

namespace {

const QString kTypedName = "Fundacja „Pod Wiatr”";
const QString kTypedPlace = "Żółkiewka";

// Key presses carrying each character, Polish letters included.
void Type(QWidget* field, const QString& text) {
  field->setFocus();
  for (QChar c : text) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QString FieldText(TMain& window, const char* name) {
  QWidget* field = window.Host().WidgetOf(name);
  if (auto* edit = qobject_cast<QLineEdit*>(field)) return edit->text();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) return memo->toPlainText();
  qFatal("no text field %s", name);
}

QStringList CopiesIn(const QString& folder) { return QDir(folder).entryList({"*.odzysk"}, QDir::Files); }

// The program as the user runs it, in a process of its own: a new application (or the file
// named after "--program", as on the command line), typing into two fields, then waiting (for
// the kill) once the recovery copy holds what was typed.
int RunTypingProgram(int argc, char** argv) {
  Application application(argc, argv);
  TMain window(std::make_unique<ScriptedDialogs>());  // the checksum's report of an opened file asks nobody
  window.show();
  window.Recovery().SetInterval(std::chrono::milliseconds(300));
  if (argc > 2)
    window.Files().OpenFile(QString::fromLocal8Bit(argv[2]));
  else
    window.Files().New();
  Type(window.Host().WidgetOf("A1_PelnaNazwa"), kTypedName);
  Type(window.Host().WidgetOf("A1_Miejscowosc"), kTypedPlace);
  const QString copy = window.Recovery().CopyPath();
  auto* watch = new QTimer(&window);
  QObject::connect(watch, &QTimer::timeout, [copy] {
    if (QFile::exists(copy)) std::cout << "kopia" << std::endl;
  });
  watch->start(100);
  return application.exec();
}

}  // namespace

class SessionKeepingTest : public QObject {
  Q_OBJECT

  QTemporaryDir home_;
  ScriptedDialogs* dialogs_ = nullptr;

  std::unique_ptr<TMain> NewWindow() {
    auto dialogs = std::make_unique<ScriptedDialogs>();
    dialogs_ = dialogs.get();
    auto window = std::make_unique<TMain>(std::move(dialogs));
    window->show();
    return window;
  }
  QString File(const QString& name) { return home_.filePath(name); }

 private slots:
  // Settings and data of these tests live in a scratch home, for the programs started too.
  void initTestCase() {
    qputenv("XDG_DATA_HOME", home_.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", home_.filePath("config").toUtf8());
  }
  void init() {
    QDir(RecoverySession::Folder()).removeRecursively();
    RecentFiles().Clear();
  }

  // The typing program started in a working folder, killed once its recovery copy is written.
  void KillTypingProgram(const QStringList& arguments, const QString& workingFolder = {}) {
    QProcess program;
    if (!workingFolder.isEmpty()) program.setWorkingDirectory(workingFolder);
    program.start(QCoreApplication::applicationFilePath(), QStringList{"--program"} + arguments);
    QVERIFY(program.waitForStarted());
    QByteArray output;
    QElapsedTimer waiting;
    waiting.start();
    while (!output.contains("kopia") && waiting.elapsed() < 30000) {
      program.waitForReadyRead(200);
      output += program.readAllStandardOutput();
    }
    QVERIFY2(output.contains("kopia"), "no recovery copy was written");
    program.kill();  // SIGKILL: nothing of the program runs any more
    QVERIFY(program.waitForFinished());
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    QCOMPARE(CopiesIn(RecoverySession::Folder()).size(), 1);
  }

  void KilledWhileTypingTheNextStartRestoresWhatWasTyped() {
    KillTypingProgram({});
    if (QTest::currentTestFailed()) return;

    auto window = NewWindow();
    dialogs_->recoveryChoices = {RecoveryChoice::KeepForLater};
    QVERIFY(!window->Recovery().OfferCopiesLeftBehind());
    QCOMPARE(CopiesIn(RecoverySession::Folder()).size(), 1);
    dialogs_->recoveryChoices = {RecoveryChoice::Restore};
    QVERIFY(window->Recovery().OfferCopiesLeftBehind());
    QCOMPARE(dialogs_->recoveryQuestions.size(), 2);
    QVERIFY2(dialogs_->recoveryQuestions.front().contains("„Nowy Wniosek” (nigdy nie zapisany)"),
             qPrintable(dialogs_->recoveryQuestions.front()));
    QVERIFY(dialogs_->recoveryQuestions.front().contains(QDate::currentDate().toString("yyyy-MM-dd")));
    QCOMPARE(FieldText(*window, "A1_PelnaNazwa"), kTypedName);
    QCOMPARE(FieldText(*window, "A1_Miejscowosc"), kTypedPlace);
    QVERIFY(window->Document()->IsModified());
    window->RefreshNow();
    QVERIFY2(window->windowTitle().endsWith("[Nowy Wniosek] *"), qPrintable(window->windowTitle()));

    // The restored application's copy is now this window's: saving removes it.
    QCOMPARE(window->Recovery().CopyPath(), RecoverySession::Folder() + "/" + CopiesIn(RecoverySession::Folder()).front());
    dialogs_->fileNames = {File("odzyskany.wzt")};
    QVERIFY(window->Files().Save());
    QVERIFY(CopiesIn(RecoverySession::Folder()).isEmpty());
    QCOMPARE(window->Recent().Files(), QStringList{File("odzyskany.wzt")});
  }

  // Started as "wzt-generator w.wzt" in one folder, killed, started again in another folder that
  // holds an unrelated w.wzt: the restored application goes back into its own file, and its copy
  // and the copy's lock go once it is saved.
  void RestoredInAnotherWorkingFolderItIsSavedToItsOwnFile() {
    QVERIFY(QDir().mkpath(File("pierwszy")) && QDir().mkpath(File("drugi")));
    std::ostringstream out, err;
    QCOMPARE(cli::RunWzt({"nowy", File("pierwszy/w.wzt").toStdString()}, out, err), 0);
    const std::string before = ReadFileBytes(File("pierwszy/w.wzt").toStdString());
    QFile unrelated(File("drugi/w.wzt"));
    QVERIFY(unrelated.open(QIODevice::WriteOnly) && unrelated.write("cudzy plik") > 0);
    unrelated.close();
    KillTypingProgram({"w.wzt"}, File("pierwszy"));
    if (QTest::currentTestFailed()) return;

    const QString startedIn = QDir::currentPath();
    const auto back = qScopeGuard([&] { QDir::setCurrent(startedIn); });
    QVERIFY(QDir::setCurrent(File("drugi")));
    auto window = NewWindow();
    dialogs_->recoveryChoices = {RecoveryChoice::Restore};
    QVERIFY(window->Recovery().OfferCopiesLeftBehind());
    const QString original = QFileInfo(File("pierwszy/w.wzt")).canonicalFilePath();
    QVERIFY2(dialogs_->recoveryQuestions.front().contains("„w.wzt” (folder „" + QFileInfo(original).path() + "”)"),
             qPrintable(dialogs_->recoveryQuestions.front()));
    QCOMPARE(QString::fromStdString(window->Document()->FileName()), original);
    QVERIFY(window->Files().Save());

    QVERIFY(ReadFileBytes(original.toStdString()) != before);
    out.str("");
    QCOMPARE(cli::RunWzt({"wypisz", original.toStdString()}, out, err), 0);
    QVERIFY2(QString::fromStdString(out.str()).contains(kTypedName), out.str().c_str());
    QCOMPARE(ReadFileBytes(File("drugi/w.wzt").toStdString()), std::string("cudzy plik"));
    QVERIFY(!QFile::exists(File("drugi/w.bak")));
    QCOMPARE(QDir(RecoverySession::Folder()).entryList(QDir::Files | QDir::Hidden), QStringList{});
  }

  // The copy is written once typing pauses, and goes when the window closes after "Nie".
  void ACleanCloseLeavesNoCopy() {
    auto window = NewWindow();
    window->Recovery().SetInterval(std::chrono::milliseconds(100));
    window->Files().New();
    Type(window->Host().WidgetOf("A1_PelnaNazwa"), "Stowarzyszenie");
    QTRY_VERIFY(QFile::exists(window->Recovery().CopyPath()));
    dialogs_->answers = {Answer::No};
    QVERIFY(window->close());
    window.reset();
    QVERIFY(CopiesIn(RecoverySession::Folder()).isEmpty());
  }

  // A copy another running program holds is not offered.
  void CopiesOfRunningProgramsAreLeftAlone() {
    auto writer = NewWindow();
    writer->Recovery().SetInterval(std::chrono::milliseconds(100));
    writer->Files().New();
    Type(writer->Host().WidgetOf("A1_PelnaNazwa"), "Fundacja");
    QTRY_VERIFY(QFile::exists(writer->Recovery().CopyPath()));
    auto reader = NewWindow();
    QVERIFY(!reader->Recovery().OfferCopiesLeftBehind());
    QVERIFY2(dialogs_->recoveryQuestions.isEmpty(), "the copy of a program still running");
  }

  void DamagedCopiesAndCopiesOfAnotherVersionArePutAsideWithAMessage() {
    const QString folder = RecoverySession::Folder();
    QDir().mkpath(folder);
    QFile damaged(folder + "/uszkodzona.odzysk");
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("<?xml version=\"1.0\"?><kopia-odzyskiwania wersja=\"1.2.4.6\"");
    damaged.close();
    QFile other(folder + "/inna.odzysk");
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("<?xml version=\"1.0\"?><kopia-odzyskiwania wersja=\"1.3.0.1\" plik=\"\"><wniosek/></kopia-odzyskiwania>");
    other.close();

    auto window = NewWindow();
    QVERIFY(!window->Recovery().OfferCopiesLeftBehind());
    QVERIFY(dialogs_->recoveryQuestions.isEmpty());
    QCOMPARE(dialogs_->shown.size(), 2);
    const QString shown = dialogs_->shown.join("\n");
    QVERIFY2(shown.contains("jest uszkodzona") && shown.contains("inną wersję Generatora Wniosków (1.3.0.1)"),
             qPrintable(shown));
    QVERIFY(shown.contains("została odłożona do folderu"));
    QVERIFY(CopiesIn(folder).isEmpty());
    QCOMPARE(CopiesIn(folder + "/odlozone").size(), 2);
    QVERIFY(window->Document() == nullptr);
  }

  // Opened and saved files head the list, eight at most; a missing file is greyed and removable
  // in the menu and on the welcome page; choosing an entry opens it.
  void RecentFilesInTheMenuAndOnTheWelcomePage() {
    auto window = NewWindow();
    for (int i = 1; i <= 9; ++i) {
      window->Files().New();
      dialogs_->fileNames = {File(QString("wniosek%1.wzt").arg(i))};
      QVERIFY(window->Files().Save());
    }
    QStringList files = window->Recent().Files();
    QCOMPARE(files.size(), RecentFiles::kCapacity);
    QCOMPARE(files.front(), File("wniosek9.wzt"));
    QVERIFY(!files.contains(File("wniosek1.wzt")));
    window->Files().OpenFile(File("wniosek5.wzt"));
    QCOMPARE(window->Recent().Files().front(), File("wniosek5.wzt"));
    QVERIFY(QFile::remove(File("wniosek3.wzt")));

    auto* menu = window->menuBar()->findChild<RecentFilesMenu*>("RecentFilesMenu");
    QVERIFY(menu);
    emit menu->aboutToShow();
    QList<QAction*> entries;
    for (QAction* action : menu->actions())
      if (action->text().contains(".wzt")) entries << action;
    QCOMPARE(entries.size(), RecentFiles::kCapacity);
    QVERIFY(entries.front()->text().startsWith("&1 wniosek5.wzt"));
    for (QAction* entry : entries) QCOMPARE(entry->isEnabled(), !entry->text().contains("wniosek3.wzt"));

    window->MainNotebook().setCurrentIndex(0);  // the welcome page looks at the files as it is shown
    auto* panel = window->findChild<RecentFilesPanel*>("RecentFilesPanel");
    QVERIFY(panel && !panel->isHidden());
    QPushButton* missing = nullptr;
    for (QPushButton* button : panel->findChildren<QPushButton*>())
      if (button->text().contains("wniosek3.wzt")) missing = button;
    QVERIFY(missing && !missing->isEnabled());

    menu->findChild<QAction*>("RemoveMissingRecentFiles")->trigger();
    QCOMPARE(window->Recent().Files().size(), RecentFiles::kCapacity - 1);
    QVERIFY(!window->Recent().Files().contains(File("wniosek3.wzt")));

    // The welcome page's entry opens its file (no unsaved changes to ask about).
    window->Document()->SetModified(false);
    QCoreApplication::processEvents();  // the rebuilt list's buttons are shown
    QPushButton* seventh = nullptr;
    for (QPushButton* button : panel->findChildren<QPushButton*>())
      if (button->text().startsWith("wniosek7.wzt") && !button->isHidden()) seventh = button;
    QVERIFY(seventh);
    seventh->click();
    QCOMPARE(QString::fromStdString(window->Document()->FileName()), File("wniosek7.wzt"));
    QCOMPARE(window->Recent().Files().front(), File("wniosek7.wzt"));
  }
};

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--program") == 0) return RunTypingProgram(argc, argv);
  QApplication application(argc, argv);
  application.setApplicationName("Generator Wniosków WZT");  // the program's data folder
  SessionKeepingTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "SessionKeepingTest.moc"
