// Where columns and rows lie, how Tab and the arrows move, header shading and list grid heights.
#include "core/grid/GridGeometry.hpp"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sstream>

namespace wzt {
namespace {

// Columns 30, 40, 50 pixels wide, rows 20, 25, 30, 35 high; one fixed row and one fixed column.
class GridGeometryTest : public ::testing::Test {
 protected:
  GridGeometryTest() {
    grid.SetColCount(3);
    grid.SetRowCount(4);
    for (int col = 0; col < 3; ++col) grid.SetColWidth(col, 30 + 10 * col);
    for (int row = 0; row < 4; ++row) grid.SetRowHeight(row, 20 + 5 * row);
  }
  std::string SavedTable() {
    pugi::xml_document document;
    grid.SaveToXHtml(document.append_child("div"));
    std::ostringstream text;
    document.save(text);
    return text.str();
  }
  TStringGridEx grid;
};

TEST_F(GridGeometryTest, ColumnsAndRowsAreFollowedByOneGridLine) {
  EXPECT_EQ(ColumnLeft(grid, 0), 0);
  EXPECT_EQ(ColumnLeft(grid, 2), 72);
  EXPECT_EQ(ColumnLeft(grid, 3), 123);
  EXPECT_EQ(ColumnLeft(grid, 9), 123) << "past the last column: the right end";
  EXPECT_EQ(RowTop(grid, 4), 114);
  EXPECT_EQ(FixedColumnsWidth(grid), 31);
  EXPECT_EQ(FixedRowsHeight(grid), 21);
}

TEST_F(GridGeometryTest, TheLastTextColumnFillsTheWidthOnScreenOnly) {
  grid.SetColumnCell(2, TCell(grid, CellSettings{.Kind = CellKind::Cash}));
  FixedPitchTextMeasure measure(10, 12);
  grid.SetTextMeasure(measure);
  TCell& text = grid.GetCell(1, 1);
  text.SetMultiline(true);
  text.SetCellText("ab cd ef");
  ASSERT_EQ(LastTextColumn(grid), 1) << "the amounts column is not stretched";

  StretchToWidth(grid, 300);
  EXPECT_EQ(ColumnLeft(grid, 3), 300) << "the columns reach the given width";
  EXPECT_EQ(grid.ShownColWidth(1), 40 + 300 - 123);
  EXPECT_EQ(grid.ShownBlockWidth(text), 40 + 300 - 123);
  EXPECT_EQ(ColumnAtX(grid, 250, 0), 2);
  EXPECT_EQ(grid.ColWidth(1), 40) << "the defined width stays";
  EXPECT_EQ(DefinedColumnsWidth(grid), 123);
  grid.FitRowHeight(1);
  EXPECT_EQ(grid.RowHeight(1), 3 * 12 + 6) << "rows fit the defined width: three lines of two letters";
  const std::string savedStretched = SavedTable();

  StretchToWidth(grid, 100);
  EXPECT_EQ(ColumnLeft(grid, 3), 123) << "a narrow window shows the defined widths and scrolls";
  EXPECT_EQ(SavedTable(), savedStretched) << "the saved table does not depend on the window";
}

// A list table on screen: the amounts column as wide as its widest amount, the text column taking
// the rest, the header row as high as its wrapped title; the stored table as it was.
TEST_F(GridGeometryTest, AListTableShowsWholeValuesAndWrappedTitlesOnScreenOnly) {
  FixedPitchTextMeasure measure(10, 12);
  grid.SetTextMeasure(measure);
  grid.SetColumnCell(1, TCell(grid, CellSettings{.Multiline = true}));
  grid.SetColumnCell(2, TCell(grid, CellSettings{.Kind = CellKind::Cash}));
  const std::string title = "Kwota przyznana razem";
  grid.SetCells(2, 0, title);
  grid.SetCells(1, 2, "a text that wraps in its column");
  grid.SetCells(2, 2, "12 345 678,00 zł");  // 16 characters
  const std::string saved = SavedTable();

  FitToWidth(grid, 400);
  EXPECT_EQ(grid.ShownColWidth(2), 16 * 10 + 2 * TStringGridEx::kTextMargin + 1) << "the whole amount";
  EXPECT_EQ(ColumnLeft(grid, 3), 400) << "the text column takes the rest";
  EXPECT_EQ(grid.ShownColWidth(1), 400 - 3 - 30 - grid.ShownColWidth(2));
  const int titleHeight = measure.WrappedTextHeight(title, grid.ShownColWidth(2) - 2 * TStringGridEx::kTextMargin);
  ASSERT_GT(titleHeight, measure.LineHeight()) << "the title wraps";
  EXPECT_EQ(grid.ShownRowHeight(0), titleHeight + 2 * TStringGridEx::kTextMargin);
  EXPECT_EQ(RowTop(grid, 1), grid.ShownRowHeight(0) + 1);
  EXPECT_EQ(grid.ShownRowHeight(2), grid.RowHeight(2)) << "a row tall enough for its texts keeps its height";
  EXPECT_EQ(grid.RowHeight(0), 20);
  EXPECT_EQ(grid.ColWidth(2), 50);
  EXPECT_EQ(SavedTable(), saved) << "the saved table does not depend on the window";

  FitToWidth(grid, 100);
  EXPECT_EQ(ColumnLeft(grid, 3), 30 + 40 + grid.ShownColWidth(2) + 3) << "without room the amount stays whole: the table scrolls";
  EXPECT_EQ(grid.ShownColWidth(1), 40) << "the wrapping text column keeps its width";
}

// In a font larger than the table was made for, every text shows whole on screen: one-line values
// (in the fixed column too) on rows and columns grown for them, title words unbroken, a block over
// two rows tall enough with its last row grown; a hidden column stays hidden; the table stored and
// saved as it was. A window width to fill or none.
TEST_F(GridGeometryTest, ALargerFontGrowsRowsAndColumnsOnScreenOnly) {
  FixedPitchTextMeasure large(10, 30);
  grid.SetTextMeasure(large);
  grid.SetColCount(4);
  grid.SetRowCount(5);
  grid.SetRowHeight(4, 20);
  grid.SetColWidth(3, 0);
  grid.SetCells(3, 2, "hidden");
  grid.SetCells(1, 0, "Wnioskodawcy");        // a 12-letter title word in a 40-pixel column
  grid.SetCells(0, 2, "1.1.1");               // a number in the fixed column
  grid.SetCells(2, 1, "12,00 zł");            // a one-line value in a 25-pixel row
  grid.PlaceCell(CellSettings{.Multiline = true}, 1, 3, 1, 2);
  grid.SetCells(1, 3, "a text over two rows");  // the block of rows 3 and 4
  const std::string saved = SavedTable();
  const int margins = 2 * TStringGridEx::kTextMargin;

  for (const bool fillsWidth : {true, false}) {
    SCOPED_TRACE(fillsWidth ? "filling a width" : "at its own width");
    if (fillsWidth)
      FitToWidth(grid, 600, {2});
    else
      FitToText(grid);
    EXPECT_EQ(grid.ShownColWidth(0), 5 * 10 + margins + 1) << "the whole number";
    EXPECT_GE(grid.ShownColWidth(1), 12 * 10 + margins + 1) << "the title word unbroken";
    EXPECT_EQ(grid.ShownRowHeight(0), 30 + margins) << "the title on one line";
    EXPECT_EQ(grid.ShownRowHeight(1), 30 + 2) << "a line, the margins giving way";
    EXPECT_EQ(grid.ShownRowHeight(2), 30 + 2) << "the number's row as well";
    const TCell& block = *grid.CellAt(1, 3);
    ASSERT_EQ(grid.ShownColWidth(1), 12 * 10 + margins + 1);
    EXPECT_EQ(grid.ShownBlockHeight(block), 2 * 30 + margins) << "two lines of twelve letters";
    EXPECT_EQ(grid.ShownRowHeight(3), grid.RowHeight(3)) << "the block's last row takes what it lacks";
    EXPECT_EQ(grid.ShownColWidth(3), 0) << "a hidden column stays hidden";
  }
  EXPECT_EQ(grid.RowHeight(1), 25);
  EXPECT_EQ(grid.ColWidth(0), 30);
  EXPECT_EQ(SavedTable(), saved) << "the saved table does not depend on the font";
}

// Where the window is too narrow, a one-line column wider than its values gives way to a whole
// value of another; a column whose texts wrap never does (its rows were fitted to its width).
TEST_F(GridGeometryTest, AOneLineColumnGivesWayToAWholeValue) {
  FixedPitchTextMeasure measure(10, 12);
  grid.SetTextMeasure(measure);
  grid.SetColWidth(1, 120);
  grid.SetColumnCell(2, TCell(grid, CellSettings{.Kind = CellKind::IBAN}));
  grid.SetCells(1, 2, "ab");
  grid.SetCells(2, 2, "PL61 1090 1014 00");  // 17 characters
  const int whole = 17 * 10 + 2 * TStringGridEx::kTextMargin + 1;

  FitToWidth(grid, 260);
  EXPECT_EQ(grid.ShownColWidth(2), whole);
  EXPECT_EQ(ColumnLeft(grid, 3), 260);
  EXPECT_EQ(grid.ShownColWidth(1), 260 - 3 - 30 - whole);
  EXPECT_EQ(grid.ColWidth(1), 120) << "the stored width stays";

  FitToWidth(grid, 100);
  EXPECT_EQ(grid.ShownColWidth(1), 40) << "never under the least width";
  EXPECT_EQ(grid.ShownColWidth(2), whole);

  grid.GetCell(1, 1).SetMultiline(true);
  FitToWidth(grid, 260);
  EXPECT_EQ(grid.ShownColWidth(1), 120) << "a column that wraps keeps its width";
}

TEST_F(GridGeometryTest, APixelBelongsToTheCellOrTheGridLineOnItsRight) {
  const struct {
    int x;
    int first;
    int col;
  } cases[] = {
      {0, 0, 0}, {29, 0, 0}, {30, 0, 0}, {31, 0, 1}, {71, 0, 1}, {72, 0, 2}, {122, 0, 2}, {123, 0, -1}, {-1, 0, -1},
      {10, 1, -1},  // before the first column searched
      {31, 1, 1},   {40, 3, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(ColumnAtX(grid, c.x, c.first), c.col) << c.x << " from " << c.first;
  EXPECT_EQ(RowAtY(grid, 21, 1), 1);
  EXPECT_EQ(RowAtY(grid, 113, 1), 3);
  EXPECT_EQ(RowAtY(grid, 114, 1), -1);
}

TEST_F(GridGeometryTest, TabWrapsOverRowsAndBackToTheFirstDataRow) {
  const struct {
    GridPosition from;
    bool backwards;
    GridPosition to;
  } cases[] = {
      {{1, 1}, false, {2, 1}}, {{2, 1}, false, {1, 2}}, {{2, 3}, false, {1, 1}},
      {{2, 1}, true, {1, 1}},  {{1, 2}, true, {2, 1}},  {{1, 1}, true, {2, 3}},
  };
  for (const auto& c : cases) {
    const GridPosition to = TabTarget(grid, c.from, c.backwards);
    EXPECT_EQ(to, c.to) << c.from.Col << "," << c.from.Row << (c.backwards ? " back" : "") << " -> " << to.Col << ","
                        << to.Row;
  }
}

TEST_F(GridGeometryTest, TabLeavesAMergedBlockWhole) {
  grid.PlaceCell(grid.DefaultCell().Settings(), 1, 1, 2, 2);
  EXPECT_EQ(TabTarget(grid, {1, 1}, false), (GridPosition{1, 3})) << "past (2,1), (1,2) and (2,2) of the block";
  EXPECT_EQ(TabTarget(grid, {1, 3}, true), (GridPosition{2, 2})) << "entering a block from below is allowed";
  grid.PlaceCell(grid.DefaultCell().Settings(), 1, 1, 2, 3);
  EXPECT_EQ(TabTarget(grid, {1, 1}, false), (GridPosition{1, 1})) << "one block fills everything: the selection stays";
}

TEST_F(GridGeometryTest, ArrowMovesStayAmongTheDataCells) {
  EXPECT_EQ(MovedWithinData(grid, {1, 1}, 0, -1), (GridPosition{1, 1}));
  EXPECT_EQ(MovedWithinData(grid, {1, 1}, -1, 0), (GridPosition{1, 1}));
  EXPECT_EQ(MovedWithinData(grid, {1, 1}, 1, 10), (GridPosition{2, 3}));
}

TEST(GridShading, HeaderGradientEndsAreScaledRoundedAndCapped) {
  EXPECT_EQ(ScaledColor({240, 240, 240}, kFixedGradientTop), (RgbColor{252, 252, 252}));
  EXPECT_EQ(ScaledColor({250, 10, 0}, kFixedGradientTop), (RgbColor{255, 11, 0})) << "262.5 capped, 10.5 rounded up";
  EXPECT_EQ(ScaledColor({240, 10, 255}, kFixedGradientBottom), (RgbColor{204, 9, 217}));
}

TEST(ListGrid, HeightFollowsTheRowsWithinItsLimits) {
  TStringGridEx grid;
  grid.SetRowCount(2);
  grid.SetDefaultRowHeight(19);
  EXPECT_EQ(ListGridHeight(grid, 17), 17 + 10 + 2 * 20);
  grid.SetRowCount(1);
  EXPECT_EQ(ListGridHeight(grid, 10), 50);
  grid.SetRowCount(40);
  EXPECT_EQ(ListGridHeight(grid, 17), 350);
}

}  // namespace
}  // namespace wzt
