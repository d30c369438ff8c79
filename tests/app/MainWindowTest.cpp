/*
 * Tests of the main window of the application editor, driven through its actions, fields,
 * navigator and notifications as a user would. Each test gets a new window from init. It answers
 * questions and file dialogs through the scripted dialogs' queued answers, file names and picked
 * dates, then checks the questions and messages those dialogs record. Files are often made or
 * changed with the command-line tool's "nowy", "ustaw" and "wypisz" commands, so the window and
 * the tool are checked against each other. RefreshNow runs the window's periodic pass at once, and
 * several checks depend on calling it at the right moment.
 */
#include "app/BalloonHint.hpp"
#include "app/GridWidget.hpp"
#include "app/FileCommands.hpp"
#include "app/MainWindow.hpp"
#include "app/NavigatorItemModel.hpp"
#include "app/Notifications.hpp"
#include "app/QtFormHost.hpp"
#include "app/ScriptedDialogs.hpp"
#include "app/WindowTest.hpp"
#include "app/WrappedLabel.hpp"
#include "app/FileBytes.hpp"
#include "cli/Commands.hpp"
#include "core/document/Configuration.hpp"
#include "core/document/Crc.hpp"
#include "core/document/Document.hpp"
#include "core/text/FileIO.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "core/form/FormDescription.hpp"

#include <functional>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>
#include <QFile>
#include <deque>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace wzt;
using namespace wzt::app;


// Qt Test runs init before each private slot and cleanup after it, so no test sees another's
// document, dialog answers or open file.
class MainWindowTest : public WindowTest {
  Q_OBJECT

  template <typename Widget>
  Widget* Field(const char* baseName) {
    // qobject_cast gives null both for a missing field and for a widget of another type; either
    // way the run stops here with the field's name instead of crashing later.
    auto* widget = qobject_cast<Widget*>(Window().Host().WidgetOf(baseName));
    if (!widget) qFatal("no field %s", baseName);
    return widget;
  }
  QRadioButton* Answer(const char* question, int index) {
    // The buttons come in the order findChildren returns them; the tests use 0 for yes, 1 for no
    // and 2 for not applicable.
    return Field<QWidget>(question)->findChildren<QRadioButton*>().at(index);
  }
  // The navigator's node with this caption; fails when there is not exactly one.
  QModelIndex NavigatorNode(const QString& caption) {
    NavigatorItemModel& items = Window().NavigatorItems();
    // Starting at the first row with no hit limit, recursive and wrapping, the search covers the
    // whole tree, and an exact match keeps a caption from matching a longer one that starts with
    // it.
    QModelIndexList found = items.match(items.index(0, 0), Qt::DisplayRole, caption, -1,
                                        Qt::MatchExactly | Qt::MatchRecursive | Qt::MatchWrap);
    if (found.size() != 1) qFatal("%lld navigator nodes %s", static_cast<long long>(found.size()), qPrintable(caption));
    return found.front();
  }
  // Key presses carrying each character, Polish letters included.
  void Type(QWidget* field, const QString& text) {
    // Focus comes first so the keys reach the field's own input rules. Each character is sent as
    // text with no key code, so letters such as Ł or ą arrive as typed.
    field->setFocus();
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }

 private slots:
  // Shown active so focus changes and key events behave as they do for a user.
  void init() { OpenWindow({}, Shown::Active); }
  // Destroying the window drops its document, which also lets go of an opened file (see
  // theOpenApplicationIsHeldAgainstOtherPrograms).
  void cleanup() { window_.reset(); }

  void startsWithoutADocument() {
    QCOMPARE(Window().windowTitle(), QString("DORVA - Generator Wniosków WZT - [brak dokumentu]"));
    QCOMPARE(Window().MainNotebook().currentIndex(), 0);
    // With no document there is nothing to save or print.
    QVERIFY(!Window().Actions().Save->isEnabled());
    // Ctrl+N belongs to the not-applicable command, not to New;
    // notApplicableGoesIntoTheFocusedField depends on this.
    QCOMPARE(Window().Actions().NotApplicable->shortcut(), QKeySequence("Ctrl+N"));
    QCOMPARE(Window().Actions().Open->shortcut(), QKeySequence("Ctrl+O"));
    QVERIFY(!Window().Actions().Print->isEnabled());
  }

  void newFillSaveAndOpenAgainKeepsEverything() {
    Window().Actions().New->trigger();
    QVERIFY(Window().Document());
    QCOMPARE(Window().MainNotebook().currentIndex(), 1);
    QCOMPARE(Field<QLineEdit>("W_NumerKonkursu")->text(), QString("4"));
    Type(Field<QPlainTextEdit>("A1_PelnaNazwa"), "Fundacja Łączy nas pasja");
    Type(Field<QLineEdit>("A1_Miejscowosc"), "Zielona Góra");
    Answer("A4_Zobowiazany", 1)->setChecked(true);
    Field<QCheckBox>("B1_NazwaZadania_Podzadanie2")->setChecked(true);
    // Only the pass updates the title; the trailing " *" marks unsaved changes.
    Window().RefreshNow();
    QVERIFY(Window().windowTitle().contains("[Nowy Wniosek] *"));

    QString path = File("wniosek.wzt");
    // The save dialog will return this path.
    dialogs_->fileNames.push_back(path);
    QVERIFY(Window().Actions().Save->isEnabled());
    Window().Actions().Save->trigger();
    QVERIFY(dialogs_->shown.contains("Dokument zapisany!"));
    Window().RefreshNow();
    // After saving, the title shows the file name and the checksum stored in the document.
    QString crc = QString::fromStdString(Window().Document()->SavedCRC());
    QCOMPARE(Window().windowTitle(),
             QString("DORVA - Generator Wniosków WZT - [wniosek.wzt] :: Suma Kontrolna: [%1]").arg(crc));

    Window().Actions().New->trigger();  // nothing changed since saving: no question
    QVERIFY(dialogs_->asked.isEmpty());
    QCOMPARE(Field<QLineEdit>("A1_Miejscowosc")->text(), QString());

    // Reopening must restore text with Polish letters, the chosen radio answer and the check box,
    // and report a correct checksum last.
    Window().Files().OpenFile(path);
    QCOMPARE(Field<QPlainTextEdit>("A1_PelnaNazwa")->toPlainText(), QString("Fundacja Łączy nas pasja"));
    QCOMPARE(Field<QLineEdit>("A1_Miejscowosc")->text(), QString("Zielona Góra"));
    QVERIFY(Answer("A4_Zobowiazany", 1)->isChecked());
    QVERIFY(Field<QCheckBox>("B1_NazwaZadania_Podzadanie2")->isChecked());
    QVERIFY(dialogs_->shown.last().startsWith("Suma kontrolna poprawna!"));
  }

