// The two schedules as data: the project schedule over the document's sub-tasks (rows, ticks, the
// rows that come and go, what the file keeps) and the task schedule's rows and ticks.
#include "core/document/Configuration.hpp"
#include "core/document/Document.hpp"
#include "core/grid/StringGridEx.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/schedule/ProjectSchedule.hpp"
#include "core/schedule/TaskSchedule.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

namespace wzt {
namespace {

using RowKind = ProjectSchedule::RowKind;

// The shipped configuration gives 15 months over two years. Each year's columns are packed as
// FirstColumn * 1000 + EndColumn, with EndColumn one past the last column: 2014 means 2010 covers
// columns 2 to 13 (twelve months), and 14017 means 2011 covers columns 14 to 16 (three months).
TEST(ScheduleMonthsTest, MonthsAndYearsComeFromTheConfiguration) {
  const ProjectScheduleMonths shipped = ReadProjectScheduleMonths(Configuration());
  ASSERT_EQ(shipped.Count(), 15);
  EXPECT_EQ(shipped.Labels[1], "II");
  ASSERT_EQ(shipped.Years.size(), 2u);
  EXPECT_EQ(shipped.Years[0].Year, 2010);
  EXPECT_EQ(shipped.Years[0].FirstColumn * 1000 + shipped.Years[0].EndColumn, 2014);
  EXPECT_EQ(shipped.Years[1].Year, 2011);
  EXPECT_EQ(shipped.Years[1].FirstColumn * 1000 + shipped.Years[1].EndColumn, 14017);
  // MonthOfColumn counts months from 1 at column 2, so column 3 is month 2. It answers 0 both for
  // the name column 1 and for column 17, which lies past the last month.
  EXPECT_EQ(shipped.MonthOfColumn(3), 2);
  EXPECT_EQ(shipped.MonthOfColumn(1), 0);
  EXPECT_EQ(shipped.MonthOfColumn(17), 0);

  // The configuration is built from inline XML holding a single year of twelve labels, so exactly
  // one year span comes out. The lambda receives a string and discards it.
  TConfiguration oneYear(
      "<config><group id=\"g\"><item id=\"AZ4_PierwszyRok\"><value>2012</value></item>"
      "<item id=\"AZ4_Rok1_Miesiace\"><value>I,II,III,IV,V,VI,VII,VIII,IX,X,XI,XII</value></item></group></config>",
      [](const std::string&) {});
  const ProjectScheduleMonths months = ReadProjectScheduleMonths(oneYear);
  EXPECT_EQ(months.Count(), 12);
  ASSERT_EQ(months.Years.size(), 1u);
  EXPECT_EQ(months.Years[0].Year, 2012);
}

// The fixture builds the schedule over the shipped months and attaches the document before the
// first MaintainRows. The layout test shows that the first flag marks a name being edited. The
// second flag is passed true wherever the rows must be rebuilt from the document.
class ProjectScheduleOfDocument : public ::testing::Test {
 protected:
  ProjectScheduleOfDocument() : schedule(grid, ReadProjectScheduleMonths(Configuration())) {
    schedule.SetDocument(&document);
    schedule.MaintainRows(false, true);
  }
  // The grid row showing "%d.%d" or "%d." in the number column; -1 when there is none.
  int RowNumbered(const std::string& number) const {
    // Searching starts below the four fixed header rows, so headings never match a number.
    for (int row = ProjectSchedule::kFixedRows; row < grid.RowCount(); ++row)
      if (grid.Cells(ProjectSchedule::kNumberColumn, row) == number) return row;
    return -1;
  }
  std::vector<std::string> Numbers() const {
    std::vector<std::string> numbers;
    for (int row = ProjectSchedule::kFixedRows; row < grid.RowCount(); ++row)
      numbers.push_back(grid.Cells(ProjectSchedule::kNumberColumn, row));
    return numbers;
  }
  // The last grid row is always the entry row, so typing there creates a sub-task and a fresh
  // entry row below it.
  void AddSubTask(const std::string& name) { schedule.NameTyped(grid.RowCount() - 1, name); }

