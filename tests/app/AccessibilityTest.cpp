// What assistive technology reads from the window through Qt's accessibility: the names and
// descriptions of the form's controls, headings, the extended grid as a table, the alerts, and the
// verification list. Qt passes events on only to a live bridge, so the events themselves (the
// alerts, the current cell, a cell's new text) are heard over AT-SPI by accessibility/walk.py.
#include "WindowTest.hpp"

#include "app/RunTestClasses.hpp"
#include "app/BalloonHint.hpp"
#include "app/CellEditor.hpp"
#include "app/FileCommands.hpp"
#include "app/FieldGuard.hpp"
#include "app/GridWidget.hpp"
#include "app/Notifications.hpp"
#include "app/QtFormHost.hpp"
#include "app/VerificationPage.hpp"
#include "app/WindowActions.hpp"
#include "app/accessibility/ProgramColours.hpp"
#include "app/accessibility/DarkPalette.hpp"
#include "core/grid/Contrast.hpp"
#include "support/FilledApplication.hpp"

#include <QAccessible>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace wzt;
using namespace wzt::app;

namespace {

// The interface Qt's accessibility builds for the object; every check below reads roles, names,
// descriptions and table structure through it, as assistive technology would.
QAccessibleInterface* Accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// Narrows the colour's 0–255 channels to bytes for the contrast helper; alpha is not carried over.
RgbColor Rgb(const QColor& colour) {
  return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
          static_cast<std::uint8_t>(colour.blue())};
}

// The contrast ratio of the two colours; the checks below ask for at least 4.5, the WCAG level for
// normal text.
double Contrast(const QColor& a, const QColor& b) { return ContrastRatio(Rgb(a), Rgb(b)); }


// Every text of the grid fits the cell as shown: a line's height and, on one line, its width; a
// title or a multi-line text word-wrapped in its height, none of its words broken.
void CheckNothingIsCut(GridWidget& widget) {
  // Goes over every grid position, measuring with the widget's own font. Any failure names the
  // widget, the row, the column and the text.
  const TStringGridEx& grid = widget.Grid();
  const QFontMetrics metrics(widget.font());
  constexpr int kMargins = 2 * TStringGridEx::kTextMargin;
  for (int row = 0; row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColCount(); ++col) {
      const TCell* cell = grid.CellAt(col, row);
      const QString text = QString::fromStdString(grid.Cells(col, row));
      // Empty texts are skipped. So is every position a merged block covers except its top-left
      // origin, so each block is checked once, at its full size.
      if (text.isEmpty() || (cell && (cell->Col() != col || cell->Row() != row))) continue;
      // A placed cell is measured over the whole block it shows; a plain position over its column
      // and row.
      const int width = cell ? grid.ShownBlockWidth(*cell) : grid.ShownColWidth(col);
      const int height = cell ? grid.ShownBlockHeight(*cell) : grid.ShownRowHeight(row);
      const QString where = QString("%1 [%2,%3] \"%4\"").arg(widget.objectName()).arg(row).arg(col).arg(text);
      QVERIFY2(metrics.height() <= height, qPrintable(where));
      // Header rows, fixed cells and multi-line cells word-wrap; any other text must fit on one
      // line inside both margins.
      const bool wraps = row < grid.FixedRows() || (cell && (cell->Fixed() || cell->Multiline()));
      if (!wraps) {
        QVERIFY2(metrics.horizontalAdvance(text) <= width - kMargins, qPrintable(where));
        continue;
      }
      // The grid sets its lines a font's height apart.
      const QRect wrapped = metrics.boundingRect(QRect(0, 0, width - kMargins, 100000), Qt::TextWordWrap, text);
      // The wrapped height turned into a count of lines, e.g. a height of 51 at a line spacing of
      // 17 gives 3 lines, which must then fit as 3 font heights.
      const int lines = qRound(double(wrapped.height()) / metrics.lineSpacing());
      QVERIFY2(lines * metrics.height() <= height, qPrintable(where + QString(": %1 lines in %2 px").arg(lines).arg(height)));
      // Word widths are checked only in cells one column wide; a word may run one pixel past the
      // width left inside the margins.
      if (!cell || cell->ColSpan() == 1)
        for (const QString& word : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
          QVERIFY2(metrics.horizontalAdvance(word) <= width - kMargins + 1, qPrintable(where + " " + word));
    }
}

}  // namespace

