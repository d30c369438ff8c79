// Reading and writing money amounts and percentages.
#include "core/validation/Amounts.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace wzt {
namespace {

struct ReadCase {
  const char* text;
  // Holds the value the text should read as.
  std::optional<double> value;  // nothing: not an amount
};

// Accepts spaces or no-break spaces between thousands, an exponent, and a trailing zł or PLN. PLN
// may be written in any case, but zł only as zł or Zł. zł may follow PLN but not precede it.
// Underflow reads as 0, while overflow (1e309) and a leading tab are refused.
TEST(CashText, ReadsPolishAmountsWithOptionalCurrency) {
  const ReadCase cases[] = {
      {"1234,5", 1234.5},
      {"1 234,50 zł", 1234.5},
      {"1234,50zł", 1234.5},
      {"1234,5 Zł", 1234.5},
      {"100 PLN", 100},
      {"100pln", 100},
      {"100 PLN zł", 100},
      {"-5", -5},
      {"+5", 5},
      {"1\u00A0234,5", 1234.5},
      {",5", 0.5},
      {"5,", 5},
      {"1,5e3", 1500},
      {"15E-1 zł", 1.5},
      {"1e-400", 0},
      {"1234.50", std::nullopt},
      {"12,3,4", std::nullopt},
      {"ZŁ 5", std::nullopt},
      {"5 ZŁ", std::nullopt},
      {"100 zł PLN", std::nullopt},
      {"", std::nullopt},
      {"zł", std::nullopt},
      {",", std::nullopt},
      {"-", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"\t5", std::nullopt},
      {"5 %", std::nullopt},
      {"1e309", std::nullopt},
      {"(Nie dotyczy)", std::nullopt},
  };
  // Checks that all four readers agree: the out-parameter form, the bool form, the form that falls
  // back to 0, and the form that throws.
  for (const auto& c : cases) {
    double amount = -1;
    EXPECT_EQ(TryCashTextToFloat(c.text, amount), c.value.has_value()) << c.text;
    EXPECT_EQ(TryCashTextToFloat(c.text), c.value.has_value()) << c.text;
    EXPECT_EQ(CashTextToFloatDef(c.text), c.value.value_or(0)) << c.text;
    if (c.value) {
      EXPECT_EQ(amount, *c.value) << c.text;
      EXPECT_EQ(CashTextToFloat(c.text), *c.value) << c.text;
    } else {
      EXPECT_EQ(amount, -1) << "a failed read leaves the amount alone: " << c.text;
      // The throwing reader raises EConvertError on each text the others refuse.
      EXPECT_THROW(CashTextToFloat(c.text), EConvertError) << c.text;
    }
  }
}

TEST(PercentText, ReadsWithOrWithoutPercentSign) {
  // The percent sign is optional and may follow a space, but a doubled sign or a currency is
  // refused.
  const ReadCase cases[] = {
      {"12,5 %", 12.5},
      {"12,5%", 12.5},
      {"12,5", 12.5},
      {"-3 %", -3},
      {"1 000 %", 1000},
      {"12.5%", std::nullopt},
      {"12,5 zł", std::nullopt},
      {"%", std::nullopt},
      {"12,5 %%", std::nullopt},
  };
  for (const auto& c : cases) {
    double percent = -1;
    EXPECT_EQ(TryPercentTextToFloat(c.text, percent), c.value.has_value()) << c.text;
    EXPECT_EQ(TryPercentTextToFloat(c.text), c.value.has_value()) << c.text;
    if (c.value) {
      EXPECT_EQ(percent, *c.value) << c.text;
      EXPECT_EQ(PercentTextToFloat(c.text), *c.value) << c.text;
    } else {
      EXPECT_THROW(PercentTextToFloat(c.text), EConvertError) << c.text;
    }
  }
}

// The double nearest 1.005 lies just below it, yet 1,01 zł comes out, so rounding works on the
// decimal value. A negative amount that rounds to zero, and -0.0, are shown without a sign.
// Infinities and NaN are written without a currency.
TEST(FormatCash, GroupsThousandsAndRoundsHalfAwayFromZeroOnTheDecimalValue) {
  const struct {
    double amount;
    const char* text;
  } cases[] = {
      {0, "0,00 zł"},
      {1234.5, "1 234,50 zł"},
      {-7, "-7,00 zł"},
      {999.995, "1 000,00 zł"},
      {1.005, "1,01 zł"},
      {2.675, "2,68 zł"},
      {-0.005, "-0,01 zł"},
      {-2.675, "-2,68 zł"},
      {0.125, "0,13 zł"},
      {1.0049, "1,00 zł"},
      {-0.004, "0,00 zł"},
      {-0.0, "0,00 zł"},
      {123, "123,00 zł"},
      {1234567.891, "1 234 567,89 zł"},
      {1e20, "100 000 000 000 000 000 000,00 zł"},
      {1.5e-7, "0,00 zł"},
      {0.1 + 0.2, "0,30 zł"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatCash(c.amount), c.text) << c.amount;
  EXPECT_EQ(FormatCash(CashTextToFloat("1,005")), "1,01 zł");
  // The largest double has 309 integer digits, which form 103 groups of three and so need 102
  // spaces. ",00" adds 3 bytes and " zł" adds 4, since ł takes two bytes in UTF-8, giving 418 in
  // all.
  EXPECT_EQ(FormatCash(std::numeric_limits<double>::max()).size(), 309 + 102 + 7u) << "309 digits, 102 spaces";
}

TEST(FormatPercent, ShowsUpToTwoDecimals) {
  const struct {
    double percent;
    const char* text;
  } cases[] = {
      {12.5, "12,5 %"},  {40, "40 %"},          {0, "0 %"},      {1.005, "1,01 %"}, {0.333, "0,33 %"}, {-3.1, "-3,1 %"},
      {99.999, "100 %"}, {1234.5, "1 234,5 %"}, {-0.001, "0 %"},
  };
  // Trailing zeros are dropped, so 40 shows as "40 %" and 12.5 as "12,5 %". 99.999 rounds up to
  // 100, and -0.001 shows as "0 %" without a sign.
  for (const auto& c : cases) EXPECT_EQ(FormatPercent(c.percent), c.text) << c.percent;
}

TEST(ReformatText, RoundsTheDigitsAsTyped) {
  EXPECT_EQ(ReformatCashText("1234,5"), "1 234,50 zł");
  EXPECT_EQ(ReformatCashText("100 PLN"), "100,00 zł");
  EXPECT_EQ(ReformatCashText("1,00499999999999999999"), "1,00 zł") << "a double would have made it 1,005";
  EXPECT_EQ(ReformatCashText("1,00500000000000000001"), "1,01 zł");
  EXPECT_EQ(ReformatCashText("-0,005"), "-0,01 zł");
  // Huge exponents are handled on the digits, so a zero or a tiny value gives 0,00 zł without
  // overflowing.
  EXPECT_EQ(ReformatCashText("0,0e99999999999999"), "0,00 zł");
  EXPECT_EQ(ReformatCashText("1e-99999999999999"), "0,00 zł");
  // Leading zeros are dropped and the exponent moves the comma, so 0012,30e1 reads as 123.
  EXPECT_EQ(ReformatCashText("0012,30e1"), "123,00 zł");
  EXPECT_EQ(ReformatCashText("abc"), std::nullopt);
  EXPECT_EQ(ReformatPercentText("12,50%"), "12,5 %");
  EXPECT_EQ(ReformatPercentText("7"), "7 %");
  EXPECT_EQ(ReformatPercentText("7 zł"), std::nullopt);
}

// Reading the written amount gives the amount rounded to the grosz, for every magnitude and sign
// (up to fifteen significant digits, all a double keeps exactly).
TEST(FormatCash, RoundTripsToTheGrosz) {
  // The fixed seed makes each run draw the same amounts.
  std::mt19937_64 random(1234);
  // Magnitudes are counted in thousandths, from 10 up to 10^15, so the amounts range up to 10^12
  // złoty.
  for (std::int64_t magnitude = 10; magnitude <= 1'000'000'000'000'000; magnitude *= 10) {
    std::uniform_int_distribution<std::int64_t> thousandths(0, magnitude - 1);
    for (int round = 0; round < 200; ++round) {
      const std::int64_t sign = round % 2 == 0 ? 1 : -1;
      const std::int64_t exact = thousandths(random);
      // Adding 5 and dividing by 10 turns thousandths into grosze, rounding half up. For example,
      // 1005 becomes 101. The sign is applied afterwards, which makes the rounding half away from
      // zero.
      const std::int64_t grosze = (exact + 5) / 10;  // half away from zero, on the magnitude
      const double amount = static_cast<double>(sign * exact) / 1000;
      const std::string text = FormatCash(amount);
      EXPECT_EQ(CashTextToFloat(text), static_cast<double>(sign * grosze) / 100) << amount << " " << text;
      // Formatting the amount that was read back gives the same text again.
      EXPECT_EQ(FormatCash(CashTextToFloat(text)), text);
    }
  }
}

}  // namespace
}  // namespace wzt
