// Row insertion and deletion, the editor seam, updates, row heights and the list tables.
#include "core/headless/HeadlessForm.hpp"
#include "core/form/ListTables.hpp"
#include "core/grid/StringGridEx.hpp"

#include <gtest/gtest.h>

#include <tuple>

namespace wzt {
namespace {

// The date every ValidateEdit call here receives; a fixed value means anything ValidateEdit
// derives from the date comes out the same on every run.
constexpr CalendarDate kToday{2025, 6, 15};

// The window's editor as the grid sees it: commits its text through ValidateEdit on EndEdit.
class FakeEditor : public CellEditorControl {
 public:
  bool IsVisible() const override { return visible; }
  TCell* EditedCell() const override { return cell; }
  // Takes the cell's current text. A test that never sets text therefore commits the cell's own
  // text back unchanged when the editor ends.
  void Show(TCell& shown) override {
    cell = &shown;
    visible = true;
    text = shown.GetCellText();
  }
  // When ValidateEdit refuses the text, the editor stays visible. That is how the grid learns that
  // a move away from the cell must not happen. With no cell, ending just hides.
  void EndEdit() override {
    if (!cell || cell->ValidateEdit(text, kToday)) visible = false;
  }
  // Clearing cell as well lets a test see that the editor has let go of a cell removed with its
  // row.
  void Hide() override {
    visible = false;
    cell = nullptr;
  }

