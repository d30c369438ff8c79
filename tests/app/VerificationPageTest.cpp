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
#include "core/document/Configuration.hpp"
#include "core/document/Document.hpp"
#include "core/document/TaskList.hpp"
#include "core/form/ConditionalFields.hpp"
#include "core/refresh/TaskRefresh.hpp"
#include "core/verification/DocumentVerification.hpp"
#include "core/verification/Verification.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "support/FilledApplication.hpp"

#include <QAction>
#include <QComboBox>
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
  // The entries listed, each with everything it holds, one a line.
  static QStringList Lines(const std::vector<VerificationEntry>& entries) {
    QStringList lines;
    for (const VerificationEntry& e : entries)
      lines << QString("%1|%2|%3|%4|%5|%6|%7|%8")
                   .arg(static_cast<int>(e.Kind))
                   .arg(QString::fromStdString(e.Title), QString::fromStdString(e.Text), QString::fromStdString(e.Field))
                   .arg(e.Task)
                   .arg(e.VerifiedTask)
                   .arg(e.Row)
                   .arg(e.Column);
    return lines;
  }
  std::vector<VerificationEntry> Listed() {
    std::vector<VerificationEntry> listed;
    for (int row = 0; row < Page().Entries().rowCount(); ++row) listed.push_back(Page().Entries().At(row).Entry);
    return listed;
  }
  // What the window's fields show: every control's name, text, tick and visibility.
  QStringList FormState() {
    QStringList state;
    for (FormControl* control : Window().Host().Controls())
      state << QString::fromStdString(control->Name() + '\t' + control->Text()) + QString("\t%1%2")
                                                                                  .arg(control->Checked())
                                                                                  .arg(control->Visible());
    return state;
  }
  // A filled application of three tasks, saved with faults in part A, a table's cell, the
  // schedule and two of the tasks.
  void SaveFilledApplicationWithFaults(const QString& path) {
    testing::FilledApplication filled(3);
    filled.C("A5_NIP").SetText("1234563219");
    filled.C("A3_OsobyUpowaznione").ListGrid()->SetCells(1, 1, "22-33");
    filled.document.SetAZ4SubJobMonthChecked(0, 0, 1, false);
    filled.document.SelectJob(1, false);
    filled.C("B6_Kadry").SetText("");
    filled.C("B1_NazwaZadania_Podzadanie1").SetChecked(false);
    filled.document.SelectJob(2, false);
    filled.C("B1_Od").SetText("2024-02-30");
    filled.C("B12_NieDotyczy").SetChecked(true);
    ConditionalFields conditionalFields;
    SettleEveryTask(filled.form, filled.document, ReadTaskList(), conditionalFields);
    filled.document.SaveAs(path.toStdString());
  }
  // The error entries as field and task ("A5_NIP -1", "B6_Kadry 1").
  static QStringList ErrorsOf(const std::vector<VerificationEntry>& entries) {
    QStringList errors;
    for (const VerificationEntry& entry : entries)
      if (entry.Kind == EntryKind::Error)
        errors << QString::fromStdString(entry.Field) + ' ' + QString::number(entry.VerifiedTask);
    return errors;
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

  // On a filled application with faults, some saved and some only typed in the window, the
  // window lists what a verification over its own fields lists and what the tool lists for the
  // saved file, entry for entry with the fields, tasks and cells they lead to; and it leaves the
  // fields as a verification over them leaves them.
  void theWindowVerifiesAFilledApplicationAsItsFieldsAndTheToolDo() {
    const QString path = folder_.filePath("bledy.wzt");
    SaveFilledApplicationWithFaults(path);
    Window().Files().OpenFile(path);
    Edit("A1_Gmina")->clear();
    Window().Document()->SelectJob(2, true);
    Field<QComboBox>("B1_IleLat")->setCurrentIndex(1);  // four periods: the later ones are verified
    Window().Document()->SelectJob(1, true);
    Type(Edit("B1_Do"), "2024-13-01");
    Window().RefreshNow();

    Verify();
    const std::vector<VerificationEntry> listed = Listed();
    const QStringList shown = FormState();
    QCOMPARE(Window().Document()->CurrentJob(), 2);
    const QStringList errors = ErrorsOf(listed);
    for (const char* planted : {"A1_Gmina -1", "A5_NIP -1", "A3_OsobyUpowaznione -1", "AZ4_Grid 0", "B6_Kadry 1",
                                "B1_NazwaZadania_Details 1", "B1_Do 1", "B1_Od 2"})
      QVERIFY2(errors.contains(planted), planted);
    QVERIFY(errors.size() > 8);  // the later periods of the third task are verified too
    QCOMPARE(std::count_if(listed.begin(), listed.end(), [](const VerificationEntry& e) { return e.Row == 1; }), 1);

    // Part A's entries name the task shown when the verification began.
    Window().Document()->SelectJob(1, false);
    VerificationObserver quiet;
    Verification overFields(*Window().Document(), Window().Host(), Configuration(), Today(), quiet);
    overFields.Run();
    QCOMPARE(Lines(overFields.Entries()), Lines(listed));
    QCOMPARE(FormState(), shown);

    Window().Document()->SelectJob(1, false);
    QVERIFY(Window().Files().Save());
    HeadlessForm form;
    TDocument saved(form, path.toStdString(), SystemClock(), FileLocking::None);
    saved.SelectJob(1, false);
    QCOMPARE(Lines(VerifyDocument(saved, form, Today()).Entries), Lines(listed));
  }
};

QTEST_MAIN(VerificationPageTest)
#include "VerificationPageTest.moc"
