// Identifier checks (NIP, REGON, KRS, registry number, account number) and the character-set helpers.
#include "core/text/CharSets.hpp"
#include "core/validation/Identifiers.hpp"

#include "core/validation/VerdictTable.hpp"

#include <gtest/gtest.h>

#include <random>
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

// The generated cases compute check digits independently of the code under test.
class GeneratedIdentifiers : public ::testing::Test {
 protected:
  std::string RandomDigits(int count) {
    std::uniform_int_distribution<int> digit(0, 9);
    std::string digits;
    for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + digit(random_));
    return digits;
  }

  static char CheckDigit(std::string_view digits, std::span<const int> weights) {
    int sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) sum += (digits[i] - '0') * weights[i];
    return static_cast<char>('0' + sum % 11 % 10);
  }

  // Only the computed last digit passes; the nine others fail.
  template <typename Check>
  static void ExpectOnlyTheCheckDigitPasses(const std::string& prefix, char checkDigit, Check check) {
    for (char last = '0'; last <= '9'; ++last) EXPECT_EQ(check(prefix + last), last == checkDigit) << prefix + last;
  }

  std::mt19937 random_{20090130};
};

TEST_F(GeneratedIdentifiers, NipAndRegonPassOnlyWithTheirComputedCheckDigit) {
  static constexpr int kNipWeights[] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
  static constexpr int kRegonWeights[] = {8, 9, 2, 3, 4, 5, 6, 7};
  static constexpr int kLongRegonWeights[] = {2, 4, 8, 5, 0, 9, 7, 3, 6, 1, 2, 4, 8};
  for (int round = 0; round < 200; ++round) {
    const std::string nipPrefix = RandomDigits(9);
    ExpectOnlyTheCheckDigitPasses(nipPrefix, CheckDigit(nipPrefix, kNipWeights), CheckNIP);

    const std::string regonPrefix = RandomDigits(8);
    const std::string regon = regonPrefix + CheckDigit(regonPrefix, kRegonWeights);
    ExpectOnlyTheCheckDigitPasses(regonPrefix, regon.back(), CheckREGON);

    const std::string longPrefix = regon + RandomDigits(4);
    ExpectOnlyTheCheckDigitPasses(longPrefix, CheckDigit(longPrefix, kLongRegonWeights), CheckREGON);
  }
}

TEST_F(GeneratedIdentifiers, AccountNumbersWithMod97CheckDigitsPassInEveryWritingAndFailWithOneDigitChanged) {
  std::uniform_int_distribution<std::size_t> position(0, 25);
  std::uniform_int_distribution<int> shift(1, 9);
  for (int round = 0; round < 300; ++round) {
    const std::string bank = RandomDigits(24);
    int remainder = 0;
    for (char c : bank + "252100") remainder = (remainder * 10 + (c - '0')) % 97;
    const int checkDigits = 98 - remainder;
    const std::string account =
        std::string{static_cast<char>('0' + checkDigits / 10), static_cast<char>('0' + checkDigits % 10)} + bank;

    EXPECT_TRUE(CheckIBAN(account)) << account;
    EXPECT_TRUE(CheckIBAN("PL" + account)) << account;
    EXPECT_TRUE(CheckIBAN(FormatIBAN(account))) << account;
    const std::size_t gap = position(random_);
    const std::string spaced = account.substr(0, gap) + " " + account.substr(gap);
    EXPECT_TRUE(CheckIBAN(spaced)) << spaced;

    std::string changed = account;
    const std::size_t at = position(random_);
    changed[at] = static_cast<char>('0' + (changed[at] - '0' + shift(random_)) % 10);
    EXPECT_FALSE(CheckIBAN(changed)) << changed;
    EXPECT_FALSE(CheckIBAN("PL" + changed)) << changed;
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
