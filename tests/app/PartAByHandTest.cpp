// Part A filled in as a person does it: keys, clicks, the menus from the keyboard, the program's
// own questions, and the file saved through the window's command held against the tool's.
#include "app/FileCommands.hpp"
#include "app/GridWidget.hpp"
#include "app/MainWindow.hpp"
#include "app/QtFormHost.hpp"
#include "cli/Commands.hpp"
#include "core/grid/GridGeometry.hpp"
#include "core/text/FileIO.hpp"
#include "core/xml/XmlHelpers.hpp"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QScrollArea>
#include <deque>
#include <sstream>

using namespace wzt;
using namespace wzt::app;

namespace {

// Saves under the names given; the Ctrl+N question is the program's real box.
class SavingDialogs : public UserDialogs {
 public:
  std::deque<QString> fileNames;
  QStringList shown;
  std::optional<QString> SaveFileName(QWidget*) override {
    if (fileNames.empty()) return std::nullopt;
    QString name = fileNames.front();
    fileNames.pop_front();
    return name;
  }
  void Show(QWidget*, MessageKind, const QString& text) override { shown << text; }
};

// What the tool answers, with its exit code first.
QString RunTool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = cli::RunWzt(args, out, err);
  return QString::number(code) + "\n" + QString::fromStdString(out.str() + err.str());
}

std::string ChecksumOf(const QString& path) {
  pugi::xml_document xml;
  LoadXmlFromBytes(xml, ReadFileBytes(path.toStdString()));
  return GetNodeValue(FindNodeById(xml, "crc"));
}

}  // namespace

class PartAByHandTest : public QObject {
  Q_OBJECT

  SavingDialogs* dialogs_ = nullptr;
  std::unique_ptr<TMain> window_;
  QTemporaryDir folder_;

