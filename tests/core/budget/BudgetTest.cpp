// The task budget: its layout, and the recompute after every change typed into it.
#include "core/budget/BudgetGrid.hpp"
#include "core/budget/BudgetRecompute.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "core/text/Base64.hpp"
#include "core/text/CharSets.hpp"
#include "core/text/Cp1250.hpp"

#include "support/BudgetCells.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace wzt {
namespace {

// Fixed day handed to ValidateEdit in the summary test; none of the expected amounts depends on
// it.
constexpr CalendarDate kToday{2025, 6, 15};

// A new task's budget, connected as the window connects it; keeps the last B9 values.
class BudgetTest : public ::testing::Test {
 protected:
  // The grid is built before it is connected, so the callback is attached to the finished layout.
  // From then on, every recompute replaces b9 as a whole with the values it reports.
  BudgetTest() {
    BuildBudgetGrid(costs, summary);
    ConnectBudget(costs, summary, [this](const FieldTexts& values) { b9 = values; });
  }

  int RowOf(std::string_view number) { return testing::BudgetRowOf(costs, number); }
  void Type(std::string_view number, int col, std::string_view text) { testing::TypeIntoBudget(costs, number, col, text); }
  std::string Amount(std::string_view number, int col) { return costs.Cells(col, RowOf(number)); }
  // Collects the number column from the first non-fixed row. Index 0 is therefore row 3 ("1."),
  // and index i always maps to grid row i + 3.
  std::vector<std::string> Numbers() {
    std::vector<std::string> numbers;
    for (int row = costs.FixedRows(); row < costs.RowCount(); ++row) numbers.push_back(costs.Cells(kNumberColumn, row));
    return numbers;
  }
  // Returns "(none)" when the last recompute reported no such field, so a missing field fails the
  // comparison with a readable value.
  std::string B9(std::string_view field) {
    for (const FieldText& value : b9)
      if (value.Field == field) return value.Text;
    return "(none)";
  }
  // GetCell returns the merged cell, so one category's share cell is the same object on every row
  // it spans.
  TCell& ShareOf(std::string_view category) { return costs.GetCell(kShareColumn, RowOf(category)); }

