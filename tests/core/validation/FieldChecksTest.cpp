// Checks on leaving a field, the contact-detail rules and the not-applicable value.
#include "core/validation/ContactDetails.hpp"
#include "core/validation/FieldChecks.hpp"
#include "core/validation/Messages.hpp"

#include "core/validation/VerdictTable.hpp"

#include <gtest/gtest.h>

namespace wzt {
namespace {

// Fixed today for the Date kind, whose two-digit years and month-day forms are read against it.
constexpr CalendarDate kToday{2025, 6, 15};

// A single leading plus is allowed, and the rest may only be digits and spaces. Length is not
// checked, so a lone "+" and the empty text pass.
TEST(ContactDetails, PhoneNumbersAreDigitsAndSpacesAfterOnePlus) {
  const TextVerdict cases[] = {
      {"+48 12 345 67 89", true}, {"+", true},     {"123", true},  {"", true},
      {"12-345", false},          {"++48", false}, {"48+", false}, {"+48 (12)", false},
  };
  ExpectVerdicts(cases, IsPhoneNumber);
}

// Besides needing one at with text on both sides and a dot in the domain, the rule refuses spaces,
// non-ASCII letters, quotes and a trailing semicolon anywhere in the address.
TEST(ContactDetails, EmailAddressesHaveOneAtANameAndADottedDomain) {
  const TextVerdict cases[] = {
      {"user@example.com", true},
      {"a.b+c@d.e", true},
      {"user@example", false},
      {"us er@example.com", false},
      {"user@exa@mple.com", false},
      {"@example.com", false},
      {"user@", false},
      {"user.example.com", false},
      {"user@example.com ", false},
      {"użytkownik@example.com", false},
      {"user@example.com;", false},
      {"\"user\"@example.com", false},
  };
  ExpectVerdicts(cases, IsEmailAddress);
}

TEST(ContactDetails, WebAddressesBeginWithHttpOrHttpsInAnyCase) {
  const TextVerdict cases[] = {
      {"http://", true},
      {"http://fundacja.org.pl/o-nas", true},
      {"HTTPS://FUNDACJA.PL", true},
      {"Https://x", true},
      {"fundacja.pl", false},
      {"http:/fundacja.pl", false},
      {"https:/", false},
      {"ftp://fundacja.pl", false},
      {"", false},
  };
  ExpectVerdicts(cases, IsWebAddress);
}

TEST(ContactDetails, PostalCodesAreTwoDigitsHyphenThreeDigits) {
  const TextVerdict cases[] = {
      {"00-950", true}, {"00950", false}, {"0-0950", false}, {"00-9500", false}, {"ab-cde", false}};
  ExpectVerdicts(cases, IsPostalCode);
}

// Each kind gets one passing and one failing text. A pass carries no message and has a display
// form only for IBAN, Cash and Percent, for example "1234,5" shown as "1 234,50 zł". A failure
// carries the kind's own message and never a display form.
TEST(CheckValue, GivesEachKindItsOwnMessageAndDisplayForm) {
  const struct {
    ValueKind kind;
    const char* valid;
    const char* invalid;
    std::string_view message;
    std::optional<std::string> display;
  } cases[] = {
      {ValueKind::NIP, "123-456-32-18", "1234563219", kNipMessage, std::nullopt},
      {ValueKind::REGON, "123456785", "12345678", kRegonMessage, std::nullopt},
      {ValueKind::KRS, "0000012345", "0010012345", kKrsMessage, std::nullopt},
      {ValueKind::DorvaNo, "22Q1234A8", "22q1234a8", kDorvaNoMessage, std::nullopt},
      {ValueKind::IBAN, "70102030400000000012345678", "70102030400000000012345679", kIbanMessage,
       "PL70 1020 3040 0000 0000 1234 5678"},
      {ValueKind::Cash, "1234,5", "1234.50", kCashMessage, "1 234,50 zł"},
      {ValueKind::Percent, "12,50%", "12.5%", kPercentMessage, "12,5 %"},
      {ValueKind::Date, "09-01-05", "2009-02-30", kDateMessage, std::nullopt},
      {ValueKind::Phone, "+48 12 345", "12-345", kPhoneMessage, std::nullopt},
      {ValueKind::Email, "user@example.com", "user@example", kEmailMessage, std::nullopt},
      {ValueKind::WebAddress, "https://fundacja.pl", "fundacja.pl", kWebAddressMessage, std::nullopt},
      {ValueKind::PostalCode, "00-950", "00950", kPostalCodeMessage, std::nullopt},
  };
  for (const auto& c : cases) {
    const ValueCheck good = CheckValue(c.kind, c.valid, kToday);
    EXPECT_TRUE(good.valid) << c.valid;
    EXPECT_TRUE(good.message.empty()) << c.valid;
    EXPECT_EQ(good.displayText, c.display) << c.valid;
    const ValueCheck bad = CheckValue(c.kind, c.invalid, kToday);
    EXPECT_FALSE(bad.valid) << c.invalid;
    EXPECT_EQ(bad.message, c.message) << c.invalid;
    EXPECT_EQ(bad.displayText, std::nullopt) << c.invalid;
  }
}

// Spaces, tabs and line breaks around the text are trimmed before checking, so whitespace alone
// counts as empty. Empty passes in every kind shown, and the exact "(Nie dotyczy)" passes too
// except in NIP fields. Its lower-case spelling is checked as an ordinary value.
TEST(CheckFieldOnExit, TrimsAndLetsEmptyAndNotApplicablePassExceptInNipFields) {
  const struct {
    ValueKind kind;
    const char* field;
    bool valid;
  } cases[] = {
      {ValueKind::NIP, "", true},
      {ValueKind::NIP, " \t\r\n", true},
      {ValueKind::NIP, "(Nie dotyczy)", false},
      {ValueKind::NIP, " 123-456-32-18\r\n", true},
      {ValueKind::REGON, "(Nie dotyczy)", true},
      {ValueKind::REGON, "", true},
      {ValueKind::KRS, "", true},
      {ValueKind::DorvaNo, "", true},
      {ValueKind::DorvaNo, " 22Q1234A8 ", true},
      {ValueKind::DorvaNo, "(nie dotyczy)", false},
      {ValueKind::Date, "(Nie dotyczy)", true},
      {ValueKind::Date, "2009/01/05", false},
      {ValueKind::PostalCode, "  00-950", true},
      {ValueKind::WebAddress, "http://", true},
  };
  for (const auto& c : cases) {
    const FieldExitCheck check = CheckFieldOnExit(c.kind, c.field, kToday);
    EXPECT_EQ(check.valid, c.valid) << c.field;
    // A message is present exactly when the field fails.
    EXPECT_EQ(check.message.empty(), c.valid) << c.field;
    // None of these kinds rewrites the field on leaving it.
    EXPECT_EQ(check.newText, std::nullopt) << c.field;
  }
  EXPECT_EQ(CheckFieldOnExit(ValueKind::NIP, "(Nie dotyczy)", kToday).message, kNipMessage);
}

// Only a valid amount whose money format differs from the typed text yields new text, so "100 PLN"
// becomes "100,00 zł". Text already in the format, the empty text, the not-applicable value and a
// failing amount such as one with a decimal point give none.
TEST(CheckFieldOnExit, RewritesMoneyFieldsInTheMoneyFormatOnly) {
  const struct {
    const char* field;
    bool valid;
    std::optional<std::string> newText;
  } cases[] = {
      {"1234,5", true, "1 234,50 zł"},
      {"100 PLN", true, "100,00 zł"},
      {"  1 234,50 zł ", true, "1 234,50 zł"},
      {"1 234,50 zł", true, std::nullopt},
      {"-5", true, "-5,00 zł"},
      {"(Nie dotyczy)", true, std::nullopt},
      {"", true, std::nullopt},
      {"abc", false, std::nullopt},
      {"1234.50", false, std::nullopt},
  };
  for (const auto& c : cases) {
    const FieldExitCheck check = CheckFieldOnExit(ValueKind::Cash, c.field, kToday);
    EXPECT_EQ(check.valid, c.valid) << c.field;
    EXPECT_EQ(check.newText, c.newText) << c.field;
    if (!c.valid) {
      EXPECT_EQ(check.message, kCashMessage);
    }
  }
  // Percent values and account numbers are not rewritten on exit, although CheckValue gives them
  // display forms.
  EXPECT_EQ(CheckFieldOnExit(ValueKind::Percent, "12,50", kToday).newText, std::nullopt);
  EXPECT_EQ(CheckFieldOnExit(ValueKind::IBAN, "70102030400000000012345678", kToday).newText, std::nullopt);
}

// A field made not applicable is disabled and always shows the marker, whatever it held. Made
// applicable again, it is enabled and cleared only when it holds exactly the marker, so a leading
// space or another case keeps the text.
TEST(NotApplicable, DisabledFieldsHoldItAndEnabledOnesLoseExactlyIt) {
  const struct {
    bool applicable;
    const char* field;
    bool enabled;
    const char* text;
  } cases[] = {
      {false, "", false, "(Nie dotyczy)"},
      {false, "22Q1234A8", false, "(Nie dotyczy)"},
      {false, "(Nie dotyczy)", false, "(Nie dotyczy)"},
      {true, "(Nie dotyczy)", true, ""},
      {true, " (Nie dotyczy)", true, " (Nie dotyczy)"},
      {true, "(nie dotyczy)", true, "(nie dotyczy)"},
      {true, "22Q1234A8", true, "22Q1234A8"},
  };
  for (const auto& c : cases) {
    const EditApplicability state = EditApplicableState(c.applicable, c.field);
    EXPECT_EQ(state.enabled, c.enabled) << c.field;
    EXPECT_EQ(state.text, c.text) << c.field;
  }
}

// Confirmation is asked only when the field holds something other than nothing or the exact
// marker. A single space or the marker in capitals counts as other text.
TEST(NotApplicable, InsertingItAsksOnlyOverOtherText) {
  EXPECT_FALSE(EditNieDotyczyAsksConfirmation(""));
  EXPECT_FALSE(EditNieDotyczyAsksConfirmation("(Nie dotyczy)"));
  EXPECT_TRUE(EditNieDotyczyAsksConfirmation(" "));
  EXPECT_TRUE(EditNieDotyczyAsksConfirmation("(NIE DOTYCZY)"));
  EXPECT_TRUE(EditNieDotyczyAsksConfirmation("Fundacja"));
}

}  // namespace
}  // namespace wzt
