/*
 * Each test opens a new window through OpenWindow at 1100 by 800 in init and drops it in cleanup.
 * Dialog answers and file names come from the scripted dialogs. The helpers act as a user would:
 * they type character by character into a focused field, leave it, move a list with the arrow keys
 * and click buttons. They call RefreshNow after each action so that lists, sums and sheets are
 * current before a check. Files are saved through Save As with paths from File. When WZT_SHOTS
 * names a folder, some window states are also saved there as pictures.
 */
#include "app/BalloonHint.hpp"
#include "app/FileCommands.hpp"
#include "app/MainWindow.hpp"
#include "app/NavigatorItemModel.hpp"
#include "app/QtFormHost.hpp"
#include "app/ScriptedDialogs.hpp"
#include "app/WindowTest.hpp"
#include "app/TaskPages.hpp"
#include "app/FileBytes.hpp"
#include "cli/Commands.hpp"
#include "core/document/Document.hpp"
#include "core/text/FileIO.hpp"
#include "core/validation/Amounts.hpp"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <fstream>
#include <sstream>

using namespace wzt;
using namespace wzt::app;

// Part B through the window's widgets: the task list, the type and period choices, the sheets
// of B3 and B9 with their sums, and the same file from the window and from the tool.
class TaskPagesTest : public WindowTest {
  Q_OBJECT

  void Type(QWidget* field, const QString& text) {
    // Focus first, then each character as a key event with no key code and the character as its
    // text, so commas and Polish letters arrive as typed. RefreshNow runs once after the whole
    // text, not after each key.
    field->setFocus();
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    Window().RefreshNow();
  }
  // A typed value, then the field left for the next one, as a person does.
  void Enter(const char* baseName, const QString& text) {
    QLineEdit* edit = Edit(baseName);
    // Selecting everything first makes the typed text replace the old value instead of being
    // inserted into it.
    edit->selectAll();
    Type(edit, text);
    // Losing focus is what counts as leaving the field. The task list, for example, shows a typed
    // title only after this, as the task-list test checks.
    edit->clearFocus();
    Window().RefreshNow();
  }
  // The list's choice moved with the arrow keys, as the user picks an item.
  void Pick(const char* list, int index) {
    auto* box = Field<QComboBox>(list);
    // An index the list does not hold fails here: the arrow keys would never reach it.
    QVERIFY2(index >= 0 && index < box->count(), qPrintable(QString("%1 has no item %2").arg(list).arg(index)));
    box->setFocus();
    // Each key moves one item; a key that moves nothing fails instead of repeating for ever.
    while (box->currentIndex() != index) {
      const int before = box->currentIndex();
      // Down while the current item is above the target and Up while it is below, so the loop ends
      // exactly on index.
      QTest::keyClick(box, box->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
      QVERIFY2(box->currentIndex() != before, qPrintable(QString("%1 stays at item %2").arg(list).arg(before)));
    }
    Window().RefreshNow();
  }
  QStringList ShownSheets(const char* section) {
    QStringList shown;
    auto* tabs = Find<QTabWidget>(QString(section) + "_PageControl");
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->isTabVisible(i)) shown << tabs->widget(i)->objectName();
    return shown;
  }
  void Click(const QString& button) {
    auto* target = Find<QPushButton>(button);
    // A disabled button fails the test here rather than letting a click that does nothing pass
    // unnoticed.
    QVERIFY(target->isEnabled());
    QTest::mouseClick(target, Qt::LeftButton);
    Window().RefreshNow();
  }
  bool NavigatorHas(const QString& caption) {
    NavigatorItemModel& items = Window().NavigatorItems();
    // Exact captions at every level of the navigator tree; the helper reports only whether any
    // match exists.
    return !items.match(items.index(0, 0), Qt::DisplayRole, caption, -1, Qt::MatchExactly | Qt::MatchRecursive).isEmpty();
  }
  void NewWithTasks(int tasks) {
    Window().Actions().New->trigger();
    Window().Host().ShowPage(Page::Tasks);
    // A new application holds one task, so tasks − 1 clicks on Add give the wanted count.
    for (int task = 1; task < tasks; ++task) Click("Zadania_Dodaj");
  }
  void SaveAs(const QString& path) {
    dialogs_->fileNames.push_back(path);
    // Save As must be enabled, or the queued file name would be left unused.
    QVERIFY(Window().Actions().SaveAs->isEnabled());
    Window().Actions().SaveAs->trigger();
  }
  void Shoot(QWidget& widget, const char* name) {
    const QByteArray folder = qgetenv("WZT_SHOTS");
    // With WZT_SHOTS unset or empty, no picture is taken.
    if (!folder.isEmpty()) widget.grab().save(QString(folder) + "/" + name);
  }