  HeadlessForm form;
  TDocument document{form, ""};
  TStringGridEx grid;
  ProjectSchedule schedule;
};

// The 17 columns are the number column, the name column and 15 month columns. Row 2 is the
// whole-project row, row 4 the task "1." and row 5 its entry row "1.1". The entry row's name cell
// can be selected and edited, but its month cells cannot be selected.
TEST_F(ProjectScheduleOfDocument, ANewApplicationShowsTheHeaderTheTaskAndItsEntryRow) {
  EXPECT_EQ(grid.FixedRows(), 4);
  EXPECT_EQ(grid.FixedCols(), 1);
  EXPECT_EQ(grid.ColCount(), 17);
  EXPECT_EQ(grid.Cells(1, 2), "Czas trwania całego projektu");
  EXPECT_EQ(grid.Cells(2, 0), "2010");
  // A merged header cell reports its anchor column, so column 13 leads back to column 2.
  EXPECT_EQ(grid.GetCell(13, 0).Col(), 2);  // the first year's number stands once over its twelve months
  EXPECT_EQ(grid.GetCell(2, 0).ColSpan(), 12);
  EXPECT_EQ(grid.Cells(14, 0), "2011");
  EXPECT_EQ(grid.Cells(16, 1), "III");
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"1.", "1.1"}));
  EXPECT_EQ(grid.Cells(1, 4),
            "<Nazwa zadania jeszcze nie wybrana>, zatytułowane: \"<Tytuł zadania jeszcze nie został wprowadzony>\"");
  EXPECT_FALSE(schedule.Selectable(1, 4));
  EXPECT_TRUE(schedule.Selectable(1, 5));
  EXPECT_FALSE(schedule.Selectable(3, 5));
  EXPECT_TRUE(schedule.Editable(1, 5));
  // The current cell starts on the first name that can be typed, not on a heading.
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_EQ(grid.Row(), 5);
}

TEST_F(ProjectScheduleOfDocument, TypingIntoTheEntryRowMakesASubTaskAndANewEntryRow) {
  schedule.NameTyped(RowNumbered("1.1"), "A");
  EXPECT_EQ(document.GetAZ4SubJobsCount(0), 1);
  EXPECT_EQ(document.GetAZ4SubJobName(0, 0), "A");
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"1.", "1.1", "1.2"}));
  EXPECT_EQ(schedule.RowAt(RowNumbered("1.1")).Kind, RowKind::SubTask);
  EXPECT_EQ(schedule.RowAt(RowNumbered("1.2")).Kind, RowKind::Entry);
  schedule.NameTyped(RowNumbered("1.1"), "Ab");  // every change of the text goes to the same sub-task
  EXPECT_EQ(document.GetAZ4SubJobsCount(0), 1);
  EXPECT_EQ(document.GetAZ4SubJobName(0, 0), "Ab");
  schedule.NameTyped(RowNumbered("1.2"), "  ");  // blanks make no sub-task
  EXPECT_EQ(document.GetAZ4SubJobsCount(0), 1);
}

// Grid column c reaches document month index c - 1: column 3 becomes index 2 here, and column 16
// becomes index 15 in the rebuild test. A tick shows as "X" on its own row. It is also mirrored,
// ticked but disabled, on the task row, and ticked on project row 2.
TEST_F(ProjectScheduleOfDocument, TickingAMonthReachesTheDocumentTheTaskRowAndTheProjectRow) {
  AddSubTask("A");
  const int row = RowNumbered("1.1");
  EXPECT_FALSE(schedule.ToggleMonth(3, RowNumbered("1.")));  // task rows take no ticks
  EXPECT_FALSE(schedule.ToggleMonth(1, row));                // nor names
  ASSERT_TRUE(schedule.ToggleMonth(3, row));
  EXPECT_TRUE(document.GetAZ4SubJobMonthChecked(0, 0, 2));
  EXPECT_EQ(grid.Cells(3, row), "X");
  EXPECT_TRUE(schedule.MarkAt(3, row).Ticked);
  EXPECT_TRUE(schedule.MarkAt(3, row).Enabled);
  EXPECT_TRUE(schedule.MarkAt(3, RowNumbered("1.")).Ticked);
  EXPECT_FALSE(schedule.MarkAt(3, RowNumbered("1.")).Enabled);
  EXPECT_TRUE(schedule.MarkAt(3, 2).Ticked);
  EXPECT_FALSE(schedule.MarkAt(4, 2).Ticked);
  EXPECT_FALSE(schedule.MarkAt(3, RowNumbered("1.2")).Shown);  // entry rows draw nothing
  // Toggling the same cell again clears the tick in the document and on the project row.
  ASSERT_TRUE(schedule.ToggleMonth(3, row));
  EXPECT_FALSE(document.GetAZ4SubJobMonthChecked(0, 0, 2));
  EXPECT_FALSE(schedule.MarkAt(3, 2).Ticked);
}

