// The schedule pages through their widgets: months ticked with the mouse and the space bar,
// sub-tasks made and removed by typing, a new task's block, the tool's reading of a saved
// schedule, and the task schedule under a configuration that uses it.
#include "app/CellEditor.hpp"
#include "app/FileCommands.hpp"
#include "app/MainWindow.hpp"
#include "app/NavigatorItemModel.hpp"
#include "app/QtFormHost.hpp"
#include "app/ScheduleGrid.hpp"
#include "app/ScriptedDialogs.hpp"
#include "app/WindowTest.hpp"
#include "cli/Commands.hpp"
#include "core/Resources.hpp"
#include "core/document/Configuration.hpp"
#include "core/document/Document.hpp"
#include "core/headless/HeadlessForm.hpp"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <sstream>

using namespace wzt;
using namespace wzt::app;

// Each test starts from a new application opened in init and drops its window in cleanup, which
// also restores the configuration from the CONFIG resource. A test that changes the configuration
// therefore does not carry it into the next one.
class SchedulePagesTest : public WindowTest {
  Q_OBJECT

  template <typename Widget>
  Widget& Schedule(const char* name) {
    // qobject_cast gives null both when no widget has that name and when the widget is of another
    // type. Either case ends the whole test program through qFatal, not just the current test.
    auto* grid = qobject_cast<Widget*>(Window().Host().WidgetOf(name));
    if (!grid) qFatal("no schedule %s", name);
    return *grid;
  }
  ProjectScheduleWidget& Project() { return Schedule<ProjectScheduleWidget>("AZ4_Grid"); }
  TaskScheduleWidget& OfTask() { return Schedule<TaskScheduleWidget>("BZ4_Grid"); }
  // Only rows below the fixed header rows are searched, and the number column must match exactly,
  // so "1." never matches "1.1". The result is -1 when no row shows the number.
  int RowNumbered(const std::string& number) {
    TStringGridEx& grid = Project().Grid();
    for (int row = grid.FixedRows(); row < grid.RowCount(); ++row)
      if (grid.Cells(ProjectSchedule::kNumberColumn, row) == number) return row;
    return -1;
  }
  // The numbers in display order, for example {"1.", "1.1"} for a new application: a task row
  // followed by the rows under it.
  std::vector<std::string> Numbers() {
    std::vector<std::string> numbers;
    TStringGridEx& grid = Project().Grid();
    for (int row = grid.FixedRows(); row < grid.RowCount(); ++row)
      numbers.push_back(grid.Cells(ProjectSchedule::kNumberColumn, row));
    return numbers;
  }
  void ShowAttachment(const QString& caption) {
    NavigatorItemModel& items = Window().NavigatorItems();
    // Exact captions are searched at every level of the navigator tree from the first top row, and
    // -1 asks for all hits. The QCOMPARE that follows fails a caption that is missing or appears
    // twice, though it returns only from this helper.
    const QModelIndexList found = items.match(items.index(0, 0), Qt::DisplayRole, caption, -1,
                                              Qt::MatchExactly | Qt::MatchRecursive | Qt::MatchWrap);
    QCOMPARE(found.size(), 1);
    Window().NavigatorTree().setCurrentIndex(found.front());
    Window().RefreshNow();
  }
  void ShowProjectSchedule() {
    ShowAttachment("Harmonogram realizacji projektu");
    // QTRY_VERIFY polls until its timeout, because the schedule may become visible only once
    // pending events have run.
    QTRY_VERIFY(Project().isVisible());
  }
  void Click(GridWidget& grid, int col, int row) {
    // The centre of the cell's rectangle is sent to the viewport rather than the grid widget, so
    // the click lands in that cell as a real one would.
    const QPoint at = grid.CellRect(grid.Grid().GetCell(col, row)).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    Window().RefreshNow();
  }
  void Type(const QString& text) {
    // Each character goes to whatever widget holds focus, with no key code and the character as
    // its text, so Polish letters arrive as typed. The click before it must therefore have put
    // focus in the cell editor.
    for (QChar c : text)
      QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    Window().RefreshNow();
  }
  // A sub-task named in the entry row of its task, committed with Enter.
  void NameSubTask(const std::string& entryNumber, const QString& name) {
    // Naming the entry row makes a new entry row appear after it; for example, naming 1.1 leaves
    // the numbers {"1.", "1.1", "1.2"}.
    Click(Project(), ProjectSchedule::kNameColumn, RowNumbered(entryNumber));
    Type(name);
    Press(Qt::Key_Return);
  }
  // Months are counted from 1; the tool's header shows months 1 to 15 as I 2010 to III 2011.
  static int Column(int month) { return ProjectScheduleMonths::ColumnOfMonth(month); }
  void OpenNewApplication() {
    OpenWindow({1280, 900});
    Window().Actions().New->trigger();
  }

