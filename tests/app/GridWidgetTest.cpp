// The extended grid widget: its drawing, the cell editor, and the list tables of the window.
#include "app/RunTestClasses.hpp"
#include "app/BalloonHint.hpp"
#include "app/CellEditor.hpp"
#include "app/GridWidget.hpp"
#include "app/FileCommands.hpp"
#include "app/MainWindow.hpp"
#include "app/QtFormHost.hpp"
#include "print/QtTextMeasure.hpp"
#include "core/document/Document.hpp"
#include "core/grid/GridGeometry.hpp"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace wzt;
using namespace wzt::app;

namespace {

// The merged block's fill, chosen apart from the button face the filler is drawn in, so an exact
// pixel comparison tells the block from the filler.
constexpr RgbColor kPaleYellow{255, 255, 200};
// Spaced in groups of four as the account cell stores it: the same number typed without spaces
// into the accounts table reads back in this form after saving and opening.
constexpr char kValidAccount[] = "PL61 1090 1014 0000 0712 1981 2874";

// Key presses carrying each character, sent to whatever has the focus.
void Type(const QString& text) {
  // Each character goes out as a key with no key code and the character as its text, so the
  // field's filter sees plain text input; the focus widget is looked up again for each character.
  for (QChar c : text)
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // Keys go to whatever holds the focus, so after a Tab moves the editor the next press follows
  // it.
  QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

void ClickCell(GridWidget& grid, int col, int row) {
  // Clicks go to the viewport, where the grid takes its mouse input, at the centre of the cell's
  // rectangle in viewport coordinates.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                    grid.CellRect(grid.Grid().GetCell(col, row)).center());
}

// The nearest control before (or after) the widget that Tab stops at.
QWidget* TabNeighbour(QWidget& widget, bool after) {
  auto step = [after](QWidget* from) { return after ? from->nextInFocusChain() : from->previousInFocusChain(); };
  QWidget* neighbour = step(&widget);
  // The walk skips hidden, disabled and Tab-less widgets; it ends back at the widget itself when
  // no other control qualifies, so the result is never null.
  while (neighbour != &widget &&
         !(neighbour->isVisible() && neighbour->isEnabled() && (neighbour->focusPolicy() & Qt::TabFocus)))
    neighbour = step(neighbour);
  return neighbour;
}

QColor Colour(RgbColor color) { return QColor(color.Red, color.Green, color.Blue); }

// Within the rounding of a gradient sampled at the pixel's centre.
bool Near(const QColor& drawn, RgbColor expected) {
  // A tolerance of 2 on each channel, since the expected colour is computed while the drawn one
  // comes from a gradient.
  return std::abs(drawn.red() - expected.Red) <= 2 && std::abs(drawn.green() - expected.Green) <= 2 &&
         std::abs(drawn.blue() - expected.Blue) <= 2;
}

// Answers every question with "Nie", saves to the file it is given and keeps what it was shown:
// the window never waits for a person.
class QuietDialogs : public UserDialogs {
 public:
  // Returned as the chosen file name by every save dialog, so a test sets it before the save
  // command it triggers.
  QString saveAs;
  // Every message shown, in order, so a test can read the last one after opening a file.
  QStringList shown;
  // Returned by the date picker; until a test sets it, the picker reports no date.
  std::optional<QDate> picked;

  Answer AskYesNoCancel(QWidget*, const QString&) override { return Answer::No; }
  bool AskYesNo(QWidget*, const QString&) override { return false; }
  std::optional<QString> SaveFileName(QWidget*) override { return saveAs; }
  void Show(QWidget*, MessageKind, const QString& text) override { shown << text; }
  std::optional<QDate> PickDate(QWidget*, QDate) override { return picked; }
};

}  // namespace

// Runs on a grid widget in a window of its own, not the main window, so drawing, measuring and
// editing are checked against a layout the test fixes.
class GridWidgetTest : public QObject {
  Q_OBJECT

  // A grid of its own in a plain window: one header row, one header column; (1,1) text, (2,1)
  // money, (3,1) account number, (1,2)-(2,3) a merged pale yellow block, (3,3) a filler.
  std::unique_ptr<QWidget> frame_;
  // Owned by the frame through its layout: resetting the frame deletes the grid too.
  GridWidget* grid_ = nullptr;

