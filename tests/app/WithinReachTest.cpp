#include "app/BalloonHint.hpp"
#include "app/FileCommands.hpp"
#include "app/GridWidget.hpp"
#include "app/CellEditor.hpp"
#include "app/QtFormHost.hpp"
#include "app/TaskPages.hpp"
#include "app/VerificationPage.hpp"
#include "app/VisualBell.hpp"
#include "app/WindowTest.hpp"
#include "cli/Commands.hpp"
#include "core/document/Document.hpp"
#include "core/document/Configuration.hpp"
#include "core/budget/BudgetGrid.hpp"
#include "core/refresh/TaskChoices.hpp"
#include "core/validation/Amounts.hpp"
#include "core/xml/XmlHelpers.hpp"

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeView>
#include <QLineEdit>
#include <QRegion>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <sstream>

using namespace wzt;
using namespace wzt::app;

// What a person reaches by mouse and by keyboard, and how typed amounts are taken: the period
// tabs at any width, the full stop in amounts, the visual bell, the tool's values stored as the
// window stores them.
class WithinReachTest : public WindowTest {
  Q_OBJECT

  bool bell_ = false;  // whether the last typing flashed its field
  QString fundCell_;   // the budget cell as the last typing left it
  void NewApplication() {
    Window().Actions().New->trigger();
    Window().Tasks().OpenTask(0);
    Window().RefreshNow();
  }
  void ChoosePeriods(int index) {
    Field<QComboBox>("B1_IleLat")->setCurrentIndex(index);
    Window().RefreshNow();
  }

  // Where a click lands on a tab as the bar shows it now: the middle of its uncovered part, or
  // nothing when too little of it shows to be clicked.
  static std::optional<QPoint> ClickableSpotOf(QTabBar& bar, int tab) {
    QRegion shown = QRegion(bar.tabRect(tab)).intersected(bar.rect());
    for (QToolButton* arrow : bar.findChildren<QToolButton*>())
      if (arrow->isVisible()) shown -= arrow->geometry();
    const QRect part = shown.boundingRect();
    if (shown.isEmpty() || part.width() < 12) return std::nullopt;
    return part.center();
  }
  static QToolButton* Arrow(QTabBar& bar, Qt::ArrowType direction) {
    for (QToolButton* arrow : bar.findChildren<QToolButton*>())
      if (arrow->arrowType() == direction) return arrow;
    return nullptr;
  }
  // Clicks a tab as a person does: the bar's arrows first, as long as the tab cannot be clicked.
  void ClickTab(QTabBar& bar, int tab) {
    for (int arrowClicks = 0; !ClickableSpotOf(bar, tab); ++arrowClicks) {
      QVERIFY2(arrowClicks < 10, qPrintable(QString("tab %1 never comes into reach").arg(tab + 1)));
      const bool right = bar.tabRect(tab).left() >= bar.width() / 2;
      QToolButton* arrow = Arrow(bar, right ? Qt::RightArrow : Qt::LeftArrow);
      QVERIFY2(arrow && arrow->isVisible() && arrow->isEnabled(),
               qPrintable(QString("tab %1 is out of reach and its arrow does not work").arg(tab + 1)));
      QTest::mouseClick(arrow, Qt::LeftButton);
    }
    QTest::mouseClick(&bar, Qt::LeftButton, {}, *ClickableSpotOf(bar, tab));
  }