// Sub-task 1.1 gets an empty name and no months, so it is removed. Sub-task 1.2 gets a blank name
// but a tick in column 5, so it stays and becomes 1.1. C becomes 1.2 and the entry row becomes
// 1.3. The grid cells are blanked as well, because the pass reads the names from the grid.
TEST_F(ProjectScheduleOfDocument, TheLayoutPassRemovesOneBlankSubTaskAndRenumbers) {
  for (const char* name : {"A", "B", "C"}) AddSubTask(name);
  schedule.NameTyped(RowNumbered("1.1"), "");
  schedule.NameTyped(RowNumbered("1.2"), " ");
  schedule.ToggleMonth(5, RowNumbered("1.2"));  // a ticked month keeps a nameless sub-task
  grid.SetCells(1, RowNumbered("1.1"), "");
  grid.SetCells(1, RowNumbered("1.2"), " ");
  EXPECT_FALSE(schedule.MaintainRows(true, false));  // not while a name is edited
  EXPECT_EQ(document.GetAZ4SubJobsCount(0), 3);
  EXPECT_TRUE(schedule.MaintainRows(false, false));
  EXPECT_EQ(document.GetAZ4SubJobsCount(0), 2);
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"1.", "1.1", "1.2", "1.3"}));
  EXPECT_EQ(grid.Cells(1, RowNumbered("1.2")), "C");
  EXPECT_EQ(grid.Cells(5, RowNumbered("1.1")), "X");
  // A second pass finds nothing left to remove and returns false, so the return value reports
  // whether the rows changed.
  EXPECT_FALSE(schedule.MaintainRows(false, false));
}

// After the document adds or removes a job, a rebuild renumbers its rows. The former task 2
// becomes "1." and keeps its name and its column-16 tick.
TEST_F(ProjectScheduleOfDocument, ARebuildFollowsTasksAddedAndRemoved) {
  AddSubTask("A");
  document.AddJob();
  schedule.MaintainRows(false, true);
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"1.", "1.1", "1.2", "2.", "2.1"}));
  schedule.NameTyped(RowNumbered("2.1"), "Druga");
  schedule.ToggleMonth(16, RowNumbered("2.1"));
  EXPECT_TRUE(document.GetAZ4SubJobMonthChecked(1, 0, 15));
  document.RemoveJob(0);
  schedule.MaintainRows(false, true);
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"1.", "1.1", "1.2"}));
  EXPECT_EQ(grid.Cells(1, RowNumbered("1.1")), "Druga");
  EXPECT_EQ(grid.Cells(16, RowNumbered("1.1")), "X");
}

// Only the first twelve months feed GetCRC. Ticking month 14 leaves the checksum unchanged, while
// ticking month 3 changes it. Both ticks must still come back after saving and reopening.
TEST_F(ProjectScheduleOfDocument, SubTasksAndMonthsSurviveTheFileAndOnlyTwelveMonthsCount) {
  AddSubTask("Szkolenie");
  const std::string before = document.GetCRC();
  schedule.ToggleMonth(ProjectScheduleMonths::ColumnOfMonth(14), RowNumbered("1.1"));
  EXPECT_EQ(document.GetCRC(), before);  // months past the twelfth are not in the checksum
  schedule.ToggleMonth(ProjectScheduleMonths::ColumnOfMonth(3), RowNumbered("1.1"));
  EXPECT_NE(document.GetCRC(), before);

  wzt::testing::TempDir folder;
  const std::string path = folder.File("harmonogram.wzt");
  document.SaveAs(path);
  HeadlessForm again;
  // The saved file is reopened into a separate form with FileLocking::None. Its stored checksum
  // must match the one computed on load.
  TDocument opened(again, path, SystemClock(), FileLocking::None);
  EXPECT_EQ(opened.StoredChecksumAtLoad(), opened.ComputedChecksumAtLoad());
  TStringGridEx shown;
  ProjectSchedule reopened(shown, ReadProjectScheduleMonths(Configuration()));
  reopened.SetDocument(&opened);
  reopened.MaintainRows(false, true);
  // Row 5 is the first sub-task row, directly below the task row 4 of the only task.
  EXPECT_EQ(shown.Cells(1, 5), "Szkolenie");
  EXPECT_EQ(shown.Cells(ProjectScheduleMonths::ColumnOfMonth(3), 5), "X");
  EXPECT_EQ(shown.Cells(ProjectScheduleMonths::ColumnOfMonth(14), 5), "X");
  EXPECT_EQ(shown.Cells(ProjectScheduleMonths::ColumnOfMonth(2), 5), "");
}

