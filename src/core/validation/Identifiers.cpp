/*
 * Checks Polish official identifiers by digit arithmetic. The text is first reduced to its digits,
 * then its length picks the rule, and a weighted sum or a mod 97 remainder decides. FormatIBAN is
 * the display side of CheckIBAN.
 */
#include "core/validation/Identifiers.hpp"

#include "core/text/CharSets.hpp"

#include <optional>
#include <span>

namespace wzt {
namespace {

// The digits of the text, or nothing when it holds a character outside allowed.
std::optional<std::string> DigitsOf(std::string_view text, CharSet allowed) {
  // The allowed set decides which separators may appear; only the digits are returned, so
  // "123-456-32-18" becomes "1234563218".
  if (!CharsAllInSet(text, allowed)) return std::nullopt;
  return KeepCharsInSet(text, kDigits);
}

// The check digit shared by NIP and REGON: the digits weighted, summed, mod 11, then mod 10, must
// equal the digit that follows the weighted ones.
bool WeightedCheckDigitMatches(std::string_view digits, std::span<const int> weights) {
  int sum = 0;
  // Reads weights.size() + 1 digits, so the caller must check the length first. For NIP 1234563218
  // the weighted sum is 118; 118 % 11 = 8 and 8 % 10 = 8, which equals the tenth digit. A sum
  // leaving 10 needs the check digit 0.
  for (std::size_t i = 0; i < weights.size(); ++i) sum += CharDigitToValue(digits[i]) * weights[i];
  return sum % 11 % 10 == CharDigitToValue(digits[weights.size()]);
}

std::string WithoutSpaces(std::string_view text) {
  std::string kept;
  for (char c : text)
    if (c != ' ') kept += c;
  return kept;
}

}  // namespace

bool CheckNIP(std::string_view text) {
  static constexpr int kWeights[] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
  const auto digits = DigitsOf(text, kDigitsSpacesHyphens);
  return digits && digits->size() == 10 && WeightedCheckDigitMatches(*digits, kWeights);
}

bool CheckREGON(std::string_view text) {
  static constexpr int kSevenDigitWeights[] = {2, 3, 4, 5, 6, 7};
  static constexpr int kNineDigitWeights[] = {8, 9, 2, 3, 4, 5, 6, 7};
  static constexpr int kFourteenDigitWeights[] = {2, 4, 8, 5, 0, 9, 7, 3, 6, 1, 2, 4, 8};
  const auto digits = DigitsOf(text, kDigitsSpacesHyphens);
  if (!digits) return false;
  switch (digits->size()) {
    case 7:
      return WeightedCheckDigitMatches(*digits, kSevenDigitWeights);
    case 9:
      return WeightedCheckDigitMatches(*digits, kNineDigitWeights);
    case 14:
      // The nine-digit weights check the ninth digit from the first eight; then the fourteen-digit
      // weights check the last digit from the first thirteen.
      return WeightedCheckDigitMatches(*digits, kNineDigitWeights) &&
             WeightedCheckDigitMatches(*digits, kFourteenDigitWeights);
    default:
      return false;
  }
}

bool CheckKRS(std::string_view text) {
  const auto digits = DigitsOf(text, kDigitsSpaces);
  return digits && digits->size() == 10 && digits->starts_with("000");
}

bool CheckDorvaNo(std::string_view text) { return MatchesPicture(text, kDorvaNoPicture); }

bool CheckIBAN(std::string_view text) {
  const std::string withoutSpaces = WithoutSpaces(text);
  std::string_view number = withoutSpaces;
  // "PL" is dropped only in capitals; a text beginning "pl" keeps its letters and 28 characters,
  // so it fails.
  if (number.starts_with("PL")) number.remove_prefix(2);
  if (number.size() != 26 || !CharsAllInSet(number, kDigits)) return false;
  // ISO 13616: the check digits and the country code ("PL" is 2521) move behind the account.
  const std::string rearranged = std::string(number.substr(2)) + "2521" + std::string(number.substr(0, 2));
  int remainder = 0;
  // The value is reduced mod 97 after each digit, so the remainder stays below 97 and the 30-digit
  // number never overflows an int.
  for (char digit : rearranged) remainder = (remainder * 10 + CharDigitToValue(digit)) % 97;
  return remainder == 1;
}

std::string FormatIBAN(std::string_view text) {
  std::string number = WithoutSpaces(text);
  // A text without "PL" that starts with two digits gets the prefix, so 26 bare digits are shown
  // as 28 characters in seven groups.
  if (!number.starts_with("PL") && number.size() >= 2 && IsDigit(number[0]) && IsDigit(number[1]))
    number.insert(0, "PL");
  constexpr int kGroupSize = 4;
  std::string grouped;
  int charsInGroup = 0;
  ForEachUtf8Char(number, [&](bool, char32_t, std::string_view bytes) {
    // The space goes in before a group's first character and never after its last, so the result
    // has no trailing space.
    if (charsInGroup == kGroupSize) {
      grouped += ' ';
      charsInGroup = 0;
    }
    grouped += bytes;
    ++charsInGroup;
    return true;
  });
  return grouped;
}

}  // namespace wzt
