// Windows-1250, string lists, the number reader and the message formatter.
#include "core/text/Format.hpp"
#include "core/text/Cp1250.hpp"
#include "core/text/NumberText.hpp"
#include "core/text/StringList.hpp"
#include "core/text/TextCase.hpp"

#include <gtest/gtest.h>

namespace wzt {
namespace {

TEST(Cp1250, PolishLettersMapToTheirBytes) {
  // All eighteen Polish letters, in the order of the alphabet, and their code page bytes.
  const std::string utf8 = "ąćęłńóśźżĄĆĘŁŃÓŚŹŻ";
  const std::string bytes = "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF";
  EXPECT_EQ(Utf8ToCp1250(utf8), bytes);
  EXPECT_EQ(Cp1250ToUtf8(bytes), utf8);
  EXPECT_EQ(Utf8ToCp1250("zł"), "z\xB3");
  EXPECT_EQ(Cp1250ToUtf8("\x80\x84\x96"), "€„–");
}

TEST(Cp1250, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1250(Cp1250ToUtf8(all)), all);
}

TEST(Cp1250, WhatTheCodePageCannotHoldBecomesQuestionMark) {
  EXPECT_EQ(Utf8ToCp1250("a€b"), "a\x80" "b");
  EXPECT_EQ(Utf8ToCp1250("Ελλάδα"), "??????");
  EXPECT_EQ(Utf8ToCp1250("x😀y"), "x?y");
  EXPECT_EQ(Utf8ToCp1250("\xC3"), "?");              // truncated sequence
  EXPECT_EQ(Utf8ToCp1250("\xC0\xAF"), "??");         // overlong form
  EXPECT_EQ(Utf8ToCp1250("\xED\xA0\x80"), "???");    // surrogate
  EXPECT_FALSE(IsCp1250Text("Ελλάδα"));
  EXPECT_FALSE(IsCp1250Text("\xFF"));
  EXPECT_TRUE(IsCp1250Text("Zażółć gęślą jaźń „cytat” – 5 €"));
  EXPECT_FALSE(IsCp1250Representable(U'\u0080'));
  EXPECT_TRUE(IsCp1250Representable(U'ł'));
}

// The forms that write into a caller's buffer replace whatever it held, longer or shorter, and
// give what the returning forms give.
TEST(Cp1250, ConvertingIntoAReusedBufferReplacesItsContent) {
  std::string buffer = std::string(40, '#');
  for (const std::string_view utf8 : {"Zażółć gęślą jaźń", "zł", "", "a€b x😀y \xC3", "ascii only"}) {
    Utf8ToCp1250Into(buffer, utf8);
    EXPECT_EQ(buffer, Utf8ToCp1250(utf8)) << utf8;
    const std::string bytes = buffer;
    Cp1250ToUtf8Into(buffer, bytes);
    EXPECT_EQ(buffer, Cp1250ToUtf8(bytes)) << utf8;
  }
}

TEST(TextCase, FoldsEveryLetterOfTheCodePage) {
  EXPECT_TRUE(SameTextIgnoringCase("ZAŻÓŁĆ GĘŚLĄ JAŹŃ", "zażółć gęślą jaźń"));
  EXPECT_TRUE(SameTextIgnoringCase("Oświadczenie O Posiadaniu", "oświadczenie o posiadaniu"));
  EXPECT_TRUE(SameTextIgnoringCase("ĽŠŤŽŔĹČĚĎŇŘŮŰŐŸ", "ľšťžŕĺčěďňřůűőÿ"));
  EXPECT_FALSE(SameTextIgnoringCase("Łódź", "Lodz"));
  EXPECT_FALSE(SameTextIgnoringCase("a\xFF", "a\xFE"));
}

TEST(StringList, SplitKeepsEmptyPiecesAndJoinReverses) {
  const struct {
    std::string text;
    StringList parts;
  } cases[] = {
      {"", {}},
      {"B1_NazwaZadania", {"B1", "NazwaZadania"}},
      {"a_", {"a", ""}},
      {"_a", {"", "a"}},
      {"_", {"", ""}},
      {"a__b", {"a", "", "b"}},
      {"bez", {"bez"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitString('_', c.text), c.parts) << c.text;
    EXPECT_EQ(JoinStrings('_', c.parts), c.text) << c.text;
  }
  StringList reused = {"stale"};
  SplitStringInto(':', "Zadanie 3: Budżet", reused);
  EXPECT_EQ(reused, (StringList{"Zadanie 3", " Budżet"}));
}

// The one reader of whole numbers: configuration items, task and page numbers on the tool's
// command line, recovery copies' and lock files' numbers all go through it.
TEST(NumberText, ReadsWholeNumbersAndNothingElse) {
  struct Case {
    std::string_view text;
    std::optional<long long> asLong;
    std::optional<int> asInt;
  };
  const Case cases[] = {
      {"7", 7, 7},
      {"007", 7, 7},
      {" \t12\r\n", 12, 12},  // a configuration value on its own line
      {"+5", 5, 5},
      {"-3", -3, -3},
      {"2147483647", 2147483647LL, 2147483647},
      {"-2147483648", -2147483648LL, -2147483647 - 1},
      {"2147483648", 2147483648LL, std::nullopt},       // a process start time outgrows an int
      {"9223372036854775807", 9223372036854775807LL, std::nullopt},
      {"9223372036854775808", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"  ", std::nullopt, std::nullopt},
      {"+", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {"+-1", std::nullopt, std::nullopt},
      {"2-5", std::nullopt, std::nullopt},  // a page range is cut at its dash before reading
      {"12abc", std::nullopt, std::nullopt},
      {"1 2", std::nullopt, std::nullopt},
      {"1,5", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadLongIntegerText(c.text), c.asLong) << '"' << c.text << '"';
    EXPECT_EQ(ReadIntegerText(c.text), c.asInt) << '"' << c.text << '"';
  }
}

TEST(FormatText, FillsDirectivesLikePrintf) {
  EXPECT_EQ(FormatText("%d.%d.%3.3d.%3.3d", {1, 2, 4, 6}), "1.2.004.006");
  EXPECT_EQ(FormatText("%8.8x", {std::int64_t{0xcadbbe3d}}), "cadbbe3d");
  EXPECT_EQ(FormatText("%8.8x", {std::int64_t{0x1f}}), "0000001f");
  EXPECT_EQ(FormatText("#%2.2x%2.2x%2.2x", {170, 11, 204}), "#aa0bcc");
  EXPECT_EQ(FormatText("Zadanie %d: %s", {3, "Budżet zadania"}), "Zadanie 3: Budżet zadania");
  EXPECT_EQ(FormatText("%5d|%-5d|%05d|%d", {42, 42, -42, -7}), "   42|42   |-0042|-7");
  EXPECT_EQ(FormatText("100%%", {}), "100%");
}

TEST(FormatText, NeverReadsPastOrAcrossItsArguments) {
  EXPECT_EQ(FormatText("%s i %s", {"jeden"}), "jeden i %s");
  EXPECT_EQ(FormatText("%d", {"tekst"}), "%d");
  EXPECT_EQ(FormatText("%n %p %", {1}), "%n %p %");
}

}  // namespace
}  // namespace wzt

#include "core/text/FileIO.hpp"

namespace wzt {
namespace {

TEST(TextFromFile, ControlCharactersAreEscapedAndLongTextsCut) {
  EXPECT_EQ(EscapeControlCharacters("a\x1b[2Jb\x7f\xC2\x9B\xC5\x82\xFF"), "a\\x1b[2Jb\\x7f\\x9bł\\xff");
  EXPECT_EQ(EscapeControlCharacters("a\r\n\tb", true), "a\r\n\tb");
  EXPECT_EQ(EscapeControlCharacters("a\r\n\tb"), "a\\x0d\\x0a\\x09b");
  EXPECT_EQ(QuotedFromFile("krótki"), "krótki");
  EXPECT_EQ(QuotedFromFile("zażółć gęślą jaźń", 6), "zażółć… (razem 17 znaków)");
  EXPECT_EQ(QuotedFromFile(std::string(10'000'000, 'x'), 3), "xxx… (razem 10000000 znaków)");
}

}  // namespace
}  // namespace wzt