 private slots:
  void init() { OpenWindow({1100, 800}); }
  void cleanup() { window_.reset(); }

  // Rows 1 and 2 of section 11 are the schedule and the budget, always enclosed: ticked, with a
  // link that asks first and then opens the attachment, the budget of the task shown.
  void theAttachmentRowsOfSectionElevenLeadToTheTasksAttachments() {
    NewWithTasks(2);
    // After adding the second task, the current task is index 1, the one just added.
    QCOMPARE(Window().Document()->CurrentJob(), 1);
    for (const char* row : {"B11_Harmonogram", "B11_Budzet"}) {
      // Each of the two attachment rows offers a single answer, already chosen.
      const QList<QRadioButton*> answers = Field<QWidget>(row)->findChildren<QRadioButton*>();
      QCOMPARE(answers.size(), 1);
      QVERIFY(answers.front()->isChecked());
    }
    const QString scheduleRow = Find<QLabel>("B11_Harmonogram_Label1")->text();
    QVERIFY2(scheduleRow.contains("1. Harmonogram realizacji projektu") &&
                 scheduleRow.contains("ZAŁĄCZNIK SKŁADANY OBLIGATORYJNIE"),
             qPrintable(scheduleRow));
    QCOMPARE(Find<QLabel>("B11_Budzet_Label1")->text(), QString("2. Budżet zadania"));

    const struct {
      const char* link;
      QString question;
      Page page;
      QString node;
    } links[] = {
        {"B11_HarmonogramLink1", "Chy chcesz teraz przejść do edycji załącznika \"1. Harmonogram realizacji projektu\"?",
         Page::AZ4, "Harmonogram realizacji projektu"},
        {"B11_HarmonogramLink2", "Chy chcesz teraz przejść do edycji załącznika \"2. Budżet zadania\"?", Page::BZ5,
         "Zadanie 2: Budżet zadania"},
    };
    for (const auto& link : links) {
      dialogs_->asked.clear();
      // Each click asks once: the first click is answered No, the second Yes. After the first
      // click, asked must hold exactly one question.
      dialogs_->answers = {Answer::No, Answer::Yes};
      QTest::mouseClick(Find<QLabel>(link.link), Qt::LeftButton);
      QCOMPARE(dialogs_->asked, QStringList{link.question});
      QCOMPARE(Window().MainNotebook().currentIndex(), PageIndex(Page::Task));  // "Nie" stays
      QTest::mouseClick(Find<QLabel>(link.link), Qt::LeftButton);
      QCOMPARE(Window().MainNotebook().currentIndex(), PageIndex(link.page));
      // Yes opens the attachment's page and selects its node in the navigator. The budget link
      // leads to task 2's budget, since task index 1 stays current.
      QCOMPARE(Window().NavigatorTree().currentIndex().data().toString(), link.node);
      QCOMPARE(Window().Document()->CurrentJob(), 1);
      // Back on the task page before the next link is tried.
      Window().Host().ShowPage(Page::Task);
    }
  }