  // Typed character by character; "#" is the keypad's decimal key.
  void Type(QWidget* target, const QString& text) {
    for (QChar c : text) {
      if (c == '#')
        QTest::keyClick(target, Qt::Key_Period, Qt::KeypadModifier);
      else
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
  // A value typed into a field, which is then left for another, as a person does.
  void EnterInto(const char* baseName, const QString& text, const char* next, int task = 0) {
    QLineEdit* edit = Edit(baseName);
    Window().GoToControl(edit, task);
    edit->selectAll();
    Type(edit, text);
    bell_ = BellShownOver(*edit);
    Window().GoToControl(Edit(next), task);
    Window().RefreshNow();
  }
  GridWidget& Costs() { return *Field<GridWidget>("BZ5_Grid"); }
  // A budget item's amount from DORVA, typed into its cell and committed with Enter.
  void TypeFundOfFirstItem(const QString& text) {
    Window().Host().ShowPage(Page::BZ5);
    Window().RefreshNow();
    TStringGridEx& costs = Costs().Grid();
    int row = costs.FixedRows();
    while (costs.Cells(kNumberColumn, row) != "1.1.1") ++row;
    QVERIFY(Costs().MoveTo({kFundColumn, row}));
    QLineEdit& field = Costs().Editor().Field();
    Type(&field, text);
    bell_ = BellShownOver(field);
    QTest::keyClick(&field, Qt::Key_Return);
    Window().RefreshNow();
    fundCell_ = QString::fromStdString(costs.Cells(kFundColumn, row));
  }

 private slots:
  void cleanup() { window_.reset(); }

  // For every choice of periods, at the default size and at the narrowest: every shown period
  // tab of B3 and B9 clicked (its arrows used where the bar is too short), the sheet below is that
  // period's, and the bar shows the chosen tab, also after the window is resized.
  void everyShownPeriodTabIsReachedByMouse_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("choice");
    const int choices = static_cast<int>(PeriodChoices(Configuration()).size());
    for (QSize size : {QSize(900, 700), QSize(788, 546)})
      for (int choice = -1; choice < choices; ++choice)
        QTest::addRow("%dx%d, choice %d", size.width(), size.height(), choice) << size << choice;
  }
  void everyShownPeriodTabIsReachedByMouse() {
    QFETCH(QSize, size);
    QFETCH(int, choice);
    OpenWindow(size);
    NewApplication();
    ChoosePeriods(choice);
    for (const char* section : {"B3", "B9"}) {
      auto* tabs = Find<QTabWidget>(QString(section) + "_PageControl");
      QTabBar& bar = *tabs->tabBar();
      int shown = 0;
      for (int period = 1; period <= tabs->count(); ++period) {
        if (!PeriodSheetShown(Configuration(), choice, period)) continue;
        ++shown;
        Window().GoToControl(tabs, -1);
        ClickTab(bar, tabs->indexOf(Find(QString("%1_Sheet%2").arg(section).arg(period))));
        QCOMPARE(tabs->currentWidget()->objectName(), QString("%1_Sheet%2").arg(section).arg(period));
        QVERIFY(tabs->currentWidget()->isVisible());
        QVERIFY(ClickableSpotOf(bar, bar.currentIndex()));
        // A narrower and a wider window later: the bar still shows the sheet's tab.
        for (int width : {size.width() + 300, size.width()}) {
          Window().resize(width, size.height());
          QTest::qWait(20);
          QVERIFY2(ClickableSpotOf(bar, bar.currentIndex()),
                   qPrintable(QString("at %1 px the bar hides the tab of the shown sheet").arg(width)));
        }
      }
      QVERIFY(shown >= 3);
    }
  }

  // Amounts as people type them, into a money field of B9 and into a money cell of the budget:
  // the full stop (or the keypad's key) is the decimal comma while the amount has none; every
  // refused key flashes the field as well as beeping. The stored text feeds the totals.
  void typedAmountsAreStoredAsTheyWereMeant_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("refused");
    QTest::newRow("full stop") << "12.50" << "12,50 zł" << false;
    QTest::newRow("comma") << "12,50" << "12,50 zł" << false;
    QTest::newRow("thousands") << "1 234,5" << "1 234,50 zł" << false;
    QTest::newRow("whole") << "1250" << "1 250,00 zł" << false;
    QTest::newRow("letters") << "abc" << "" << true;
    QTest::newRow("second full stop") << "12..5" << "12,50 zł" << true;
    QTest::newRow("keypad") << "12#5" << "12,50 zł" << false;
  }
  void typedAmountsAreStoredAsTheyWereMeant() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, refused);
    OpenWindow({1100, 800}, Shown::Active);
    NewApplication();
    const QString total = stored.isEmpty() ? QString("0,00 zł") : stored;

    EnterInto("B9R2_WysSrotFinans", typed, "B9R2_KosztyBiezace");
    QCOMPARE(Edit("B9R2_WysSrotFinans")->text(), stored);
    QCOMPARE(bell_, refused);
    QCOMPARE(Edit("B9R2_WkladWlasny2")->text(), total);  // own contribution: B.1 with B.2

    TypeFundOfFirstItem(typed);
    QCOMPARE(fundCell_, total);  // a cell emptied of letters keeps its amount
    QCOMPARE(bell_, refused);
    QCOMPARE(Edit("B9_WnioskowanaKwota")->text(), total);
  }

  // The same text stores the same value from the window, typed whole and the field left, and from
  // the tool's "ustaw".
  void theToolStoresWhatLeavingTheFieldStores_data() {
    QTest::addColumn<QString>("text");
    for (const char* text : {"1250", "1 234,5", "12,5 zł", "100 PLN"}) QTest::newRow(text) << QString(text);
  }
  void theToolStoresWhatLeavingTheFieldStores() {
    QFETCH(QString, text);
    OpenWindow({1100, 800}, Shown::Active);
    NewApplication();
    EnterInto("B9R2_WysSrotFinans", text, "B9R2_KosztyBiezace");
    const QString window = Edit("B9R2_WysSrotFinans")->text();

    const QString file = File(qPrintable(QString("narzedzie-%1.wzt").arg(QTest::currentDataTag())));
    const std::string path = file.toStdString();
    std::ostringstream out, err;
    QCOMPARE(cli::RunWzt({"nowy", path}, out, err), 0);
    QCOMPARE(cli::RunWzt({"ustaw", path, "B9R2_1_WysSrotFinans=" + text.toStdString()}, out, err), 0);
    dialogs_->answers = {Answer::No};  // the typed application is not saved
    Window().Files().OpenFile(file);
    Window().Tasks().OpenTask(0);
    QCOMPARE(Edit("B9R2_WysSrotFinans")->text(), window);
    QCOMPARE(window, QString::fromStdString(FormatCash(*ReadCashAmount(text.toStdString()))));
  }

  // A refused account number keeps the cell's editor open, visibly: a click on another field
  // shows the balloon again at the cell and flashes it, the clicked field does not take the caret,
  // and what is typed next goes into the cell where the caret is seen. Esc gives the stored value
  // back, and the click then reaches the field.
  void aRefusedCellKeepsTheCaretWhereItIsSeen() {
    OpenWindow({1100, 800}, Shown::Active);
    NewApplication();
    auto* accounts = Field<GridWidget>("AZ3_Rachunki");
    QLineEdit* signature = Edit("AZ3_Podpis");
    Window().GoToControl(accounts, -1);
    QVERIFY(accounts->MoveTo({1, 1}));
    QLineEdit& cell = accounts->Editor().Field();
    Type(&cell, "1234");
    QTest::keyClick(&cell, Qt::Key_Return);
    QVERIFY(Window().Balloon().IsShown());

    Window().Balloon().HideTip();
    QTest::mouseClick(signature, Qt::LeftButton);
    Window().RefreshNow();
    QVERIFY(Window().Balloon().IsShown());
    QCOMPARE(Window().Balloon().Owner(), &accounts->Editor());
    QVERIFY(BellShownOver(cell));
    QCOMPARE(QApplication::focusWidget(), &cell);
    QVERIFY(!signature->hasFocus());
    QVERIFY(signature->palette().color(QPalette::Base) != QColor(255, 255, 204));  // not tinted as focused

    Type(QApplication::focusWidget(), "Jan 12");
    QCOMPARE(signature->text(), QString());
    QCOMPARE(cell.text(), QString("123412"));  // the letters and the space refused in the account cell

    QTest::keyClick(&cell, Qt::Key_Escape);
    QTest::mouseClick(signature, Qt::LeftButton);
    QTRY_VERIFY(signature->hasFocus());
    Type(signature, "Jan");
    QCOMPARE(signature->text(), QString("Jan"));
  }

  // From the navigator, Tab reaches the page's first control, and then every control of the
  // verification page in reading order; Enter starts the verification and follows an entry to its
  // field, Space too; an entry about a table's cell selects that cell.
  void theVerificationPageIsWorkedByKeyboard() {
    OpenWindow({1100, 800}, Shown::Active);
    NewApplication();
    Window().EditVerifyExecute();
    VerificationPage& page = Window().VerificationView();
    auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
      QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    QTest::keyClick(&Window(), Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), &Window().NavigatorTree());
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &page.VerifyButton());
    press(Qt::Key_Return);
    QCOMPARE(page.Status(), VerificationStatus::Failed);
    QVERIFY(page.Entries().rowCount() > 10);
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("WerShowOnlyErrors"));
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &page.List());

    // The first error about a field, reached with the arrows and followed with Enter.
    auto firstErrorAbout = [&](auto wanted) {
      for (int row = 0; row < page.Entries().rowCount(); ++row)
        if (page.Entries().At(row).Entry.Kind == EntryKind::Error && wanted(page.Entries().At(row).Entry)) return row;
      return -1;
    };
    const int fieldRow = firstErrorAbout([](const VerificationEntry& entry) { return entry.Field == "A1_PelnaNazwa"; });
    QVERIFY(fieldRow >= 0);
    page.List().setCurrentIndex(page.Entries().index(0));
    for (int row = 0; row < fieldRow; ++row) press(Qt::Key_Down);
    QCOMPARE(page.List().currentIndex().row(), fieldRow);
    press(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), Window().Host().WidgetOf("A1_PelnaNazwa"));

    // A cell of the bank accounts' table: its entry selects that very cell.
    Window().GoToControl(Field<GridWidget>("AZ3_Rachunki"), -1);
    auto* accounts = Field<GridWidget>("AZ3_Rachunki");
    QVERIFY(accounts->MoveTo({0, 1}));
    Type(&accounts->Editor().Field(), "Bank");
    QTest::keyClick(&accounts->Editor().Field(), Qt::Key_Return);
    QVERIFY(accounts->MoveTo({0, 1}));
    Window().EditVerifyExecute();
    QTest::mouseClick(&page.VerifyButton(), Qt::LeftButton);
    const int cellRow = firstErrorAbout([](const VerificationEntry& entry) { return entry.Field == "AZ3_Rachunki"; });
    QVERIFY(cellRow >= 0);
    const VerificationEntry& entry = page.Entries().At(cellRow).Entry;
    QVERIFY2(QString::fromStdString(entry.Text).contains("kolumna \"nr rachunku\""), entry.Text.c_str());
    QCOMPARE(entry.Row, 1);
    QCOMPARE(entry.Column, 1);
    page.List().setFocus(Qt::TabFocusReason);
    page.List().setCurrentIndex(page.Entries().index(cellRow));
    press(Qt::Key_Space);
    QCOMPARE(accounts->Grid().Col(), 1);
    QCOMPARE(accounts->Grid().Row(), 1);
    QCOMPARE(QApplication::focusWidget(), &accounts->Editor().Field());
  }

  // Enter on a row of the task list opens its task; the second question before removing a task
  // that holds a title is a warning with "Tak" and "Anuluj".
  void theTaskListIsWorkedByKeyboard() {
    OpenWindow({1100, 800}, Shown::Active);
    NewApplication();
    Window().Tasks().AddTask();
    EnterInto("B1_TytulZadania", "Warsztaty", "B1_Od", 1);
    Window().Host().ShowPage(Page::Tasks);
    Window().RefreshNow();
    QTableWidget& list = Window().Tasks().TaskList();
    list.setFocus(Qt::TabFocusReason);
    list.setCurrentCell(0, 1);
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Return);
    QCOMPARE(Window().MainNotebook().currentIndex(), PageIndex(Page::Task));
    QCOMPARE(Window().Document()->CurrentJob(), 1);

    Window().Host().ShowPage(Page::Tasks);
    Window().RefreshNow();
    list.setCurrentCell(1, 1);
    dialogs_->answers = {Answer::Yes, Answer::Cancel};
    auto* remove = Find<QPushButton>("Zadania_Usun");
    remove->setFocus(Qt::TabFocusReason);
    QTest::keyClick(remove, Qt::Key_Return);  // Enter presses a button of the window, as Space does
    QCOMPARE(dialogs_->asked.size(), 2);
    QCOMPARE(dialogs_->warned, QStringList{dialogs_->asked.back()});
    QCOMPARE(Window().Document()->JobsCount(), 2);  // "Anuluj" keeps it
  }

  // The calendar opens on the field's date whenever the field's check takes it.
  void theDatePickerOpensOnTheFieldsDate() {
    OpenWindow({1100, 800});
    NewApplication();
    const struct {
      QString text;
      QDate preset;
    } cases[] = {{"2009-1-5", QDate(2009, 1, 5)},
                 {"2009 - 01 - 05", QDate(2009, 1, 5)},
                 {"2010-13-45", QDate::currentDate()},
                 {"", QDate::currentDate()}};
    for (const auto& c : cases) {
      Edit("B1_Od")->setText(c.text);
      QTest::mouseClick(Find<QToolButton>("B1_Od_Btn"), Qt::LeftButton);
      QCOMPARE(dialogs_->preset, c.preset);
      QCOMPARE(Edit("B1_Od")->text(), c.text);  // nothing chosen: the text stays
    }
  }

  // Closing the window while the verification runs is refused with the beep and a flash of the
  // running verification, and nothing is asked.
  void closingIsRefusedVisiblyWhileTheVerificationRuns() {
    OpenWindow({1100, 800});
    NewApplication();
    Window().EditVerifyExecute();
    bool closed = true, flashed = false;
    QTimer::singleShot(0, &Window(), [&] {
      closed = Window().close();
      flashed = BellShownOver(Window().VerificationView());
    });
    QTest::mouseClick(&Window().VerificationView().VerifyButton(), Qt::LeftButton);
    QCOMPARE(Window().VerificationView().Status(), VerificationStatus::Failed);  // the run went to its end
    QVERIFY(!closed);
    QVERIFY(flashed);
    QVERIFY(dialogs_->asked.isEmpty());
    QVERIFY(Window().isVisible());
  }
};

QTEST_MAIN(WithinReachTest)
#include "WithinReachTest.moc"