 private slots:
  void init() { OpenNewApplication(); }
  void cleanup() {
    window_.reset();
    UseConfiguration(GetResource("CONFIG"));
  }

  // A long name grows its row as it is typed, so the row keeps it whole after Enter and after
  // leaving; the editor over it wraps the name too.
  void aLongNameGrowsItsRowWhileTyped() {
    ShowProjectSchedule();
    TStringGridEx& grid = Project().Grid();
    const int row = RowNumbered("1.1");
    // This is the one-line height; the first 20 characters of the name must still fit in it.
    const int oneLine = grid.RowHeight(row);
    Click(Project(), ProjectSchedule::kNameColumn, row);
    const QString name = "Rekrutacja uczestników warsztatów oraz przygotowanie indywidualnych planów działań";
    Type(name.left(20));
    QCOMPARE(grid.RowHeight(row), oneLine);
    Type(name.mid(20));
    const TCell& cell = grid.GetCell(ProjectSchedule::kNameColumn, row);
    const int grown = grid.RowHeight(row);
    QVERIFY(grown > oneLine);
    // The row must be at least as tall as the wrapped text of the name cell needs.
    QVERIFY(grown >= grid.TextExtentHeight(cell));
    QVERIFY(Project().Editor().MultiLine());
    // The multi-line editor is exactly as tall as the grown cell, so it covers the cell.
    QCOMPARE(Project().Editor().height(), Project().CellRect(cell).height());
    Press(Qt::Key_Return);
    QCOMPARE(grid.RowHeight(RowNumbered("1.1")), grown);
    // A month cell in the same row takes focus out of the name. The row is looked up again by its
    // number rather than reusing the index.
    Click(Project(), Column(1), RowNumbered("1.1"));  // leaves the name
    Window().RefreshNow();
    // Task 0, sub-task 0 holds the whole name after leaving the cell.
    QCOMPARE(QString::fromStdString(Window().Document()->GetAZ4SubJobName(0, 0)), name);
    QVERIFY(grid.RowHeight(RowNumbered("1.1")) >= grown);
  }

  void monthsAreTickedWithTheMouseAndTheSpaceBar() {
    ShowProjectSchedule();
    QCOMPARE(Numbers(), (std::vector<std::string>{"1.", "1.1"}));
    NameSubTask("1.1", "Szkolenie");
    QCOMPARE(Numbers(), (std::vector<std::string>{"1.", "1.1", "1.2"}));
    TDocument& document = *Window().Document();
    QCOMPARE(document.GetAZ4SubJobName(0, 0), std::string("Szkolenie"));

    const int row = RowNumbered("1.1");
    Click(Project(), Column(2), row);
    // The document is asked with the same 1-based month number that Column converted to a grid
    // column.
    QVERIFY(document.GetAZ4SubJobMonthChecked(0, 0, 2));
    // A tick on a sub-task also marks its task row "1." in that month.
    QVERIFY(Project().Model().MarkAt(Column(2), RowNumbered("1.")).Ticked);
    QVERIFY(Project().Model().MarkAt(Column(2), 2).Ticked);
    // Right moves from month 2 to month 3 in the same row. Each Space then toggles month 3, on and
    // then off again.
    Press(Qt::Key_Right);
    Press(Qt::Key_Space);
    QVERIFY(document.GetAZ4SubJobMonthChecked(0, 0, 3));
    Press(Qt::Key_Space);
    QVERIFY(!document.GetAZ4SubJobMonthChecked(0, 0, 3));
    Click(Project(), Column(2), row);  // a second click takes the tick away
    QVERIFY(!document.GetAZ4SubJobMonthChecked(0, 0, 2));
    // Month 5 has no ticked sub-task, and a click on the task row adds no mark of its own.
    Click(Project(), Column(5), RowNumbered("1."));  // the task row takes no ticks
    QVERIFY(!Project().Model().MarkAt(Column(5), RowNumbered("1.")).Ticked);
    QVERIFY(document.IsModified());
  }

