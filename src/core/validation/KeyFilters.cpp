/*
 * Decides what a field does with each typed character. FilterKeyPress sends each KeyFilter either
 * to a character-set test or to the guided handlers for the registry number and for money, and
 * each answer is a KeyPressResult the window acts on. FilterInsertedText replays inserted text
 * through the same path, passing the text kept so far as the field text, so position-dependent
 * rules see what typing would have built. The two hint functions are asked after a change, not for
 * each key.
 */
#include "core/validation/KeyFilters.hpp"

#include "core/text/Cp1250.hpp"
#include "core/validation/Amounts.hpp"
#include "core/text/CharSets.hpp"
#include "core/validation/Identifiers.hpp"
#include "core/validation/Messages.hpp"

namespace wzt {
namespace {

constexpr char32_t kEnter = U'\r';

constexpr CharSet kDigitsHyphens{U"0123456789-"};
constexpr CharSet kPhoneChars{U"0123456789 +"};
constexpr CharSet kCurrencyChars{U"0123456789 ,-zZłŁpPlLnN"};

// Code 32 is the space, which is not a control character and must be in a set to be typed.
bool IsControlChar(char32_t c) { return c < 32; }

BalloonHint TypingHint(std::string_view text) {
  return {std::string(kHintTitle), HintIcon::Information, std::string(text)};
}

// Control characters pass before the set is consulted, so Backspace and Enter work in every
// set-filtered field.
KeyPressResult CharSetKeyPress(CharSet passing, char32_t typed) {
  return IsControlChar(typed) || passing.Contains(typed) ? KeyPressResult::Passed(typed) : KeyPressResult::Refused();
}

// Only ASCII a to z are raised; other letters keep their case and then fail the capital-letter
// test.
char32_t CapitalOf(char32_t c) { return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c; }

}  // namespace

KeyPressResult AnyTextKeyPress(char32_t typed) {
  if (IsControlChar(typed) || IsCp1250Representable(typed)) return KeyPressResult::Passed(typed);
  return KeyPressResult::Refused(TypingHint(kUnstorableCharHint));
}

KeyPressResult DorvaNoKeyPress(std::string_view fieldText, char32_t typed) {
  if (IsControlChar(typed)) return KeyPressResult::Passed(typed);
  const std::string_view trimmed = TrimmedEditText(fieldText);
  // Characters are counted, not bytes, and the field is trimmed first. With "22" already typed,
  // the next character is checked against picture position 2, which is an "A".
  const std::size_t position = CharCount(trimmed);
  if (position >= kDorvaNoPicture.size()) {
    if (!CheckDorvaNo(trimmed)) return KeyPressResult::Refused();
    return KeyPressResult::Refused(TypingHint(kDorvaNoValidHint));
  }
  const char32_t capital = CapitalOf(typed);
  const bool letterExpected = kDorvaNoPicture[position] == 'A';
  const bool fits = letterExpected ? capital >= U'A' && capital <= U'Z' : IsDigit(capital);
  if (!fits) return KeyPressResult::Refused(TypingHint(letterExpected ? kLetterExpectedHint : kDigitExpectedHint));
  // A typed "q" at a letter position passes as "Q"; a capital that was typed passes unchanged.
  return capital == typed ? KeyPressResult::Passed(typed) : KeyPressResult::PassedAs(capital);
}

KeyPressResult CurrencyKeyPress(std::string_view fieldText, char32_t typed) {
  const std::string_view trimmed = TrimmedEditText(fieldText);
  // Enter in an empty or not-applicable field falls through to the set test and passes as a
  // control character.
  if (typed != kEnter || trimmed.empty() || trimmed == kNieDotyczy) return CharSetKeyPress(kCurrencyChars, typed);
  std::optional<std::string> amount = ReformatCashText(trimmed);
  // A text that is no amount stays for the user to mend: writing "0,00 zł" over it would lose it.
  if (!amount)
    return KeyPressResult::Refused(
        BalloonHint{std::string(kVerificationErrorTitle), HintIcon::Error, std::string(kCashMessage)});
  return KeyPressResult::TextReplaced(std::move(*amount));
}

KeyPressResult FilterKeyPress(KeyFilter filter, std::string_view fieldText, char32_t typed) {
  switch (filter) {
    case KeyFilter::AnyText:
      return AnyTextKeyPress(typed);
    case KeyFilter::NIP:
    case KeyFilter::REGON:
      return CharSetKeyPress(kDigitsSpacesHyphens, typed);
    case KeyFilter::KRS:
    case KeyFilter::PositiveInteger:
      return CharSetKeyPress(kDigits, typed);
    case KeyFilter::DorvaNo:
      return DorvaNoKeyPress(fieldText, typed);
    case KeyFilter::Currency:
      return CurrencyKeyPress(fieldText, typed);
    case KeyFilter::Date:
    case KeyFilter::PostalCode:
      return CharSetKeyPress(kDigitsHyphens, typed);
    case KeyFilter::Phone:
      return CharSetKeyPress(kPhoneChars, typed);
    case KeyFilter::Email:
      return CharSetKeyPress(kEmailChars, typed);
  }
  return KeyPressResult::Refused();
}

std::optional<BalloonHint> DateEditChangeHint(std::string_view fieldText, bool balloonShownAtThisField) {
  const std::string_view trimmed = TrimmedEditText(fieldText);
  if (trimmed == kNieDotyczy || balloonShownAtThisField) return std::nullopt;
  if (FirstPictureMismatch(trimmed, "9999-99-99") == std::string_view::npos) return std::nullopt;
  return TypingHint(kDateFormatHint);
}

std::optional<BalloonHint> UnstorableTextHint(std::string_view text) {
  if (IsCp1250Text(text)) return std::nullopt;
  return TypingHint(kUnstorableCharHint);
}

std::string FilterInsertedText(KeyFilter filter, std::string_view text) {
  std::string kept;
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t c = 0;
    if (!NextUtf8Char(text, pos, c)) continue;  // a malformed byte is never kept
    // kept stands in as the field text, so a DorvaNo paste of "22q1234a8" yields "22Q1234A8", and
    // a "\r" in money text rewrites what was kept so far when that is an amount.
    KeyPressResult result = FilterKeyPress(filter, kept, c);
    switch (result.action) {
      case KeyPressResult::Action::Pass:
      case KeyPressResult::Action::PassAs:
        AppendUtf8(kept, result.character);
        break;
      case KeyPressResult::Action::ReplaceText:
        kept = result.newText;
        break;
      case KeyPressResult::Action::Refuse:
        break;
    }
  }
  return kept;
}

}  // namespace wzt
