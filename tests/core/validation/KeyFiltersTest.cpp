// The key filters: what happens to each typed character, and the typing hints.
#include "core/text/Cp1250.hpp"
#include "core/validation/KeyFilters.hpp"
#include "core/validation/Messages.hpp"

#include <gtest/gtest.h>

namespace wzt {
namespace {

using Action = KeyPressResult::Action;

// Each filter is tried with an empty field: characters it passes come back unchanged, and the rest
// are refused. Backspace, tab and the Ctrl+V and Ctrl+C codes pass under every filter, even with
// text in the field.
TEST(KeyFilters, PassTheirCharactersAndControlKeysAndRefuseTheRest) {
  const struct {
    KeyFilter filter;
    std::u32string passing;
    std::u32string refused;
  } cases[] = {
      {KeyFilter::NIP, U" -0123456789", U"a.+/,ł"},
      {KeyFilter::REGON, U" -0123456789", U"a.+/,"},
      {KeyFilter::KRS, U"0123456789", U" -a"},
      {KeyFilter::Currency, U" ,-0123456789zZłŁpPlLnN", U".+aEeś€%"},
      {KeyFilter::Date, U"-0123456789", U" /."},
      {KeyFilter::PostalCode, U"-0123456789", U" /."},
      {KeyFilter::Phone, U" +0123456789", U"-()/"},
      {KeyFilter::PositiveInteger, U"0123456789", U" -+,"},
      {KeyFilter::Email, U"az.@_-+!~{}09AZ", U" \"\\(),:;<>[]ąé\u007F"},
      {KeyFilter::AnyText, U"aZ ąĄ€„–\"\u00A0", U"😀αЖ\u2603\u0080"},
  };
  for (const auto& c : cases) {
    for (char32_t typed : c.passing) {
      const KeyPressResult result = FilterKeyPress(c.filter, "", typed);
      EXPECT_EQ(result.action, Action::Pass) << static_cast<int>(c.filter) << " " << static_cast<std::uint32_t>(typed);
      EXPECT_EQ(result.character, typed);
    }
    for (char32_t typed : c.refused)
      EXPECT_EQ(FilterKeyPress(c.filter, "", typed).action, Action::Refuse)
          << static_cast<int>(c.filter) << " " << static_cast<std::uint32_t>(typed);
    for (char32_t control : {U'\b', U'\t', U'\x16', U'\x03'})
      EXPECT_EQ(FilterKeyPress(c.filter, "12", control).action, Action::Pass) << static_cast<int>(c.filter);
  }
}

// A character outside the storable set is refused with an information hint. UnstorableTextHint
// gives no hint for Polish text with typographic quotes, a dash and a euro sign, and gives the
// same hint for Greek letters or a malformed byte.
TEST(KeyFilters, TextThatCannotBeStoredIsRefusedWithAHint) {
  const KeyPressResult result = AnyTextKeyPress(U'😀');
  ASSERT_TRUE(result.hint.has_value());
  EXPECT_EQ(result.hint->title, "Wskazówka");
  EXPECT_EQ(result.hint->icon, HintIcon::Information);
  EXPECT_EQ(result.hint->text, kUnstorableCharHint);
  EXPECT_EQ(UnstorableTextHint("Zażółć „gęślą” jaźń – 5 €"), std::nullopt);
  EXPECT_EQ(UnstorableTextHint("Ελλάδα"), result.hint);
  EXPECT_EQ(UnstorableTextHint("ab\xFF"), result.hint);
}

// Types the characters one by one into the registry-number field, the way the window would.
std::string TypeIntoDorvaNo(std::u32string_view keys) {
  // Only passed characters are appended, a PassAs one in its replaced form. Refused keys leave the
  // field as it was, so each later key is judged against the same text.
  std::string field;
  for (char32_t key : keys) {
    const KeyPressResult result = DorvaNoKeyPress(field, key);
    if (result.action == Action::Pass || result.action == Action::PassAs) AppendUtf8(field, result.character);
  }
  return field;
}

TEST(DorvaNoKeyPress, GuidesTheEntryOfTheRegistryNumber) {
  EXPECT_EQ(TypeIntoDorvaNo(U"22q1234a8"), "22Q1234A8");
  // The x, the hyphen and the exclamation mark are refused where they come, and the last 9 would
  // be a tenth character.
  EXPECT_EQ(TypeIntoDorvaNo(U"2x2Q-1234A8!9"), "22Q1234A8");
  EXPECT_EQ(TypeIntoDorvaNo(U"22ąQ1234A8"), "22Q1234A8") << "only a to z become capitals";
  EXPECT_EQ(TypeIntoDorvaNo(U"22Q1234A89A"), "22Q1234A8") << "nothing after the ninth character";
}

// The next position of the digit-letter picture decides the refusal's hint: either a letter or a
// digit is expected. A complete number answers any further key with a hint that it is valid. Enter
// and backspace pass, spaces around the field text do not count, and a field that already breaks
// the picture refuses without a hint.
TEST(DorvaNoKeyPress, ExplainsEveryRefusal) {
  const struct {
    const char* field;
    char32_t typed;
    Action action;
    char32_t character;
    std::optional<std::string> hint;
  } cases[] = {
      {"22", U'a', Action::PassAs, U'A', std::nullopt},
      {"22", U'A', Action::Pass, U'A', std::nullopt},
      {"22", U'5', Action::Refuse, 0, kLetterExpectedHint},
      {"22Q1234", U'ż', Action::Refuse, 0, kLetterExpectedHint},
      {"", U'a', Action::Refuse, 0, kDigitExpectedHint},
      {"22Q", U' ', Action::Refuse, 0, kDigitExpectedHint},
      {" 22Q1234A ", U'8', Action::Pass, U'8', std::nullopt},
      {"22Q1234A", U'\r', Action::Pass, U'\r', std::nullopt},
      {"22Q1234A8", U'1', Action::Refuse, 0, std::string(kDorvaNoValidHint)},
      {"22Q1234A8", U'\b', Action::Pass, U'\b', std::nullopt},
      {"22q1234a8", U'1', Action::Refuse, 0, std::nullopt},
      {"abcdefghijk", U'1', Action::Refuse, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    const KeyPressResult result = DorvaNoKeyPress(c.field, c.typed);
    EXPECT_EQ(result.action, c.action) << c.field << " + " << static_cast<std::uint32_t>(c.typed);
    // A refusal carries no character to compare.
    if (c.action != Action::Refuse) {
      EXPECT_EQ(result.character, c.character) << c.field;
    }
    EXPECT_EQ(result.hint.has_value(), c.hint.has_value()) << c.field;
    if (result.hint && c.hint) {
      EXPECT_EQ(result.hint->text, *c.hint) << c.field;
      EXPECT_EQ(result.hint->title, "Wskazówka");
    }
  }
  // The general filter entry reaches the same rule for the registry number.
  EXPECT_EQ(FilterKeyPress(KeyFilter::DorvaNo, "22", U'a').action, Action::PassAs);
}

// Enter on an amount replaces the whole text with its money form at once, and "1,005" is rounded
// to "1,01 zł". Empty, blank or not-applicable fields let Enter pass and give no new text.
TEST(CurrencyKeyPress, EnterRewritesTheAmountAtOnce) {
  const struct {
    const char* field;
    Action action;
    const char* newText;
  } cases[] = {
      {"1234,5", Action::ReplaceText, "1 234,50 zł"},
      {" 100 PLN ", Action::ReplaceText, "100,00 zł"},
      {"1,005", Action::ReplaceText, "1,01 zł"},
      {"0,00 zł", Action::ReplaceText, "0,00 zł"},
      {"", Action::Pass, ""},
      {"   ", Action::Pass, ""},
      {"(Nie dotyczy)", Action::Pass, ""},
  };
  for (const auto& c : cases) {
    const KeyPressResult result = FilterKeyPress(KeyFilter::Currency, c.field, U'\r');
    EXPECT_EQ(result.action, c.action) << c.field;
    EXPECT_EQ(result.newText, c.newText) << c.field;
    EXPECT_FALSE(result.hint.has_value());
  }
  // A line feed is not Enter, so it passes even on text that is no amount.
  EXPECT_EQ(CurrencyKeyPress("abc", U'\n').action, Action::Pass) << "only Enter rewrites";
}

// Writing "0,00 zł" over a pasted text that is no amount would lose what the user meant.
TEST(CurrencyKeyPress, EnterKeepsATextThatIsNoAmountAndSaysWhy) {
  // Instead of a rewrite the key is refused and the text stays, with an error hint carrying the
  // money message.
  for (const char* field : {"abc", "1.234,50", "12,3,4"}) {
    const KeyPressResult result = CurrencyKeyPress(field, U'\r');
    EXPECT_EQ(result.action, Action::Refuse) << field;
    EXPECT_EQ(result.newText, "") << field;
    ASSERT_TRUE(result.hint.has_value()) << field;
    EXPECT_EQ(result.hint->title, "Błąd weryfikacji!");
    EXPECT_EQ(result.hint->icon, HintIcon::Error);
    EXPECT_EQ(result.hint->text, kCashMessage);
  }
}

// The hint compares the typed text with the picture RRRR-MM-DD only as far as both reach, so a
// correct beginning or text past the tenth character shows none. It follows the picture alone:
// "9-1-5" gets the hint although ReadDateText accepts it, and only the complete not-applicable
// value is spared.
TEST(DateEditChangeHint, PointsAtTheFormatWhenTheTextBreaksIt) {
  const struct {
    const char* field;
    bool shown;
  } cases[] = {
      {"2009/", true},    {"2009-1", false}, {"2009-01-05", false}, {"2009-01-05 extra", false}, {"20a", true},
      {"2009-01/", true}, {"", false},       {" 2009-01-0x", true}, {"(Nie dotyczy)", false},    {"(Nie", true},
      {"9-1-5", true},
  };
  for (const auto& c : cases) {
    const std::optional<BalloonHint> hint = DateEditChangeHint(c.field, false);
    EXPECT_EQ(hint.has_value(), c.shown) << c.field;
    if (hint) {
      EXPECT_EQ(hint->title, "Wskazówka");
      EXPECT_EQ(hint->text, "prawidłowy format Daty to \"RRRR-MM-DD\"");
    }
  }
  // The second argument says a hint is already showing, and then no new one is given.
  EXPECT_EQ(DateEditChangeHint("2009/", true), std::nullopt) << "not again while it is shown";
}

}  // namespace
}  // namespace wzt
