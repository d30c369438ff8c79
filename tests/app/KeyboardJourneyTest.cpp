#include "app/CellEditor.hpp"
#include "app/FileCommands.hpp"
#include "app/GridWidget.hpp"
#include "app/QtFormHost.hpp"
#include "app/ScheduleGrid.hpp"
#include "app/VerificationPage.hpp"
#include "app/WindowTest.hpp"
#include "core/budget/BudgetGrid.hpp"
#include "core/document/Document.hpp"
#include "core/schedule/ProjectSchedule.hpp"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>

using namespace wzt;
using namespace wzt::app;

// A whole application worked with the keyboard alone, as someone who does not use a mouse works
// it: no mouse event anywhere. The dialogs (file names, the print dialog) answer from the script.
// With WZT_SHOTS set to a folder, each step leaves a picture of the window there.
class KeyboardJourneyTest : public WindowTest {
  Q_OBJECT

  QWidget* Focused() { return QApplication::focusWidget(); }
  // A key to wherever the keyboard is: an open menu, else the focused control, else the window.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::activePopupWidget();
    if (!target) target = Focused();
    if (!target) target = &Window();
    QTest::keyClick(target, key, modifiers);
    QApplication::processEvents();
  }
  void Type(const QString& text) {
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, Focused(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    Window().RefreshNow();
  }
  // Alt and the menu's letter, then the arrows down to the item and Enter.
  void ChooseFromMenu(Qt::Key menuLetter, const QString& item) {
    Press(menuLetter, Qt::AltModifier);
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    for (int step = 0; !menu->activeAction() || menu->activeAction()->text().remove('&') != item; ++step) {
      QVERIFY2(step < 20, qPrintable("no item " + item));
      Press(Qt::Key_Down);
    }
    Press(Qt::Key_Return);
  }
  // F6 takes the keyboard to the navigator; Home and Down go along the nodes of the path, Right
  // opens a closed one on the way; the page follows after the navigator's short delay.
  void Navigate(const QStringList& path) {
    Press(Qt::Key_F6);
    QCOMPARE(Focused(), &Window().NavigatorTree());
    Press(Qt::Key_Home);
    for (const QString& node : path) {
      for (int step = 0; Window().NavigatorTree().currentIndex().data().toString() != node; ++step) {
        QVERIFY2(step < 80, qPrintable("no node " + node));
        Press(Qt::Key_Down);
      }
      if (node != path.back() && !Window().NavigatorTree().isExpanded(Window().NavigatorTree().currentIndex()))
        Press(Qt::Key_Right);
    }
    QTest::qWait(600);
    Window().RefreshNow();
  }
  void Navigate(const QString& node) { Navigate(QStringList{node}); }
  // Tab until the control named has the keyboard.
  void TabTo(QWidget* control) {
    for (int step = 0; Focused() != control && !(control && control->isAncestorOf(Focused())); ++step) {
      QVERIFY2(step < 60, qPrintable("Tab never reaches " + (control ? control->objectName() : QString("?"))));
      Press(Qt::Key_Tab);
    }
  }
  template <typename Widget>
  Widget* Field(const char* baseName) {
    auto* widget = qobject_cast<Widget*>(Window().Host().WidgetOf(baseName));
    if (!widget) qFatal("no field %s", baseName);
    return widget;
  }
  // Tab through the cells of a grid until the cell is reached.
  void TabToCell(GridWidget& grid, int col, int row) {
    for (int step = 0; grid.Grid().Col() != col || grid.Grid().Row() != row; ++step) {
      QVERIFY2(step < 200, qPrintable(QString("Tab never reaches cell %1, %2").arg(col).arg(row)));
      Press(Qt::Key_Tab);
    }
  }
  static int RowNumbered(TStringGridEx& grid, int column, const std::string& number) {
    for (int row = grid.FixedRows(); row < grid.RowCount(); ++row)
      if (grid.Cells(column, row) == number) return row;
    return -1;
  }
  void Shoot(const char* name) {
    const QByteArray folder = qgetenv("WZT_SHOTS");
    if (!folder.isEmpty()) Window().grab().save(QString(folder) + "/" + name);
  }

 private slots:
  void cleanup() { window_.reset(); }

  void aWholeApplicationByKeyboardAlone() {
    OpenWindow({900, 700}, Shown::Active);
    dialogs_->answers = {Answer::No, Answer::No, Answer::No, Answer::No};

    // 1. A new application: Alt+L, "Nowy wniosek".
    ChooseFromMenu(Qt::Key_L, "Nowy wniosek");
    QVERIFY(Window().Document());
    Shoot("journey-1-new.png");

    // 2. A field of part A: the navigator to the section, Tab into its first field.
    Navigate("Nazwa i adres Wnioskodawcy");
    QCOMPARE(Window().MainNotebook().currentIndex(), PageIndex(Page::PartA));
    auto* fullName = Window().Host().WidgetOf("A1_PelnaNazwa");
    Press(Qt::Key_Tab);
    QCOMPARE(Focused(), fullName);  // the first Tab after the navigator lands on the section's first field
    Type("Fundacja Krok po Kroku");
    Shoot("journey-2-part-a.png");

    // 3. The task's type and its periods: arrows in the lists.
    Navigate({"Zadanie 1", "Opis zadania"});
    QCOMPARE(Window().MainNotebook().currentIndex(), PageIndex(Page::Task));
    auto* type = Field<QComboBox>("B1_NazwaZadania");
    TabTo(type);
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    QCOMPARE(type->currentIndex(), 1);
    auto* periods = Field<QComboBox>("B1_IleLat");
    TabTo(periods);
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    QCOMPARE(periods->currentIndex(), 1);
    Window().RefreshNow();
    Shoot("journey-3-task.png");

    // 4. A budget item: into the table with Tab, across its cells with Tab, committed with Enter.
    Navigate("Zadanie 1: Budżet zadania");
    QCOMPARE(Window().MainNotebook().currentIndex(), PageIndex(Page::BZ5));
    auto* costs = Field<GridWidget>("BZ5_Grid");
    TabTo(costs);
    const int item = RowNumbered(costs->Grid(), kNumberColumn, "1.1.1");
    TabToCell(*costs, kCostNameColumn, item);
    Type("Trener");
    TabToCell(*costs, kFundColumn, item);
    Type("1000");
    Press(Qt::Key_Return);
    QCOMPARE(QString::fromStdString(costs->Grid().Cells(kFundColumn, item)), QString("1 000,00 zł"));
    Shoot("journey-4-budget.png");

    // 5. A tick in the project schedule: a sub-task named, Tab to a month, the space bar.
    Navigate("Harmonogram realizacji projektu");
    auto* schedule = Field<ProjectScheduleWidget>("AZ4_Grid");
    TabTo(schedule);
    const int subTask = RowNumbered(schedule->Grid(), ProjectSchedule::kNumberColumn, "1.1");
    QVERIFY(subTask > 0);
    TabToCell(*schedule, ProjectSchedule::kNameColumn, subTask);
    Type("Szkolenie");
    Press(Qt::Key_Return);
    Press(Qt::Key_Tab);
    Press(Qt::Key_Space);
    QVERIFY(Window().Document()->GetAZ4SubJobsCount(0) >= 1);
    bool ticked = false;
    for (int month = 1; month <= 40 && !ticked; ++month) ticked = Window().Document()->GetAZ4SubJobMonthChecked(0, 0, month);
    QVERIFY(ticked);
    Shoot("journey-5-schedule.png");

    // 6. The verification: its node, Tab to its button, Enter.
    Navigate("Weryfikacja Wniosku");
    VerificationPage& page = Window().VerificationView();
    Press(Qt::Key_Tab);
    QCOMPARE(Focused(), &page.VerifyButton());
    Press(Qt::Key_Return);
    QCOMPARE(page.Status(), VerificationStatus::Failed);
    Shoot("journey-6-verified.png");

    // 7. An error followed with Enter: Tab to the list, the arrows to the entry about the town.
    TabTo(&page.List());
    auto entryAbout = [&](const char* field) {
      for (int row = 0; row < page.Entries().rowCount(); ++row)
        if (page.Entries().At(row).Entry.Field == field && page.Entries().At(row).Entry.Kind == EntryKind::Error) return row;
      return -1;
    };
    const int town = entryAbout("A1_Miejscowosc");
    QVERIFY(town >= 0);
    QVERIFY(entryAbout("A1_PelnaNazwa") < 0);  // typed in step 2
    for (int step = 0; page.List().currentIndex().row() != town; ++step) {
      QVERIFY(step < 200);
      Press(Qt::Key_Down);
    }
    Press(Qt::Key_Return);
    QCOMPARE(Focused(), Window().Host().WidgetOf("A1_Miejscowosc"));
    Shoot("journey-7-followed.png");

    // 8. Fixed, and 9. verified again: the town's error is gone.
    Type("Poznań");
    Navigate("Weryfikacja Wniosku");
    Press(Qt::Key_Tab);
    Press(Qt::Key_Return);
    QVERIFY(page.Entries().rowCount() > 0);
    QVERIFY(entryAbout("A1_Miejscowosc") < 0);
    Shoot("journey-9-verified-again.png");

    // 10. A test print into a PDF file: Alt+L, "Wydruk próbny".
    const QString pdf = File("proba.pdf");
    dialogs_->printTo = pdf;
    ChooseFromMenu(Qt::Key_L, "Wydruk próbny");
    QVERIFY2(Focused(), "the keyboard has a place again after printing");
    QTRY_VERIFY(QFile(pdf).size() > 10000);

    // 11. Saved with Ctrl+S under the name the save dialog is given.
    dialogs_->fileNames = {File("klawiatura.wzt")};
    Press(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QFile::exists(File("klawiatura.wzt")));
    QVERIFY(!Window().Document()->IsModified());
    QVERIFY(!Window().windowTitle().contains('*'));
    Shoot("journey-11-saved.png");
  }
};

QTEST_MAIN(KeyboardJourneyTest)
#include "KeyboardJourneyTest.moc"
