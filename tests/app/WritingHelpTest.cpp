// Spell-checking while typing, and a new application from an earlier one.
#include "WindowTest.hpp"

#include "app/BudgetPage.hpp"
#include "app/CellEditor.hpp"
#include "app/FileCommands.hpp"
#include "app/GridWidget.hpp"
#include "app/MemoField.hpp"
#include "app/QtFormHost.hpp"
#include "app/SpellChecking.hpp"
#include "app/WelcomePage.hpp"
#include "core/document/Document.hpp"
#include "core/budget/BudgetGrid.hpp"
#include "core/grid/StringGridEx.hpp"
#include "core/spelling/Speller.hpp"
#include "support/FilledApplication.hpp"

#include <QAction>
#include <QContextMenuEvent>
#include <QTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextLayout>

using namespace wzt;
using namespace wzt::app;

namespace {

// The parts of the first paragraph drawn with the wavy underline, as "start+length".
QStringList Underlined(QPlainTextEdit& memo) {
  // Each range is returned as "start+length", so one mark at index 16 over eight letters reads
  // "16+8".
  QStringList parts;
  // Only the first block's layout formats are read, so a mark in a later paragraph would not be
  // listed.
  for (const QTextLayout::FormatRange& range : memo.document()->firstBlock().layout()->formats())
    if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline)
      parts << QString("%1+%2").arg(range.start).arg(range.length);
  return parts;
}

// How many strongly red pixels a widget shows: the wavy underline's.
int RedPixels(QWidget& widget) {
  // grab() renders the widget as it is drawn now, so a mark painted only on screen is counted even
  // though the text holds no format for it.
  const QImage image = widget.grab().toImage();
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // A pixel counts when red exceeds both other channels by more than 60: (220, 40, 40) gives
      // 180 and counts, (200, 150, 150) gives 50 and does not, so pink fills and grey text stay
      // out.
      if (c.red() - std::max(c.green(), c.blue()) > 60) ++red;
    }
  return red;
}

// The first action whose text matches exactly, or null; a null result ends a test only where the
// caller checks it before use.
QAction* ActionCalled(QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions())
    if (action->text() == text) return action;
  return nullptr;
}

}  // namespace

// Tests of spelling marks in memos, line edits and table cells, and of a new application built
// from an earlier file, each on a fresh window over scripted dialogs.
class WritingHelpTest : public WindowTest {
  Q_OBJECT

 private:
  // A new application shown on part A, the dictionary loaded.
  void OpenPartA() {
    OpenWindow(QSize(1000, 800));
    // The speller is waited for before a document exists, so text set afterwards is checked
    // against a loaded dictionary.
    Window().Spelling().WaitUntilStarted();
    Window().Files().New();
    Window().Host().ShowPage(Page::PartA);
    // Queued events run here so the page's widgets are shown and laid out before positions or
    // pixels are read from them.
    QCoreApplication::processEvents();
  }

  template <typename Widget>
  Widget* Field(const char* name) {
    // Unlike the base's Field, a missing widget yields null instead of ending the test, so callers
    // verify it themselves where they need to.
    return qobject_cast<Widget*>(Window().Host().WidgetOf(name));
  }

  // The context menu over the first letter of the word at position in the memo.
  std::unique_ptr<QMenu> MenuOverWord(QPlainTextEdit& memo, int position) {
    QTextCursor cursor(memo.document());
    cursor.setPosition(position);
    // The point is three pixels right of the cursor's middle, inside the word's first letter; the
    // caller owns the returned menu.
    return std::unique_ptr<QMenu>(Window().Spelling().MenuAt(memo.viewport(), memo.cursorRect(cursor).center() + QPoint(3, 0)));
  }

 private slots:
  void init() {
    // Before each test the dictionaries come from the test folder and the personal word list is
    // removed, so a word added in one test does not clear marks in the next.
    qputenv("DICPATH", WZT_TEST_DICTIONARIES "/iso8859-2");
    QFile::remove(QString::fromStdString(DefaultPersonalWordListPath()));
  }

  void misspeltWordInAMemoIsUnderlinedAndItsProposalReplacesIt() {
    OpenPartA();
    auto* memo = Field<QPlainTextEdit>("A5_Status");
    QVERIFY(memo);
    memo->setPlainText("Fundacja pomaga przyklad NIP 2024 www.fundusz.pl (Nie dotyczy)");
    // "Fundacja pomaga " is 16 characters, so "przyklad" gives "16+8"; the number, the address,
    // "NIP" and the bracketed words are left unmarked.
    QCOMPARE(Underlined(*memo), QStringList{"16+8"});
    std::unique_ptr<QMenu> menu = MenuOverWord(*memo, 16);
    QVERIFY(ActionCalled(*menu, "Ignoruj"));
    QVERIFY(ActionCalled(*menu, "Dodaj do słownika"));
    QVERIFY(ActionCalled(*menu, "Kopiuj") || menu->actions().size() > 5);  // the standard commands follow
    QAction* proposal = ActionCalled(*menu, "przykład");
    QVERIFY(proposal);
    // A proposal comes first in the menu, before "Ignoruj" and the standard commands.
    QCOMPARE(menu->actions().front(), proposal);
    proposal->trigger();
    QCOMPARE(memo->toPlainText(), QString("Fundacja pomaga przykład NIP 2024 www.fundusz.pl (Nie dotyczy)"));
    QVERIFY(Underlined(*memo).isEmpty());
    // A correct word has no proposals in its menu.
    QVERIFY(!ActionCalled(*MenuOverWord(*memo, 0), "Ignoruj"));
  }