  // Public so that tests can type by setting text and can read what the grid did to visible and
  // cell.
  TCell* cell = nullptr;
  bool visible = false;
  std::string text;
};

// A 3-column grid with a header row and rows "a", "b", "c" in column 0.
class RowEditingTest : public ::testing::Test {
 protected:
  // No fixed column, so column 0 holds editable data. Rows 1 to 3 get heights 21, 22 and 23, so a
  // height can be traced to the row it came from after rows move.
  RowEditingTest() {
    grid.SetColCount(3);
    grid.SetRowCount(4);
    grid.SetFixedCols(0);
    grid.SetFixedRows(1);
    for (int row = 1; row <= 3; ++row) {
      // For rows 1, 2 and 3 this gives "a", "b" and "c".
      grid.GetCell(0, row).SetCellText(std::string(1, static_cast<char>('a' + row - 1)));
      grid.SetRowHeight(row, 20 + row);
    }
  }
  TStringGridEx grid;
};

// InsertRow returns the index the new row took. Everything from that index down moves one row
// lower: texts, heights, the cell objects and each cell's own Row().
TEST_F(RowEditingTest, InsertRowMovesTextsHeightsAndCellsDown) {
  TCell* b = grid.CellAt(0, 2);
  EXPECT_EQ(grid.InsertRow(2), 2);
  EXPECT_EQ(grid.RowCount(), 5);
  EXPECT_EQ(grid.Cells(0, 2), "");
  EXPECT_EQ(grid.CellAt(0, 2), nullptr);
  EXPECT_EQ(grid.RowHeight(2), grid.DefaultRowHeight());
  EXPECT_EQ(grid.CellAt(0, 3), b);
  EXPECT_EQ(b->Row(), 3);
  EXPECT_EQ(grid.Cells(0, 3), "b");
  EXPECT_EQ(grid.RowHeight(3), 22);
  // With five rows, index 99 is clamped to the end, so the new row lands at index 5.
  EXPECT_EQ(grid.InsertRow(99), 5) << "past the end appends";
  EXPECT_EQ(grid.RowCount(), 6);
  // Row 0 is the header row here (FixedRows is 1), and inserting there is refused with EGridError.
  try {
    grid.InsertRow(0);
    FAIL();
  } catch (const EGridError& error) {
    EXPECT_STREQ(error.what(), "TStringGridEx.InsertRow() >> ARow too low!");
  }
}

// Fewer columns or rows let go of the texts and cells beyond them; the others stay where they
// were, as they do when the grid grows again.
TEST_F(RowEditingTest, ColumnsAndRowsComeAndGoWithTheirTextsAndCells) {
  // This text sits in column 2, which SetColCount(2) removes.
  grid.SetCells(2, 2, "z");
  TCell* a = grid.CellAt(0, 1);
  // The block covers columns 1 and 2 of row 1. Shrinking to two columns keeps its origin, so (1,1)
  // still shows it, but growing back does not restore its second column.
  TCell& block = grid.PlaceCell(CellSettings{}, 1, 1, 2, 1);
  grid.SetColCount(2);
  EXPECT_EQ(grid.CellAt(1, 1), &block);
  grid.SetColCount(5);
  EXPECT_EQ(grid.Cells(2, 2), "") << "the text of a column let go is gone";
  EXPECT_EQ(grid.CellAt(2, 1), nullptr) << "a block keeps only the columns that stayed";
  // Both the text at (4,3) and row 3's cell lie in the row that SetRowCount(3) drops.
  grid.SetCells(4, 3, "e");
  grid.SetRowCount(3);
  grid.SetRowCount(4);
  EXPECT_EQ(grid.CellAt(0, 3), nullptr);
  EXPECT_EQ(grid.Cells(0, 3), "");
  EXPECT_EQ(grid.Cells(4, 3), "");
  // Rows 1 and 2 survive the shrink and regrowth with their texts, their cells and correct Row()
  // values.
  for (const auto& [col, row, text] : {std::tuple{0, 1, "a"}, std::tuple{0, 2, "b"}}) {
    EXPECT_EQ(grid.Cells(col, row), text);
    EXPECT_EQ(grid.CellAt(col, row)->Row(), row);
  }
  EXPECT_EQ(grid.CellAt(0, 1), a);
  EXPECT_EQ(grid.CellAt(1, 1), &block);
}

TEST_F(RowEditingTest, InsertRowDoesNotExtendABlockReachingOverIt) {
  // Column 2, rows 1 to 3: one column wide and three rows high.
  TCell& block = grid.PlaceCell(CellSettings{}, 2, 1, 1, 3);
  grid.InsertRow(2);
  EXPECT_EQ(grid.CellAt(2, 1), &block);
  EXPECT_EQ(grid.CellAt(2, 2), nullptr);
  EXPECT_EQ(grid.CellAt(2, 3), &block);
  // Growing by one fills the gap left by the inserted row, so all four rows 1 to 4 point at the
  // block again.
  block.GrowRowSpan(1);
  for (int row = 1; row <= 4; ++row) EXPECT_EQ(grid.CellAt(2, row), &block) << row;
}

TEST_F(RowEditingTest, DeleteRowMovesTheRowsBelowUp) {
  // Deleting row 2 ("b") lifts row 3 into its place. The cell pointer, its Row() and the height 23
  // all move up together.
  TCell* c = grid.CellAt(0, 3);
  grid.DeleteRow(2);
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.Cells(0, 2), "c");
  EXPECT_EQ(grid.CellAt(0, 2), c);
  EXPECT_EQ(c->Row(), 2);
  EXPECT_EQ(grid.RowHeight(2), 23);
  // Index 3 equals RowCount(), which is one past the last row, so nothing is deleted.
  grid.DeleteRow(grid.RowCount());
  EXPECT_EQ(grid.RowCount(), 3) << "a row past the end changes nothing";
  EXPECT_THROW(grid.DeleteRow(0), EGridError);
  // A block reaching over the deleted row keeps its other rows.
  TCell& block = grid.PlaceCell(CellSettings{}, 1, 1, 1, 2);
  grid.DeleteRow(1);
  EXPECT_EQ(grid.CellAt(1, 1), &block);
  EXPECT_EQ(block.Row(), 1);
}

// The cash cell refuses "abc" in ValidateEdit. FakeEditor then stays visible, and SelectCell
// reports false instead of moving. Later "1234,5" is accepted, stored formatted as "1 234,50 zł",
// and the move goes ahead.
TEST_F(RowEditingTest, ARefusedValueInTheEditorKeepsTheSelectionWhereItIs) {
  FakeEditor editor;
  grid.SetEditor(&editor);
  TCell& cash = grid.GetCell(1, 1);
  cash.SetKind(CellKind::Cash);
  ASSERT_TRUE(grid.SelectCell(1, 1));
  cash.BeginEdit();
  ASSERT_TRUE(editor.visible);
  editor.text = "abc";
  EXPECT_FALSE(grid.SelectCell(2, 2));
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_TRUE(editor.visible);
  editor.text = "1234,5";
  EXPECT_TRUE(grid.SelectCell(2, 2));
  EXPECT_EQ(cash.GetCellText(), "1 234,50 zł");
  EXPECT_TRUE(grid.GetCell(2, 2).GetSelected());
  grid.BeginUpdate();
  EXPECT_FALSE(grid.SelectCell(1, 1)) << "no move while an update runs";
  grid.EndUpdate();
}

// BeginEdit selects (1,3) and shows the editor on it. InsertRow(1) moves that cell to row 4, and
// the editor still points at it. Deleting row 4 then removes the cell and hides the editor.
TEST_F(RowEditingTest, TheEditorFollowsItsCellOverInsertionsAndGoesWithIt) {
  FakeEditor editor;
  grid.SetEditor(&editor);
  TCell& c = grid.GetCell(1, 3);
  c.BeginEdit();
  EXPECT_EQ(grid.Row(), 3) << "editing selects the cell's origin";
  editor.text = "nowy";
  grid.InsertRow(1);
  EXPECT_TRUE(editor.visible);
  EXPECT_EQ(editor.cell, &c);
  EXPECT_EQ(c.GetCellText(), "nowy") << "the text was committed before the rows moved";
  grid.DeleteRow(4);
  EXPECT_EQ(editor.cell, nullptr) << "the cell went with its row and the editor with it";
  grid.GetCell(0, 0).BeginEdit();  // a read-only cell opens no editor
  EXPECT_FALSE(editor.visible);
  grid.GetCell(1, 1).BeginEdit();
  // ClearCells also hides an open editor and resets the remembered selection, so LastSelectedCol
  // reads -1.
  grid.ClearCells();
  EXPECT_FALSE(editor.visible);
  EXPECT_EQ(grid.LastSelectedCol(), -1);
}

// BeginUpdate nests as a counter. Only the outermost EndUpdate repaints, and it does so once.
// OnCellChange is not replayed for changes made inside the update. A third, unmatched EndUpdate
// leaves the counter at 0, and the next change outside any update notifies at once.
TEST_F(RowEditingTest, UpdatesHoldBackNotificationsAndRepaintOnceAtTheEnd) {
  int changes = 0;
  int repaints = 0;
  grid.OnCellChange = [&](TStringGridEx&) { ++changes; };
  grid.OnInvalidate = [&] { ++repaints; };
  grid.BeginUpdate();
  grid.BeginUpdate();
  grid.GetCell(1, 1).SetCellText("x");
  grid.InsertRow(2);
  grid.EndUpdate();
  EXPECT_EQ(repaints, 0);
  grid.EndUpdate();
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(changes, 0);
  grid.EndUpdate();
  EXPECT_EQ(grid.UpdateCount(), 0);
  grid.GetCell(1, 1).SetCellText("y");
  EXPECT_EQ(changes, 1);
}

// Inside an update, a text change and a colour change each record their position. The end
// invalidates just those, in order. When rows move in the same update, the single whole-grid
// repaint replaces the per-cell list.
TEST_F(RowEditingTest, ChangedTextsRepaintTheirCellsAndChangedRowsTheWholeGrid) {
  int wholeRepaints = 0;
  std::vector<GridPosition> cells;
  grid.OnInvalidate = [&] { ++wholeRepaints; };
  grid.OnInvalidateCells = [&](const std::vector<GridPosition>& changed) {
    cells.insert(cells.end(), changed.begin(), changed.end());
  };
  grid.BeginUpdate();
  grid.GetCell(1, 1).SetCellText("x");
  grid.GetCell(1, 2).SetColor({255, 0, 0});
  grid.EndUpdate();
  EXPECT_EQ(wholeRepaints, 0);
  EXPECT_EQ(cells, (std::vector<GridPosition>{{1, 1}, {1, 2}}));
  cells.clear();
  grid.BeginUpdate();
  grid.GetCell(1, 1).SetCellText("y");
  grid.InsertRow(2);
  grid.EndUpdate();
  EXPECT_EQ(wholeRepaints, 1) << "rows moved: the whole grid";
  EXPECT_TRUE(cells.empty());
}

// The measure is 10 pixels per character and 12 per line. Row 2 starts at 10 pixels, under one
// line, so fitting has to grow it. As a single-line cell, it needs one line plus 6. As multi-line
// at 50 pixels, words wrap at five characters, and "cztery" is broken. Shortening the text later
// never shrinks the row.
TEST_F(RowEditingTest, RowsGrowToTheirTextsAndNeverShrink) {
  FixedPitchTextMeasure measure(10, 12);
  grid.SetTextMeasure(measure);
  grid.SetColWidth(1, 56);  // 50 pixels of text: five characters a line
  grid.SetRowHeight(2, 10);
  TCell& cell = grid.GetCell(1, 2);
  cell.SetCellText("jeden dwa trzy cztery");
  grid.FitRowHeight(2);
  EXPECT_EQ(grid.RowHeight(2), 12 + 6) << "a single-line cell needs one line and its margins";
  cell.SetMultiline(true);
  grid.FitRowHeight(2);
  EXPECT_EQ(grid.RowHeight(2), 5 * 12 + 6);  // "jeden" "dwa" "trzy" "czter" "y"
  cell.SetCellText("a");
  grid.FitRowHeight(2);
  EXPECT_EQ(grid.RowHeight(2), 5 * 12 + 6);
  // Both "\r\n" and "\n" end a line, and the empty line between them counts: a, b, an empty line
  // and c make 4 lines.
  EXPECT_EQ(measure.WrappedTextHeight("a\r\nb\n\nc", 50), 4 * 12);
  // A word with no spaces is broken at the width: 5 + 5 + 2 letters make 3 lines.
  EXPECT_EQ(measure.WrappedTextHeight("abcdefghijkl", 50), 3 * 12);
}

// A list table as the window sets it up, typed into through the cells' editor commits.
class ListTableTest : public ::testing::Test {
 protected:
  // Commits through ValidateEdit, as the editor would, so the list table reacts to the commit.
  // Each typed value must be accepted.
  void Type(int col, int row, std::string_view text) { EXPECT_TRUE(grid.GetCell(col, row).ValidateEdit(text, kToday)); }
  // Includes the header row, so the expected lists start with the column title.
  std::vector<std::string> FirstColumn() {
    std::vector<std::string> texts;
    for (int row = 0; row < grid.RowCount(); ++row) texts.push_back(grid.Cells(0, row));
    return texts;
  }