  // A file with a correct checksum that puts a field into a cell of the budget: refused with the
  // field named, the window without a document and still working.
  void aFieldInsideABudgetCellIsRefusedAndTheWindowGoesOn() {
    const QString path = File("zagniezdzony.wzt");
    std::ostringstream out, err;
    QCOMPARE(cli::RunWzt({"nowy", path.toStdString()}, out, err), 0);
    pugi::xml_document xml;
    LoadXmlFromBytes(xml, ReadFileBytes(path.toStdString()));
    // find_node searches depth-first and returns the budget grid's first td.
    pugi::xml_node cell = FindNodeById(xml, "BZ5_1_Grid").find_node([](pugi::xml_node n) {
      return std::string_view(n.name()) == "td";
    });
    QVERIFY(cell);
    // append_move takes the field out of its own place, so it now exists only inside the cell.
    cell.append_move(FindNodeById(xml, "A5_Organ"));
    // The checksum is recomputed after the move, so only the nesting check can refuse the file.
    SetNodeValue(FindNodeById(xml, "crc"), GetCRC(xml));
    // Binary mode writes the bytes without changing line ends, which would otherwise alter what
    // the checksum covers.
    std::ofstream(path.toStdString(), std::ios::binary) << SaveXmlToString(xml);

    Window().Files().OpenFile(path);
    QVERIFY(!Window().Document());
    QVERIFY(dialogs_->shown.last().contains("pole „A5_Organ” zapisano wewnątrz pola „BZ5_1_Grid”"));
    Window().RefreshNow();
    // A refused file must leave the window able to start a new application.
    Window().Actions().New->trigger();
    QVERIFY(Window().Document());
  }

  void cancellingTheSaveDialogKeepsTheDocument() {
    Window().Actions().New->trigger();
    Type(Field<QLineEdit>("A1_Ulica"), "Długa");
    TDocument* before = Window().Document();
    // Yes asks to save; the empty file name then acts as a cancelled save dialog, so New is
    // abandoned and the document is left as it was.
    dialogs_->answers = {Answer::Yes};
    dialogs_->fileNames = {QString()};
    Window().Actions().New->trigger();
    QCOMPARE(dialogs_->asked.size(), 1);
    QVERIFY(dialogs_->asked.front().startsWith("Wniosek nie został zapisany od czasu ostatniej modyfikacji."));
    QCOMPARE(Window().Document(), before);
    QCOMPARE(Field<QLineEdit>("A1_Ulica")->text(), QString("Długa"));

    dialogs_->answers = {Answer::Cancel};
    // close returns false when closing is refused.
    QVERIFY(!Window().close());  // cancel keeps the window open
    dialogs_->answers = {Answer::No};
    // No drops the changes without saving. The open dialog then yields no file, so the window ends
    // with no document, back on page 0.
    Window().Actions().Open->trigger();  // no: the document goes, the dialog is cancelled
    QVERIFY(!Window().Document());
    QCOMPARE(Window().MainNotebook().currentIndex(), 0);
  }

  void theWindowAndTheToolWriteTheSameNewApplication() {
    Window().Actions().New->trigger();
    // The pass runs before saving so the saved file holds what the window shows.
    Window().RefreshNow();
    dialogs_->fileNames.push_back(File("okno.wzt"));
    Window().Files().Save();
    std::ostringstream out, err;
    QCOMPARE(cli::RunWzt({"nowy", File("narzedzie.wzt").toStdString()}, out, err), 0);
    // Byte for byte but the tables' row heights: captions and labels outside the checksum count too.
    QCOMPARE(WithoutRowHeights(ReadFileBytes(File("okno.wzt").toStdString())),
             WithoutRowHeights(ReadFileBytes(File("narzedzie.wzt").toStdString())));
  }

  // A saved application open in the window, with one field changed since.
  QString OpenChangedApplication(const char* name) {
    // A new application made by the tool, opened, and then changed by one typed field.
    QString path = File(name);
    std::ostringstream out, err;
    if (cli::RunWzt({"nowy", path.toStdString()}, out, err) != 0) qFatal("%s", err.str().c_str());
    Window().Files().OpenFile(path);
    Type(Field<QLineEdit>("A1_Ulica"), "Długa");
    Window().RefreshNow();
    // Earlier messages, such as the checksum report from opening, are cleared so callers see only
    // those from their own steps.
    dialogs_->asked.clear();
    dialogs_->shown.clear();
    return path;
  }