  void aKeystrokeMarksItsParagraphAndIgnoreLastsTheRun() {
    OpenPartA();
    auto* memo = Field<QPlainTextEdit>("A5_Status");
    memo->setFocus();
    QTest::keyClicks(memo, "dom zzqx");
    // Typing alone marks the paragraph: "zzqx" starts at index 4 with four letters, and "dom"
    // stays unmarked.
    QCOMPARE(Underlined(*memo), QStringList{"4+4"});
    std::unique_ptr<QMenu> menu = MenuOverWord(*memo, 4);
    QCOMPARE(menu->actions().at(0)->text(), QString("(brak propozycji)"));
    // Ignoring lasts for the run: the same word typed again afterwards is not marked.
    ActionCalled(*menu, "Ignoruj")->trigger();
    QVERIFY(Underlined(*memo).isEmpty());
    QTest::keyClicks(memo, " zzqx");
    QVERIFY(Underlined(*memo).isEmpty());
  }

  void aWordAddedToTheDictionaryIsNotUnderlinedAfterARestart() {
    OpenPartA();
    auto* memo = Field<QPlainTextEdit>("A6_Nieodplatna");
    memo->setPlainText("Warsztaty w Zgierzu");
    // Two words are marked; "Zgierzu" starts at index 12 after "Warsztaty w ", and once added only
    // "Warsztaty" at "0+9" remains.
    QCOMPARE(Underlined(*memo).size(), 2);
    std::unique_ptr<QMenu> menu = MenuOverWord(*memo, 12);
    QAction* add = ActionCalled(*menu, "Dodaj do słownika");
    QVERIFY(add);
    add->trigger();
    QCOMPARE(Underlined(*memo), QStringList{"0+9"});
    QVERIFY(QFile::exists(QString::fromStdString(DefaultPersonalWordListPath())));
    menu.reset();  // a child of the memo
    // The window is destroyed and rebuilt, so the second check sees the added word only through
    // the word list saved to its file.
    window_.reset();

    OpenPartA();
    memo = Field<QPlainTextEdit>("A6_Nieodplatna");
    memo->setPlainText("Warsztaty w Zgierzu");
    QCOMPARE(Underlined(*memo), QStringList{"0+9"});
  }

  void textFieldsAndTableCellsAreUnderlinedUntilTurnedOff() {
    OpenPartA();
    auto* town = Field<QLineEdit>("A1_Miejscowosc");
    auto* postalCode = Field<QLineEdit>("A1_KodPocztowy");
    town->setText("przyklad");
    // More than five strongly red pixels are taken as the wavy underline drawn.
    QVERIFY(RedPixels(*town) > 5);
    auto* grid = Field<GridWidget>("A2_Reprezentanci");
    QVERIFY(grid);
    grid->Grid().GetCell(0, 1).ValidateEdit("Ala przyklad", {2025, 1, 1});
    QCOMPARE(Window().Spelling().CellMarks(grid->Grid().GetCell(0, 1)).size(), 1);
    QVERIFY(grid->TextMarks);
    QVERIFY(RedPixels(*grid) > 5);
    QCOMPARE(RedPixels(*postalCode), 0);
    // "Sprawdzaj pisownię" in the Edycja menu, checked at start.
    QAction* toggle = Window().Actions().SpellCheck;
    QVERIFY(toggle->isChecked() && toggle->isEnabled());
    // Turning the action off removes the drawn marks from the line edit and the grid alike;
    // turning it on again brings the town's back.
    toggle->trigger();
    QCOMPARE(RedPixels(*town), 0);
    QCOMPARE(RedPixels(*grid), 0);
    toggle->trigger();
    QVERIFY(RedPixels(*town) > 5);
    // Typing and undoing are the field's own: the marks change neither the text nor its history.
    auto* street = Field<QLineEdit>("A1_Ulica");
    street->setFocus();
    QTest::keyClicks(street, "Dluga zzqx");
    QCOMPARE(street->text(), QString("Dluga zzqx"));
    QVERIFY(RedPixels(*street) > 5);
    while (street->isUndoAvailable()) street->undo();
    QCOMPARE(street->text(), QString());
  }