// Tests on the main window; each slot opens its own window, and cleanup drops it.
class AccessibilityTest : public WindowTest {
  Q_OBJECT

  QWidget* Field(const char* baseName) { return Window().Host().WidgetOf(baseName); }
  // A new application in the window: fields are checked only while one is open.
  void OpenApplication(Shown shown = Shown::Exposed) {
    // Opens the window and triggers the New action, so the form's fields hold an application.
    OpenWindow({}, shown);
    Window().Actions().New->trigger();
  }
  // A filled application of so many tasks, saved and opened in a window of 1000 × 800.
  void OpenFilledApplication(int tasks) {
    // The filled application lives only in this block: it is saved and destroyed before the window
    // opens the saved file.
    const QString path = File("wniosek.wzt");
    {
      wzt::testing::FilledApplication filled(tasks);
      filled.document.SaveAs(path.toStdString());
    }
    OpenWindow(QSize(1000, 800));
    Window().Files().OpenFile(path);
  }

 private slots:
  // Destroying the window after every slot means each test starts from a fresh window.
  void cleanup() { window_.reset(); }

  // Each row gives a field's base name, its expected accessible name and description; the
  // question's description is expected to be empty.
  void controlsAreNamedAndDescribedFromTheCatalogue_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("a field to fill") << "A1_Miejscowosc" << "Miejscowość" << "Pole wymagane.";
    QTest::newRow("a computed field") << "W_NumerKonkursu" << "Numer konkursu"
                                      << "Pole wyliczane przez program: numer konkursu z konfiguracji programu.";
    QTest::newRow("a date with its pattern") << "A5_DataRejestru" << "Data wpisu do rejestru sądowego"
                                             << "Pole wymagane. Data w postaci rrrr-mm-dd.";
    QTest::newRow("a question") << "A4_Zobowiazany" << "Czy Wnioskodawca jest zobowiązany do wpłat na rzecz DORVA?" << "";
    QTest::newRow("a list table") << "A3_OsobyUpowaznione"
                                  << "Osoby upoważnione do składania wyjaśnień dotyczących wniosku"
                                  << "Imię i nazwisko, numer telefonu i adres e-mail osób, które odpowiedzą na pytania "
                                     "dotyczące wniosku.";
  }
  // The name and description are read from the field widget's accessible interface, as a screen
  // reader would get them.
  void controlsAreNamedAndDescribedFromTheCatalogue() {
    QFETCH(QString, field);
    QFETCH(QString, name);
    QFETCH(QString, description);
    OpenWindow();
    QWidget* widget = Field(field.toUtf8().constData());
    QVERIFY(widget);
    QCOMPARE(Accessible(widget)->text(QAccessible::Name), name);
    QCOMPARE(Accessible(widget)->text(QAccessible::Description), description);
  }

  // Each radio answer's name is expected to be the question, a colon and the answer. The group is
  // expected to be a grouping.
  void eachAnswerSaysItsQuestionAndADateButtonItsField() {
    OpenWindow();
    QStringList answers;
    for (QRadioButton* answer : Field("A4_Zobowiazany")->findChildren<QRadioButton*>())
      answers << Accessible(answer)->text(QAccessible::Name);
    QCOMPARE(answers, QStringList({"Czy Wnioskodawca jest zobowiązany do wpłat na rzecz DORVA?: Tak",
                                   "Czy Wnioskodawca jest zobowiązany do wpłat na rzecz DORVA?: Nie"}));
    QCOMPARE(Accessible(Field("A4_Zobowiazany"))->role(), QAccessible::Grouping);
    // The calendar button is looked up by the field's name with "_Btn" appended; its name is
    // expected to be the action followed by the field's caption.
    auto* button = Window().findChild<QToolButton*>("A5_DataRejestru_Btn");
    QVERIFY(button);
    QCOMPARE(Accessible(button)->text(QAccessible::Name), "Wybierz datę z kalendarza: Data wpisu do rejestru sądowego");
  }

  void sectionHeadersAreHeadingsAndPagesCarryTheirTitles() {
    OpenWindow();
    // The form is built before the chapter header is looked up by its object name.
    Window().Host().EnsureBuilt();
    auto* header = Window().findChild<QWidget*>("A_Chapter1");
    QVERIFY(header);
    QCOMPARE(Accessible(header)->role(), QAccessible::Heading);
    QCOMPARE(Accessible(header)->text(QAccessible::Name), "1. Nazwa i adres Wnioskodawcy");
    QWidget* page = header->parentWidget()->parentWidget()->parentWidget();  // content, viewport, page
    // Only that the page has some name is checked, not what it says.
    QVERIFY(!Accessible(page)->text(QAccessible::Name).isEmpty());
  }

  // Active, so focus and typed keys reach the field.
  void aRefusedValueIsInTheDescriptionUntilTheTextChanges() {
    OpenApplication(Shown::Active);
    auto* field = qobject_cast<QLineEdit*>(Field("A1_Miejscowosc"));
    emit Window().Host().Reports.CheckFailed(field, "To nie jest prawidłowa wartość!");
    // The refusal comes first in the description, followed by the field's own description.
    QCOMPARE(Accessible(field)->text(QAccessible::Description),
             "Wartość odrzucona: To nie jest prawidłowa wartość! Pole wymagane.");
    // Another field's refusal leaves this one alone.
    emit Window().Host().Reports.CheckFailed(Field("A1_Ulica"), "Inny błąd");
    QVERIFY(!Accessible(field)->text(QAccessible::Description).contains("Inny błąd"));
    field->setFocus();
    QTest::keyClicks(field, "x");
    // One typed character is enough to take the refusal out again.
    QCOMPARE(Accessible(field)->text(QAccessible::Description), "Pole wymagane.");
  }

  void theBalloonAndTheNotesAreAlertsThatSayTheirText() {
    OpenApplication();
    QWidget* field = Field("A1_Miejscowosc");
    // Part A is shown before the balloon is pointed at its field.
    Window().Host().ShowPage(Page::PartA);
    Window().Balloon().ShowFor(field, {"Błąd weryfikacji!", HintIcon::Error, "Zła wartość."});
    QVERIFY(Window().Balloon().IsShown());
    QAccessibleInterface* balloon = Accessible(&Window().Balloon());
    QCOMPARE(balloon->role(), QAccessible::AlertMessage);
    QCOMPARE(balloon->text(QAccessible::Name), "Błąd weryfikacji!");
    QCOMPARE(balloon->text(QAccessible::Description), "Zła wartość.");

    auto* bar = Window().findChild<NotificationBar*>();
    // The newest note of the notification bar is expected to be an alert whose description is the
    // note's text.
    bar->Add(NotificationBar::Error, "Błąd weryfikacji!", "Nieprawidłowy kod pocztowy.", field, 0);
    QAccessibleInterface* note = Accessible(bar->Newest());
    QCOMPARE(note->role(), QAccessible::AlertMessage);
    QCOMPARE(note->text(QAccessible::Description), "Nieprawidłowy kod pocztowy.");
  }

  // A letter typed into the NIP field is refused. The window's "Announcement" widget is expected
  // to become an alert whose text names the field by its accessible name.
  void aRefusedKeyIsAnnounced() {
    OpenApplication(Shown::Active);
    Window().Host().ShowPage(Page::PartA);
    QWidget* nip = Field("A5_NIP");
    QVERIFY(nip);
    nip->setFocus();
    QTest::keyClicks(nip, "a");
    auto* announcement = Window().findChild<QWidget*>("Announcement");
    QVERIFY(announcement);
    QCOMPARE(Accessible(announcement)->role(), QAccessible::AlertMessage);
    QCOMPARE(Accessible(announcement)->text(QAccessible::Description),
             "Ten znak nie jest przyjmowany w polu „" + Accessible(nip)->text(QAccessible::Name) + "”.");
  }

  void theProgramsColoursKeepTheirContrast_data() {
    QTest::addColumn<double>("ratio");
    // One data row per program colour pair, named by its What text.
    for (const ColourPair& pair : ProgramColourPairs())
      QTest::newRow(std::string(pair.What).c_str()) << ContrastRatio(pair.Background, pair.Text);
  }
  void theProgramsColoursKeepTheirContrast() {
    QFETCH(double, ratio);
    // On failure the ratio is shown to two decimals.
    QVERIFY2(ratio >= kMinimumTextContrast, QByteArray::number(ratio, 'f', 2));
  }

  void fieldsNotesAndNotificationsStayReadableUnderADarkPalette() {
    const QPalette before = QApplication::palette();
    // The dark palette is set before the window opens, so the fields are built under it; the old
    // palette is kept for restoring.
    QApplication::setPalette(DarkPalette());
    OpenApplication(Shown::Active);
    Window().Host().ShowPage(Page::PartA);
    auto* empty = qobject_cast<QLineEdit*>(Field("A1_Ulica"));
    auto* filled = qobject_cast<QLineEdit*>(Field("A1_Miejscowosc"));
    filled->setText("Wrocław");
    auto* focused = qobject_cast<QLineEdit*>(Field("A1_Gmina"));
    focused->setFocus();
    // Applies the field colours for the current states (empty, filled, focused) before they are
    // read.
    Window().RefreshNow();
    QCOMPARE(empty->palette().color(QPalette::Base), ToColour(kEmptyFieldColour));
    QCOMPARE(focused->palette().color(QPalette::Base), ToColour(kFocusedFieldColour));
    // Each field's text against its own background must reach 4.5.
    for (QLineEdit* field : {empty, filled, focused})
      QVERIFY2(Contrast(field->palette().color(QPalette::Base), field->palette().color(QPalette::Text)) >= 4.5,
               qPrintable(field->objectName()));
    const QColor note = NoteColour(QApplication::palette());
    QVERIFY(Contrast(note, QApplication::palette().color(QPalette::Window)) >= 4.5);
    auto* bar = Window().findChild<NotificationBar*>();
    bar->Add(NotificationBar::Error, "Błąd weryfikacji!", "Nieprawidłowy kod pocztowy.", filled, 0);
    // The note's text colour is checked against the notification colour.
    QVERIFY(Contrast(bar->Newest()->palette().color(QPalette::WindowText), ToColour(kNotificationColour)) >= 4.5);
    // The window is destroyed before the palette is restored.
    window_.reset();
    QApplication::setPalette(before);
  }

  // With the application font at 14 points every text of every table shows whole on the filled
  // application: measured here with the grid's font, apart from the grid's own measure.
  void aLargeFontCutsNoTextOfAnyTable() {
    // The application font is raised to 14 points for this test only and restored at its end.
    const QFont before = QApplication::font();
    QFont large = before;
    large.setPointSize(14);
    QApplication::setFont(large);
    OpenFilledApplication(2);
    // Each listed page is shown and refreshed, and only the grids visible on it are measured.
    for (Page page : {Page::PartA, Page::AZ3, Page::AZ4, Page::BZ4, Page::BZ5}) {
      Window().Host().ShowPage(page);
      Window().RefreshNow();
      for (GridWidget* grid : Window().findChildren<GridWidget*>())
        if (grid->isVisible()) CheckNothingIsCut(*grid);
    }
    QCOMPARE(Find<GridWidget>("BZ5_1_Grid")->font().pointSize(), 13);  // a point under the window's, as at 9
    window_.reset();
    QApplication::setFont(before);
  }

  // The schedule's tick boxes stand on the grid's light cells: under a dark palette an empty box
  // stays light (not a black square) and reads as empty.
  void anEmptyTickBoxStaysLightUnderADarkPalette() {
    // Same palette pattern as above, with a filled application of one task so the schedule has
    // content.
    const QPalette before = QApplication::palette();
    QApplication::setPalette(DarkPalette());
    OpenFilledApplication(1);
    Window().Host().ShowPage(Page::AZ4);
    Window().RefreshNow();
    auto* schedule = qobject_cast<GridWidget*>(Window().Host().WidgetOf("AZ4_Grid"));
    QVERIFY(schedule);
    // The whole project's row: its first month ticked, the second not.
    const TCell* secondMonth = schedule->Grid().CellAt(3, 2);
    // The grid API takes the column first: this is column 3 of row 2.
    QVERIFY(secondMonth);
    const QImage picture = schedule->viewport()->grab().toImage();
    // The pixel at the centre of that cell, read from a grab of the grid's viewport.
    const QColor centre = picture.pixelColor(schedule->CellRect(*secondMonth).center());
    // The window and palette are put back before the check, so a failing check cannot leave the
    // dark palette to later tests.
    window_.reset();
    QApplication::setPalette(before);
    // Lightness above 200 of 255, i.e. a light cell.
    QVERIFY2(centre.lightness() > 200, qPrintable(centre.name()));
  }

  void verificationEntriesSayTheirOutcomeTaskAndText() {
    // Only the list model is used; no window is opened.
    VerificationEntries entries;
    entries.Add({EntryKind::Error, "Błąd weryfikacji!", "Brak nazwy zadania.", "B1_NazwaZadania", 1, 1});
    entries.Add({EntryKind::Information, "", "Sekcja A1 poprawna.", "", -1, -1});
    // An entry given 1, 1 is spoken as task 2. An entry given -1, -1 is spoken as "Część A i
    // oświadczenia", with the outcome word first.
    QCOMPARE(entries.data(entries.index(0), Qt::AccessibleTextRole).toString(),
             "Błąd. Zadanie 2. Błąd weryfikacji! Brak nazwy zadania.");
    QCOMPARE(entries.data(entries.index(1), Qt::AccessibleTextRole).toString(),
             "Poprawne. Część A i oświadczenia. Sekcja A1 poprawna.");
    // The description only has to start with the click hint.
    QVERIFY(entries.data(entries.index(0), Qt::AccessibleDescriptionRole).toString().startsWith("Kliknij tutaj"));
  }
};