  void aReadOnlyFileIsRefusedAndSavedUnderAnotherNameWhenWanted() {
    QString path = OpenChangedApplication("tylko-odczyt.wzt");
    // Read-only for everyone, so the window's own save into this file must fail.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    std::string before = ReadFileBytes(path.toStdString());
    dialogs_->answers = {Answer::No};
    // No to saving under another name makes Save return false and leaves the file unchanged.
    QVERIFY(!Window().Files().Save());
    QVERIFY2(dialogs_->asked.size() == 1, qPrintable(dialogs_->shown.join("|")));
    QVERIFY(dialogs_->asked.front().contains("plik jest tylko do odczytu"));
    QVERIFY(dialogs_->asked.front().endsWith("Czy zapisać wniosek teraz pod inną nazwą?"));

    QString other = File("kopia.wzt");
    dialogs_->answers = {Answer::Yes};
    dialogs_->fileNames = {other};
    // With Yes and a new name, the document moves to the copy while the read-only original keeps
    // its old bytes.
    QVERIFY(Window().Files().Save());
    QCOMPARE(QString::fromStdString(Window().Document()->FileName()), other);
    QCOMPARE(ReadFileBytes(path.toStdString()), before);
    QVERIFY(ReadFileBytes(other.toStdString()).find("RLN1Z2E=") != std::string::npos);  // "Długa"
  }

  // Opened where it cannot be saved: the title says so at once, with no extra message, and saving
  // offers another name, under which the title is plain again.
  void anApplicationThatCannotBeSavedThereSaysSoInTheTitle_data() {
    // Row false makes only the file read-only; row true makes its folder read-only instead.
    QTest::addColumn<bool>("folderReadOnly");
    QTest::newRow("plik tylko do odczytu") << false;
    QTest::newRow("folder tylko do odczytu") << true;
  }
  void anApplicationThatCannotBeSavedThereSaysSoInTheTitle() {
    QFETCH(bool, folderReadOnly);
    if (folderReadOnly && ::geteuid() == 0) QSKIP("the superuser may write into any folder");
    const QString folder = File(folderReadOnly ? "folder-zamkniety" : "plik-zamkniety");
    const QString path = folder + "/wniosek.wzt";
    QVERIFY(QDir().mkpath(folder));
    std::ostringstream out, err;
    QCOMPARE(cli::RunWzt({"nowy", path.toStdString()}, out, err), 0);
    const std::string before = ReadFileBytes(path.toStdString());
    const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const QFileDevice::Permissions enterable = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // The folder keeps its execute bits so the file inside can still be reached and opened.
    const QString closed = folderReadOnly ? folder : path;
    QVERIFY(QFile::setPermissions(closed, folderReadOnly ? readable | enterable : readable));
    // Owner write is given back however the test ends, a failed check included, so the path does
    // not stay unwritable.
    const auto reopen = qScopeGuard([&] { QFile::setPermissions(closed, QFile::permissions(closed) | QFileDevice::WriteOwner); });

    Window().Files().OpenFile(path);
    QVERIFY(Window().Document());
    Window().RefreshNow();
    QVERIFY2(Window().windowTitle().contains(" - [wniosek.wzt] (tylko do odczytu) :: Suma Kontrolna:"),
             qPrintable(Window().windowTitle()));
    // The read-only state appears only in the title and raises no question or message of its own.
    QCOMPARE(dialogs_->shown.size(), 1);  // the checksum's report and nothing else
    QVERIFY(dialogs_->shown.front().startsWith("Suma kontrolna poprawna!"));
    QVERIFY(dialogs_->asked.isEmpty());

    Type(Field<QLineEdit>("A1_Ulica"), "Długa");
    Window().RefreshNow();
    const QString other = File("gdzie-indziej.wzt");
    dialogs_->answers = {Answer::Yes};
    dialogs_->fileNames = {other};
    // One question offers another name; after Yes, the document moves there and the title drops
    // the marker.
    QVERIFY(Window().Files().Save());
    QCOMPARE(dialogs_->asked.size(), 1);
    QVERIFY2(dialogs_->asked.front().endsWith("Czy zapisać wniosek teraz pod inną nazwą?"), qPrintable(dialogs_->asked.front()));
    QCOMPARE(QString::fromStdString(Window().Document()->FileName()), other);
    QCOMPARE(ReadFileBytes(path.toStdString()), before);
    Window().RefreshNow();
    QVERIFY2(Window().windowTitle().contains(" - [gdzie-indziej.wzt] :: Suma Kontrolna:"), qPrintable(Window().windowTitle()));
  }

  // A value longer than what a person may type into its field (written by another program or an
  // earlier version) is shown whole and saved whole; typing is still held to the limit.
  void aValueLongerThanItsFieldsLimitIsKeptWhole() {
    QString path = File("dlugie.wzt");
    std::ostringstream out, err;
    QCOMPARE(cli::RunWzt({"nowy", path.toStdString()}, out, err), 0);
    // The tool sets values past the fields' typing limits; the postal code, for one, has seven
    // characters.
    QCOMPARE(cli::RunWzt({"ustaw", path.toStdString(), "A1_NrTelefonu=22 123 45 67 w. 1234",
                          "A1_KodPocztowy=00-9501"}, out, err), 0);
    Window().Files().OpenFile(path);
    QCOMPARE(Field<QLineEdit>("A1_NrTelefonu")->text(), QString("22 123 45 67 w. 1234"));
    QCOMPARE(Field<QLineEdit>("A1_KodPocztowy")->text(), QString("00-9501"));
    Type(Field<QLineEdit>("A1_Ulica"), "Długa");
    // Saving rewrites the whole document, and the listing then shows both long values unshortened.
    QVERIFY(Window().Files().Save());
    std::ostringstream listed;
    QCOMPARE(cli::RunWzt({"wypisz", path.toStdString()}, listed, err), 0);
    QVERIFY(listed.str().find("A1_NrTelefonu\t22 123 45 67 w. 1234\n") != std::string::npos);
    QVERIFY(listed.str().find("A1_KodPocztowy\t00-9501\n") != std::string::npos);

    Window().Actions().New->trigger();  // a new application: the field's own limit again
    auto* postalCode = Field<QLineEdit>("A1_KodPocztowy");
    postalCode->setFocus();
    // Of the seven characters typed, the field's limit lets six through.
    QTest::keyClicks(postalCode, "00-9501");
    QCOMPARE(postalCode->text(), QString("00-950"));
  }