  TStringGridEx& Model() { return grid_->Grid(); }
  CellEditor& Editor() { return grid_->Editor(); }
  QString EditorText() { return Editor().Text(); }
  TCell* Edited() { return Editor().EditedCell(); }
  // What the viewport paints, grabbed as an image, so pixel colours can be compared.
  QImage Drawn() { return grid_->viewport()->grab().toImage(); }

  void MakeGrid() {
    frame_ = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(frame_.get());
    grid_ = new GridWidget;
    column->addWidget(grid_);
    column->addWidget(new QLineEdit);  // somewhere else to go
    TStringGridEx& grid = Model();
    grid.SetColCount(4);
    grid.SetRowCount(4);
    // Fixed widths of 90 pixels, which the width of the merged block is checked against.
    for (int col = 0; col < 4; ++col) grid.SetColWidth(col, 90);
    CellSettings money = grid.DefaultCell().Settings();
    money.Kind = CellKind::Cash;
    grid.PlaceCell(money, 2, 1);
    CellSettings account = grid.DefaultCell().Settings();
    account.Kind = CellKind::IBAN;
    grid.PlaceCell(account, 3, 1);
    CellSettings block = grid.DefaultCell().Settings();
    block.Color = kPaleYellow;
    // The origin (1,2) spanning two columns and two rows covers (1,2) to (2,3), so its rectangle
    // takes two 90-pixel columns plus the line between them: 181 pixels.
    grid.PlaceCell(block, 1, 2, 2, 2);
    CellSettings filler = grid.DefaultCell().Settings();
    filler.Kind = CellKind::Empty;
    grid.PlaceCell(filler, 3, 3);
    grid.SetCells(1, 0, "Nagłówek");
    frame_->resize(500, 300);
    frame_->show();
    // Waits for the first exposure, so a grab returns painted pixels.
    QVERIFY(QTest::qWaitForWindowExposed(frame_.get()));
  }

 private slots:
  // A fresh grid for each test, so no cell value or selection carries over.
  void init() { MakeGrid(); }
  void cleanup() { frame_.reset(); }

  void drawsHeadersWithAGradientAndBlocksWhole() {
    const QImage drawn = Drawn();
    const QRect header = grid_->CellRect(Model().GetCell(1, 0));
    // One pixel in from the right edge, the top and bottom rows of the header must match the
    // button face scaled by the gradient's top and bottom factors.
    QVERIFY(Near(drawn.pixelColor(header.topRight() + QPoint(-1, 0)), ScaledColor(kButtonFaceColor, kFixedGradientTop)));
    QVERIFY(Near(drawn.pixelColor(header.bottomRight() + QPoint(-1, 0)),
                 ScaledColor(kButtonFaceColor, kFixedGradientBottom)));
    QCOMPARE(drawn.pixelColor(header.bottomLeft() + QPoint(5, 1)), QColor(Qt::black));  // the frame over the line

    const QRect block = grid_->CellRect(Model().GetCell(1, 2));
    QCOMPARE(block.width(), 2 * 90 + 1);
    // The grid line between columns 1 and 2, one pixel above the block's bottom: drawing the block
    // in pale yellow there shows it is painted whole, not cell by cell.
    const QPoint overTheLine(ColumnLeft(Model(), 2) - 1, block.bottom() - 1);
    QCOMPARE(drawn.pixelColor(overTheLine), Colour(kPaleYellow));
    QCOMPARE(drawn.pixelColor(grid_->CellRect(Model().GetCell(3, 3)).center()), Colour(kButtonFaceColor));

    // Disabled, the grid paints the block in the palette's button colour instead of its own.
    grid_->setEnabled(false);
    QCOMPARE(Drawn().pixelColor(block.topLeft() + QPoint(1, 1)), grid_->palette().color(QPalette::Button));
  }