// The TaskSchedule constructor lays out the whole grid it is given.
class TaskScheduleGrid : public ::testing::Test {
 protected:
  int LastRow() const { return grid.RowCount() - 1; }
  TStringGridEx grid;
  TaskSchedule schedule{grid};
};

// The grid has 13 columns: column 0 holds the row texts and columns 1 to 12 hold the months. Row 3
// is the single empty row. A layout pass with nothing to change returns false.
TEST_F(TaskScheduleGrid, HasThreeHeaderRowsTwelveMonthsAndOneEmptyRow) {
  EXPECT_EQ(grid.FixedRows(), 3);
  EXPECT_EQ(grid.FixedCols(), 0);
  EXPECT_EQ(grid.ColCount(), 13);
  EXPECT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.Cells(1, 0), " I ");
  EXPECT_EQ(grid.Cells(12, 0), "XII");
  EXPECT_EQ(grid.Cells(0, 1), "Czas trwania całego zadania");
  EXPECT_FALSE(schedule.LayOutRows());
}

// Column 0 never takes a tick. With the third argument true, the tick is refused on the last row
// but accepted on row 3 once another row follows it. A tick on the last row does not count for the
// task until a layout pass keeps that row and appends a new empty one. The tick then shows on
// summary row 1.
TEST_F(TaskScheduleGrid, SpaceTicksTheLastRowAClickDoesNotAndTheLayoutAddsARow) {
  EXPECT_FALSE(schedule.ToggleMonth(2, LastRow(), true));
  EXPECT_FALSE(schedule.ToggleMonth(0, LastRow(), false));
  ASSERT_TRUE(schedule.ToggleMonth(2, LastRow(), false));
  EXPECT_EQ(grid.Cells(2, 3), "X");
  EXPECT_FALSE(schedule.TaskUsesMonth(2));  // the last row does not count yet
  EXPECT_TRUE(schedule.LayOutRows());
  EXPECT_EQ(grid.RowCount(), 5);
  EXPECT_TRUE(schedule.TaskUsesMonth(2));
  EXPECT_TRUE(schedule.MarkAt(2, 1).Ticked);
  EXPECT_TRUE(schedule.ToggleMonth(2, 3, true));
  EXPECT_EQ(grid.Cells(2, 3), "");
}

// Names typed into the last row become rows 3 to 5 (A, B, C), followed by an empty row 6. Clearing
// B lets the layout drop row 4. The plain view then shows A, C and the empty row, six rows in all.
TEST_F(TaskScheduleGrid, EmptiedRowsGoAndTheirTextsReachThePlainGridView) {
  for (const char* name : {"A", "B", "C"}) {
    grid.SetCells(0, LastRow(), name);
    schedule.LayOutRows();
  }
  grid.SetCells(0, 4, "");
  EXPECT_TRUE(schedule.LayOutRows());
  PlainGridAccess& access = schedule.Access();
  ASSERT_EQ(access.RowCount(), 6);
  EXPECT_EQ(access.Cell(0, 3), "A");
  EXPECT_EQ(access.Cell(0, 4), "C");
  EXPECT_EQ(access.Cell(0, 5), "");
  // Shrinking through the plain view to FixedRows() + 1 reaches the real grid, which keeps its
  // header plus one row.
  access.SetRowCount(access.FixedRows() + 1);
  EXPECT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.Cells(0, 0), "Miesiąc");  // the header stays
}

}  // namespace
}  // namespace wzt