  void aSubTaskEmptiedByTypingGoesAtTheNextPass() {
    ShowProjectSchedule();
    NameSubTask("1.1", "Pierwsze");
    NameSubTask("1.2", "Drugie");
    NameSubTask("1.3", "Trzecie");
    Click(Project(), ProjectSchedule::kNameColumn, RowNumbered("1.2"));
    // Ctrl+A selects the whole name in the editor and Delete clears it, so Enter commits an empty
    // name.
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_Delete);
    Press(Qt::Key_Return);
    // Not while the name is still being edited...
    QCOMPARE(Window().Document()->GetAZ4SubJobsCount(0), 3);
    // ...but once the grid is left.
    Press(Qt::Key_Tab, Qt::ControlModifier);
    QVERIFY(!Project().Editor().IsVisible());
    QCOMPARE(Numbers(), (std::vector<std::string>{"1.", "1.1", "1.2", "1.3"}));
    QCOMPARE(Project().Grid().Cells(ProjectSchedule::kNameColumn, RowNumbered("1.2")), std::string("Trzecie"));
    QCOMPARE(Window().Document()->GetAZ4SubJobsCount(0), 2);
  }

  void aNewTaskGetsItsBlock() {
    ShowProjectSchedule();
    NameSubTask("1.1", "Pierwsze");
    ShowAttachment("Informacje dotyczące zadań");
    auto* add = Window().findChild<QPushButton*>("Zadania_Dodaj");
    QVERIFY(add);
    // The new task's page is then left through the navigator; the schedule gains block 2. with its
    // own entry row 2.1 after task 1's block.
    QTest::mouseClick(add, Qt::LeftButton);
    Window().RefreshNow();
    ShowProjectSchedule();
    // 1.2 is task 1's entry row, which appeared after 1.1 was named.
    QCOMPARE(Numbers(), (std::vector<std::string>{"1.", "1.1", "1.2", "2.", "2.1"}));
    NameSubTask("2.1", "Drugiego zadania");
    QCOMPARE(Window().Document()->GetAZ4SubJobName(1, 0), std::string("Drugiego zadania"));
  }

  void theToolPrintsTheTicksTheWindowShows() {
    ShowProjectSchedule();
    NameSubTask("1.1", "Szkolenie");
    NameSubTask("1.2", "Wyjazd");
    // Three ticks are set: 1.1 in months 1 and 2, and 1.2 in month 13, which is I 2011.
    for (const auto& [number, month] : {std::pair{"1.1", 1}, {"1.1", 2}, {"1.2", 13}})
      Click(Project(), Column(month), RowNumbered(number));
    const QString path = folder_.filePath("harmonogram.wzt");
    // The scripted Save As dialog answers with this path.
    dialogs_->fileNames.push_back(path);
    Window().Actions().SaveAs->trigger();

    std::ostringstream out, err;
    // Runs the command-line tool in this process on the saved file, expecting exit code 0.
    QCOMPARE(cli::RunWzt({"harmonogram", path.toStdString()}, out, err), 0);
    // One line per task and sub-task, its months as the window shows them.
    std::istringstream lines(out.str());
    std::string line;
    std::getline(lines, line);
    // The header line ends with the 15 month labels, tab-separated, from I 2010 to III 2011.
    QVERIFY2(line.ends_with("\tI 2010\tII 2010\tIII 2010\tIV 2010\tV 2010\tVI 2010\tVII 2010\tVIII 2010\tIX 2010\tX 2010\t"
                            "XI 2010\tXII 2010\tI 2011\tII 2011\tIII 2011"),
             line.c_str());
    for (const std::string& number : Numbers()) {
      const ProjectSchedule::Row row = Project().Model().RowAt(RowNumbered(number));
      // Entry rows, which wait for a name, are not printed; every other row in window order takes
      // the next line of output.
      if (row.Kind == ProjectSchedule::RowKind::Entry) continue;
      QVERIFY(std::getline(lines, line));
      QVERIFY2(line.starts_with(number + "\t"), line.c_str());
      std::string ticks;
      for (int month = 1; month <= Project().Model().Months().Count(); ++month)
        ticks += Project().Model().MarkAt(Column(month), RowNumbered(number)).Ticked ? "\tX" : "\t.";
      QVERIFY2(line.ends_with(ticks), (line + " / " + ticks).c_str());
    }
  }

  void theTaskScheduleUnderAConfigurationThatUsesIt() {
    // The window is dropped before the configuration changes and is opened again under the new
    // one.
    window_.reset();
    std::string configuration(GetResource("CONFIG"));
    // The shipped text has UseBZ4 set to "Nie". Its last 11 characters are "Nie</value>", so
    // replacing 3 characters at at + size − 11 swaps exactly "Nie" for "Tak".
    const std::string shipped = "<item id=\"UseBZ4\" readonly=\"true\">\n      <name>Harmonogram zadania (BZ4)</name>\n      <value>Nie</value>";
    const std::size_t at = configuration.find(shipped);
    QVERIFY(at != std::string::npos);
    configuration.replace(at + shipped.size() - 11, 3, "Tak");
    UseConfiguration(configuration);
    OpenNewApplication();
    ShowAttachment("Zadanie 1: Harmonogram realizacji zadania");
    QTRY_VERIFY(OfTask().isVisible());
    TStringGridEx& grid = OfTask().Grid();
    // Row 3, the last of the four rows, is the waiting row the next lines click into.
    QCOMPARE(grid.RowCount(), 4);
    Click(OfTask(), 3, 3);  // a click in the waiting row ticks nothing
    QCOMPARE(grid.Cells(3, 3), std::string());
    Press(Qt::Key_Space);  // the space bar does, and a new waiting row follows
    QCOMPARE(grid.Cells(3, 3), std::string("X"));
    QCOMPARE(grid.RowCount(), 5);
    // Column 0 of the now-used row 3 holds the row's name.
    Click(OfTask(), 0, 3);
    Type("Zakupy");
    Press(Qt::Key_Return);
    Click(OfTask(), 5, 3);
    QCOMPARE(grid.Cells(5, 3), std::string("X"));
    // A tick in column 5 also marks that column in the duration row.
    QVERIFY(OfTask().Model().MarkAt(5, TaskSchedule::kDurationRow).Ticked);

    const QString path = folder_.filePath("zadanie.wzt");
    dialogs_->fileNames.push_back(path);
    Window().Actions().SaveAs->trigger();
    HeadlessForm form;
    // Reads the saved file without a window, through a headless form and with no file locking. The
    // stored checksum must equal the one computed at load.
    TDocument read(form, path.toStdString(), SystemClock(), FileLocking::None);
    QCOMPARE(read.StoredChecksumAtLoad(), read.ComputedChecksumAtLoad());
    // Task 0 is selected so that its grid is loaded into the form before being read.
    read.SelectJob(0, false);
    PlainGridAccess& stored = *form.Control("BZ4_1_Grid").PlainGrid();
    // The first row after the fixed rows holds the one named row: ticks in columns 3 and 5, and
    // nothing in column 4.
    QCOMPARE(stored.Cell(0, stored.FixedRows()), std::string("Zakupy"));
    QCOMPARE(stored.Cell(3, stored.FixedRows()), std::string("X"));
    QCOMPARE(stored.Cell(5, stored.FixedRows()), std::string("X"));
    QCOMPARE(stored.Cell(4, stored.FixedRows()), std::string());

    Window().Files().OpenFile(path);
    ShowAttachment("Zadanie 1: Harmonogram realizacji zadania");
    TStringGridEx& again = OfTask().Grid();
    QCOMPARE(again.Cells(0, 3), std::string("Zakupy"));
    QCOMPARE(again.Cells(5, 3), std::string("X"));
    // Reopened, the grid again has five rows: the saved row plus a new waiting row. Opening the
    // file leaves the document unmodified.
    QCOMPARE(again.RowCount(), 5);
    QVERIFY(!Window().Document()->IsModified());
  }
};

QTEST_MAIN(SchedulePagesTest)
#include "SchedulePagesTest.moc"
