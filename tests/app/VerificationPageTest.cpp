// The verification page driven as a person drives it: the command opens the page, the button runs
// the verification, an entry leads to its field in its task, the filter keeps the counters, and
// the status starts again when the application changes. The tool gives the same entries.
#include "app/FileCommands.hpp"
#include "app/MainWindow.hpp"
#include "app/NavigatorItemModel.hpp"
#include "app/QtFormHost.hpp"
#include "app/ScriptedDialogs.hpp"
#include "app/WindowTest.hpp"
#include "app/StatusPanels.hpp"
#include "app/VerificationPage.hpp"
#include "cli/Command.hpp"
#include "cli/Commands.hpp"
#include "core/document/Document.hpp"
#include "core/xml/XmlHelpers.hpp"

#include <QAction>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <sstream>

using namespace wzt;
using namespace wzt::app;

class VerificationPageTest : public WindowTest {
  Q_OBJECT

  VerificationPage& Page() { return Window().VerificationView(); }
  QString Label(const char* name) { return Page().findChild<QLabel*>(name)->text(); }
  QPushButton& OnlyErrors() { return *Page().findChild<QPushButton*>("WerShowOnlyErrors"); }
  QString Counters() { return Label("WerErrCount") + "/" + Label("WerOkCount") + "/" + Label("WerAllCount"); }
  void Type(QWidget* field, const QString& text) {
    field->setFocus();
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  // A new application with two tasks; the first task's staff resources are described, the
  // second task's are not.
  void NewApplicationWithTwoTasks() {
    Window().Actions().New->trigger();
    Window().Document()->AddJob();
    Window().Document()->SelectJob(0, true);
    Type(Window().Host().WidgetOf("B6_Kadry"), "Dwóch trenerów");
    Type(Window().Host().WidgetOf("A1_PelnaNazwa"), "Fundacja");
  }
  void Verify() {
    QVERIFY(Window().Actions().Verify->isEnabled());
    Window().Actions().Verify->trigger();
    QCOMPARE(Window().MainNotebook().currentIndex(), PageIndex(wzt::Page::Verification));
    QTest::mouseClick(&Page().VerifyButton(), Qt::LeftButton);
  }
  // The row of the first entry that leads to the field and was made for the task given (-1: part A).
  int RowOf(const std::string& field, int verifiedTask, EntryKind kind) {
    const VerificationEntries& entries = Page().Entries();
    for (int row = 0; row < entries.rowCount(); ++row) {
      const VerificationEntry& entry = entries.At(row).Entry;
      if (entry.VerifiedTask == verifiedTask && entry.Kind == kind &&
          (entry.Field == field || entry.Text.find(field) != std::string::npos))
        return row;
    }
    return -1;
  }
  void Click(int row) {
    QListView& list = Page().List();
    QModelIndex index = list.model()->index(row, 0);
    list.scrollTo(index);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(index).center());
  }

 private slots:
  void init() { OpenWindow(); }
  void cleanup() { window_.reset(); }

  void anErrorOfTheSecondTaskLeadsToItsFieldFromTheFirst() {
    NewApplicationWithTwoTasks();
    Verify();
    QCOMPARE(Label("WeryfikacjaStatus"), QString("Weryfikacja zakończona z błędami."));
    QCOMPARE(Window().Panels().HintPanel().text(), QString("Weryfikacja zakończona z błędami."));
    QCOMPARE(Window().Document()->CurrentJob(), 1);  // the last task stays selected
    // Everything takes input again.
    QVERIFY(Window().NavigatorTree().isEnabled());
    QVERIFY(Window().menuBar()->isEnabled());
    QVERIFY(Page().VerifyButton().isEnabled());
    QVERIFY(Window().Actions().New->isEnabled());
    QVERIFY(Window().Actions().Print->isEnabled());  // to a printer or a PDF file

    QVERIFY(RowOf("Pełna nazwa Wnioskodawcy", -1, EntryKind::Information) >= 0);
    QVERIFY(RowOf("A1_Miejscowosc", -1, EntryKind::Error) >= 0);
    QVERIFY(RowOf("Posiadane zasoby kadrowe", 0, EntryKind::Information) >= 0);
    const int secondTask = RowOf("B6_Kadry", 1, EntryKind::Error);
    QVERIFY(secondTask >= 0);
    QCOMPARE(Page().Entries().At(secondTask).Entry.Task, 1);

    Window().Document()->SelectJob(0, true);
    QCOMPARE(qobject_cast<QPlainTextEdit*>(Window().Host().WidgetOf("B6_Kadry"))->toPlainText(), QString("Dwóch trenerów"));
    Window().Actions().Verify->trigger();
    Click(secondTask);
    QCOMPARE(Window().Document()->CurrentJob(), 1);
    QWidget* field = Window().Host().WidgetOf("B6_Kadry");
    QCOMPARE(qobject_cast<QPlainTextEdit*>(field)->toPlainText(), QString());
    auto* page = qobject_cast<QScrollArea*>(Window().MainNotebook().currentWidget());
    QCOMPARE(Window().MainNotebook().currentIndex(), PageIndex(wzt::Page::Task));
    QVERIFY(field->hasFocus());
    QCOMPARE(field->mapTo(page->viewport(), QPoint(0, 0)).y(), 35);
    // The entry stays, and a correct entry leads nowhere.
    Window().Actions().Verify->trigger();
    QCOMPARE(Page().Entries().At(secondTask).Entry.Field, std::string("B6_Kadry"));
    Click(RowOf("Pełna nazwa Wnioskodawcy", -1, EntryKind::Information));
    QCOMPARE(Window().MainNotebook().currentIndex(), PageIndex(wzt::Page::Verification));
  }