  void measuresTextAsTheGridDrawsIt() {
    print::QtTextMeasure measure(grid_->font());
    const int line = measure.LineHeight();
    QCOMPARE(measure.WrappedTextHeight("", 100), line);
    // Both "\r\n" and "\n" break a line, so three lines that each fit in 500 pixels measure three
    // line heights.
    QCOMPARE(measure.WrappedTextHeight("pierwszy\r\ndrugi\ntrzeci", 500), 3 * line);
    const int wordWidth = measure.TextWidth("niepełnosprawnych");
    // The width fits the long word with two pixels to spare but not "dla " before it, so the text
    // wraps once.
    QCOMPARE(measure.WrappedTextHeight("dla niepełnosprawnych", wordWidth + 2), 2 * line);
    // A word longer than the line is broken inside.
    QCOMPARE(measure.WrappedTextHeight("niepełnosprawnych", wordWidth / 2 + 1), 2 * line);
  }

  void clickingAnEditableCellOpensTheEditorOverIt() {
    ClickCell(*grid_, 1, 0);
    QVERIFY(!Editor().IsVisible());  // the header is read-only
    ClickCell(*grid_, 2, 3);         // inside the merged block: its origin is edited
    QCOMPARE(Edited(), &Model().GetCell(1, 2));
    QCOMPARE(Editor().geometry(), grid_->CellRect(Model().GetCell(1, 2)));
    QVERIFY(Editor().Field().hasFocus());
    QVERIFY(!Editor().DateButton().isVisibleTo(&Editor()));
    ClickCell(*grid_, 3, 3);  // a filler opens nothing
    QVERIFY(!Editor().IsVisible());
    // A filler still takes the selection; it only opens no editor.
    QCOMPARE(Model().Col(), 3);
  }

  void typingIsFilteredAndEnterStoresTheFormattedValue() {
    ClickCell(*grid_, 2, 1);
    Type("1a2b34,5");
    QCOMPARE(EditorText(), QString("1234,5"));  // letters are refused in a money cell
    Press(Qt::Key_Return);
    // The model stores the formatted amount, not the typed "1234,5".
    QCOMPARE(Model().Cells(2, 1), std::string("1 234,50 zł"));
    QCOMPARE(EditorText(), QString("1 234,50 zł"));
    QCOMPARE(Edited(), &Model().GetCell(2, 1));  // Enter stays on the cell

    Press(Qt::Key_Tab);
    QCOMPARE(Edited(), &Model().GetCell(3, 1));
    Type("PL 6");
    QCOMPARE(EditorText(), QString("PL6"));  // a space only at the start of an account number
    // Escape puts back the cell's stored value, here empty because nothing was committed to (3,1).
    Press(Qt::Key_Escape);
    QCOMPARE(EditorText(), QString());
    Press(Qt::Key_Tab);  // past the last column: the next row's first data column
    QCOMPARE(Edited(), &Model().GetCell(1, 2));
  }

  void aRefusedValueKeepsTheEditorUntilCorrectedOrRestored() {
    Model().GetCell(3, 1).SetIBAN(kValidAccount);
    ClickCell(*grid_, 3, 1);
    Type("12345");
    // The number is refused: the editor keeps "12345" and the model keeps the valid account stored
    // before.
    Press(Qt::Key_Return);
    QCOMPARE(EditorText(), QString("12345"));
    QCOMPARE(Model().Cells(3, 1), std::string(kValidAccount));
    // While a refused value is open, neither a click elsewhere nor an arrow key moves the
    // selection.
    ClickCell(*grid_, 1, 1);
    QCOMPARE(Edited(), &Model().GetCell(3, 1));  // the selection stays with the refused value
    QCOMPARE(Model().Col(), 3);
    Press(Qt::Key_Down);
    QCOMPARE(Model().Row(), 1);

    // Escape puts back the stored account, after which the selection is free to move again.
    Press(Qt::Key_Escape);
    QCOMPARE(EditorText(), QString(kValidAccount));
    ClickCell(*grid_, 1, 1);
    QCOMPARE(Edited(), &Model().GetCell(1, 1));
  }