  void aRightClickOnATableCellOffersTheProposalsInItsEditor() {
    OpenPartA();
    auto* grid = Field<GridWidget>("A2_Reprezentanci");
    grid->Grid().GetCell(0, 1).ValidateEdit("Ala przyklad", {2025, 1, 1});
    QCoreApplication::processEvents();
    QStringList offered;
    // The timer is armed before the event is sent, because it must find the open popup, collect
    // its texts, trigger the proposal and close the menu; if no popup is active it does nothing
    // and the checks below fail.
    QTimer::singleShot(200, [&offered] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      for (QAction* action : menu->actions()) offered << action->text();
      if (QAction* proposal = ActionCalled(*menu, "przykład")) proposal->trigger();
      menu->close();
    });
    const QRect cell = grid->CellRect(grid->Grid().GetCell(0, 1));
    // The point is 40 pixels right of the cell's left edge at its middle height, past the short
    // first word, and is mapped to global coordinates for the menu's position.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(cell.left() + 40, cell.center().y()),
                            grid->viewport()->mapToGlobal(QPoint(cell.left() + 40, cell.center().y())));
    QCoreApplication::sendEvent(grid->viewport(), &click);
    QVERIFY(offered.contains("Dodaj do słownika"));
    // The right click leaves the cell's editor open with the replaced text; EndEdit then commits
    // it to the cell.
    QVERIFY(grid->Editor().IsVisible());
    QCOMPARE(grid->Editor().Field().text(), QString("Ala przykład"));
    grid->Editor().EndEdit();
    QCOMPARE(QString::fromStdString(grid->Grid().GetCell(0, 1).GetCellText()), QString("Ala przykład"));
  }

  void withoutADictionaryTheProgramRunsAndSaysSoOnce() {
    // With a folder that has no dictionaries, the status bar says so, the action is disabled and
    // no text is marked or offered proposals.
    qputenv("DICPATH", WZT_TEST_DICTIONARIES "/none");
    OpenPartA();
    QVERIFY(Window().statusBar()->currentMessage().startsWith("Sprawdzanie pisowni jest niedostępne"));
    QVERIFY(!Window().Actions().SpellCheck->isEnabled());
    auto* memo = Field<QPlainTextEdit>("A5_Status");
    memo->setPlainText("przyklad");
    QVERIFY(Underlined(*memo).isEmpty());
    QVERIFY(!ActionCalled(*MenuOverWord(*memo, 0), "Ignoruj"));
  }

  void newApplicationFromAnEarlierOneTakesPartAAndTasksOnlyWhenAsked() {
    const QString earlier = File("zeszloroczny.wzt");
    {
      // The filled application lives only in this scope; the file's bytes are kept to check at the
      // end that making new applications from it leaves it untouched.
      wzt::testing::FilledApplication filled(2);
      filled.document.SaveAs(earlier.toStdString());
    }
    const QByteArray earlierBytes = [&] {
      QFile file(earlier);
      file.open(QIODevice::ReadOnly);
      return file.readAll();
    }();
    OpenWindow(QSize(1000, 800));
    QPushButton* button = nullptr;
    for (QPushButton* candidate : Window().findChild<WelcomePage*>()->findChildren<QPushButton*>())
      if (candidate->text() == "Nowy wniosek na podstawie...") button = candidate;
    QVERIFY(button);
    dialogs_->fileNames = {earlier};
    // Without carrying tasks only part A comes over, so the new document has one task with an
    // empty title.
    dialogs_->carryTasks = {false};
    button->click();
    QCOMPARE(dialogs_->carrySources, QStringList{"zeszloroczny.wzt"});
    TDocument* document = Window().Document();
    QVERIFY(document);
    // An empty file name shows the new application is not tied to the earlier file and has not
    // been saved.
    QCOMPARE(document->FileName(), std::string());
    QCOMPARE(Field<QPlainTextEdit>("A1_PelnaNazwa")->toPlainText(), QString("A1_PelnaNazwa wnioskodawcy"));
    QCOMPARE(document->JobsCount(), 1);
    QCOMPARE(Field<QLineEdit>("B1_TytulZadania")->text(), QString());
    // Unsaved: closing it asks first.
    QVERIFY(document->IsModified());

    dialogs_->fileNames = {earlier};
    dialogs_->carryTasks = {true};
    // The first copy is modified, so making another one asks about saving it; "No" drops it.
    dialogs_->answers = {Answer::No};  // not saving the first copy
    Window().Actions().NewFromEarlier->trigger();
    document = Window().Document();
    QCOMPARE(document->JobsCount(), 2);
    document->SelectJob(1, false);
    QCOMPARE(Field<QLineEdit>("B1_TytulZadania")->text(), QString("B1_TytulZadania zadania 2"));
    // The task's budget came, and with it its totals.
    QCOMPARE(Field<QLineEdit>("B9_WnioskowanaKwota")->text(), QString("2 000,00 zł"));
    // The budget's cost table is searched for item "2.1.1", whose fund column must hold the
    // carried amount that also feeds the total above.
    const TStringGridEx& costs = Window().Host().Budget->Tables().Costs();
    QString item;
    for (int row = costs.FixedRows(); row < costs.RowCount(); ++row)
      if (costs.Cells(kNumberColumn, row) == "2.1.1") item = QString::fromStdString(costs.Cells(kFundColumn, row));
    QCOMPARE(item, QString("2 000,00 zł"));
    QFile file(earlier);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), earlierBytes);
  }
};

QTEST_MAIN(WritingHelpTest)
#include "WritingHelpTest.moc"
