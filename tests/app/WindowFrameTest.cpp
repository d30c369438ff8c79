// The frame of the window as a person meets it: Polish dialogs and calendar, the date picker under
// the keyboard, toolbar pictures that mean their commands, the status bar panels, and the
// notification bar that never pushes the form away nor moves what is being clicked.
#include "app/Application.hpp"
#include "app/DatePicker.hpp"
#include "app/MainWindow.hpp"
#include "app/Notifications.hpp"
#include "app/PageLayout.hpp"
#include "app/QtFormHost.hpp"

#include <QAction>
#include <clocale>
#include <cstdio>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace wzt::app;

// Each test slot gets a fresh main window: init builds, shows and activates it before the slot,
// and cleanup destroys it afterwards, so no notifications, focus or scroll positions carry over
// from one test to the next.
class WindowFrameTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TMain> window_;

  // Window() dereferences window_ without a check, so it is only usable between init and cleanup.
  TMain& Window() { return *window_; }
  // Looks up a control's widget by its base name through the window's form host; callers cast it
  // to the widget type they expect.
  QWidget* Field(const char* baseName) { return Window().Host().WidgetOf(baseName); }
  NotificationBar& Bar() { return Window().Notifications(); }

 private slots:
  void init() {
    window_ = std::make_unique<TMain>();
    window_->show();
    window_->activateWindow();
    // Later focus and keyboard checks need this window to be the active one; if activation never
    // arrives, init fails and the slot does not run.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }
  void cleanup() { window_.reset(); }

  void standardDialogsAndTheCalendarSpeakPolish() {
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    // Button texts carry an ampersand shortcut marker, removed so that only the translated words
    // are compared.
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove('&'), QString("Anuluj"));
    QCOMPARE(buttons.button(QDialogButtonBox::Save)->text().remove('&'), QString("Zachowaj"));
    QCalendarWidget calendar;
    QCOMPARE(calendar.locale().language(), QLocale::Polish);
    QCOMPARE(calendar.locale().standaloneMonthName(12), QString("grudzień"));
    QCOMPARE(calendar.locale().firstDayOfWeek(), Qt::Monday);
  }

  // The file dialog writes the dates of files in the system locale: ours, whatever the desktop's,
  // while the C library's numbers stay as they were.
  void theFileDialogWritesPolishDates() {
    QTemporaryDir folder;
    QFile file(folder.filePath("Wniosek.wzt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file's modification time is fixed, so the model's date column can be compared with an
    // exact "2026-12-13 09:05": year-month-day and a 24-hour clock.
    QVERIFY(file.setFileTime(QDateTime(QDate(2026, 12, 13), QTime(9, 5)), QFileDevice::FileModificationTime));
    file.close();
    QFileSystemModel files;
    files.setRootPath(folder.path());
    QModelIndex dated;
    // QFileSystemModel fills in its rows asynchronously, so the lookup is retried until the index
    // in column 3, the modification date, is valid and its text is not empty.
    QTRY_VERIFY((dated = files.index(file.fileName(), 3)).isValid() && !dated.data().toString().isEmpty());
    QCOMPARE(dated.data().toString(), QString("2026-12-13 09:05"));
    QCOMPARE(QLocale::system().language(), QLocale::Polish);
    char number[16];
    // The C library must still write a decimal point: 1.5 comes out as "1.5", not with a comma, so
    // its numeric formatting is not switched to Polish along with Qt's locale.
    std::snprintf(number, sizeof number, "%.1f", 1.5);
    QCOMPARE(QString(number), QString("1.5"));
  }

  void theDatePickerTakesTheKeyboardWhenItOpens() {
    auto* button = new QPushButton("…", &Window());
    button->show();
    QString focusedIn;
    // PickDate runs until a date is chosen or its popup closes, so the checks are queued on a 100
    // ms timer. When no calendar holds the focus, the popup is closed so PickDate returns and the
    // test fails on focusedIn rather than hanging.
    QTimer::singleShot(100, this, [&focusedIn] {
      QWidget* focused = QApplication::focusWidget();
      for (QWidget* w = focused; w; w = w->parentWidget())
        if (qobject_cast<QCalendarWidget*>(w)) focusedIn = "calendar";
      if (focusedIn.isEmpty()) {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        return;
      }
      // Starting from 2010-03-01, Right moves to 2010-03-02 and Return accepts it, which is the
      // date compared below.
      QTest::keyClick(focused, Qt::Key_Right);  // the next day
      QTest::keyClick(focused, Qt::Key_Return);
    });
    const std::optional<QDate> chosen = PickDate(button, QDate(2010, 3, 1));
    QCOMPARE(focusedIn, QString("calendar"));
    QCOMPARE(chosen, std::optional<QDate>(QDate(2010, 3, 2)));
  }

  void everyToolbarPictureComesFromTheIconThemeByItsCommandsName() {
    const WindowActions& a = Window().Actions();
    // Each toolbar command is paired with the icon-theme name its icon must carry.
    const std::pair<QAction*, const char*> pictures[] = {
        {a.New, "document-new"},     {a.Open, "document-open"}, {a.Save, "document-save"},
        {a.Print, "document-print"}, {a.TestPrint, "printer"},  {a.Preview, "document-print-preview"},
        {a.Cut, "edit-cut"},         {a.Copy, "edit-copy"},     {a.Paste, "edit-paste"},
        {a.Clear, "edit-delete"},
    };
    auto* toolbar = Window().findChild<QToolBar*>("ActionToolBar");
    QVERIFY(toolbar);
    for (const auto& [action, name] : pictures) {
      const QIcon icon = action->icon();
      QVERIFY2(toolbar->actions().contains(action), qPrintable(action->objectName()));
      QCOMPARE(icon.name(), QString(name));
      // A non-null 22×22 pixmap shows that the theme actually resolved the name, not only that the
      // name was set.
      QVERIFY2(!icon.pixmap(22, 22).isNull(), name);
    }
  }

  void aHintGoesIntoItsPanelAndTheVersionStays() {
    auto* version = Window().statusBar()->findChild<QLabel*>("StatusPanel0");
    auto* hints = Window().statusBar()->findChild<QLabel*>("StatusPanel1");
    QVERIFY(version && hints);
    QCOMPARE(version->text(), QString("Wersja Generatora Wniosków: 1.2.004.006"));
    // The version panel needs at least 235 pixels, and no less than the rendered width of its text
    // in its own font.
    QVERIFY(version->width() >= 235);
    QVERIFY2(version->width() >= version->fontMetrics().horizontalAdvance(version->text()), "the whole version shows");
    QStatusTipEvent tip("Zapisuje wniosek WZT.");
    QApplication::sendEvent(&Window(), &tip);
    QVERIFY(version->isVisible());
    QCOMPARE(hints->text(), QString("Zapisuje wniosek WZT."));
    QVERIFY(hints->isVisible());
    // The hint panel must lie wholly to the right of the version panel.
    QVERIFY(hints->geometry().left() >= version->geometry().right());
    // An empty status tip clears the hint.
    QStatusTipEvent cleared{QString()};
    QApplication::sendEvent(&Window(), &cleared);
    QVERIFY(version->isVisible());
    // Without a hint the panel shows the verification's status again.
    QCOMPARE(hints->text(), QString("Wniosek nie został jeszcze zweryfikowany."));
  }

  void sixNotificationsTakeTheNewestsHeightAndEachShowsItsWholeText() {
    Window().Actions().New->trigger();
    QWidget* notebook = &Window().MainNotebook();
    const int notebookHeight = notebook->height();
    const QString longText =
        "To nie jest prawidłowa kwota pieniężna!\r\nPrawidłowa kwota pieniężna ma ma format \"9 999,00\", plus "
        "opcjonalnie \"zł\" lub \"PLN\".";
    // Odd-numbered notes get the long two-line text and even ones the short text, so six notes of
    // mixed heights pile up, all pointing at the street field.
    for (int i = 0; i < 6; ++i)
      Bar().Add(NotificationBar::Error, "Błąd weryfikacji!", i % 2 ? longText : "Nieprawidłowy numer NIP!",
                Field("A1_Ulica"), 0);
    QCOMPARE(Bar().Count(), 6);
    // The bar animates its height, so the check waits until the height reaches its target.
    QTRY_COMPARE(Bar().height(), Bar().TargetHeight());
    const int newest = Bar().Newest()->height();
    // With several notes the bar is as tall as the newest note plus 6 and 20 pixels; a 40-pixel
    // newest note gives 66. The older notes are then reached by scrolling.
    QCOMPARE(Bar().height(), newest + 6 + 20);
    // The notebook may lose less than twice the newest note's height.
    QVERIFY2(notebook->height() > notebookHeight - 2 * newest, "the form keeps its room");
    QVERIFY(Bar().Box().verticalScrollBar()->maximum() > 0);  // the others are scrolled to
    for (QLabel* text : Bar().findChildren<QLabel*>("NotificationText"))
      QVERIFY2(text->height() >= text->heightForWidth(text->width()), qPrintable(text->text()));
    // One note: its own height and 6 pixels.
    while (Bar().Count() > 1) QTest::keyClick(&Window(), Qt::Key_F8);
    // With a single note only the 6 pixels are added, not the 20.
    QTRY_COMPARE(Bar().height(), Bar().Newest()->height() + 6);
  }

  void theBarHoldsStillWhileAMouseButtonIsPressed() {
    Window().Actions().New->trigger();
    QWidget* street = Field("A1_Ulica");
    const QPoint streetTop = street->mapTo(&Window(), QPoint(0, 0));
    // While the mouse is held down on the street field, a new note must not move it; after 150 ms
    // the field's position in the window is compared with the one taken before.
    QTest::mousePress(street, Qt::LeftButton);
    Bar().Add(NotificationBar::Error, "Błąd weryfikacji!", "Nieprawidłowy numer NIP!", street, 0);
    QTest::qWait(150);
    QCOMPARE(street->mapTo(&Window(), QPoint(0, 0)), streetTop);
    QTest::mouseRelease(street, Qt::LeftButton);
    // Once the button is released, the bar grows to its target height and shows.
    QTRY_COMPARE(Bar().height(), Bar().TargetHeight());
    QVERIFY(Bar().isVisible());
  }

  void f8LeadsToTheFieldOfTheNewestNotification() {
    Window().Actions().New->trigger();
    auto* older = qobject_cast<QLineEdit*>(Field("A1_Ulica"));
    auto* newer = qobject_cast<QLineEdit*>(Field("A5_NIP"));
    Bar().Add(NotificationBar::Error, "Błąd weryfikacji!", "Nieprawidłowy kod pocztowy!", older, 0);
    Bar().Add(NotificationBar::Error, "Błąd weryfikacji!", "Nieprawidłowy numer NIP!", newer, 0);
    QVERIFY(Bar().statusTip().contains("F8"));
    // Focus starts on a third field, so each F8 move can be told apart.
    Field("A1_Miejscowosc")->setFocus();
    // F8 takes the newest note first: focus goes to the NIP field and one note remains; the second
    // F8 goes to the street field and empties the bar, which then hides.
    QTest::keyClick(&Window(), Qt::Key_F8);
    QTRY_VERIFY(newer->hasFocus());
    QCOMPARE(Bar().Count(), 1);
    QTest::keyClick(&Window(), Qt::Key_F8);
    QTRY_VERIFY(older->hasFocus());
    QTRY_VERIFY(!Bar().isVisible());
  }

  // Typing line after line into a memo near the bottom of the view, then into a long one: the
  // memo grows, and the line being typed stays on screen all the time.
  void aGrowingMemoKeepsTheCaretInView() {
    Window().Actions().New->trigger();
    // For each memo, its notebook page is brought forward and laid out before it is scrolled.
    for (const char* name : {"A7_Przedmiot", "A6_Nieodplatna"}) {
      auto* memo = qobject_cast<QPlainTextEdit*>(Field(name));
      QVERIFY(memo);
      QScrollArea* page = NotebookPageOf(Window().MainNotebook(), memo);
      QVERIFY(page);
      Window().MainNotebook().setCurrentWidget(page);
      Window().RefreshNow();
      // The memo's first line at the bottom of the view.
      const int memoTop = memo->mapTo(page->widget(), QPoint(0, 0)).y();
      // The scroll value is memoTop minus the viewport height plus two line heights, which leaves
      // the memo's top two text lines above the bottom of the view.
      page->verticalScrollBar()->setValue(memoTop - page->viewport()->height() + 2 * memo->fontMetrics().height());
      memo->setFocus();
      for (int line = 0; line < 45; ++line) {
        QTest::keyClicks(memo, QString("wiersz %1").arg(line + 1));
        QTest::keyClick(memo, Qt::Key_Return);
        // Three refresh passes let the memo's growth and the page's scrolling settle before the
        // caret is measured.
        for (int pass = 0; pass < 3; ++pass) Window().RefreshNow();
        // The caret's rectangle is moved from the memo's viewport coordinates into the page
        // viewport's, where it must lie wholly inside the visible area.
        const QRect caret = memo->cursorRect().translated(memo->viewport()->mapTo(page->viewport(), QPoint(0, 0)));
        QVERIFY2(page->viewport()->rect().contains(caret), qPrintable(QString("%1, line %2").arg(name).arg(line + 1)));
      }
    }
  }
};

int main(int argc, char** argv) {
  // The program's own Application object is built here instead of through QTEST_MAIN, so the tests
  // run under the same application-wide setup as the program, which the Polish dialog, calendar
  // and locale checks rely on.
  Application application(argc, argv);
  WindowFrameTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "WindowFrameTest.moc"