  void aFileChangedByAnotherProgramIsReplacedOnlyAfterAsking() {
    QString path = OpenChangedApplication("zmieniany.wzt");
    // The appended comment makes the file differ from what the window opened, so the window treats
    // it as changed by another program.
    std::string changed = ReadFileBytes(path.toStdString()) + "<!-- zmiana innego programu -->\n";
    std::ofstream(path.toStdString(), std::ios::binary) << changed;
    dialogs_->answers = {Answer::No};
    // No declines to overwrite; Save returns false and the other program's bytes stay.
    QVERIFY(!Window().Files().Save());
    QCOMPARE(dialogs_->asked.size(), 1);
    QVERIFY(dialogs_->asked.front().contains("został zmieniony przez inny program"));
    QCOMPARE(ReadFileBytes(path.toStdString()), changed);

    dialogs_->answers = {Answer::Yes};
    QVERIFY(Window().Files().Save());
    QVERIFY(ReadFileBytes(path.toStdString()) != changed);
    // After Yes, the replaced contents are kept in a file with the same base name and a .bak
    // extension.
    QCOMPARE(ReadFileBytes(File("zmieniany.bak").toStdString()), changed);
    dialogs_->asked.clear();
    // The window knows its own write, so the next save asks nothing.
    QVERIFY(Window().Files().Save());  // its own save is no change by another program
    QVERIFY(dialogs_->asked.isEmpty());
  }

  void theOpenApplicationIsHeldAgainstOtherPrograms() {
    QString path = OpenChangedApplication("otwarty.wzt");
    std::ostringstream out, err;
    // While the window holds the file, the tool refuses to change it, exits with 2 and says why.
    QCOMPARE(cli::RunWzt({"ustaw", path.toStdString(), "A1_Gmina=Kórnik"}, out, err), 2);
    QVERIFY(err.str().find("jest otwarty w innym programie") != std::string::npos);
    // A second main window with its own dialogs cannot open the held file either.
    TMain second(std::make_unique<ScriptedDialogs>());
    second.Files().OpenFile(path);
    QVERIFY(!second.Document());

    dialogs_->answers = {Answer::No};
    // No discards the unsaved change, and the new application releases the old file.
    Window().Actions().New->trigger();  // the file is let go with its document
    // The streams are emptied so output from the refused run does not carry into the next one.
    out.str("");
    err.str("");
    QCOMPARE(cli::RunWzt({"ustaw", path.toStdString(), "A1_Gmina=Kórnik"}, out, err), 0);
  }

  void fieldsFilterKeysAndCheckWhatIsLeft() {
    Window().Actions().New->trigger();
    QLineEdit* nip = Field<QLineEdit>("A5_NIP");
    // Letters, ą included, are dropped; digits and the dash stay, leaving "123-45".
    Type(nip, "12a3-4ą5");
    QCOMPARE(nip->text(), QString("123-45"));  // letters are refused
    nip->clear();
    QApplication::clipboard()->setText("NIP: 123-456-32-18");
    nip->setFocus();
    nip->paste();  // pasting runs the same rule: the letters stay out
    // The letters and the colon are dropped, but the space after the colon stays.
    QCOMPARE(nip->text(), QString(" 123-456-32-18"));
    Answer("A4_Zobowiazany", 0)->setChecked(true);  // the amount applies only with arrears
    // Each answer enables the next question only after a pass, so a refresh is needed before
    // answering A4_Zalega.
    Window().RefreshNow();
    Answer("A4_Zalega", 0)->setChecked(true);
    Window().RefreshNow();
    QLineEdit* amount = Field<QLineEdit>("A4_Kwota");
    Type(amount, "1234,5");
    Field<QLineEdit>("A1_Ulica")->setFocus();  // leaving the field reformats the amount
    QApplication::processEvents();
    // Leaving the field groups thousands with a space, pads to two decimals and adds the currency.
    QCOMPARE(amount->text(), QString("1 234,50 zł"));
  }

  void aWrongNumberLeavesANotificationThatLeadsBack() {
    Window().Actions().New->trigger();
    QLineEdit* nip = Field<QLineEdit>("A5_NIP");
    // This number differs from the one pasted above only in its last digit, and here leaving the
    // field brings a notification.
    Type(nip, "123-456-32-19");
    Field<QLineEdit>("A1_Ulica")->setFocus();
    QApplication::processEvents();
    NotificationBar& bar = Window().Notifications();
    QCOMPARE(bar.Count(), 1);
    QVERIFY(bar.isVisible());
    QCOMPARE(nip->text(), QString("123-456-32-19"));  // the text stays as typed
    // Going to another page first shows that clicking the notification brings back page 2 and the
    // field's focus.
    Window().MainNotebook().setCurrentIndex(5);
    QWidget* note = bar.findChild<QWidget*>("Notification");
    QTest::mouseClick(note, Qt::LeftButton);
    QApplication::processEvents();
    QCOMPARE(Window().MainNotebook().currentIndex(), 2);
    QVERIFY(nip->hasFocus());
    // The notification is removed after the click is handled, so the count is polled.
    QTRY_COMPARE(bar.Count(), 0);
  }