  TStringGridEx costs;
  TStringGridEx summary;
  // Last set of B9 values passed to the callback; it stays empty until the first recompute.
  FieldTexts b9;
};

TEST_F(BudgetTest, ANewBudgetHasEveryCategoryWithOneEmptyItemPerGroup) {
  EXPECT_EQ(costs.ColCount(), 9);
  // 3 fixed heading rows plus the 41 numbered rows listed below give 44.
  EXPECT_EQ(costs.RowCount(), 44);
  EXPECT_EQ(costs.FixedCols(), 1);
  EXPECT_EQ(costs.FixedRows(), 3);
  // The grid starts on the first item's name, never on a heading.
  EXPECT_EQ(costs.Col(), kCostNameColumn);
  EXPECT_EQ(costs.Row(), RowOf("1.1.1"));
  EXPECT_EQ(Numbers(), (std::vector<std::string>{
                           "1.",   "1.1",    "1.1.1", "2.",    "2.1",    "2.1.1",  "3.",    "3.1",    "3.1.1",
                           "3.2",  "3.2.1",  "4.",    "4.1",   "4.1.1",  "5.",     "5.1",   "5.1.1",  "5.2",
                           "5.2.1", "6.",    "6.1",   "6.1.1", "6.2",    "6.2.1",  "7.",    "7.1",    "7.1.1",
                           "8.",   "8.1",    "8.1.1", "9.",    "9.1",    "9.1.1",  "10.",   "10.1",   "10.1.1",
                           "10.2", "10.2.1", "Razem (całkowite koszty kwalifikowalne zadania)", "11.", "11.1"}));
  // Rows sampled by kind and height: row 3 is "1.", row 14 is "4.", row 17 is "5.", row 41 is the
  // total and rows 42 and 43 are revenue.
  const struct {
    int row;
    BudgetRowKind kind;
    int height;
  } rows[] = {{3, BudgetRowKind::Category, 36},     {4, BudgetRowKind::SubCategory, 36}, {5, BudgetRowKind::Item, 18},
              {17, BudgetRowKind::Category, 72},    {14, BudgetRowKind::Category, 54},   {41, BudgetRowKind::Total, 18},
              {42, BudgetRowKind::Category, 36},    {43, BudgetRowKind::Item, 18}};
  for (const auto& r : rows) {
    EXPECT_EQ(ClassifyBudgetRow(costs, r.row), r.kind) << r.row;
    EXPECT_EQ(costs.RowHeight(r.row), r.height) << r.row;
  }
  EXPECT_EQ(costs.RowHeight(0), 45);
  EXPECT_EQ(costs.Cells(kCostNameColumn, 12), "koszty inwestycyjne (podlegające ewidencji majątku trwałego)");
  EXPECT_EQ(costs.Cells(kCostTotalColumn, 0), "Wartość kosztów kwalifikowalnych\r\n w okresie od 2010-01-01 do 2010-06-30 (w zł)");
  // The cost-total heading spans 4 columns of the header row.
  EXPECT_EQ(costs.CellAt(kCostTotalColumn, 0)->ColSpan(), 4);
  const TCell& share1 = ShareOf("1.");
  EXPECT_EQ(share1.Kind(), CellKind::Percent);
  // Category 1's share covers "1.", "1.1" and "1.1.1". Category 3 has two sub-categories, so its
  // span is 5.
  EXPECT_EQ(share1.RowSpan(), 3);
  EXPECT_EQ(share1.GetCellText(), "0 %");
  EXPECT_EQ(ShareOf("3.").GetCellText(), "X");
  EXPECT_EQ(ShareOf("3.").RowSpan(), 5);
  // Row() equal to 43 shows that the cell starts on the revenue item itself and is not merged into
  // row 42's X.
  EXPECT_EQ(costs.GetCell(kShareColumn, 43).Row(), 43) << "a revenue item has an X of its own";
  const TCell& categoryName = costs.GetCell(kCostNameColumn, 3);
  EXPECT_TRUE(categoryName.Fixed());
  EXPECT_EQ(categoryName.Color(), kCategoryColor);
  EXPECT_EQ(costs.GetCell(kCostNameColumn, 4).Color(), kSubCategoryColor);
  EXPECT_FALSE(costs.GetCell(kFundColumn, 5).ReadOnly());
  EXPECT_TRUE(costs.GetCell(kCostTotalColumn, 5).ReadOnly());
  EXPECT_EQ(costs.Cells(kFundColumn, 5), "0,00 zł");
  EXPECT_EQ(costs.Cells(kFundColumn, 42), "X");
  // Revenue items are typed into the cost-total column, not into the funding columns.
  EXPECT_FALSE(costs.GetCell(kCostTotalColumn, 43).ReadOnly()) << "revenue is typed in column 5";

  EXPECT_EQ(summary.RowCount(), 6);
  EXPECT_EQ(summary.Cells(1, 1), "Koszty kwalifikowalne w okresie od 2010-01-01 do 2010-06-30");
  EXPECT_EQ(summary.Cells(1, 3), "   - finansowane ze środków Wnioskodawcy");
  EXPECT_TRUE(summary.GetCell(kSummaryAmountColumn, kSummaryEligibleRow).ReadOnly());
  EXPECT_FALSE(summary.GetCell(kSummaryAmountColumn, kSummaryNonEligibleRow).ReadOnly());
  EXPECT_FALSE(summary.GetCell(3, 1).Multiline());
  EXPECT_TRUE(summary.GetCell(3, 2).Multiline());
  // 24 for the table plus 21 per row for 6 rows gives 150.
  EXPECT_EQ(SummaryTableHeight(summary), 24 + 6 * 21);
}

// Item total = fund + own, so 1 000 + 200 = 1 200 for 1.1.1. The grand total is 1 200 + 4 000 = 5
// 200, of which 5 000 comes from the fund.
TEST_F(BudgetTest, TotalsSharesAndB9FollowTheItems) {
  Type("1.1.1", kFundColumn, "1000");
  Type("1.1.1", kOwnFinancialColumn, "200");
  Type("5.2.1", kFundColumn, "4 000,00 zł");
  EXPECT_EQ(Amount("1.1.1", kCostTotalColumn), "1 200,00 zł");
  EXPECT_EQ(Amount("5.2.1", kCostTotalColumn), "4 000,00 zł");
  EXPECT_EQ(Amount("1.1", kCostTotalColumn), "1 200,00 zł");
  EXPECT_EQ(Amount("1.", kCostTotalColumn), "1 200,00 zł");
  EXPECT_EQ(Amount("1.", kOwnFinancialColumn), "200,00 zł");
  EXPECT_EQ(Amount("5.1", kCostTotalColumn), "0,00 zł");
  EXPECT_EQ(Amount("5.2", kFundColumn), "4 000,00 zł");
  EXPECT_EQ(Amount("5.", kCostTotalColumn), "4 000,00 zł");
  const int total = RowOf("Razem (całkowite koszty kwalifikowalne zadania)");
  EXPECT_EQ(costs.Cells(kCostTotalColumn, total), "5 200,00 zł");
  EXPECT_EQ(costs.Cells(kFundColumn, total), "5 000,00 zł");
  EXPECT_EQ(costs.Cells(kOwnFinancialColumn, total), "200,00 zł");
  EXPECT_EQ(costs.Cells(kOwnNonFinancialColumn, total), "0,00 zł");
  // A share is the category's fund amount over the total fund amount: 1 000 / 5 000 = 20 % and 4
  // 000 / 5 000 = 80 %.
  EXPECT_EQ(ShareOf("1.").GetCellText(), "20 %");
  EXPECT_EQ(ShareOf("1.").Color(), kShareAboveLimitColor);
  EXPECT_EQ(ShareOf("5.").GetCellText(), "80 %");
  EXPECT_EQ(ShareOf("5.").Color(), kShareAboveLimitColor);
  // Category 4 has nothing in it, so its 0 % keeps the fixed colour.
  EXPECT_EQ(ShareOf("4.").Color(), costs.FixedColor());
  EXPECT_EQ(summary.Cells(kSummaryAmountColumn, kSummaryEligibleRow), "5 200,00 zł");
  EXPECT_EQ(summary.Cells(kSummaryAmountColumn, kSummaryTotalRow), "5 200,00 zł");
  // 5.2 counts as investment (4 000) and category 1 as current (1 000). The list is compared in
  // order, so its field order is part of the expectation.
  EXPECT_EQ(b9, (FieldTexts{{"B9_CalkowityKoszt", "5 200,00 zł"},
                            {"B9_WkladWlasny", "200,00 zł"},
                            {"B9_LaczneKoszty", "5 200,00 zł"},
                            {"B9_WkladWlasny2", "200,00 zł"},
                            {"B9_WysSrotFinans", "200,00 zł"},
                            {"B9_WartWkladuNiefinans", "0,00 zł"},
                            {"B9_WnioskowanaKwota", "5 000,00 zł"},
                            {"B9_KosztyBiezace", "1 000,00 zł"},
                            {"B9_KosztyInwest", "4 000,00 zł"}}));
}

// Typing anything into a group's last item appends an empty item after it. Here that is 1.1.2,
// which pushes "2." down from row 6 to row 7.
TEST_F(BudgetTest, TypingIntoTheLastItemAddsTheNextAndGrowsTheShare) {
  Type("1.1.1", kCostNameColumn, "Wynagrodzenie koordynatora");
  EXPECT_EQ(costs.Cells(kNumberColumn, 6), "1.1.2");
  EXPECT_EQ(costs.Cells(kNumberColumn, 7), "2.");
  const TCell& share = ShareOf("1.");
  EXPECT_EQ(share.Row(), 3);
  EXPECT_EQ(share.RowSpan(), 4);
  EXPECT_EQ(costs.CellAt(kShareColumn, 6), &share);
  EXPECT_EQ(costs.Cells(kFundColumn, 6), "0,00 zł");
  EXPECT_EQ(costs.Cells(kCostNameColumn, 6), "");
  EXPECT_FALSE(costs.GetCell(kCostNameColumn, 6).ReadOnly());
  EXPECT_TRUE(costs.GetCell(kNumberColumn, 6).Fixed());
  // In a category of two sub-categories the new item stays in its group.
  Type("3.1.1", kFundColumn, "10");
  // 3.1.2 is inserted at index 10, inside 3.1 and before 3.2. Index 10 is one further on than it
  // would be without the 1.1.2 added above.
  EXPECT_EQ(Numbers()[10], "3.1.2");
  EXPECT_EQ(Numbers()[11], "3.2");
  EXPECT_EQ(ShareOf("3.").RowSpan(), 6);
  // Revenue grows too, and its new item is the grid's last row.
  Type("11.1", kCostTotalColumn, "50");
  const int added = RowOf("11.2");
  EXPECT_EQ(costs.GetCell(kShareColumn, added).Row(), added) << "a new revenue item gets its own X";
  EXPECT_EQ(costs.Cells(kShareColumn, added), "X");
  EXPECT_EQ(added, costs.RowCount() - 1);
}

// After the two names and the amount, 1.1.3 has been appended, so the span is 5: "1.", "1.1" and
// three items.
TEST_F(BudgetTest, ClearingAnItemAboveAnEmptyOneDeletesItAndRenumbers) {
  Type("1.1.1", kCostNameColumn, "Pierwszy");
  Type("1.1.2", kCostNameColumn, "Drugi");
  Type("1.1.2", kFundColumn, "300");
  ASSERT_EQ(ShareOf("1.").RowSpan(), 5);
  // 1.1.1 becomes empty while an item follows it, so it is deleted. "Drugi" moves up and takes the
  // number 1.1.1.
  Type("1.1.1", kCostNameColumn, "");
  EXPECT_EQ(costs.Cells(kCostNameColumn, RowOf("1.1.1")), "Drugi");
  EXPECT_EQ(costs.Cells(kNumberColumn, RowOf("1.1.1") + 1), "1.1.2");
  EXPECT_EQ(ShareOf("1.").RowSpan(), 4);
  // Amounts typed as zero leave an item empty.
  Type("1.1.1", kFundColumn, "0");
  // Its amount was set to 0 first, so clearing the name leaves the item empty. It is removed,
  // leaving only the trailing empty item.
  Type("1.1.1", kCostNameColumn, "");
  EXPECT_EQ(ShareOf("1.").RowSpan(), 3);
  EXPECT_EQ(Numbers()[3], "2.");
  EXPECT_EQ(Amount("1.", kFundColumn), "0,00 zł");
}

// 100 / 1 000 = 10 % exactly. The test expects this to equal category 1's limit and not to be
// flagged.
TEST_F(BudgetTest, ASharesColourFollowsItsLimit) {
  Type("1.1.1", kFundColumn, "100");
  Type("2.1.1", kFundColumn, "900");
  EXPECT_EQ(ShareOf("1.").GetCellText(), "10 %");
  EXPECT_EQ(ShareOf("1.").Color(), costs.FixedColor()) << "a share equal to its limit is not flagged";
  Type("8.1.1", kFundColumn, "9000");
  EXPECT_EQ(ShareOf("8.").GetCellText(), "90 %");
  EXPECT_EQ(ShareOf("8.").Color(), costs.FixedColor()) << "category 8 has no limit";
  Type("6.1.1", kFundColumn, "0,7");
  // 0,7 / 10 000,70 is about 0,007 %, which is shown rounded to two decimals as 0,01 %.
  EXPECT_EQ(ShareOf("6.").GetCellText(), "0,01 %");
  // Nothing requested from the fund: every share is 0 and keeps its colour.
  Type("4.1.1", kFundColumn, "5000000");
  ASSERT_EQ(ShareOf("4.").Color(), kShareAboveLimitColor);
  // Clearing every fund amount leaves a zero total. The shares read 0 % and are not recoloured, so
  // category 4 keeps the colour it had for 5 000 000.
  for (const char* item : {"1.1.1", "2.1.1", "6.1.1", "8.1.1", "4.1.1"}) Type(item, kFundColumn, "");
  EXPECT_EQ(ShareOf("4.").GetCellText(), "0 %");
  EXPECT_EQ(ShareOf("4.").Color(), kShareAboveLimitColor);
  EXPECT_EQ(B9("B9_WnioskowanaKwota"), "0,00 zł");
}

// Each case types a category amount and a balancing amount into 2.1.1, then checks the shown share
// and its colour. The categoryItem is cleared after each case so that cases do not accumulate.
TEST_F(BudgetTest, SharesAreExactQuotientsAndTheLimitIsComparedWithTheExactShare) {
  const struct {
    const char* categoryItem;
    const char* categoryFunding;
    const char* otherFunding;  // typed into 2.1.1, which has no share
    const char* share;
    bool aboveLimit;
  } cases[] = {
      {"1.1.1", "300,15", "2 699,85", "10,01 %", true},  // 10,005 % of 3 000,00 zł
      {"4.1.1", "1,15", "998,85", "0,12 %", false},      // 0,115 % of 1 000,00 zł
      {"1.1.1", "100,04", "899,96", "10 %", true},       // 10,004 %: written as the limit, yet above it
      {"1.1.1", "100", "900", "10 %", false},
  };
  for (const auto& c : cases) {
    Type(c.categoryItem, kFundColumn, c.categoryFunding);
    Type("2.1.1", kFundColumn, c.otherFunding);
    // The first two characters give the category number ("1." or "4."). This holds only for
    // single-digit categories.
    const std::string category = std::string(c.categoryItem).substr(0, 2);
    EXPECT_EQ(ShareOf(category).GetCellText(), c.share) << c.categoryFunding;
    // 10,004 % is shown as 10 % yet flagged: the colour follows the unrounded quotient, not the
    // shown text.
    EXPECT_EQ(ShareOf(category).Color(), c.aboveLimit ? kShareAboveLimitColor : costs.FixedColor()) << c.categoryFunding;
    Type(c.categoryItem, kFundColumn, "");
  }
}

TEST_F(BudgetTest, AmountsAreKeptAndAddedToTheGrosz) {
  // More digits than a double holds: as a double it would read 409,94.
  Type("2.1.1", kFundColumn, "90 071 992 547 409,93");
  EXPECT_EQ(Amount("2.1.1", kFundColumn), "90 071 992 547 409,93 zł");
  // 2.1.2 exists because typing into 2.1.1 appended it. Likewise 2.1.3 exists because of the
  // typing into 2.1.2.
  Type("2.1.2", kFundColumn, "0,01");
  EXPECT_EQ(Amount("2.", kFundColumn), "90 071 992 547 409,94 zł");
  // Negative amounts are accepted: 409,93 + 0,01 − 0,02 = 409,92.
  Type("2.1.3", kFundColumn, "-0,02");
  EXPECT_EQ(B9("B9_WnioskowanaKwota"), "90 071 992 547 409,92 zł");
}

// The summary takes its eligible amount from the cost table and adds the non-eligible amount typed
// into it.
TEST_F(BudgetTest, TheSummaryAddsTheNonEligibleCostsTypedIntoIt) {
  Type("7.1.1", kOwnNonFinancialColumn, "100");
  // The 40 typed into summary row 3 must not appear in the non-eligible row; only the amount typed
  // directly into that row counts.
  ASSERT_TRUE(summary.GetCell(kSummaryAmountColumn, 3).ValidateEdit("40", kToday));
  EXPECT_EQ(summary.Cells(kSummaryAmountColumn, kSummaryNonEligibleRow), "0,00 zł") << "2. is not the sum of 2.1 and 2.2";
  ASSERT_TRUE(summary.GetCell(kSummaryAmountColumn, kSummaryNonEligibleRow).ValidateEdit("250", kToday));
  // 100 of eligible cost plus 250 non-eligible gives 350.
  EXPECT_EQ(summary.Cells(kSummaryAmountColumn, kSummaryTotalRow), "350,00 zł");
  EXPECT_EQ(B9("B9_CalkowityKoszt"), "350,00 zł");
  // The own contribution also comes to 350, the 100 non-financial plus the 250 non-eligible.
  // LaczneKoszty stays at the eligible 100.
  EXPECT_EQ(B9("B9_WkladWlasny"), "350,00 zł");
  EXPECT_EQ(B9("B9_WartWkladuNiefinans"), "100,00 zł");
  EXPECT_EQ(B9("B9_LaczneKoszty"), "100,00 zł");
}

// Revenue items sum to 700 + 50 = 750 under "11." and reach neither the eligible total nor B9.
TEST_F(BudgetTest, RevenueShowsInItsCategoryOnly) {
  Type("11.1", kCostTotalColumn, "700");
  Type("11.2", kCostTotalColumn, "50");
  EXPECT_EQ(Amount("11.", kCostTotalColumn), "750,00 zł");
  EXPECT_EQ(costs.Cells(kCostTotalColumn, RowOf("Razem (całkowite koszty kwalifikowalne zadania)")), "0,00 zł");
  EXPECT_EQ(B9("B9_CalkowityKoszt"), "0,00 zł");
}

TEST_F(BudgetTest, CurrentAndInvestmentFundingFollowTheirSubCategories) {
  Type("3.1.1", kFundColumn, "1");
  Type("3.2.1", kFundColumn, "20");
  Type("10.2.1", kFundColumn, "300");
  Type("9.1.1", kFundColumn, "4000");
  // Current is 3.1 + 9.1 = 1 + 4 000. Investment is 3.2 + 10.2 = 20 + 300.
  EXPECT_EQ(B9("B9_KosztyBiezace"), "4 001,00 zł");
  EXPECT_EQ(B9("B9_KosztyInwest"), "320,00 zł");
  // A value marked not applicable no longer counts, at once.
  Type("9.1.1", kFundColumn, "(Nie dotyczy)");
  EXPECT_EQ(B9("B9_KosztyBiezace"), "1,00 zł");
}

// Row height follows the wrapped text in the name column.
TEST_F(BudgetTest, ALongItemTextWrapsAndMakesItsRowTaller) {
  Type("2.1.1", kCostNameColumn, "krótki");
  EXPECT_FALSE(costs.GetCell(kCostNameColumn, RowOf("2.1.1")).Multiline());
  EXPECT_EQ(costs.RowHeight(RowOf("2.1.1")), 19) << "one line of the default measure and its margins";
  Type("2.1.1", kCostNameColumn, "Wynagrodzenie psychologa prowadzącego zajęcia grupowe dla beneficjentów ostatecznych");
  EXPECT_TRUE(costs.GetCell(kCostNameColumn, RowOf("2.1.1")).Multiline());
  // The long text wraps to 4 lines of 13 each plus 6 for margins, giving 58.
  EXPECT_EQ(costs.RowHeight(RowOf("2.1.1")), 4 * 13 + 6);
}

TEST_F(BudgetTest, AMoneyCellHoldingNoAmountFailsTheRecomputeAndLeavesTheGridsUsable) {
  // SetCells writes the cell without the typing path, so no recompute runs until the call below.
  costs.SetCells(kFundColumn, RowOf("4.1.1"), "dużo");
  EXPECT_THROW(RecomputeBudget(costs, summary), EConvertError);
  // Update counts back at 0 show that both grids left their update state even though the recompute
  // threw.
  EXPECT_EQ(costs.UpdateCount(), 0);
  EXPECT_EQ(summary.UpdateCount(), 0);
  Type("4.1.1", kFundColumn, "5");
  EXPECT_EQ(B9("B9_WnioskowanaKwota"), "5,00 zł");
}

// Saves the grid to XHTML, loads it into a freshly built grid and checks both the recompute result
// and a byte-for-byte resave.
TEST_F(BudgetTest, ABudgetSavedWithItsItemsLoadsBackTheSame) {
  Type("1.1.1", kCostNameColumn, "Koordynator");
  Type("5.2.1", kFundColumn, "4000");
  pugi::xml_document doc;
  pugi::xml_node holder = doc.append_child("div");
  costs.SaveToXHtml(holder);
  std::ostringstream saved;
  holder.print(saved, "", pugi::format_raw);

  TStringGridEx loaded;
  TStringGridEx loadedSummary;
  BuildBudgetGrid(loaded, loadedSummary);
  loaded.LoadFromXHtml(holder);
  // The loaded grid must report the same B9 values as the last recompute of the original.
  EXPECT_EQ(RecomputeBudget(loaded, loadedSummary), b9);
  pugi::xml_document again;
  loaded.SaveToXHtml(again.append_child("div"));
  std::ostringstream resaved;
  again.first_child().print(resaved, "", pugi::format_raw);
  EXPECT_EQ(resaved.str(), saved.str());
}

// A stored table defines its own layout. Where an amount the budget reads or writes does not stand
// in a money cell of its own, the tables are reported and left as they are: nothing is summed in
// part, no B9 values are given, and the totals keep what the page showed before.
TEST_F(BudgetTest, ATableWhoseAmountsStandElsewhereIsReportedNotSummedInPart) {
  // 1 200 + 3 600 gives the 4 800 that each damaged case must leave in the total row.
  Type("1.1.1", kFundColumn, "1200");
  Type("2.1.1", kFundColumn, "3600");
  ASSERT_EQ(UnreadableBudgetCells(costs, summary), "");
  const std::string totalBefore = Amount("Razem (całkowite koszty kwalifikowalne zadania)", kFundColumn);
  ASSERT_EQ(totalBefore, "4 800,00 zł");

  // Each case edits the saved tables' cells as a file may hold them; an item row has no cell of
  // its own under the category's share, so its fund cell is the sixth.
  auto cellOf = [](pugi::xml_node table, std::string_view number, int index) {
    for (pugi::xml_node tr : table.first_child().children("tr"))
      if (CollectText(tr.first_child()) == Base64Encode(Utf8ToCp1250(number))) {
        pugi::xml_node cell = tr.first_child();
        for (int i = 0; i < index; ++i) cell = cell.next_sibling();
        return cell;
      }
    return pugi::xml_node();
  };
  auto set = [](pugi::xml_node cell, const char* name, const char* value) {
    (cell.attribute(name) ? cell.attribute(name) : cell.append_attribute(name)) = value;
  };
  // Each case pairs an edit to the saved XHTML with a fragment that the report must contain.
  const struct {
    const char* name;
    std::function<void(pugi::xml_node costs, pugi::xml_node summary)> edit;
    const char* report;
  } cases[] = {
      {"name over the amounts", [&](pugi::xml_node c, pugi::xml_node) { set(cellOf(c, "2.1.1", 1), "colspan", "50"); },
       "tabela kosztów, wiersz „2.1.1”, kolumna 6: kwota nie stoi w osobnej komórce kwoty"},
      {"amount over the next row", [&](pugi::xml_node c, pugi::xml_node) { set(cellOf(c, "1.1.1", 5), "rowspan", "2"); },
       "wiersz „1.1.1”, kolumna 7:"},
      {"amount as text", [&](pugi::xml_node c, pugi::xml_node) { set(cellOf(c, "2.1.1", 5), "class", "SGE_K_Text"); },
       "wiersz „2.1.1”, kolumna 7:"},
      {"category total as text", [&](pugi::xml_node c, pugi::xml_node) { set(cellOf(c, "2.", 5), "class", "SGE_K_Text"); },
       "wiersz „2.”, kolumna 6:"},
      {"no total row",
       [&](pugi::xml_node c, pugi::xml_node) {
         // Finds the total row through its first cell and removes the whole row from the table.
         pugi::xml_node total = cellOf(c, "Razem (całkowite koszty kwalifikowalne zadania)", 0).parent();
         total.parent().remove_child(total);
       },
       "tabela kosztów nie ma wiersza „Razem”"},
      {"a column more", [&](pugi::xml_node c, pugi::xml_node) { set(c.first_child(), "ColCount", "10"); },
       "tabela kosztów ma 10 kolumn zamiast 9"},
      {"summary amount spanning", [&](pugi::xml_node, pugi::xml_node s) { set(cellOf(s, "2.", 2), "rowspan", "3"); },
       "tabela podsumowania, wiersz „2.”, kolumna 3:"},
  };
  for (const auto& c : cases) {
    pugi::xml_document doc;
    pugi::xml_node costsHolder = doc.append_child("div"), summaryHolder = doc.append_child("div");
    costs.SaveToXHtml(costsHolder);
    summary.SaveToXHtml(summaryHolder);
    // The edit is applied to the saved XHTML before loading, so the loaded grids take on whatever
    // layout the edit produced.
    c.edit(costsHolder, summaryHolder);
    TStringGridEx loaded, loadedSummary;
    BuildBudgetGrid(loaded, loadedSummary);
    loaded.LoadFromXHtml(costsHolder);
    loadedSummary.LoadFromXHtml(summaryHolder);
    // Only a fragment of the report is required; the full report is printed when it is missing.
    EXPECT_NE(UnreadableBudgetCells(loaded, loadedSummary).find(c.report), std::string::npos)
        << c.name << ": " << UnreadableBudgetCells(loaded, loadedSummary);
    // Recompute must return no B9 values and must add or delete no rows, even though the tables
    // are damaged.
    const int rows = loaded.RowCount();
    EXPECT_TRUE(RecomputeBudget(loaded, loadedSummary).empty()) << c.name;
    EXPECT_EQ(loaded.RowCount(), rows) << c.name;
    // The total row is recognised by its first cell spanning 5 columns. In the "no total row" case
    // no row matches and nothing is checked.
    for (int row = loaded.FixedRows(); row < loaded.RowCount(); ++row)
      if (loaded.GetCell(0, row).ColSpan() == 5) {
        EXPECT_EQ(loaded.Cells(kFundColumn, row), totalBefore) << c.name;
      }
  }
}

}  // namespace
}  // namespace wzt