  void leavingTheGridCommitsTheValue() {
    ClickCell(*grid_, 1, 1);
    Type("Łódź");
    // Only the frame's own line edit is a direct child; the editor's field sits deeper, under the
    // grid.
    frame_->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)->setFocus();
    // Retried, since the commit follows the focus change through queued events.
    QTRY_VERIFY(!Editor().IsVisible());
    QCOMPARE(Model().Cells(1, 1), std::string("Łódź"));

    grid_->setFocus();
    Press(Qt::Key_Up);  // keys move the selection and open the editor where it lands
    QCOMPARE(Edited(), &Model().GetCell(1, 1));
    Press(Qt::Key_Tab, Qt::ControlModifier);  // Ctrl+Tab leaves the grid
    QVERIFY(!Editor().IsVisible());
    QVERIFY(!grid_->hasFocus());
  }
};

// The four list tables inside the window.
class ListTablesInTheWindowTest : public QObject {
  Q_OBJECT

  QuietDialogs* dialogs_ = nullptr;
  // Holds the dialogs after construction; the raw dialogs pointer stays valid only while the
  // window lives.
  std::unique_ptr<TMain> window_;
  // Each saved file lands in a folder deleted with the test object.
  QTemporaryDir folder_;

  GridWidget& Grid(const char* name) {
    auto* grid = qobject_cast<GridWidget*>(window_->Host().WidgetOf(name));
    if (!grid) qFatal("no grid %s", name);
    // Every lookup also passes the grid to the window's GoToControl before a test clicks or types
    // into it.
    window_->GoToControl(grid, -1);
    return *grid;
  }
  QString Text(const char* field) { return qobject_cast<QLineEdit*>(window_->Host().WidgetOf(field))->text(); }
  // Past grants are listed after answering that there were some, as a person answers it.
  GridWidget& PastGrants() {
    // The first radio button answers yes; the second, taken in another test, answers no.
    auto* yes = window_->Host().WidgetOf("A9_CzyKorzystal")->findChildren<QRadioButton*>().at(0);
    QTest::mouseClick(yes, Qt::LeftButton, {}, QPoint(4, yes->height() / 2));
    // The refresh lets the table follow the answer; before it, clicking the table opens no editor.
    window_->RefreshNow();
    return Grid("A9_InfoOKorzystaniu");
  }
  // Types an entry into the grid's last row, a cell after another.
  void AddEntry(GridWidget& grid, const QStringList& cells) {
    // The last row is the empty one each list keeps for a new entry; each Tab commits the cell
    // typed and moves to the next.
    ClickCell(grid, 0, grid.Grid().RowCount() - 1);
    for (const QString& cell : cells) {
      Type(cell);
      Press(Qt::Key_Tab);
    }
  }

 private slots:
  void init() {
    auto dialogs = std::make_unique<QuietDialogs>();
    dialogs_ = dialogs.get();
    // The window takes ownership of the dialogs.
    window_ = std::make_unique<TMain>(std::move(dialogs));
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    // A new application, so every table starts with its header row and one empty row.
    window_->Actions().New->trigger();
  }
  void cleanup() { window_.reset(); }