  void showingOnlyErrorsKeepsTheCounters() {
    NewApplicationWithTwoTasks();
    QVERIFY(!OnlyErrors().isEnabled());
    Verify();
    const VerificationEntries& entries = Page().Entries();
    const int errors = entries.Count(EntryKind::Error);
    const int correct = entries.Count(EntryKind::Information);
    QVERIFY(errors > 0 && correct > 0);
    const QString counters = QString("%1/%2/%3").arg(errors).arg(correct).arg(errors + correct);
    QCOMPARE(Counters(), counters);
    QVERIFY(OnlyErrors().isEnabled());
    QTest::mouseClick(&OnlyErrors(), Qt::LeftButton);
    QCOMPARE(entries.rowCount(), errors);
    QCOMPARE(entries.Count(EntryKind::Information), 0);
    QCOMPARE(Counters(), counters);
  }

  void theStatusStartsAgainWhenTasksOrTheApplicationChange() {
    NewApplicationWithTwoTasks();
    QCOMPARE(Label("WeryfikacjaStatus"), QString("Wniosek nie został jeszcze zweryfikowany."));
    const QString notVerified = "Wniosek nie został jeszcze zweryfikowany.";
    const std::function<void()> changes[] = {
        [this] { Window().Document()->AddJob(); },
        [this] { Window().Document()->RemoveJob(0); },
        [this] { Window().Actions().New->trigger(); },
    };
    for (const auto& change : changes) {
      Verify();
      QVERIFY(Page().Entries().rowCount() > 0);
      dialogs_->answers.push_back(Answer::No);  // a new application: the changes are not saved
      change();
      QCOMPARE(Label("WeryfikacjaStatus"), notVerified);
      QCOMPARE(Window().Panels().HintPanel().text(), notVerified);
      QCOMPARE(Page().Entries().rowCount(), 0);
      QCOMPARE(Counters(), QString("----/----/----"));
      QVERIFY(!OnlyErrors().isEnabled());
    }
  }

  // A verification that fails half-way gives the window back whole: nothing stays disabled, the
  // status lets the window close, and the failure is told.
  void aFailedRunGivesTheWindowBack() {
    NewApplicationWithTwoTasks();
    TDocument& document = *Window().Document();
    RemoveNode(FindNodeById(document.XmlDoc(), "B_2_AZ4_SubJobs"));  // the schedule cannot be read
    document.TreeChanged();
    const bool saveEnabled = Window().Actions().Save->isEnabled();
    Verify();
    QCOMPARE(dialogs_->shown.size(), 1);
    QVERIFY(dialogs_->shown.front().contains("GetAZ4SubJobsCount"));
    QCOMPARE(Label("WeryfikacjaStatus"), QString("Wniosek nie został jeszcze zweryfikowany."));
    QVERIFY(Window().NavigatorTree().isEnabled());
    QVERIFY(Window().menuBar()->isEnabled());
    QVERIFY(Page().VerifyButton().isEnabled());
    QCOMPARE(Window().Actions().Save->isEnabled(), saveEnabled);
    dialogs_->answers.push_back(Answer::No);  // not saved
    QVERIFY(Window().close());
  }

  void theCommandOpensThePageAndChoosesItsNode() {
    QVERIFY(!Window().Actions().Verify->isEnabled());  // no application
    Window().Actions().New->trigger();
    Window().RefreshNow();
    Window().Actions().Verify->trigger();
    QCOMPARE(Window().MainNotebook().currentIndex(), PageIndex(wzt::Page::Verification));
    QCOMPARE(Window().NavigatorTree().currentIndex().data().toString(), QString("Weryfikacja Wniosku"));
  }

  // The window lists what the tool prints, entry for entry, for the same file.
  void theWindowAndTheToolGiveTheSameEntries() {
    NewApplicationWithTwoTasks();
    const QString path = folder_.filePath("wniosek.wzt");
    dialogs_->fileNames.push_back(path);
    QVERIFY(Window().Files().Save());
    std::ostringstream out, err;
    QCOMPARE(cli::RunWzt({"weryfikuj", path.toStdString()}, out, err), 1);

    Window().Files().OpenFile(path);
    Window().RefreshNow();
    Verify();
    std::ostringstream listed;
    const VerificationEntries& entries = Page().Entries();
    for (int row = 0; row < entries.rowCount(); ++row) {
      const VerificationEntry& entry = entries.At(row).Entry;
      listed << (entry.Kind == EntryKind::Error ? "BŁĄD" : "OK") << '\t'
             << (entry.VerifiedTask < 0 ? std::string("-") : std::to_string(entry.VerifiedTask + 1)) << '\t'
             << cli::OneLine(entry.Text) << '\n';
    }
    listed << Label("WeryfikacjaStatus").toStdString() << '\n';
    std::istringstream toolLines(out.str()), windowLines(listed.str());
    std::string toolLine, windowLine;
    while (std::getline(toolLines, toolLine) && std::getline(windowLines, windowLine))
      QCOMPARE(QString::fromStdString(windowLine), QString::fromStdString(toolLine));
    QCOMPARE(out.str().size(), listed.str().size());
  }
};

QTEST_MAIN(VerificationPageTest)
#include "VerificationPageTest.moc"