  TStringGridEx grid;
  HeadlessForm form;
};

// Without a form. An unknown table name yields no columns, while A9_InfoOKorzystaniu has six. The
// default row height is one line plus 6.
TEST_F(ListTableTest, LaysOutTheHeaderAndColumnTemplates) {
  SetUpListTable(grid, "A3_OsobyUpowaznione", nullptr);
  EXPECT_EQ(grid.ColCount(), 3);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.FixedCols(), 0);
  EXPECT_EQ(grid.Cells(1, 0), "nr telefonu");
  EXPECT_EQ(grid.ColWidth(2), 150);
  EXPECT_EQ(grid.DefaultRowHeight(), grid.Measure().LineHeight() + 6);
  EXPECT_EQ(grid.GetCell(1, 1).Kind(), CellKind::Phone);
  EXPECT_EQ(grid.GetCell(2, 1).Kind(), CellKind::Email);
  EXPECT_TRUE(grid.GetCell(2, 0).Fixed());
  EXPECT_TRUE(ListTableColumns("BZ5_Grid").empty());
  EXPECT_EQ(ListTableColumns("A9_InfoOKorzystaniu").size(), 6u);
}

// Typing into the empty last row adds a new one. After rows 1 to 3 hold text there are five rows.
// Emptying row 2 removes it, and the row holding only "skarbnik" moves up to row 2. Emptying that
// row and then row 1 leaves the header and one empty row.
TEST_F(ListTableTest, KeepsExactlyOneEmptyRowAtTheEnd) {
  SetUpListTable(grid, "A2_Reprezentanci", nullptr);
  Type(0, 1, "Jan Kowalski");
  Type(0, 2, "Anna Nowak");
  Type(1, 3, "skarbnik");
  EXPECT_EQ(FirstColumn(), (std::vector<std::string>{"Imię i nazwisko", "Jan Kowalski", "Anna Nowak", "", ""}));
  Type(0, 2, "");
  EXPECT_EQ(FirstColumn(), (std::vector<std::string>{"Imię i nazwisko", "Jan Kowalski", "", ""}))
      << "the emptied middle row went";
  EXPECT_EQ(grid.Cells(1, 2), "skarbnik");
  Type(1, 2, "");
  Type(0, 1, "");
  EXPECT_EQ(FirstColumn(), (std::vector<std::string>{"Imię i nazwisko", ""})) << "the header row stays";
}

