// Identifier checks (NIP, REGON, KRS, registry number, account number) and the character-set helpers.
#include "core/text/CharSets.hpp"
#include "core/validation/Identifiers.hpp"

#include "core/validation/VerdictTable.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <span>

namespace wzt {
namespace {

TEST(CheckNIP, AcceptsTenDigitsWithSpacesOrHyphensAndAMatchingCheckDigit) {
  const TextVerdict cases[] = {
      {"123-456-32-18", true},  {"1234563218", true},     {"123 456 32 18", true},
      {" 1234563218-", true},   {"1234563219", false},    {"123.456.32.18", false},
      {"123456321", false},     {"12345632180", false},   {"", false},
      {"(Nie dotyczy)", false}, {"１２３4563218", false}, {"123456321\xFF", false},
  };
  ExpectVerdicts(cases, CheckNIP);
}

TEST(CheckREGON, AcceptsSevenNineOrFourteenDigits) {
  const TextVerdict cases[] = {
      {"123456785", true},
      {"12345678512347", true},
      {"1234562", true},
      {"123-456-785", true},
      {"12345678", false},
      {"123456786", false},
      {"1234563", false},
      {"1234567851234", false},
      {"12345678512348", false},
      // The fourteenth digit fits its own weighted sum, but the ninth digit is wrong.
      {"12345678612342", false},
      {"123 456 785/", false},
  };
  ExpectVerdicts(cases, CheckREGON);
}

TEST(CheckKRS, WantsTenDigitsBeginningWithThreeZeros) {
  const TextVerdict cases[] = {
      {"0000012345", true}, {"000 001 2345", true}, {"0010012345", false}, {"000-0012345", false},
      {"000001234", false}, {"00000123456", false}, {"", false},
  };
  ExpectVerdicts(cases, CheckKRS);
}

TEST(CheckDorvaNo, WantsExactlyTheDigitLetterPicture) {
  const TextVerdict cases[] = {
      {"22Q1234A8", true}, {"00A0000Z9", true},  {"22q1234a8", false}, {"22Q1234A89", false}, {" 22Q1234A8", false},
      {"22Q1234A", false}, {"2QQ1234A8", false}, {"22Q12A4A8", false}, {"22Ą1234A8", false},  {"", false},
  };
  ExpectVerdicts(cases, CheckDorvaNo);
}

TEST(CheckIBAN, AcceptsPolishAccountNumbersWithOrWithoutCountryCodeAndSpaces) {
  const TextVerdict cases[] = {
      {"PL70 1020 3040 0000 0000 1234 5678", true},
      {"PL70102030400000000012345678", true},
      {"70102030400000000012345678", true},
      {"70 1020 3040 0000 0000 1234 5678", true},
      {"  PL 70 1020304000000000 12345678  ", true},
      {"PL70 1020 3040 0000 0000 1234 5679", false},
      {"pl70102030400000000012345678", false},
      {"70-1020-3040-0000-0000-1234-5678", false},
      {"PLPL70102030400000000012345678", false},
      {"7010203040000000001234567", false},
      {"701020304000000000123456789", false},
      {"PL", false},
      {"", false},
  };
  ExpectVerdicts(cases, CheckIBAN);
}

TEST(FormatIBAN, WritesCountryCodeAndGroupsOfFour) {
  EXPECT_EQ(FormatIBAN("70102030400000000012345678"), "PL70 1020 3040 0000 0000 1234 5678");
  EXPECT_EQ(FormatIBAN(" PL70 10203040 0000000012345678 "), "PL70 1020 3040 0000 0000 1234 5678");
  // Texts that are no account number are grouped all the same, never split inside a character.
  EXPECT_EQ(FormatIBAN("pl7010"), "pl70 10");
  EXPECT_EQ(FormatIBAN("ąęółżźćń1"), "ąęół żźćń 1");
  EXPECT_EQ(FormatIBAN("7"), "7");
  EXPECT_EQ(FormatIBAN(""), "");
}

// Numbers whose check digits were worked out by hand, written out: each passes, and the same
// number with any other last digit fails.
void ExpectOnlyTheWrittenCheckDigitPasses(std::span<const char* const> numbers, bool (*check)(std::string_view)) {
  for (const std::string number : numbers) {
    EXPECT_TRUE(check(number)) << number;
    for (char last = '0'; last <= '9'; ++last) {
      if (last == number.back()) continue;
      const std::string other = number.substr(0, number.size() - 1) + last;
      EXPECT_FALSE(check(other)) << other;
    }
  }
}

TEST(CheckNIP, KnownNumbersPassOnlyWithTheirOwnCheckDigit) {
  const char* const numbers[] = {
      "6465816998", "8395837357", "4017803065", "5450336010",
      "1987033130",  // the weighted sum leaves 10, written as the check digit 0
  };
  ExpectOnlyTheWrittenCheckDigitPasses(numbers, CheckNIP);
}

TEST(CheckREGON, KnownNumbersPassOnlyWithTheirOwnCheckDigit) {
  const char* const numbers[] = {
      "3572524",        "8727641",        "6483070",         // seven digits, the last one leaving 10
      "613117644",      "278288296",      "789517210",       // nine digits, the last one leaving 10
      "61311764487031", "27828829618774", "74963447277370",  // fourteen, the last one leaving 10
  };
  ExpectOnlyTheWrittenCheckDigitPasses(numbers, CheckREGON);
}

TEST(CheckREGON, FifthDigitDoesNotCountInTheFourteenDigitSum) {
  // 789517210 and 789547210 both leave a check digit 0 in nine digits (sums leaving 10 and 0); the
  // fourteen-digit numbers built on them share every digit but the fifth and so their last digit.
  EXPECT_TRUE(CheckREGON("78951721048216"));
  EXPECT_TRUE(CheckREGON("78954721048216"));
  // The ninth digit is wrong, although the fourteenth fits the sum of the first thirteen.
  EXPECT_FALSE(CheckREGON("27828829747108"));
}

TEST(CheckIBAN, KnownAccountsPassInEveryWritingAndFailWithAnyOneDigitChanged) {
  const char* const accounts[] = {
      "70102030400000000012345678", "63102010263504799470054374", "68114020041823952110173269",
      "65105014459940616207850944", "75124010535604240380385286", "74249000054857963016379977",
  };
  for (const std::string account : accounts) {
    EXPECT_TRUE(CheckIBAN(account)) << account;
    EXPECT_TRUE(CheckIBAN("PL" + account)) << account;
    EXPECT_TRUE(CheckIBAN("PL" + account.substr(0, 2) + " " + account.substr(2, 4) + " " + account.substr(6)))
        << account;
    // The remainder modulo 97 catches every change of a single digit.
    for (std::size_t at = 0; at < account.size(); ++at)
      for (char digit = '0'; digit <= '9'; ++digit) {
        if (digit == account[at]) continue;
        std::string changed = account;
        changed[at] = digit;
        EXPECT_FALSE(CheckIBAN(changed)) << changed;
      }
  }
}

TEST(CharSets, MembershipCountsCharactersNotBytes) {
  constexpr CharSet kPolishVowels{U"ąęó"};
  EXPECT_TRUE(CharsAllInSet("", kDigits));
  EXPECT_TRUE(CharsAllInSet("ąóę", kPolishVowels));
  EXPECT_FALSE(CharsAllInSet("ąx", kPolishVowels));
  EXPECT_FALSE(CharsAllInSet("\xC4", kPolishVowels)) << "a lone lead byte of ą";
  EXPECT_EQ(KeepCharsInSet("a1ą2\xFF"
                           "3ę",
                           kDigits),
            "123");
  EXPECT_EQ(KeepCharsInSet("xąyóz\xC4", kPolishVowels), "ąó");
  EXPECT_EQ(CharCount("zażółć\xFF"), 7u);
}

TEST(CharDigitToValue, GivesDigitValuesAndRefusesEverythingElse) {
  for (char32_t c = U'0'; c <= U'9'; ++c) EXPECT_EQ(CharDigitToValue(c), static_cast<int>(c - U'0'));
  for (char32_t c : {U'/', U':', U'a', U' ', U'٣', char32_t{0}}) {
    try {
      CharDigitToValue(c);
      ADD_FAILURE() << "no error for " << static_cast<std::uint32_t>(c);
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), "CharDigitToValue() >> invalid char!");
    }
  }
}

TEST(Pictures, NineIsADigitAIsACapitalAnythingElseItself) {
  EXPECT_TRUE(MatchesPicture("00-950", "99-999"));
  EXPECT_FALSE(MatchesPicture("00950", "99-999"));
  EXPECT_FALSE(MatchesPicture("0-0950", "99-999"));
  EXPECT_EQ(FirstPictureMismatch("2009/", "9999-99-99"), 4u);
  EXPECT_EQ(FirstPictureMismatch("2009-1", "9999-99-99"), std::string_view::npos);
  EXPECT_EQ(FirstPictureMismatch("2009-01-05 and more", "9999-99-99"), std::string_view::npos);
  EXPECT_EQ(FirstPictureMismatch("1a", "9A"), 1u);
}

}  // namespace
}  // namespace wzt