  void theTaskListFollowsAddingAndRemoving() {
    NewWithTasks(1);
    auto* list = Find<QTableWidget>("Zadania");
    // With a single task, the remove button is disabled.
    QVERIFY(!Find<QPushButton>("Zadania_Usun")->isEnabled());  // the only task stays
    Click("Zadania_Dodaj");
    // Adding switches to the new task's page and makes it current, index 1 of two.
    QCOMPARE(Window().MainNotebook().currentIndex(), PageIndex(Page::Task));  // the new task is shown
    QCOMPARE(Window().Document()->CurrentJob(), 1);
    Window().Host().ShowPage(Page::Tasks);
    Click("Zadania_Dodaj");
    QCOMPARE(Find<QLabel>("Zadania_Count")->text(), QString("3"));
    QCOMPARE(list->rowCount(), 3);
    QCOMPARE(list->item(2, 0)->text(), QString("Zadanie 3"));
    // A new task's row shows placeholders until a type and a title are chosen.
    QCOMPARE(list->item(2, 1)->text(), QString("<Nazwa zadania jeszcze nie wybrana>"));
    QCOMPARE(list->item(2, 2)->text(), QString("<Tytuł zadania jeszcze nie został wprowadzony>"));
    QVERIFY(NavigatorHas("Zadanie 3"));
    Window().Host().ShowPage(Page::Tasks);
    Shoot(Window(), "task-list.png");

    // A title typed into task 2 reaches the list once the field is left.
    Window().Tasks().OpenTask(1);
    Enter("B1_TytulZadania", "Warsztaty");
    // The title typed into task index 1 appears in list row 1, title column 2, once the field is
    // left.
    QCOMPARE(list->item(1, 2)->text(), QString("Warsztaty"));

    // An untouched task asks once; "no" keeps it.
    Window().Host().ShowPage(Page::Tasks);
    // Row 2 is task 3, which has neither a type nor a title.
    list->setCurrentCell(2, 1);
    dialogs_->answers = {Answer::No};
    Click("Zadania_Usun");
    QCOMPARE(dialogs_->asked.size(), 1);
    // The question for a task with no data quotes both placeholders and the task number 3.
    QCOMPARE(dialogs_->asked.front(), QString("Czy na pewno chcesz usunąć zadanie nr. 3?\n\nNazwa Zadania: \"<Nazwa zadania "
                                              "jeszcze nie wybrana>\"\nTytuł Zadania: \"<Tytuł zadania jeszcze nie "
                                              "został wprowadzony>\"\n\n"));
    QCOMPARE(list->rowCount(), 3);
    // A task with a title asks twice; both answered yes, it goes.
    dialogs_->asked.clear();
    list->setCurrentCell(1, 1);
    // Task 2 has the title "Warsztaty", so removing it asks twice, the second time with a warning
    // of lost data.
    dialogs_->answers = {Answer::Yes, Answer::Yes};
    Click("Zadania_Usun");
    QCOMPARE(dialogs_->asked.size(), 2);
    QVERIFY(dialogs_->asked.back().endsWith("Po usunięciu zadania szystkie dane z nim powiązane zostaną utracone!"));
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(Find<QLabel>("Zadania_Count")->text(), QString("2"));
    // With two tasks left, no node "Zadanie 3" remains in the navigator.
    QVERIFY(!NavigatorHas("Zadanie 3"));

    // Double-clicking a row opens its task.
    QCOMPARE(Window().MainNotebook().currentIndex(), PageIndex(Page::Tasks));
    const QRect cell = list->visualItemRect(list->item(0, 1));
    // The single click selects the row first; the double click on the same cell then opens task 0.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(Window().Document()->CurrentJob(), 0);
    QCOMPARE(Window().MainNotebook().currentIndex(), PageIndex(Page::Task));
  }

