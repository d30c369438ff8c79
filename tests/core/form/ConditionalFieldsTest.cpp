#include "core/form/ConditionalFields.hpp"

#include "core/headless/HeadlessForm.hpp"

#include <gtest/gtest.h>

namespace wzt {
namespace {

class ConditionalFieldsTest : public ::testing::Test {
 protected:
  HeadlessControl& C(std::string_view name) { return form.Control(name); }
  void Settle() { rules.Apply(form); }

  HeadlessForm form;
  ConditionalFields rules;
};

TEST_F(ConditionalFieldsTest, UnansweredQuestionsLeaveTheirFieldsNotApplicable) {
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

}  // namespace
}  // namespace wzt