// Column 3 amounts add up into the granted field and column 5 amounts into the settled field. 1000
// + 2000 gives 3 000,00 zł, and the "(Nie dotyczy)" text adds nothing. Setting row 3 back to 0
// drops its 2000 from the total.
TEST_F(ListTableTest, PastGrantsKeepTheirTotalsAndGrowTheirRows) {
  SetUpListTable(grid, kPastGrantsGrid, &form);
  Type(3, 1, "1000");
  EXPECT_EQ(grid.RowCount(), 3);
  Type(5, 1, "250,5");
  Type(3, 2, "(Nie dotyczy)");
  Type(0, 2, "Cel drugiej umowy, opisany tak długo, że nie mieści się w jednym wierszu kolumny");
  Type(3, 3, "2 000,00 zł");
  EXPECT_EQ(form.Control(kPastGrantsGrantedField).Text(), "3 000,00 zł");
  EXPECT_EQ(form.Control(kPastGrantsSettledField).Text(), "250,50 zł");
  EXPECT_GT(grid.RowHeight(2), grid.DefaultRowHeight()) << "the multi-line purpose made its row taller";
  EXPECT_EQ(grid.RowHeight(1), grid.DefaultRowHeight());
  Type(3, 3, "0");
  EXPECT_EQ(form.Control(kPastGrantsGrantedField).Text(), "1 000,00 zł");
  EXPECT_EQ(grid.RowCount(), 4) << "the row emptied back to zero went, a new empty one stays last";
}

}  // namespace
}  // namespace wzt