  void theChosenTypeShowsItsDescriptionAndSubTasks() {
    NewWithTasks(1);
    Window().Tasks().OpenTask(0);
    Window().RefreshNow();
    auto* description = Field<QLabel>("B1_NazwaZadania_Opis");
    QCheckBox* boxes[] = {Field<QCheckBox>("B1_NazwaZadania_Podzadanie1"), Field<QCheckBox>("B1_NazwaZadania_Podzadanie2"),
                          Field<QCheckBox>("B1_NazwaZadania_Podzadanie3")};
    QVERIFY(description->isHidden());  // no type chosen yet
    for (QCheckBox* box : boxes) QVERIFY(!box->isVisibleTo(&Window()));
    // The type list holds six items; no type is chosen yet.
    QVERIFY(Field<QComboBox>("B1_NazwaZadania")->count() == 6);

    // Index 4 is the fifth type, which shows a description and three unticked sub-task boxes.
    Pick("B1_NazwaZadania", 4);  // type 5: three sub-tasks
    QCOMPARE(description->text(), QString("Prowadzenie grupowych i indywidualnych zajęć, które:"));
    QVERIFY(!description->isHidden());
    for (QCheckBox* box : boxes) QVERIFY(box->isVisibleTo(&Window()) && !box->isChecked());
    boxes[1]->click();
    Window().Host().ShowPage(Page::Task);
    Shoot(Window(), "b1-type-details.png");
    // Index 0, the first type, hides the boxes and clears their ticks, so box 1 ticked earlier
    // ends up unticked.
    Pick("B1_NazwaZadania", 0);  // type 1: none, and the ticks go
    for (QCheckBox* box : boxes) QVERIFY(!box->isVisibleTo(&Window()) && !box->isChecked());
    Pick("B1_NazwaZadania", 4);
    boxes[0]->click();

    // Shown again with its task, the ticks stay.
    Window().Host().ShowPage(Page::Tasks);
    Click("Zadania_Dodaj");
    Window().Tasks().OpenTask(0);
    Window().RefreshNow();
    // Shown again with its task, task 0 has box 0 ticked, as set after returning to type 5, and
    // box 1 unticked.
    QVERIFY(boxes[0]->isChecked() && !boxes[1]->isChecked());

    // The character of every task is continuous.
    QList<QRadioButton*> character = Field<QWidget>("B1_CharakterZad")->findChildren<QRadioButton*>();
    QVERIFY(character.at(0)->isChecked());
    // Only the first character choice can be taken; the other two are disabled.
    QVERIFY(!character.at(1)->isEnabled() && !character.at(2)->isEnabled());
  }

