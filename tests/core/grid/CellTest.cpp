// Typed cells: kinds, setters and getters, the editor's commit, emptiness, settings and spans.
#include "core/grid/StringGridEx.hpp"
#include "core/text/CharSets.hpp"
#include "core/validation/Messages.hpp"

#include <gtest/gtest.h>
#include <type_traits>
#include <utility>
#include <vector>

namespace wzt {
namespace {

// An exact number as written with a decimal comma.
Decimal Exact(std::string_view text) { return *Decimal::Parse(text, ','); }


// A fixed day keeps date checks in ValidateEdit independent of the clock.
constexpr CalendarDate kToday{2025, 6, 15};

// Reading a grid that may not be changed gives cells that may not be changed either.
static_assert(std::is_same_v<decltype(std::declval<const TStringGridEx&>().CellAt(0, 0)), const TCell*>);
// Together with the line above, proves CellAt has a const overload returning a pointer to const.
static_assert(std::is_same_v<decltype(std::declval<TStringGridEx&>().CellAt(0, 0)), TCell*>);

// A 4 × 4 grid with one fixed row and column; counts the cell-change notifications.
class CellTest : public ::testing::Test {
 protected:
  CellTest() {
    grid.SetColCount(4);
    grid.SetRowCount(4);
    // Every notified cell change bumps the counter, which the tests compare before and after an
    // operation.
    grid.OnCellChange = [this](TStringGridEx&) { ++notifications; };
  }
  // Changes the kind of an existing grid cell, so tables that reuse (1, 1) switch its kind per
  // row.
  TCell& CellOfKind(CellKind kind, int col = 1, int row = 1) {
    TCell& cell = grid.GetCell(col, row);
    cell.SetKind(kind);
    return cell;
  }