  void typingIntoTheLastRowAddsAnEmptyRow() {
    GridWidget& grid = Grid("A2_Reprezentanci");
    // The header row and the empty row for a new entry.
    QCOMPARE(grid.Grid().RowCount(), 2);
    QCOMPARE(grid.Grid().Cells(1, 0), std::string("Funkcja"));
    ClickCell(grid, 0, 1);
    Type("Jan Kowalski");
    // Return commits the name; a row is added and the editor stays on the cell.
    Press(Qt::Key_Return);
    QCOMPARE(grid.Grid().RowCount(), 3);
    QCOMPARE(grid.Editor().EditedCell(), &grid.Grid().GetCell(0, 1));
    AddEntry(grid, {"Anna Nowak", "skarbnik"});
    QCOMPARE(grid.Grid().RowCount(), 4);
    QTRY_COMPARE(grid.height(), grid.ListHeight());  // the grid grows with its rows

    ClickCell(grid, 0, 1);  // emptying the first entry removes its row
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Return);
    QCOMPARE(grid.Grid().RowCount(), 3);
    QCOMPARE(grid.Grid().Cells(0, 1), std::string("Anna Nowak"));
  }

  // Enters, fills and leaves a table by keyboard only, checking where Tab, Ctrl+Tab and
  // Ctrl+Shift+Backtab land.
  void theKeyboardAloneFillsATable() {
    GridWidget& grid = Grid("A2_Reprezentanci");
    TabNeighbour(grid, false)->setFocus();
    // Tab from the control before the grid enters it at its first data cell, (0,1).
    Press(Qt::Key_Tab);
    QCOMPARE(grid.Editor().EditedCell(), &grid.Grid().GetCell(0, 1));
    Type("Jan Kowalski");
    Press(Qt::Key_Tab);
    Type("Prezes");
    // Ctrl+Tab commits "Prezes" and leaves the table, which by then has grown a new empty row.
    Press(Qt::Key_Tab, Qt::ControlModifier);
    QVERIFY(!grid.Editor().IsVisible());
    QCOMPARE(grid.Grid().Cells(1, 1), std::string("Prezes"));
    QWidget* next = TabNeighbour(grid, true);  // the next table, here: its editor opens
    QVERIFY(next == QApplication::focusWidget() || next->isAncestorOf(QApplication::focusWidget()));
    // Coming back with Ctrl+Shift+Backtab enters at the table's last cell, (1,2) in the row added
    // after the entry.
    Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(grid.Editor().EditedCell(), &grid.Grid().GetCell(1, 2));
  }

  void endingTheEditingCommitsWhatIsTyped() {
    GridWidget& persons = Grid("A2_Reprezentanci");
    ClickCell(persons, 0, 1);
    Type("Jan Kowalski");
    // True when the open value was committed; false when it is refused and the editor stays open.
    QVERIFY(EndCellEditing(*window_));
    QCOMPARE(persons.Grid().Cells(0, 1), std::string("Jan Kowalski"));
    GridWidget& accounts = Grid("AZ3_Rachunki");
    ClickCell(accounts, 1, 1);
    Type("12345");
    QVERIFY(!EndCellEditing(*window_));
    QVERIFY(accounts.Editor().IsVisible());
  }

  void aRefusedAccountNumberKeepsTheEditorWithTheBalloon() {
    GridWidget& grid = Grid("AZ3_Rachunki");
    ClickCell(grid, 1, 1);
    Type("12345");
    Press(Qt::Key_Return);
    QVERIFY(grid.Editor().IsVisible());
    QVERIFY(window_->Balloon().IsShown());
    QCOMPARE(grid.Grid().Cells(1, 1), std::string());
    QCOMPARE(grid.Grid().RowCount(), 2);  // nothing was stored, no row was added
    Press(Qt::Key_Escape);
    QVERIFY(!window_->Balloon().IsShown());
    QCOMPARE(grid.Editor().Field().text(), QString());
  }

  void pastGrantsAreTypedOnlyAfterYesAndThenRuleOutNo() {
    GridWidget& grants = Grid("A9_InfoOKorzystaniu");
    ClickCell(grants, 0, 1);
    QVERIFY(!grants.Editor().IsVisible());
    auto* no = window_->Host().WidgetOf("A9_CzyKorzystal")->findChildren<QRadioButton*>().at(1);
    // Taken before the answer turns to yes, so the check below sees the same button.
    AddEntry(PastGrants(), {"Warsztaty", "UM/1/2023", "2023-05-01", "100", "2023-12-31", "100"});
    window_->RefreshNow();
    // Once a grant is listed, "no" cannot be chosen.
    QVERIFY(!no->isEnabled());
  }

  void theDateButtonOfADateCellUsesTheWindowsPicker() {
    GridWidget& grid = PastGrants();
    ClickCell(grid, 2, 1);
    QVERIFY(grid.Editor().DateButton().isVisibleTo(&grid.Editor()));
    // The picker's answer, written into the field when the button is clicked.
    dialogs_->picked = QDate(2024, 3, 9);
    grid.Editor().DateButton().click();
    QCOMPARE(grid.Editor().Field().text(), QString("2024-03-09"));
    QVERIFY(grid.Grid().Cells(2, 1).empty());  // committed like typed text, not before
    Press(Qt::Key_Return);
    QCOMPARE(grid.Grid().Cells(2, 1), std::string("2024-03-09"));
  }

  void savingAndOpeningKeepsTheTablesAndTheTotals() {
    AddEntry(Grid("A3_OsobyUpowaznione"), {"Jan Kowalski", "+48 12 345 67 89", "jan@example.pl"});
    AddEntry(PastGrants(), {"Warsztaty", "UM/1/2023", "2023-05-01", "12345,5", "2023-12-31", "100"});
    // The totals add up the listed amounts in money format: "12345,5" becomes "12 345,50 zł" and
    // "100" becomes "100,00 zł".
    QCOMPARE(Text("A9_TotalPrzyznana"), QString("12 345,50 zł"));
    QCOMPARE(Text("A9_TotalRozliczona"), QString("100,00 zł"));
    // The account typed without spaces; the last cell is left empty.
    AddEntry(Grid("AZ3_Rachunki"), {"Bank Polski", "61109010140000071219812874", ""});

    dialogs_->saveAs = folder_.filePath("tabele.wzt");
    QVERIFY(window_->Files().Save());
    window_->Actions().New->trigger();
    // Back to the header row and the empty one.
    QCOMPARE(Grid("A3_OsobyUpowaznione").Grid().RowCount(), 2);
    QCOMPARE(Text("A9_TotalPrzyznana"), QString());

    window_->Files().OpenFile(dialogs_->saveAs);
    // Opening reports the result of the checksum through the dialogs.
    QVERIFY(dialogs_->shown.last().startsWith("Suma kontrolna poprawna!"));
    window_->RefreshNow();
    QVERIFY(!window_->Document()->IsModified());  // the tables write back what they read
    TStringGridEx& persons = Grid("A3_OsobyUpowaznione").Grid();
    // Header, the saved entry, and the empty row for a new one.
    QCOMPARE(persons.RowCount(), 3);
    QCOMPARE(persons.Cells(2, 1), std::string("jan@example.pl"));
    QCOMPARE(Grid("A9_InfoOKorzystaniu").Grid().Cells(3, 1), std::string("12 345,50 zł"));
    QCOMPARE(Text("A9_TotalPrzyznana"), QString("12 345,50 zł"));
    QCOMPARE(Grid("AZ3_Rachunki").Grid().Cells(1, 1), std::string(kValidAccount));
    AddEntry(Grid("A3_OsobyUpowaznione"), {"Anna Nowak"});  // the opened table still grows
    QCOMPARE(persons.RowCount(), 4);
  }

  void savingCommitsTheCellBeingEditedOrWaitsForACorrection() {
    GridWidget& persons = Grid("A2_Reprezentanci");
    ClickCell(persons, 0, 1);
    Type("Jan Kowalski");  // the editor is still open when the command comes
    dialogs_->saveAs = folder_.filePath("otwarta.wzt");
    // A disabled action ignores trigger(), so it is enabled first.
    window_->Actions().Save->setEnabled(true);
    window_->Actions().Save->trigger();
    QCOMPARE(persons.Grid().Cells(0, 1), std::string("Jan Kowalski"));
    QVERIFY(QFile::exists(dialogs_->saveAs));

    GridWidget& accounts = Grid("AZ3_Rachunki");
    ClickCell(accounts, 1, 1);
    Type("12345");  // not an account number: nothing is saved until it is corrected
    dialogs_->saveAs = folder_.filePath("odrzucona.wzt");
    window_->Actions().Save->setEnabled(true);
    window_->Actions().Save->trigger();
    // A refused value stops the save before any file is written.
    QVERIFY(!QFile::exists(dialogs_->saveAs));
    QVERIFY(accounts.Editor().IsVisible());
  }
};

int main(int argc, char** argv) {
  // One QApplication serves both test classes, run in turn with the command-line arguments.
  QApplication app(argc, argv);
  GridWidgetTest grid;
  ListTablesInTheWindowTest window;
  return RunTestClasses(argc, argv, {&grid, &window});
}

#include "GridWidgetTest.moc"