  void registryNumberHintsAndTheBalloonCloses() {
    Window().Actions().New->trigger();
    Answer("A4_Zobowiazany", 0)->setChecked(true);
    Window().RefreshNow();
    QLineEdit* number = Field<QLineEdit>("A4_IdDorva");
    // With Tak the registry number applies; the x is refused and the balloon explains why.
    Type(number, "1x");  // a letter where a digit is expected
    QCOMPARE(number->text(), QString("1"));
    BalloonTip& balloon = Window().Balloon();
    QVERIFY(balloon.IsShown());
    // A click on another field closes the balloon.
    QTest::mouseClick(Field<QLineEdit>("A1_Ulica"), Qt::LeftButton);
    QVERIFY(!balloon.IsShown());
    Type(number, "x");
    QVERIFY(balloon.IsShown());
    // A shift of four pixels is enough to close it, but only later, so the check is polled.
    number->move(number->pos() + QPoint(0, 4));  // the field moves away from the balloon
    QTRY_VERIFY(!balloon.IsShown());
    // Its close button and a click anywhere on it close it; its text is 200 pixels wide.
    for (bool onTheButton : {true, false}) {
      Type(number, "x");
      QVERIFY(balloon.IsShown());
      // The width bound is the 200-pixel text width plus fixed allowances.
      QVERIFY(balloon.width() <= 200 + 16 + 14 + 4 * 8);
      // The second round clicks near the balloon's lower left corner, away from the close button.
      const QPoint at = onTheButton ? balloon.CloseButtonRect().center() : QPoint(30, balloon.height() - 10);
      QTest::mouseClick(&balloon, Qt::LeftButton, {}, at);
      QVERIFY2(!balloon.IsShown(), onTheButton ? "close button" : "click on the text");
    }
  }

  void answersDecideWhichFieldsApply() {
    Window().Actions().New->trigger();
    QLineEdit* number = Field<QLineEdit>("A4_IdDorva");
    QLineEdit* amount = Field<QLineEdit>("A4_Kwota");
    Answer("A4_Zobowiazany", 0)->setChecked(true);  // Tak
    Window().RefreshNow();
    QVERIFY(number->isEnabled());
    // A value typed while the field applies, to be remembered across the Nie answer.
    Type(number, "12Q1234A8");
    Answer("A4_Zobowiazany", 1)->setChecked(true);  // Nie
    Window().RefreshNow();
    // With Nie, both dependent fields show "(Nie dotyczy)", the number field is disabled, and the
    // arrears question is forced to its third option and disabled.
    QCOMPARE(number->text(), QString("(Nie dotyczy)"));
    QCOMPARE(amount->text(), QString("(Nie dotyczy)"));
    QVERIFY(!number->isEnabled());
    QVERIFY(!Answer("A4_Zalega", 0)->isEnabled());
    QVERIFY(Answer("A4_Zalega", 2)->isChecked());  // Nie dotyczy
    Answer("A4_Zobowiazany", 0)->setChecked(true);
    Window().RefreshNow();
    // Tak brings back what was typed, but the amount still does not apply until arrears are
    // answered Tak.
    QCOMPARE(number->text(), QString("12Q1234A8"));  // what was typed comes back
    QVERIFY(Answer("A4_Zalega", 0)->isEnabled());
    QCOMPARE(amount->text(), QString("(Nie dotyczy)"));
    Answer("A4_Zalega", 0)->setChecked(true);
    Window().RefreshNow();
    QCOMPARE(amount->text(), QString());
    QVERIFY(amount->isEnabled());
  }

  void dateButtonsPresetAndWriteBackTheDate() {
    Window().Actions().New->trigger();
    QLineEdit* date = Field<QLineEdit>("A5_DataRejestru");
    auto* button = Window().findChild<QToolButton*>("A5_DataRejestru_Btn");
    QVERIFY(button);
    // Not a valid date: there is no month 13.
    date->setText("2010-13-45");
    // nullopt makes the picker act as cancelled.
    dialogs_->picked = std::nullopt;
    button->click();
    // The picker opens on today when the text is not a date, and on the field's date when it is.
    QCOMPARE(dialogs_->preset, QDate::currentDate());  // not a date: today
    QCOMPARE(date->text(), QString("2010-13-45"));      // cancel leaves the text
    date->setText("2009-08-31");
    dialogs_->picked = QDate(2010, 3, 1);
    button->click();
    QCOMPARE(dialogs_->preset, QDate(2009, 8, 31));
    // The picked date is written back in year-month-day form.
    QCOMPARE(date->text(), QString("2010-03-01"));
    // The button of a field that does not apply is disabled with it.
    Window().RefreshNow();
    // The pass disables a field that does not apply, together with its button.
    QVERIFY(!Window().findChild<QToolButton*>("A8_Data_Btn")->isEnabled());
  }

