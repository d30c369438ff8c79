// The sums of the per-period sheets (B3 beneficiaries, B9 financing) and the payments hint.
#include "core/budget/PeriodSums.hpp"
#include "core/headless/HeadlessForm.hpp"

#include <gtest/gtest.h>

#include <map>

namespace wzt {
namespace {

// Set and Get go through form.Control by field name, so each test writes the parts and reads the
// totals as the text the form holds; RecomputePeriodSums takes that form and a task number.
class PeriodSumsTest : public ::testing::Test {
 protected:
  void Set(std::string_view field, std::string_view text) { form.Control(field).SetText(std::string(text)); }
  std::string Get(std::string_view field) { return form.Control(field).Text(); }

  HeadlessForm form;
};

// Traced for period 2: noncash 1000 + 500 = 1500, own contribution 1500 + 2000 = 3500, requested
// 3000 + empty = 3000, total 6500. Empty fields, as in untouched period 3, and the (Nie dotyczy)
// text count as zero, and each total gets two decimals and the currency suffix.
TEST_F(PeriodSumsTest, FinancingTotalsOfALaterPeriodAddUpItsTypedParts) {
  Set("B9R2_WartWkladuNiefinansWolont", "1 000,00 zł");
  Set("B9R2_WartWkladuRzecz", "500,00 zł");
  Set("B9R2_WysSrotFinans", "2 000,00 zł");
  Set("B9R2_KosztyBiezace", "3 000,00 zł");
  Set("B9R2_KosztyInwest", "");
  Set("B9R4_KosztyInwest", "7");
  Set("B9R5_WartWkladuRzecz", "(Nie dotyczy)");
  Set("B9R5_WysSrotFinans", "12,5 zł");
  // Task 0 selects the unsuffixed field names, as FieldControlName with 0 shows below.
  RecomputePeriodSums(form, 0);
  EXPECT_EQ(Get("B9R2_WartWkladuNiefinans"), "1 500,00 zł");
  EXPECT_EQ(Get("B9R2_WkladWlasny2"), "3 500,00 zł");
  EXPECT_EQ(Get("B9R2_WnioskowanaKwota"), "3 000,00 zł");
  EXPECT_EQ(Get("B9R2_LaczneKoszty"), "6 500,00 zł");
  EXPECT_EQ(Get("B9R3_LaczneKoszty"), "0,00 zł");
  EXPECT_EQ(Get("B9R4_LaczneKoszty"), "7,00 zł") << "hidden sheets follow their fields too";
  EXPECT_EQ(Get("B9R5_WkladWlasny2"), "12,50 zł");
  // Period 1 follows the budget: typing its parts changes no total.
  Set("B9_WartWkladuNiefinansWolont", "100");
  RecomputePeriodSums(form, 0);
  EXPECT_EQ(Get("B9_WartWkladuNiefinans"), "");
}

// B9PeriodTotals reads through the given lambda instead of a form and returns the totals as field
// texts; names missing from the map read as empty. Traced: the noncash total 0,004 is written as
// 0,00, and own contribution adds that written 0,00 to 0,004, giving 0,00 zł where the exact 0,008
// would give 0,01; abc counts as zero.
TEST_F(PeriodSumsTest, LaterStepsAddTheEarlierResultsAsWritten) {
  const std::map<std::string, std::string, std::less<>> fields = {
      {"B9R3_WartWkladuNiefinansWolont", "0,004"}, {"B9R3_WysSrotFinans", "0,004"}, {"B9R3_KosztyBiezace", "abc"}};
  const FieldTexts totals = B9PeriodTotals(3, [&](std::string_view field) {
    auto found = fields.find(field);
    return found == fields.end() ? std::string() : found->second;
  });
  EXPECT_EQ(totals, (FieldTexts{{"B9R3_WartWkladuNiefinans", "0,00 zł"},
                                {"B9R3_WkladWlasny2", "0,00 zł"},
                                {"B9R3_WnioskowanaKwota", "0,00 zł"},
                                {"B9R3_LaczneKoszty", "0,00 zł"}}));
}

// 0,03 + 0,005 is exactly 0,035 and must show 0,04, and -0,035 must show -0,04, so the half is
// neither lost in the addition nor rounded toward zero.
TEST_F(PeriodSumsTest, AmountsAreAddedExactlyBeforeTheyAreRounded) {
  Set("B9R2_KosztyBiezace", "0,03");
  Set("B9R2_KosztyInwest", "0,005");
  Set("B9R3_KosztyBiezace", "-0,03");
  Set("B9R3_KosztyInwest", "-0,005");
  RecomputePeriodSums(form, 0);
  EXPECT_EQ(Get("B9R2_WnioskowanaKwota"), "0,04 zł");
  EXPECT_EQ(Get("B9R3_WnioskowanaKwota"), "-0,04 zł");
}

// Traced: row 1 is 5 + 3 + 2 + 1 = 11; row 2 counts abc as zero and trims the blanks, 4 + 10 = 14;
// row 3 sums each column, ending in 11 + 14 = 25. Untouched period 2 gives 0. Period 5 reaches
// 2147483649 and 4294967296, past a 32-bit int, so counts add in a wider type.
TEST_F(PeriodSumsTest, BeneficiaryTablesSumTheirRowsAndColumns) {
  for (const auto& [field, text] : std::initializer_list<std::pair<const char*, const char*>>{
           {"B3_1_1", "5"}, {"B3_1_2", "3"}, {"B3_1_3", "2"}, {"B3_1_4", "1"}, {"B3_2_2", "abc"}, {"B3_2_3", "4"},
           {"B3_2_4", " 10 "}, {"B3R5_1_1", "2"}, {"B3R5_2_4", "2147483647"}, {"B3R5_1_4", "2147483647"}})
    Set(field, text);
  RecomputePeriodSums(form, 0);
  const std::pair<const char*, const char*> expected[] = {
      {"B3_1_5", "11"}, {"B3_2_5", "14"}, {"B3_3_2", "3"},  {"B3_3_3", "6"},        {"B3_3_4", "11"},
      {"B3_3_5", "25"}, {"B3R2_3_5", "0"}, {"B3R5_1_5", "2147483649"}, {"B3R5_3_5", "4294967296"}};
  for (const auto& [field, text] : expected) EXPECT_EQ(Get(field), text) << field;
}

// After the renames only task-3 names exist, so the recompute for task 3 reads
// B9R2_3_KosztyBiezace and writes 40,00 zł to B9R2_3_WnioskowanaKwota; FieldControlName puts the
// task number after the name's first segment.
TEST_F(PeriodSumsTest, FieldsOfTheShownTaskCarryItsNumber) {
  form.Control("B9R2_KosztyBiezace").Rename("B9R2_3_KosztyBiezace");
  form.Control("B9R2_WnioskowanaKwota").Rename("B9R2_3_WnioskowanaKwota");
  form.Control("B9R2_3_KosztyBiezace").SetText("40");
  RecomputePeriodSums(form, 3);
  EXPECT_EQ(Get("B9R2_3_WnioskowanaKwota"), "40,00 zł");
  EXPECT_EQ(FieldControlName("B9_LaczneKoszty", 2), "B9_2_LaczneKoszty");
  EXPECT_EQ(FieldControlName("B9_LaczneKoszty", 0), "B9_LaczneKoszty");
}

// No hint is expected for payments at or below 100, for 1500 when balloonAtField is set, or for
// (Nie dotyczy) against abc. Payments of 150 over 100, and a contribution of 10 under 100, give
// the hint of whichever field changed.
TEST(BeneficiaryPaymentsHint, WarnsWhenThePaymentsExceedTheFinancialContribution) {
  using enum WatchedFinancingField;
  const std::string_view paymentsHint =
      "Suma w tym polu nie może być wyższa niż suma w polu \"B.1. Wysokość środków finansowych:\".";
  const std::string_view financialHint =
      "Suma w tym polu nie może być niższa niż suma w polu \"W tym wpłaty i opłaty beneficjentów ostatecznych "
      "zadania:\".";
  const struct {
    WatchedFinancingField changed;
    const char* financial;
    const char* payments;
    bool balloonAtField;
    std::string_view hint;  // empty: none
  } cases[] = {
      {BeneficiaryPayments, "100,00 zł", "15", false, ""},
      {BeneficiaryPayments, "100,00 zł", "150", false, paymentsHint},
      {BeneficiaryPayments, "100,00 zł", "1500", true, ""},
      {BeneficiaryPayments, "100,00 zł", "100", false, ""},
      {FinancialContribution, "10", "100,00 zł", false, financialHint},
      {FinancialContribution, "(Nie dotyczy)", "abc", false, ""},
  };
  for (const auto& c : cases) {
    const std::optional<BalloonHint> hint = BeneficiaryPaymentsHint(c.changed, c.financial, c.payments, c.balloonAtField);
    if (c.hint.empty()) {
      EXPECT_EQ(hint, std::nullopt) << c.financial << " " << c.payments;
      continue;
    }
    // ASSERT ends this test before hint is dereferenced when it is empty.
    ASSERT_TRUE(hint.has_value()) << c.financial << " " << c.payments;
    EXPECT_EQ(hint->title, "Wskazówka");
    EXPECT_EQ(hint->icon, HintIcon::Information);
    EXPECT_EQ(hint->text, c.hint);
  }
}

}  // namespace
}  // namespace wzt