  void periodsShowTheirSheetsAndTheSumsFollow() {
    NewWithTasks(1);
    Window().Tasks().OpenTask(0);
    Window().RefreshNow();
    const QStringList three = {"B3_Sheet1", "B3_Sheet2", "B3_Sheet3"};
    // A new task shows three B3 sheets, one per period.
    QCOMPARE(ShownSheets("B3"), three);
    QCOMPARE(Find<QTabWidget>("B9_PageControl")->tabText(0), QString("Okres od 1 stycznia 2010 roku do 30 czerwca 2010 roku"));
    QVERIFY(Find<QLabel>("B1_IleLat_Label")->text().contains("okres"));
    // Item 1 of B1_IleLat means four periods, so B9 shows four sheets.
    Pick("B1_IleLat", 1);  // four periods
    QCOMPARE(ShownSheets("B9"), QStringList({"B9_Sheet1", "B9_Sheet2", "B9_Sheet3", "B9_Sheet4"}));
    Enter("B9R4_KosztyBiezace", "10");
    Pick("B1_IleLat", 0);  // back to three: the fourth sheet hides, nothing asked, its values stay
    QCOMPARE(ShownSheets("B3"), three);
    QVERIFY(dialogs_->asked.isEmpty());
    // Back at three periods, period 4's requested amount still holds the 10 typed into its running
    // costs, formatted as cash.
    QCOMPARE(Edit("B9R4_WnioskowanaKwota")->text(), QString::fromStdString(FormatCash(10.0)));

    // The children's row adds up; the arrows step a whole number; sums are not typed into.
    for (auto [field, value] : {std::pair{"B3_1_1", "5"}, {"B3_1_2", "3"}, {"B3_1_3", "2"}, {"B3_1_4", "1"}})
      Enter(field, value);
    QCOMPARE(Edit("B3_1_5")->text(), QString("11"));
    QTest::mouseClick(Find<QToolButton>("B3_2_2_Up"), Qt::LeftButton);
    QTest::mouseClick(Find<QToolButton>("B3_2_2_Up"), Qt::LeftButton);
    Window().RefreshNow();
    // Two clicks on Up take B3_2_2 to 2. Row 3 adds rows 1 and 2 column by column: 3 + 2 = 5 in
    // column 2, and 11 + 2 = 13 in column 5.
    QCOMPARE(Edit("B3_2_2")->text(), QString("2"));
    QCOMPARE(Edit("B3_3_2")->text(), QString("5"));
    QCOMPARE(Edit("B3_3_5")->text(), QString("13"));
    // Sum fields are read-only and skipped by Tab.
    QVERIFY(Edit("B3_1_5")->isReadOnly() && !(Edit("B3_1_5")->focusPolicy() & Qt::TabFocus));

    // Period 2: A = B + C.
    Enter("B9R2_WartWkladuNiefinansWolont", "1000");
    Enter("B9R2_WartWkladuRzecz", "500");
    Enter("B9R2_WysSrotFinans", "2000");
    Enter("B9R2_KosztyBiezace", "3000");
    // Voluntary work 1000 plus in-kind 500 give 1500 of non-financial contribution. Adding the
    // 2000 of financial means gives 3500 own contribution. The requested amount is the 3000 of
    // running costs, and the total is 3500 + 3000 = 6500.
    QCOMPARE(Edit("B9R2_WartWkladuNiefinans")->text(), QString::fromStdString(FormatCash(1500.0)));
    QCOMPARE(Edit("B9R2_WkladWlasny2")->text(), QString::fromStdString(FormatCash(3500.0)));
    QCOMPARE(Edit("B9R2_WnioskowanaKwota")->text(), QString::fromStdString(FormatCash(3000.0)));
    QCOMPARE(Edit("B9R2_LaczneKoszty")->text(), QString::fromStdString(FormatCash(6500.0)));
    QVERIFY(Edit("B9R2_LaczneKoszty")->isReadOnly() && !(Edit("B9R2_LaczneKoszty")->focusPolicy() & Qt::TabFocus));
    // Payments above B.1 get the hint.
    Find<QTabWidget>("B9_PageControl")->setCurrentIndex(1);
    // Sheet index 1 is period 2; GoToControl moves to the field on it before typing.
    Window().GoToControl(Edit("B9R2_WysSrotFinansBenefi"), 0);
    Type(Edit("B9R2_WysSrotFinansBenefi"), "2500");
    // Type leaves the field focused, so the hint must already show while 2500 is being typed,
    // after 2000 was entered as financial means.
    QVERIFY(Window().Balloon().IsShown());
    Find<QTabWidget>("B9_PageControl")->setCurrentIndex(1);
    Shoot(Window(), "b9-period-2.png");
  }