// The extended grid as a table: one header row and column, a money and an account cell, a merged
// block of two rows and two columns.
class AccessibleGridTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QWidget> frame_;
  // Owned by frame_ through the layout, so resetting frame_ deletes it.
  GridWidget* grid_ = nullptr;

  QAccessibleTableInterface* Table() { return Accessible(grid_)->tableInterface(); }
  // Row first, as the accessible table takes it, where the grid API takes the column first.
  QString Name(int row, int col) { return Table()->cellAt(row, col)->text(QAccessible::Name); }

 private slots:
  // Each test gets a fresh 4 × 4 grid with 90 px columns. It has a cash cell at column 2, row 1,
  // and a 2 × 2 block placed from column 1, row 2. Header texts go in row 0, plus one body text at
  // column 1, row 1.
  void init() {
    frame_ = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(frame_.get());
    grid_ = new GridWidget;
    grid_->setAccessibleName("Tabela próbna");
    column->addWidget(grid_);
    column->addWidget(new QLineEdit);
    TStringGridEx& grid = grid_->Grid();
    grid.SetColCount(4);
    grid.SetRowCount(4);
    for (int col = 0; col < 4; ++col) grid.SetColWidth(col, 90);
    CellSettings money = grid.DefaultCell().Settings();
    money.Kind = CellKind::Cash;
    // In the accessible table this cell is cellAt(1, 2).
    grid.PlaceCell(money, 2, 1);
    CellSettings block = grid.DefaultCell().Settings();
    grid.PlaceCell(block, 1, 2, 2, 2);
    grid.SetCells(1, 0, "Nazwa");
    grid.SetCells(2, 0, "Kwota");
    grid.SetCells(1, 1, "Warsztaty");
    frame_->resize(500, 300);
    frame_->show();
    frame_->activateWindow();
    // The test fails here unless the frame becomes the active window.
    QVERIFY(QTest::qWaitForWindowActive(frame_.get()));
  }
  void cleanup() { frame_.reset(); }

  void theGridIsATableOfItsCellsWithTheirHeaders() {
    QAccessibleInterface* table = Accessible(grid_);
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->text(QAccessible::Name), "Tabela próbna");
    QCOMPARE(Table()->rowCount(), 4);
    QCOMPARE(Table()->columnCount(), 4);
    QCOMPARE(Name(1, 1), "Warsztaty");
    QCOMPARE(Table()->columnDescription(2), "Kwota");
    // The cash cell. Its description joins the column header, the row counted from 1 among the
    // body rows, and its kind.
    QAccessibleInterface* amount = Table()->cellAt(1, 2);
    QCOMPARE(amount->role(), QAccessible::Cell);
    QCOMPARE(amount->text(QAccessible::Description), "kolumna: Kwota; wiersz 2; kwota");
    // The cell's column header must be the very interface the table gives for row 0, column 2.
    QCOMPARE(amount->tableCellInterface()->columnHeaderCells().value(0), Table()->cellAt(0, 2));
    QCOMPARE(Table()->cellAt(0, 2)->role(), QAccessible::ColumnHeader);
    QCOMPARE(table->indexOfChild(amount) >= 0, true);
    QCOMPARE(table->child(table->indexOfChild(amount)), amount);
    // A merged block is one cell spanning its rows and columns, wherever it is asked for.
    QAccessibleInterface* block = Table()->cellAt(3, 2);
    // Asking for the block's origin and for a covered position must give the same interface.
    QCOMPARE(block, Table()->cellAt(2, 1));
    QCOMPARE(block->tableCellInterface()->rowExtent(), 2);
    QCOMPARE(block->tableCellInterface()->columnExtent(), 2);
    // 16 positions less the three the block covers besides its own.
    QCOMPARE(table->childCount(), 13);
  }

  void aCellChosenThroughItsActionOpensItsEditorAndIsReportedCurrent() {
    QAccessibleInterface* amount = Table()->cellAt(1, 2);
    // Choosing the cell through its focus action is expected to open the grid's editor on column
    // 2, row 1 and select the cell.
    amount->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    QCOMPARE(grid_->Editor().EditedCell(), &grid_->Grid().GetCell(2, 1));
    QVERIFY(amount->tableCellInterface()->isSelected());
    // The editor's field is named as the cell it edits, with a prefix.
    QCOMPARE(Accessible(&grid_->Editor().Field())->text(QAccessible::Name), "Komórka: kolumna: Kwota; wiersz 2; kwota");
    QCOMPARE(Accessible(grid_)->childCount(), 14);  // the open editor after the cells
  }

  void aCellKeepsItsInterfaceWhileItsTextChangesAndTheSelectionMoves() {
    // The interface is taken before the text changes, then compared after.
    QAccessibleInterface* named = Table()->cellAt(1, 1);
    grid_->Grid().SetCells(1, 1, "Szkolenia");
    // Moving the current cell away must not replace the interface of the cell left behind.
    grid_->MoveTo({2, 1});
    QCOMPARE(Table()->cellAt(1, 1), named);
    QCOMPARE(named->text(QAccessible::Name), "Szkolenia");
  }

  void newRowsAreReadAfresh() {
    QVERIFY(Table()->cellAt(3, 3));
    // Growing to 6 rows must report the new cells at their own row index.
    grid_->Grid().SetRowCount(6);
    QCOMPARE(Table()->rowCount(), 6);
    QVERIFY(Table()->cellAt(5, 3));
    QCOMPARE(Table()->cellAt(5, 3)->tableCellInterface()->rowIndex(), 5);
    // Shrinking to 2 rows removes the block, which began at row 2; 4 columns × 2 rows give 8
    // children.
    grid_->Grid().SetRowCount(2);
    QVERIFY(!Table()->cellAt(3, 3));
    QCOMPARE(Accessible(grid_)->childCount(), 8);
  }
};

int main(int argc, char** argv) {
  // One application runs both test classes through RunTestClasses.
  QApplication app(argc, argv);
  AccessibilityTest window;
  AccessibleGridTest grid;
  return RunTestClasses(argc, argv, {&window, &grid});
}

#include "AccessibilityTest.moc"