  TStringGridEx grid;
  int notifications = 0;
};

TEST_F(CellTest, ValidateEditStoresAcceptedTextsInTheKindsFormat) {
  const struct {
    CellKind kind;
    const char* typed;
    const char* stored;
  } cases[] = {
      {CellKind::Cash, "1234,5", "1 234,50 zł"},
      {CellKind::Cash, "", "0,00 zł"},
      {CellKind::Cash, "-7 zł", "-7,00 zł"},
      {CellKind::Integer, "007", "7"},
      {CellKind::Integer, "", "0"},
      {CellKind::Integer, "-12", "-12"},
      {CellKind::Percent, "", "0 %"},
      {CellKind::Percent, "12,5", "12,5 %"},
      {CellKind::Date, "2009-1-5", "2009-01-05"},
      {CellKind::Date, "", ""},
      {CellKind::Phone, "+48 12 345", "+48 12 345"},
      {CellKind::Phone, "", ""},
      {CellKind::Email, "jan@example.com", "jan@example.com"},
      {CellKind::IBAN, "70102030400000000012345678", "PL70 1020 3040 0000 0000 1234 5678"},
      {CellKind::Text, "", ""},
      {CellKind::Text, "  dowolny tekst  ", "  dowolny tekst  "},
  };
  for (const auto& c : cases) {
    TCell& cell = CellOfKind(c.kind);
    // Putting other text in first proves the stored text comes from the edit; empty input stores
    // the kind's zero, such as "0,00 zł" for cash or "" for a date.
    grid.SetCells(1, 1, "poprzedni");
    EXPECT_TRUE(cell.ValidateEdit(c.typed, kToday)) << c.typed;
    EXPECT_EQ(cell.GetCellText(), c.stored) << c.typed;
  }
}

TEST_F(CellTest, ValidateEditRefusesWhatTheKindDoesNotAcceptAndKeepsTheStoredText) {
  const struct {
    CellKind kind;
    const char* typed;
    std::string_view message;
  } cases[] = {
      {CellKind::Cash, "abc", kCashMessage},
      {CellKind::Integer, "12a", kIntegerMessage},
      {CellKind::Integer, "99999999999", kIntegerMessage},
      {CellKind::Percent, "5,5,5", kPercentMessage},
      {CellKind::Date, "2009-02-30", kDateMessage},
      {CellKind::Phone, "+48 (12) 345", kPhoneMessage},
      {CellKind::Email, "jan.example.com", kEmailMessage},
      {CellKind::IBAN, "70102030400000000012345679", kIbanMessage},
  };
  for (const auto& c : cases) {
    TCell& cell = CellOfKind(c.kind);
    // Resets the cell to its kind's empty value so the refused edit has a known text to keep.
    cell.ValidateEdit("", kToday);
    const std::string before = cell.GetCellText();
    const int notificationsBefore = notifications;
    // A refused edit changes neither the text nor the notification count and leaves the kind's
    // message to be read.
    EXPECT_FALSE(cell.ValidateEdit(c.typed, kToday)) << c.typed;
    EXPECT_EQ(cell.GetCellText(), before) << c.typed;
    EXPECT_EQ(notifications, notificationsBefore) << c.typed;
    EXPECT_EQ(cell.RefusalMessage(), c.message);
  }
}

TEST_F(CellTest, NotApplicableIsKeptAsTypedInEveryKindButEmpty) {
  for (CellKind kind : {CellKind::Text, CellKind::Cash, CellKind::Date, CellKind::Integer, CellKind::Percent,
                        CellKind::Email, CellKind::Phone, CellKind::IBAN}) {
    TCell& cell = CellOfKind(kind);
    // "(Nie dotyczy)" is kept verbatim rather than parsed, even in number, date and account kinds.
    EXPECT_TRUE(cell.ValidateEdit("(Nie dotyczy)", kToday));
    EXPECT_EQ(cell.GetCellText(), "(Nie dotyczy)");
  }
  // Only the exact text: another letter case is a value of the kind, and no amount.
  EXPECT_FALSE(CellOfKind(CellKind::Cash).ValidateEdit("(nie dotyczy)", kToday));
  TCell& empty = CellOfKind(CellKind::Empty);
  // An Empty cell takes no edit at all: any text, even "(Nie dotyczy)", throws.
  EXPECT_THROW(empty.ValidateEdit("(Nie dotyczy)", kToday), EGridError);
  EXPECT_THROW(empty.ValidateEdit("x", kToday), EGridError);
}

// Totals and list tables hear of a value kept as typed when it replaced another, so that they
// never go on showing the amount it replaced; an unchanged text tells nobody.
TEST_F(CellTest, AValueKeptAsTypedTellsTheGridOnlyWhenItChangedTheText) {
  TCell& cash = CellOfKind(CellKind::Cash);
  cash.SetCash(Exact("1000"));
  notifications = 0;
  cash.ValidateEdit("(Nie dotyczy)", kToday);
  // 1 000,00 zł replaced by "(Nie dotyczy)" notifies once; repeating the same text notifies
  // nobody.
  EXPECT_EQ(notifications, 1);
  cash.ValidateEdit("(Nie dotyczy)", kToday);
  EXPECT_EQ(notifications, 1);
  TCell& email = CellOfKind(CellKind::Email, 2, 1);
  email.SetEmail("a@b.pl");
  notifications = 0;
  // Clearing an e-mail cell is accepted as a change and notifies once.
  email.ValidateEdit("", kToday);
  EXPECT_EQ(email.GetCellText(), "");
  EXPECT_EQ(notifications, 1);
}

TEST_F(CellTest, TypedSettersFormatTheirValuesAndTellTheGrid) {
  CellOfKind(CellKind::Cash, 1, 1).SetCash(Exact("1234,5"));
  CellOfKind(CellKind::Percent, 2, 1).SetPercent(Exact("12,345"));
  CellOfKind(CellKind::Integer, 3, 1).SetInteger(-42);
  CellOfKind(CellKind::Date, 1, 2).SetDate({2010, 3, 7});
  CellOfKind(CellKind::Phone, 2, 2).SetPhone("+48 (12) 345-67");
  CellOfKind(CellKind::Email, 3, 2).SetEmail("jan kowalski@example.com");
  CellOfKind(CellKind::IBAN, 1, 3).SetIBAN("PL70102030400000000012345678");
  EXPECT_EQ(grid.Cells(1, 1), "1 234,50 zł");
  // 12,345 is rounded to two decimals, giving "12,35 %".
  EXPECT_EQ(grid.Cells(2, 1), "12,35 %");
  EXPECT_EQ(grid.Cells(3, 1), "-42");
  EXPECT_EQ(grid.Cells(1, 2), "2010-03-07");
  // Brackets and hyphens are dropped from the phone, and the e-mail below loses its space.
  EXPECT_EQ(grid.Cells(2, 2), "+48 12 34567");
  EXPECT_EQ(grid.Cells(3, 2), "jankowalski@example.com");
  EXPECT_EQ(grid.Cells(1, 3), "PL70 1020 3040 0000 0000 1234 5678");
  // Seven setters on seven cells give seven notifications.
  EXPECT_EQ(notifications, 7);
  // An empty date clears the cell's text.
  grid.GetCell(1, 2).SetDate({});
  EXPECT_EQ(grid.Cells(1, 2), "");
  grid.BeginUpdate();
  grid.GetCell(1, 1).SetCash(Exact("1"));
  grid.EndUpdate();
  // The count after the setter inside BeginUpdate and EndUpdate is 8, one above the seven setters.
  EXPECT_EQ(notifications, 8);
}

TEST_F(CellTest, TypedAccessToACellOfAnotherKindIsAnErrorNamingTheCell) {
  TCell& text = CellOfKind(CellKind::Text, 2, 3);
  // Returns the EGridError message, or "no error" when the call does not throw.
  auto messageOf = [](auto&& call) {
    try {
      call();
    } catch (const EGridError& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  // The message names the method, the value as it would be formatted, and the cell's column and
  // row.
  EXPECT_EQ(messageOf([&] { text.SetCash(Exact("1,5")); }), "TCell.SetCash(\"1,50 zł\") [2, 3] >> invalid Kind!");
  EXPECT_EQ(messageOf([&] { text.SetPercent(Exact("40")); }), "TCell.SetPercent(\"40 %\") [2, 3] >> invalid Kind!");
  EXPECT_EQ(messageOf([&] { text.SetInteger(7); }), "TCell.SetInteger(\"7\") [2, 3] >> invalid Kind!");
  EXPECT_EQ(messageOf([&] { text.SetDate({2009, 1, 5}); }), "TCell.SetDate(\"2009-01-05\") [2, 3] >> invalid Kind!");
  EXPECT_EQ(messageOf([&] { text.SetPhone("12"); }), "TCell.SetPhone(\"12\") [2, 3] >> invalid Kind!");
  EXPECT_EQ(messageOf([&] { text.SetEmail("a@b"); }), "TCell.SetEmail(\"a@b\") [2, 3] >> invalid Kind!");
  EXPECT_EQ(messageOf([&] { text.SetIBAN("PL1"); }), "TCell.SetIBAN(\"PL1\") [2, 3] >> invalid Kind!");
  EXPECT_EQ(messageOf([&] { text.GetCash(); }), "TCell.GetCash() [2, 3] >> invalid Kind!");
  EXPECT_EQ(messageOf([&] { text.GetPercent(); }), "TCell.GetPercent() [2, 3] >> invalid Kind!");
  // No refused setter notifies.
  EXPECT_EQ(notifications, 0);
}

TEST_F(CellTest, GettersReadNotApplicableAsZeroAndFailOnOtherTexts) {
  TCell& cash = CellOfKind(CellKind::Cash);
  // Getters read "(Nie dotyczy)" in any letter case as zero, unlike ValidateEdit, which accepts
  // the exact text only.
  grid.SetCells(1, 1, "(NIE DOTYCZY)");
  EXPECT_EQ(cash.GetCash(), Decimal());
  grid.SetCells(1, 1, "2 000,10 zł");
  EXPECT_EQ(cash.GetCash(), Exact("2000,1"));
  grid.SetCells(1, 1, "dużo");
  // Text that is neither an amount nor "(Nie dotyczy)" throws a conversion error instead of
  // yielding zero.
  EXPECT_THROW(cash.GetCash(), EConvertError);
  TCell& percent = CellOfKind(CellKind::Percent, 2, 1);
  grid.SetCells(2, 1, "12,5 %");
  EXPECT_EQ(percent.GetPercent(), Exact("12,5"));
}

TEST_F(CellTest, IsEmptyByKind) {
  const struct {
    CellKind kind;
    const char* text;
    bool empty;
  } cases[] = {
      {CellKind::Cash, "0,00 zł", true},   {CellKind::Cash, "abc", true},     {CellKind::Cash, "0,01 zł", false},
      {CellKind::Integer, "0", true},      {CellKind::Integer, "x", true},    {CellKind::Integer, "-3", false},
      {CellKind::Percent, "0 %", true},    {CellKind::Percent, "1 %", false}, {CellKind::Text, "0", false},
      {CellKind::Text, "", true},          {CellKind::Text, "(nie dotyczy)", true},
      {CellKind::Date, "2009-01-05", false}, {CellKind::Empty, "cokolwiek", true}, {CellKind::Email, " ", false},
  };
  // Unreadable cash and integer texts count as empty, a text cell reading "(nie dotyczy)" counts
  // as empty, and an e-mail cell holding a space does not.
  for (const auto& c : cases) {
    TCell& cell = CellOfKind(c.kind);
    grid.SetCells(1, 1, c.text);
    EXPECT_EQ(cell.IsEmpty(), c.empty) << static_cast<int>(c.kind) << " \"" << c.text << "\"";
  }
}

TEST_F(CellTest, ChangingToAnotherKindThanTextEmptiesThePlacedCell) {
  TCell& cell = grid.GetCell(1, 1);
  cell.SetCellText("tekst");
  // Changing a placed cell to a non-text kind drops its old text, so "tekst" cannot linger as a
  // non-amount.
  cell.SetKind(CellKind::Cash);
  EXPECT_EQ(cell.GetCellText(), "");
  cell.SetCash(Exact("5"));
  cell.SetKind(CellKind::Text);
  // Going back to Text keeps the formatted amount.
  EXPECT_EQ(cell.GetCellText(), "5,00 zł");
  // A template not placed in the grid may still change its kind.
  TCell freeTemplate(grid, CellSettings{});
  freeTemplate.SetKind(CellKind::Date);
  EXPECT_EQ(freeTemplate.Kind(), CellKind::Date);
}

TEST_F(CellTest, MakingACellFixedSwapsTheGridColourForTheFixedColour) {
  TCell& cell = grid.GetCell(1, 1);
  ASSERT_EQ(cell.Color(), grid.Color());
  // Setting a cell fixed switches it to the grid's fixed colour only while it shows the grid
  // colour; a colour of its own, like the orange below, stays.
  cell.SetFixed(true);
  EXPECT_EQ(cell.Color(), grid.FixedColor());
  cell.SetFixed(false);
  EXPECT_EQ(cell.Color(), grid.Color());
  const RgbColor orange{255, 204, 153};
  cell.SetColor(orange);
  cell.SetFixed(true);
  EXPECT_EQ(cell.Color(), orange);
}

TEST_F(CellTest, SpansChangeByDetachingAndAttachingTheBlock) {
  // Arguments are column, row, width and height, so this block covers columns 1 and 2 of row 1.
  TCell& block = grid.PlaceCell(CellSettings{}, 1, 1, 2, 1);
  EXPECT_EQ(grid.CellAt(2, 1), &block);
  // Growing by 2 stretches the block over rows 1 to 3.
  block.GrowRowSpan(2);
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(grid.CellAt(2, row), &block) << row;
  block.ShrinkRowSpan(1);
  EXPECT_EQ(grid.CellAt(2, 2), &block);
  EXPECT_EQ(grid.CellAt(2, 3), nullptr);
  // Shrinking by more than the span stops at one row.
  block.ShrinkRowSpan(5);
  EXPECT_EQ(block.RowSpan(), 1);
  // Growing over another cell frees that cell whole.
  TCell& below = grid.PlaceCell(CellSettings{}, 1, 2, 3, 1);
  block.GrowRowSpan(1);
  EXPECT_EQ(grid.CellAt(1, 2), &block);
  EXPECT_EQ(grid.CellAt(3, 2), nullptr) << "the freed cell's whole block is let go";
  (void)below;
  // Detaching empties every position the block covered; attaching restores all of them, including
  // (2, 2) from the growth.
  block.DetachFromGrid();
  EXPECT_EQ(grid.CellAt(1, 1), nullptr);
  block.AttachToGrid();
  EXPECT_EQ(grid.CellAt(2, 2), &block);
}

// Placed cells stay where they were made while thousands more are made and freed around them,
// and a cell made in a freed cell's room is a cell of its own.
TEST_F(CellTest, PlacedCellsKeepTheirPlaceWhileOthersAreMadeAndFreed) {
  // 40 × 60 gives 2 400 cells, each first made and coloured on its own.
  grid.SetColCount(40);
  grid.SetRowCount(60);
  // The colour encodes the position, so a moved or replaced cell shows up as a wrong colour;
  // values up to 59 fit a byte.
  const auto colourOf = [](int col, int row) { return RgbColor{static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row), 7}; };
  std::vector<TCell*> made;
  for (int row = 0; row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColCount(); ++col) {
      TCell& cell = grid.GetCell(col, row);
      cell.SetColor(colourOf(col, row));
      made.push_back(&cell);
    }
  // Blocks of two by two over every other pair of columns free the cells they cover, and each is
  // made in a room one of those let go.
  for (int row = 0; row < grid.RowCount(); row += 2)
    for (int col = 0; col + 1 < grid.ColCount(); col += 4)
      grid.PlaceCell(CellSettings{false, false, CellKind::Cash, 0, {1, 2, 3}, false}, col, row, 2, 2);
  for (int row = 0; row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColCount(); ++col) {
      // Blocks start at columns 0, 4, ..., 36 and even rows, so columns with col % 4 below 2 are
      // covered; 10 blocks per row pair over 30 row pairs make 300 blocks.
      const bool covered = col % 4 < 2;
      const TCell* cell = grid.CellAt(col, row);
      ASSERT_NE(cell, nullptr) << col << ", " << row;
      if (covered) {
        EXPECT_EQ(cell->Kind(), CellKind::Cash) << col << ", " << row;
        // A covered position must report the block's top-left corner.
        EXPECT_EQ((GridPosition{cell->Col(), cell->Row()}), (GridPosition{col - col % 4, row - row % 2}));
      } else {
        // Uncovered cells must be the very objects made first, found at row × 40 + col in the fill
        // order.
        EXPECT_EQ(cell, made[static_cast<std::size_t>(row * grid.ColCount() + col)]) << col << ", " << row;
        EXPECT_EQ(cell->Color(), colourOf(col, row)) << col << ", " << row;
      }
    }
}

TEST_F(CellTest, FreeTemplatesCannotBeAttachedOrHoldText) {
  TCell freeTemplate(grid, CellSettings{});
  try {
    // A template not placed in the grid refuses to attach with this error.
    freeTemplate.AttachToGrid();
    FAIL() << "attached";
  } catch (const EGridError& error) {
    EXPECT_STREQ(error.what(), "TCell.AttachToGrid(); >> error 1");
  }
  EXPECT_THROW(freeTemplate.GetSelected(), EGridError);
  // Reading its text gives "" while selection and writing text throw.
  EXPECT_EQ(freeTemplate.GetCellText(), "");
  EXPECT_THROW(freeTemplate.SetCellText("x"), EGridError);
}

}  // namespace
}  // namespace wzt