  void removingTheMiddleTaskMovesTheLastOneUpAndSurvivesSaving() {
    NewWithTasks(3);
    // Task n gets the title "Zadanie numer n", 10·n children in B3_1_1 and 100·n investment costs
    // in period 2.
    for (int task = 0; task < 3; ++task) {
      Window().Tasks().OpenTask(task);
      Enter("B1_TytulZadania", QString("Zadanie numer %1").arg(task + 1));
      Enter("B3_1_1", QString::number(10 * (task + 1)));
      Enter("B9R2_KosztyInwest", QString::number(100 * (task + 1)));
    }
    Window().Host().ShowPage(Page::Tasks);
    Find<QTableWidget>("Zadania")->setCurrentCell(1, 1);
    dialogs_->answers = {Answer::Yes, Answer::Yes};
    // Removes task 2, at list row 1, with both questions answered Yes.
    Click("Zadania_Usun");
    Window().Tasks().OpenTask(1);
    // Task index 1 now holds the former third task: its title, 30 children in the sum and 300
    // total costs.
    QCOMPARE(Edit("B1_TytulZadania")->text(), QString("Zadanie numer 3"));
    QCOMPARE(Edit("B3_1_5")->text(), QString("30"));
    QCOMPARE(Edit("B9R2_LaczneKoszty")->text(), QString::fromStdString(FormatCash(300.0)));
    // The BZ5 header uses the task's new number 2 and the moved task's title; its two lines are
    // joined by \r\n.
    QCOMPARE(Field<QLabel>("BZ5_NazwaZadania")->text(),
             QString("Zadanie 2: <Nazwa zadania jeszcze nie wybrana>\r\nzatytułowane: Zadanie numer 3"));

    SaveAs(File("dwa.wzt"));
    // A new application in between, so the values checked next come from the saved file.
    Window().Actions().New->trigger();
    Window().Files().OpenFile(File("dwa.wzt"));
    Window().RefreshNow();
    QCOMPARE(Find<QTableWidget>("Zadania")->rowCount(), 2);
    Window().Tasks().OpenTask(1);
    QCOMPARE(Edit("B1_TytulZadania")->text(), QString("Zadanie numer 3"));
    QCOMPARE(Edit("B3_1_1")->text(), QString("30"));
    Window().Tasks().OpenTask(0);
    QCOMPARE(Edit("B9R2_KosztyInwest")->text(), QString::fromStdString(FormatCash(100.0)));
  }

  // The same three-task application typed into the window and set with the tool: the same bytes.
  void theWindowAndTheToolWriteTheSameFilledApplication() {
    NewWithTasks(3);
    // The text of type item 3 is kept so the tool can be given the same text.
    const QString type = Field<QComboBox>("B1_NazwaZadania")->itemText(3);
    Window().Tasks().OpenTask(0);
    Pick("B1_NazwaZadania", 3);
    Enter("B1_TytulZadania", "Pierwsze");
    Enter("B3_1_2", "4");
    Window().Tasks().OpenTask(2);
    Pick("B1_IleLat", 1);
    Enter("B9R3_KosztyBiezace", "1234,5");
    Enter("B9R3_WartWkladuRzecz", "10");
    Enter("B1_TytulZadania", "Trzecie");
    // The cost field's text after leaving it, typed as "1234,5", is passed to the tool so both
    // sides set the same value.
    const QString cost = Edit("B9R3_KosztyBiezace")->text();
    SaveAs(File("okno.wzt"));

    const std::string path = File("narzedzie.wzt").toStdString();
    std::ostringstream out, err;
    // The tool makes a new application and adds two tasks, giving three tasks as in the window.
    QCOMPARE(cli::RunWzt({"nowy", path}, out, err), 0);
    QCOMPARE(cli::RunWzt({"dodaj-zadanie", path}, out, err), 0);
    QCOMPARE(cli::RunWzt({"dodaj-zadanie", path}, out, err), 0);
    // Tool names carry the task number after the section: B1_1_ for task 1 and B9R3_3_ for task 3,
    // while B3_1_1_2 is B3_1_2 of task 1. The period count is given as the same item text the
    // window picked.
    QCOMPARE(cli::RunWzt({"ustaw", path, "B1_1_NazwaZadania=" + type.toStdString(), "B1_1_TytulZadania=Pierwsze",
                          "B3_1_1_2=4", "B1_3_IleLat=" + Field<QComboBox>("B1_IleLat")->itemText(1).toStdString(),
                          "B9R3_3_KosztyBiezace=" + cost.toStdString(),
                          "B9R3_3_WartWkladuRzecz=" + Edit("B9R3_WartWkladuRzecz")->text().toStdString(),
                          "B1_3_TytulZadania=Trzecie"},
                         out, err),
             0);
    const std::string window = ReadFileBytes(File("okno.wzt").toStdString());
    const std::string tool = ReadFileBytes(path);
    // Row heights are removed from both files; everything else must match byte for byte.
    QCOMPARE(WithoutRowHeights(window), WithoutRowHeights(tool));
  }
};

QTEST_MAIN(TaskPagesTest)
#include "TaskPagesTest.moc"
