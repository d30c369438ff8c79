/*
 * Checks that ConditionalFields rules, run on a form with no window, disable fields whose question
 * is unanswered or ruled out and write "(Nie dotyczy)" into them. The tests also check that
 * re-enabling a field brings back what was typed. Each test sets answers by ticking radio buttons,
 * or by editing a grid, and then calls Apply again before checking. Part A uses task number 0
 * through the fixture. Part B needs a document with a task added and selected, and looks controls
 * up through FieldControlName with task 2.
 */
#include "core/form/ConditionalFields.hpp"

#include "core/document/Document.hpp"
#include "core/form/FieldTexts.hpp"
#include "core/headless/HeadlessForm.hpp"

#include <gtest/gtest.h>

namespace wzt {
namespace {

class ConditionalFieldsTest : public ::testing::Test {
 protected:
  HeadlessControl& C(std::string_view name) { return form.Control(name); }
  // Apply's second argument is the task number; 0 is what part A's tests pass.
  void Settle() { rules.Apply(form, 0); }

  HeadlessForm form;
  ConditionalFields rules;
};

TEST_F(ConditionalFieldsTest, UnansweredQuestionsLeaveTheirFieldsNotApplicable) {
  // With nothing answered, each question falls to its "Nie dotyczy" button and locks the other
  // answers.
  Settle();
  for (const char* field : {"A4_IdDorva", "A4_Kwota", "A5_PodstawaZw", "A5_PodstawaNieObniz", "A8_Data", "A8_Opis"}) {
    EXPECT_EQ(C(field).Text(), "(Nie dotyczy)") << field;
    EXPECT_FALSE(C(field).Enabled()) << field;
  }
  EXPECT_TRUE(C("A4_Zalega_NieDotyczy").Checked());
  EXPECT_FALSE(C("A4_Zalega_Tak").Enabled());
  EXPECT_TRUE(C("A5_JestNieupraw_NieDotyczy").Checked());
}

TEST_F(ConditionalFieldsTest, NotBeingATaxpayerClosesTheEntitlementQuestion) {
  C("A5_JestPodatnikiem_Tak").SetChecked(true);
  Settle();
  C("A5_JestNieupraw_Tak").SetChecked(true);
  // Each answer change ticks one button and unticks the other by hand, leaving one ticked per
  // question.
  C("A5_JestNieupraw_NieDotyczy").SetChecked(false);
  Settle();
  EXPECT_TRUE(C("A5_PodstawaNieObniz").Enabled());
  C("A5_PodstawaNieObniz").SetText("art. 86 ustawy");

  C("A5_JestPodatnikiem_Tak").SetChecked(false);
  C("A5_JestPodatnikiem_Nie").SetChecked(true);
  Settle();
  EXPECT_FALSE(C("A5_JestNieupraw_Tak").Enabled());
  EXPECT_FALSE(C("A5_JestNieupraw_Tak").Checked());
  EXPECT_TRUE(C("A5_JestNieupraw_NieDotyczy").Checked());
  EXPECT_EQ(C("A5_PodstawaNieObniz").Text(), "(Nie dotyczy)");
  EXPECT_TRUE(C("A5_PodstawaZw").Enabled());
  // The exemption basis opens empty because nothing was typed into it before.
  EXPECT_EQ(C("A5_PodstawaZw").Text(), "");

  // Answering back brings back what was typed, rather than an empty field.
  C("A5_JestPodatnikiem_Nie").SetChecked(false);
  C("A5_JestPodatnikiem_Tak").SetChecked(true);
  Settle();
  C("A5_JestNieupraw_NieDotyczy").SetChecked(false);
  C("A5_JestNieupraw_Tak").SetChecked(true);
  Settle();
  EXPECT_EQ(C("A5_PodstawaNieObniz").Text(), "art. 86 ustawy");
}

TEST_F(ConditionalFieldsTest, PastGrantsAreListedOnlyAfterYesAndRuleOutNo) {
  TStringGridEx& grants = *C("A9_InfoOKorzystaniu").ListGrid();
  Settle();
  EXPECT_FALSE(C("A9_InfoOKorzystaniu").Enabled()) << "no answer yet";
  EXPECT_TRUE(C("A9_CzyKorzystal_Nie").Enabled());
  C("A9_CzyKorzystal_Tak").SetChecked(true);
  Settle();
  EXPECT_TRUE(C("A9_InfoOKorzystaniu").Enabled());

  // A grid with a filled entry counts as a listed grant, so the "Nie" answer is locked.
  ASSERT_TRUE(grants.GetCell(0, 1).ValidateEdit("Aktywizacja zawodowa", {2025, 6, 15}));
  Settle();
  EXPECT_FALSE(C("A9_CzyKorzystal_Nie").Enabled());
  ASSERT_TRUE(grants.GetCell(0, 1).ValidateEdit("", {2025, 6, 15}));
  // Clearing the text and leaving only an amount of "0" turns the row back into no entry.
  ASSERT_TRUE(grants.GetCell(3, 1).ValidateEdit("0", {2025, 6, 15}));
  Settle();
  EXPECT_TRUE(C("A9_CzyKorzystal_Nie").Enabled()) << "a zero amount is no entry";

  C("A9_CzyKorzystal_Tak").SetChecked(false);
  C("A9_CzyKorzystal_Nie").SetChecked(true);
  Settle();
  EXPECT_FALSE(C("A9_InfoOKorzystaniu").Enabled());
}

}  // namespace
}  // namespace wzt

namespace wzt {
namespace {

// Part B's rules act on the controls of the task shown, which carry its number.
TEST(TaskConditionalFields, DescriptionsFollowTheirAnswersAndTheVatStatementItsBox) {
  HeadlessForm form;
  TDocument document(form, "");
  // A task is added and selected before the rules run, and every field is read under task number
  // 2.
  document.AddJob();
  document.SelectJob(1, false);
  ConditionalFields rules;
  auto C = [&](std::string_view field) -> HeadlessControl& { return form.Control(FieldControlName(field, 2)); };
  C("B12_Podpis2").SetText("Jan Kowalski");
  rules.Apply(form, 2);
  EXPECT_EQ(C("B8_Opis").Text(), "(Nie dotyczy)");
  EXPECT_FALSE(C("B10_Opis").Enabled());
  EXPECT_TRUE(C("B1_CharakterZad_ciagly").Checked());
  EXPECT_FALSE(C("B1_CharakterZad_cykliczny").Enabled());
  // The signature stays enabled while B12_NieDotyczy is unticked.
  EXPECT_TRUE(C("B12_Podpis2").Enabled());

  C("B8_Udzial_Tak").SetChecked(true);
  C("B12_NieDotyczy").SetChecked(true);
  rules.Apply(form, 2);
  EXPECT_TRUE(C("B8_Opis").Enabled());
  EXPECT_EQ(C("B8_Opis").Text(), "");
  for (const char* field : {"B12_Miejscowosc2", "B12_Data2", "B12_Podpis2"}) EXPECT_FALSE(C(field).Enabled()) << field;
  // Ticking B12_NieDotyczy disables the statement fields but keeps their text instead of writing
  // "(Nie dotyczy)".
  EXPECT_EQ(C("B12_Podpis2").Text(), "Jan Kowalski") << "a disabled statement keeps its text";
}

}  // namespace
}  // namespace wzt