  TMain& Window() { return *window_; }
  template <typename Widget = QWidget>
  Widget* Field(const char* baseName) {
    auto* widget = qobject_cast<Widget*>(Window().Host().WidgetOf(baseName));
    if (!widget) qFatal("no field %s", baseName);
    return widget;
  }
  QRadioButton* Answer(const char* question, int index) {
    return Field(question)->findChildren<QRadioButton*>().at(index);
  }
  // Key presses carrying each character, into the focused control.
  void Type(const QString& text) {
    for (QChar c : text)
      QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2));
    QApplication::processEvents();
  }
  // A command as a person gives it: only while the window offers it.
  void Trigger(QAction* WindowActions::*action) {
    QAction* command = Window().Actions().*action;
    QVERIFY2(command->isEnabled(), qPrintable(command->objectName()));
    command->trigger();
  }
  // Part A on screen, every idle pass done.
  void ShowPartA() {
    Trigger(&WindowActions::New);
    Window().MainNotebook().setCurrentIndex(2);
    QApplication::processEvents();
    Window().RefreshNow();
  }

 private slots:
  void init() {
    auto dialogs = std::make_unique<SavingDialogs>();
    dialogs_ = dialogs.get();
    window_ = std::make_unique<TMain>(std::move(dialogs));
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }
  void cleanup() { window_.reset(); }

  // Space ticks "Tak" and Tab at once goes on to the date it opens, with no idle pass between.
  void anAnswerOpensItsFieldsBeforeTheNextKey() {
    ShowPartA();
    QVERIFY(!Field("A8_Data")->isEnabled());
    QRadioButton* yes = Answer("A8_Prowadzi", 0);
    yes->setFocus();
    QTest::keyClick(yes, Qt::Key_Space);
    QTest::keyClick(yes, Qt::Key_Tab);
    QVERIFY(yes->isChecked());
    QCOMPARE(QApplication::focusWidget(), Field("A8_Data"));
  }

  // Alt+E opens the Edit menu with its commands judged for the field the user was in.
  void theEditMenuFromTheKeyboardOffersTheCommandsForTheSelection() {
    ShowPartA();
    auto* town = Field<QLineEdit>("A1_Miejscowosc");
    town->setFocus();
    Type("Zielona Góra");
    town->selectAll();
    QApplication::processEvents();
    QTest::keyClick(&Window(), Qt::Key_E, Qt::AltModifier);
    QMenu* edit = nullptr;
    for (QAction* title : Window().menuBar()->actions())
      if (title->text() == "&Edycja") edit = title->menu();
    QVERIFY(edit);
    QTRY_VERIFY(edit->isVisible());
    QTest::qWait(50);  // the idle passes after the key
    const WindowActions& commands = Window().Actions();
    for (QAction* command : {commands.Cut, commands.Copy, commands.Clear, commands.SelectAll, commands.NotApplicable})
      QVERIFY2(command->isEnabled(), qPrintable(command->objectName()));
    QTest::keyClick(edit, Qt::Key_Escape);
    QTRY_VERIFY(!edit->isVisible());
    QCOMPARE(town->text(), QString("Zielona Góra"));
  }

  // Ctrl+N over a typed amount asks "Tak" or "Anuluj"; the question coming up is not leaving the
  // field, so the amount is not rewritten behind it, and Anuluj leaves it as typed.
  void theNotApplicableQuestionLeavesTheFieldAsTyped() {
    ShowPartA();
    Click(Answer("A4_Zobowiazany", 0));
    Click(Answer("A4_Zalega", 0));
    auto* amount = Field<QLineEdit>("A4_Kwota");
    QVERIFY(amount->isEnabled());
    amount->setFocus();
    Type("1234,5");
    QApplication::processEvents();
    QStringList buttons;
    QString textWhileAsked;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      watch.stop();
      textWhileAsked = amount->text();
      for (QAbstractButton* button : box->buttons()) buttons << button->text();
      for (QAbstractButton* button : box->buttons())
        if (button->text() == "Anuluj") button->click();
    });
    watch.start(10);
    QTest::keyClick(amount, Qt::Key_N, Qt::ControlModifier);
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"&Tak", "Anuluj"}));
    QCOMPARE(textWhileAsked, QString("1234,5"));
    QCOMPARE(amount->text(), QString("1234,5"));
  }

  // Rows 4 and 5 of section 10: caption, the one answer ticked, the link, all in one row.
  void statementsFourAndFiveShowTheirTickAndLinkInOneRow() {
    ShowPartA();
    const struct {
      const char* question;
      const char* link;
      QString caption;
    } rows[] = {
        {"A10_OswONieposiadaniu", "A10_Oswiadczenie4", "4. Oświadczenie o nieposiadaniu wymagalnych zobowiązań "},
        {"A10_OswOPosiadaniuRachunku", "A10_Oswiadczenie5", "5. Oświadczenie o posiadaniu rachunku bankowego "},
    };
    QWidget* page = Window().MainNotebook().currentWidget();
    for (const auto& row : rows) {
      QWidget* answers = Field(row.question);
      const QList<QRadioButton*> buttons = answers->findChildren<QRadioButton*>();
      QCOMPARE(buttons.size(), 1);
      QCOMPARE(buttons.front()->text(), QString("Tak"));
      QVERIFY(buttons.front()->isChecked());
      auto* link = answers->findChild<QLabel*>(row.link);
      QVERIFY2(link, row.link);
      QCOMPARE(link->text(), QString("patrz \"Załączniki\""));
      int captions = 0;
      for (QLabel* label : page->findChildren<QLabel*>()) captions += label->text() == row.caption;
      QCOMPARE(captions, 1);
      QCOMPARE(page->findChild<QLabel*>(QString(row.link) + "_Label1")->text(), row.caption);
    }
    Click(Answer("A10_OswONieposiadaniu", 0));  // the one answer stays ticked
    QVERIFY(Answer("A10_OswONieposiadaniu", 0)->isChecked());
  }

  // A list table reaches the right edge of the page whatever the window's width; its defined
  // widths, which the file stores, stay as they are.
  void aListTableFillsThePageWidth() {
    ShowPartA();
    auto* people = Field<GridWidget>("A2_Reprezentanci");
    TStringGridEx& table = people->Grid();
    const int defined = DefinedColumnsWidth(table);
    const int stretched = LastTextColumn(table);
    QVERIFY(stretched >= 0);
    const int definedWidth = table.ColWidth(stretched);
    for (int windowWidth : {1400, 1100}) {
      Window().resize(windowWidth, Window().height());
      QApplication::processEvents();
      QVERIFY2(people->viewport()->width() > defined, "the page is wider than the table's columns");
      QCOMPARE(ColumnLeft(table, table.ColCount()), people->viewport()->width());
      QCOMPARE(table.ColWidth(stretched), definedWidth);
    }
  }

  // Choosing a section in the navigator shows it, even while the caret sits in a memo elsewhere
  // on the page: the idle pass keeps a caret on screen only while the person is typing there.
  void theNavigatorLeavesAMemoThatHasTheCaret() {
    ShowPartA();
    Click(Field("A1_PelnaNazwa"));
    Type("Fundacja");
    Window().RefreshNow();
    QTreeView& tree = Window().NavigatorTree();
    const QModelIndexList found =
        tree.model()->match(tree.model()->index(0, 0), Qt::DisplayRole, "Informacje o Wnioskodawcy", 1,
                            Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    tree.setCurrentIndex(found.first());
    QApplication::processEvents();
    auto* page = qobject_cast<QScrollArea*>(Window().MainNotebook().currentWidget());
    auto* header = page->widget()->findChild<QWidget*>("A_Chapter5");
    QTRY_COMPARE(header->mapTo(page->viewport(), QPoint(0, 0)).y(), 0);
    for (int pass = 0; pass < 3; ++pass) Window().RefreshNow();
    QCOMPARE(header->mapTo(page->viewport(), QPoint(0, 0)).y(), 0);
  }

  // What a person types, saved with the window's command, is the file the tool writes for the
  // same values: every value and the checksum; the tool accepts the window's file.
  void whatIsTypedIsSavedAsTheToolWritesIt() {
    ShowPartA();
    auto* name = Field<QPlainTextEdit>("A1_PelnaNazwa");
    name->setFocus();
    Type("Fundacja Łączy nas");
    QTest::keyClick(name, Qt::Key_Return);
    Type("pasja");
    Click(Answer("A4_Zobowiazany", 0));
    auto* number = Field<QLineEdit>("A4_IdDorva");
    number->setFocus();
    Type("22q1234a8");
    QCOMPARE(number->text(), QString("22Q1234A8"));
    Click(Answer("A4_Zalega", 0));
    auto* amount = Field<QLineEdit>("A4_Kwota");
    amount->setFocus();
    Type("1234,5");
    QTest::keyClick(amount, Qt::Key_Return);
    QCOMPARE(amount->text(), QString("1 234,50 zł"));
    QApplication::processEvents();
    Window().RefreshNow();

    const QString windowFile = folder_.filePath("okno.wzt");
    dialogs_->fileNames = {windowFile};
    Trigger(&WindowActions::Save);
    QCOMPARE(dialogs_->shown.value(0), QString("Dokument zapisany!"));

    const std::string toolFile = folder_.filePath("narzedzie.wzt").toStdString();
    QVERIFY(RunTool({"nowy", toolFile}).startsWith("0\n"));
    const QString set = RunTool({"ustaw", toolFile, "A1_PelnaNazwa=Fundacja Łączy nas\r\npasja", "A4_Zobowiazany=Tak",
                                 "A4_IdDorva=22Q1234A8", "A4_Zalega=Tak", "A4_Kwota=1 234,50 zł"});
    QVERIFY2(set.startsWith("0\n"), qPrintable(set));
    const QStringList windowValues = RunTool({"wypisz", windowFile.toStdString()}).split('\n');
    const QStringList toolValues = RunTool({"wypisz", toolFile}).split('\n');
    QVERIFY(windowValues.size() > 40);
    QCOMPARE(windowValues.size(), toolValues.size());
    for (qsizetype i = 0; i < windowValues.size(); ++i) QCOMPARE(windowValues[i], toolValues[i]);
    QVERIFY(windowValues.contains("A1_PelnaNazwa\tFundacja Łączy nas\\npasja"));
    QCOMPARE(ChecksumOf(windowFile), ChecksumOf(QString::fromStdString(toolFile)));
    QVERIFY(RunTool({"sprawdz", windowFile.toStdString()}).startsWith("0\n"));

    // A table row, typed and saved again: the tool reads it back and accepts the checksum.
    auto* people = Field<GridWidget>("A2_Reprezentanci");
    people->setFocus();
    QTest::mouseClick(people->viewport(), Qt::LeftButton, {},
                      people->CellRect(people->Grid().GetCell(0, 1)).center());
    Type("Jan Kowalski");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Type("prezes");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QApplication::processEvents();
    QTRY_VERIFY(Window().Actions().Save->isEnabled());  // the change is seen within a second
    Trigger(&WindowActions::Save);
    Window().Files().OpenFile(windowFile);
    TStringGridEx& table = Field<GridWidget>("A2_Reprezentanci")->Grid();
    QCOMPARE(table.Cells(0, 1), std::string("Jan Kowalski"));
    QCOMPARE(table.Cells(1, 1), std::string("prezes"));
    const QString check = RunTool({"sprawdz", windowFile.toStdString()});
    QVERIFY2(check.startsWith("0\n"), qPrintable(check));
  }
};

QTEST_MAIN(PartAByHandTest)
#include "PartAByHandTest.moc"