  void notApplicableGoesIntoTheFocusedField() {
    Window().Actions().New->trigger();
    QLineEdit* fax = Field<QLineEdit>("A1_NrFaxu");
    fax->setFocus();
    // The command is enabled only while a text field has focus, which the idle pass checks.
    QApplication::processEvents();  // the idle pass enables the command for a text field
    // Ctrl+N fills the field with "(Nie dotyczy)" and does not start a new application.
    QTest::keyClick(fax, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(fax->text(), QString("(Nie dotyczy)"));
    QVERIFY(Window().Document());  // Ctrl+N does not make a new application
    fax->setText("123");
    dialogs_->answers = {Answer::No};
    // With text already in the field, the command asks first; No leaves the text.
    Window().Actions().NotApplicable->trigger();
    QCOMPARE(fax->text(), QString("123"));
  }

  void sectionHeadersFillTheirWholeBand() {
    Window().Actions().New->trigger();
    Window().MainNotebook().setCurrentIndex(2);
    auto* header = Window().MainNotebook().currentWidget()->findChild<QLabel*>("A_Chapter1");
    QVERIFY(header);
    QImage picture = header->grab().toImage();
    // Points near the top middle, the bottom middle and the bottom left corner, to show the band
    // covers the label's full height and width.
    for (QPoint point : {QPoint(picture.width() / 2, 2), QPoint(picture.width() / 2, picture.height() - 3),
                         QPoint(2, picture.height() - 2)}) {
      QColor colour = picture.pixelColor(point);
      // Blue above red by more than 40 counts as the band's colour.
      QVERIFY2(colour.blue() > colour.red() + 40, qPrintable(QString("no blue band at %1,%2").arg(point.x()).arg(point.y())));
    }
  }

  void navigatorShowsTheChosenSection() {
    Window().Actions().New->trigger();
    QTreeView& tree = Window().NavigatorTree();
    tree.setCurrentIndex(NavigatorNode("Zadanie 1: Budżet zadania"));
    // Choosing a node changes the page asynchronously, so the page is polled.
    QTRY_COMPARE(Window().MainNotebook().currentIndex(), 9);
    tree.setCurrentIndex(NavigatorNode("Weryfikacja Wniosku"));
    QTRY_COMPARE(Window().MainNotebook().currentIndex(), 10);
    // The verification page leaves the tree with nothing selected.
    QVERIFY(!tree.selectionModel()->hasSelection());  // the verification keeps no node chosen
    // A task added by the document appears at once, its branch open.
    Window().Document()->AddJob();
    QVERIFY(tree.isExpanded(NavigatorNode("Informacje dotyczące zadań")));
    tree.setCurrentIndex(NavigatorNode("Zadanie 2: Budżet zadania"));
    // Both tasks' budgets share page 9; choosing task 2's node sets the zero-based current task to
    // 1.
    QTRY_COMPARE(Window().Document()->CurrentJob(), 1);
    QCOMPARE(Window().MainNotebook().currentIndex(), 9);
  }

  void theKeyboardReachesTheNavigatorWithF6() {
    Window().Actions().New->trigger();
    // Asking for a field builds the pages before F6 is pressed.
    Field<QLineEdit>("W_NumerKonkursu");  // pages exist
    QTest::keyClick(&Window(), Qt::Key_F6);
    QTreeView& tree = Window().NavigatorTree();
    QCOMPARE(QApplication::focusWidget(), &tree);
    tree.setCurrentIndex(tree.model()->index(0, 0));
    // Three steps down from the first row reach the applicant's section, which lies on page 2.
    QTest::keyClick(&tree, Qt::Key_Down);
    QTest::keyClick(&tree, Qt::Key_Down);
    QTest::keyClick(&tree, Qt::Key_Down);
    QCOMPARE(tree.currentIndex().data().toString(), QString("Dane i informacje o Wnioskodawcy"));
    QTRY_COMPARE(Window().MainNotebook().currentIndex(), 2);
  }

  void navigatorScrollsTheSectionHeaderToTheTop() {
    Window().Actions().New->trigger();
    Window().NavigatorTree().setCurrentIndex(NavigatorNode("Przedmiot działalności gospodarczej"));
    QTRY_COMPARE(Window().MainNotebook().currentIndex(), 2);
    auto* page = qobject_cast<QScrollArea*>(Window().MainNotebook().currentWidget());
    QVERIFY(page);
    auto* header = page->widget()->findChild<QLabel*>("A_Chapter7");
    // The section's header is scrolled to the top edge of the page's viewport.
    QTRY_COMPARE(header->mapTo(page->viewport(), QPoint(0, 0)).y(), 0);
    // The part itself only scrolls the page fully left; where it stands vertically it stays.
    const int down = page->verticalScrollBar()->value();
    QVERIFY(down > 0);
    page->horizontalScrollBar()->setValue(page->horizontalScrollBar()->maximum());
    Window().NavigatorTree().setCurrentIndex(NavigatorNode("Dane i informacje o Wnioskodawcy"));
    // Choosing the whole part only scrolls the page fully left.
    QTRY_COMPARE(page->horizontalScrollBar()->value(), 0);
    // Any delayed vertical scroll has time to happen before the position is compared.
    QTest::qWait(600);
    QCOMPARE(page->verticalScrollBar()->value(), down);
    // An elided caption is read in full in its tool tip.
    QCOMPARE(NavigatorNode("Dane i informacje o Wnioskodawcy").data(Qt::ToolTipRole).toString(),
             QString("Dane i informacje o Wnioskodawcy"));
  }

  void theCompetitionsTextsStandAboveTheScheduleAndTheBudget() {
    Window().Actions().New->trigger();
    const std::pair<const char*, const char*> descriptions[] = {{"AZ4_DescriptionLabel", "AZ4_Description"},
                                                                {"BZ5_DescriptionLabel", "BZ5_Description"}};
    for (const auto& [name, item] : descriptions) {
      auto* label = Window().findChild<QLabel*>(name);
      QVERIFY2(label, name);
      QVERIFY(!label->text().isEmpty());
      // Each label's text comes from the configuration value paired with it.
      QCOMPARE(label->text(), QString::fromStdString(ConfigValue(item)));
      // Above its table, on the same page.
      QWidget* table = Window().Host().WidgetOf(name[0] == 'A' ? "AZ4_Grid" : "BZ5_Grid");
      QCOMPARE(label->parentWidget(), table->parentWidget());
      QVERIFY(label->y() < table->y());
    }
    // The remarks by the task name are italic; the mouse over any of them underlines all three.
    QList<QLabel*> remarks;
    for (const char* name : {"Label41", "Label1", "Label378"}) remarks << Window().findChild<QLabel*>(name);
    for (QLabel* remark : remarks) QVERIFY(remark && remark->font().italic() && !remark->font().underline());
    // Entering the middle remark alone must underline all three.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(remarks[1], &enter);
    for (QLabel* remark : remarks) QVERIFY(remark->font().italic() && remark->font().underline());
  }

  void afterAResizeOnePassSetsEveryHeight() {
    Window().Actions().New->trigger();
    Window().MainNotebook().setCurrentIndex(2);
    const QList<QPlainTextEdit*> memos = {Field<QPlainTextEdit>("A6_Nieodplatna"), Field<QPlainTextEdit>("A7_Przedmiot")};
    // Twelve lines make both memos taller than they are.
    for (QPlainTextEdit* memo : memos) memo->setPlainText(QString("linia\n").repeated(12));
    // One pass moves each height only one step towards its target.
    Window().RefreshNow();  // one step of the way
    QList<int> stepped;
    for (QPlainTextEdit* memo : memos) stepped << memo->height();
    // Sending the event does not resize the window; it makes the window handle a resize 40 pixels
    // wider than before.
    QResizeEvent resized(Window().size() + QSize(40, 0), Window().size());
    QApplication::sendEvent(&Window(), &resized);
    // After the resize, one pass sets each final height at once, and a further pass changes none
    // of them.
    Window().RefreshNow();
    int i = 0;
    for (QPlainTextEdit* memo : memos) {
      QVERIFY(memo->height() > stepped[i++]);
      const int set = memo->height();
      Window().RefreshNow();  // an animated pass finds nothing left to do
      QCOMPARE(memo->height(), set);
    }
  }

  void theWheelScrollsThePageUnlessAMemoHasTheFocus() {
    Window().Actions().New->trigger();
    Window().MainNotebook().setCurrentIndex(2);
    auto* page = qobject_cast<QScrollArea*>(Window().MainNotebook().currentWidget());
    QScrollBar& bar = *page->verticalScrollBar();
    auto* memo = Field<QPlainTextEdit>("A1_PelnaNazwa");
    // Thirty lines give the memo a scroll range of its own.
    memo->setPlainText(QString("linia\n").repeated(30));
    bar.setValue(0);
    QApplication::processEvents();
    auto turnWheel = [&](QWidget* under) {
      const QPoint inside = under->rect().center();
      // A delta of -120 is one notch towards the user.
      QWheelEvent wheel(inside, under->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(under, &wheel);
    };
    Field<QLineEdit>("A1_Miejscowosc")->setFocus();
    turnWheel(memo->viewport());
    // With focus elsewhere, the wheel over the memo moves the page by 120 and leaves the memo at
    // its top.
    QCOMPARE(bar.value(), 120);  // one notch towards the user: the page moves, not the memo
    QCOMPARE(memo->verticalScrollBar()->value(), 0);
    memo->setFocus();
    turnWheel(memo->viewport());
    QCOMPARE(bar.value(), 120);
    // Once the memo has focus, it takes the wheel and the page stays where it was.
    QVERIFY(memo->verticalScrollBar()->value() > 0);
  }

  void memosGrowWithTheirTextStepByStep() {
    Window().Actions().New->trigger();
    Window().MainNotebook().setCurrentIndex(2);
    Window().RefreshNow();
    auto* large = Field<QPlainTextEdit>("A8_Opis");
    auto* ordinary = Field<QPlainTextEdit>("A1_PelnaNazwa");
    const int line = large->fontMetrics().height();
    // The large memo starts three lines tall and the ordinary one line tall, a difference of two
    // line heights plus 4 pixels.
    QCOMPARE(large->height() - ordinary->height(), 2 * line + 4);  // three lines against one
    const int before = ordinary->height();
    // Five lines make the target four line heights taller than one line.
    ordinary->setPlainText("1\n2\n3\n4\n5");
    Window().RefreshNow();
    QVERIFY(ordinary->height() > before);
    QVERIFY(ordinary->height() < before + 4 * line);  // a sixth of the way on one pass
    // Growth is animated over several passes, so the final height is polled.
    QTRY_COMPARE(ordinary->height(), before + 4 * line);
  }

  // A caption remembers its height at each width only while its text, font and margins stay: it
  // is as tall as a plain label of the same text after each of them changes.
  void captionsAreAsTallAsTheirTextAfterEveryChange() {
    WrappedLabel remembering;
    QLabel plain;
    plain.setWordWrap(true);
    const QFont applicationFont = QApplication::font();
    // Each change is applied to both labels before their heights are compared.
    const std::function<void(QLabel&)> changes[] = {
        [](QLabel& label) { label.setText("Krótki podpis"); },
        [](QLabel& label) {
          label.setText("Znacznie dłuższy podpis pola, który w wąskiej kolumnie zawija się na kilka wierszy");
        },
        [](QLabel& label) {
          QFont larger = label.font();
          // Doubling the point size, for example 9 to 18, changes every line height.
          larger.setPointSize(larger.pointSize() * 2);
          label.setFont(larger);
        },
        [](QLabel& label) { label.setContentsMargins(10, 6, 10, 6); },
        [](QLabel& label) { label.setFont(QFont()); },
        [&](QLabel& label) {
          // The application font is changed only on the second call, once for both labels, since
          // it reaches both of them.
          if (&label != &plain) return;  // once for both
          QFont smaller = applicationFont;
          // Halving and adding one, for example 9 to 5, keeps the size above zero.
          smaller.setPointSize(applicationFont.pointSize() / 2 + 1);
          QApplication::setFont(smaller);
        },
    };
    for (const auto& change : changes) {
      change(remembering);
      change(plain);
      // Widths are visited twice, so a height remembered from before the change would show up as a
      // mismatch.
      for (int width : {90, 240, 90, 500, 160, 90})
        QCOMPARE(remembering.heightForWidth(width), plain.heightForWidth(width));
    }
    // The original application font is restored for the tests that follow.
    QApplication::setFont(applicationFont);
  }

  // The pass keeps the list of a page's fields between passes; a field that joins the page later
  // is coloured like the others, and one that leaves is no longer touched.
  void aFieldJoiningThePageIsColouredByTheNextPass() {
    Window().Actions().New->trigger();
    Window().MainNotebook().setCurrentIndex(2);
    Window().RefreshNow();
    QWidget* content = Field<QPlainTextEdit>("A1_PelnaNazwa")->parentWidget();
    const QColor empty = Field<QLineEdit>("A1_Miejscowosc")->palette().color(QPalette::Base);
    // A plain field added to the page after the pass has already listed its fields.
    auto* joined = new QLineEdit(content);
    joined->show();
    const QColor before = joined->palette().color(QPalette::Base);
    Window().RefreshNow();
    QVERIFY(joined->palette().color(QPalette::Base) != before);
    // The next pass gives it the base colour of an empty field such as A1_Miejscowosc.
    QCOMPARE(joined->palette().color(QPalette::Base), empty);
    delete joined;
    // If the pass still held the deleted field, this call would reach freed memory.
    Window().RefreshNow();  // no pass reaches the field that went
  }

  void linksOfPartALeadToTheStatementsAfterAsking() {
    Window().Actions().New->trigger();
    Window().MainNotebook().setCurrentIndex(2);
    auto* link = Window().MainNotebook().currentWidget()->findChild<QLabel*>("A10_Oswiadczenie5");
    QVERIFY(link);
    dialogs_->answers = {Answer::No};
    // No keeps the page; the question names the statement the link leads to.
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(dialogs_->asked.value(0),
             QString("Chy chcesz teraz przejść do edycji załącznika \"5. Oświadczenie o posiadaniu rachunku bankowego \"?"));
    QCOMPARE(Window().MainNotebook().currentIndex(), 2);
    dialogs_->answers = {Answer::Yes};
    QTest::mouseClick(link, Qt::LeftButton);
    // Yes opens the statement's page and selects its node in the navigator without navigating
    // again.
    QCOMPARE(Window().MainNotebook().currentIndex(), 6);
    QCOMPARE(Window().NavigatorTree().currentIndex().data().toString(), QString("Oświadczenie o posiadaniu rachunku bankowego"));
    // The wait gives a delayed navigation from the selection time to happen; the page must stay on
    // 6.
    QTest::qWait(600);  // the silent selection does not come back as a navigation
    QCOMPARE(Window().MainNotebook().currentIndex(), 6);
  }

  // Tab walks part A in reading order and passes over the sums the program fills in.
  void tabReachesTheFieldsOfPartAInReadingOrder() {
    Window().Actions().New->trigger();
    Window().MainNotebook().setCurrentIndex(2);
    Window().RefreshNow();  // the fields that do not apply yet are disabled
    std::map<QString, int> order;
    QStringList typed;  // every enabled field a user types into
    // Only controls in part A's scroll box are numbered, in the form's own order.
    for (const ControlSpec& entry : FormControls()) {
      if (entry.Container != "A_ScrollBox") continue;
      const QString name = QString::fromStdString(entry.Name);
      // Under C++17 the right side of an assignment is evaluated before the left, so the size is
      // read before the insert and the first control gets 0.
      order[name] = static_cast<int>(order.size());
      // typed collects every enabled, editable line edit, plain text edit or combo box: the fields
      // Tab must reach.
      QWidget* widget = Window().Host().WidgetOf(entry.Name);
      if (!entry.ReadOnly && widget->isEnabled() &&
          (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QComboBox*>(widget)))
        typed << name;
    }
    Field<QPlainTextEdit>("A1_PelnaNazwa")->setFocus();
    QStringList visited;
    // Tabbing ends at the last field of part A, with 400 presses as a limit against looping
    // forever.
    for (int press = 0; press < 400 && visited.value(visited.size() - 1) != "A10_SchematPID"; ++press) {
      QWidget* focused = QApplication::focusWidget();
      QString name;
      // Focus may rest on an inner widget, such as a grid cell's editor, so the field is the
      // nearest ancestor with a baseName.
      for (QWidget* w = focused; w && name.isEmpty(); w = w->parentWidget()) name = w->property("baseName").toString();
      // Repeated presses inside the same field record it only once.
      if (!name.isEmpty() && visited.value(visited.size() - 1) != name) visited << name;
      // Tab moves between a table's cells; Ctrl+Tab leaves the table.
      bool inTable = false;
      for (QWidget* w = focused; w; w = w->parentWidget()) inTable = inTable || qobject_cast<GridWidget*>(w);
      // Inside a grid, Tab would stay among its cells, so Ctrl+Tab is sent to leave it.
      QTest::keyClick(focused, Qt::Key_Tab, inTable ? Qt::ControlModifier : Qt::NoModifier);
    }
    for (qsizetype i = 1; i < visited.size(); ++i)
      QVERIFY2(order.at(visited[i - 1]) < order.at(visited[i]), qPrintable(visited[i - 1] + " before " + visited[i]));
    for (const QString& name : typed) QVERIFY2(visited.contains(name), qPrintable(name + " not reached; " + visited.join(",")));
    // The program fills this total, so Tab passes over it.
    QVERIFY(!visited.contains("A9_TotalPrzyznana"));
  }
};

// QTEST_MAIN creates the application object and runs each test slot in turn; the moc file is
// included because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
