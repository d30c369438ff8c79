// Exact decimal arithmetic for money: sums, products, cut-off quotients and rounding on digits.
#include "core/text/Decimal.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace wzt {
namespace {

Decimal D(std::string_view text) {
  // Reads with a comma as the decimal point. A failed read is reported as a test failure and gives
  // zero, so the test can go on.
  std::optional<Decimal> number = Decimal::Parse(text, ',');
  EXPECT_TRUE(number.has_value()) << text;
  return number.value_or(Decimal());
}

// The number written with every digit it has, as "-12,345".
std::string Plain(const Decimal& number, int decimals) {
  // Rounded gives the sign and the digit strings. For example, -7,50 at two decimals becomes
  // Negative, "7" and "50", which makes "-7,50". With zero decimals no comma is written.
  const Decimal::Fixed fixed = number.Rounded(decimals);
  return (fixed.Negative ? "-" : "") + fixed.IntegerDigits + (decimals > 0 ? "," + fixed.FractionDigits : "");
}

TEST(Decimal, ReadsSignDigitsFractionAndExponent) {
  EXPECT_EQ(Plain(D("0,03"), 3), "0,030");
  EXPECT_EQ(Plain(D("-007,50"), 2), "-7,50");
  EXPECT_EQ(Plain(D("+1,5e3"), 0), "1500");
  EXPECT_EQ(Plain(D("25e-3"), 3), "0,025");
  // Trailing zeros do not change the value, so 1,50 and 1,5 compare equal.
  EXPECT_EQ(D("1,50"), D("1,5")) << "one number, one object";
  EXPECT_EQ(D("-0,00"), Decimal()) << "zero has no sign";
  // Parsing is strict: no surrounding spaces, no dot, one comma at most, and an exponent must have
  // digits.
  for (const char* text : {"", "-", ",", "1,2,3", "1.5", "1e", "1e+", " 1", "1 "})
    EXPECT_FALSE(Decimal::Parse(text, ',').has_value()) << text;
  // FromDouble(0.1) equals the decimal 0,1, not the longer exact value of the binary double.
  EXPECT_EQ(Decimal::FromDouble(0.1), D("0,1"));
  // The smallest long long converts without overflowing when it is negated.
  EXPECT_EQ(Decimal::FromInteger(std::numeric_limits<long long>::min()), D("-9223372036854775808"));
  EXPECT_EQ(D("1,25").ToDouble(), 1.25);
  EXPECT_EQ(D("1e400").ToDouble(), std::nullopt);
  EXPECT_EQ(D("1e-400").ToDouble(), 0.0);
}

TEST(Decimal, AddsSubtractsAndMultipliesExactly) {
  const struct {
    const char* a;
    char op;
    const char* b;
    const char* result;  // with three decimals
  } cases[] = {
      {"0,03", '+', "0,005", "0,035"},        {"0,1", '+', "0,2", "0,300"},
      {"999,999", '+', "0,001", "1000,000"},   {"1", '-', "1,001", "-0,001"},
      {"-5", '+', "5", "0,000"},               {"-2,5", '-', "-2,5", "0,000"},
      {"300,15", '*', "100", "30015,000"},     {"-1,5", '*', "-1,5", "2,250"},
      {"12345678901234567890", '+', "1", "12345678901234567891,000"},
  };
  for (const auto& c : cases) {
    const Decimal a = D(c.a), b = D(c.b);
    const Decimal result = c.op == '+' ? a + b : (c.op == '-' ? a - b : a * b);
    EXPECT_EQ(Plain(result, 3), c.result) << c.a << c.op << c.b;
  }
}

TEST(Decimal, ComparesByValue) {
  EXPECT_LT(D("10"), D("10,005"));
  EXPECT_GT(D("-1"), D("-1,5"));
  EXPECT_EQ(D("2,50") <=> D("2,5"), std::strong_ordering::equal);
  // Values longer than a long long still compare by their digits.
  EXPECT_LT(D("99999999999999999999,99"), D("100000000000000000000"));
}

TEST(Decimal, QuotientIsCutOffTowardsZero) {
  const struct {
    const char* a;
    const char* b;
    int decimals;
    const char* quotient;
  } cases[] = {
      {"30015", "3000", 3, "10,005"}, {"115", "1000", 3, "0,115"},  {"2", "3", 3, "0,666"},
      {"-2", "3", 3, "-0,666"},       {"1", "-8", 3, "-0,125"},     {"0,7", "0,03", 2, "23,33"},
      {"5", "1e-5", 0, "500000"},     {"1e-5", "3", 3, "0,000"},    {"0", "7", 3, "0,000"},
  };
  // Digits beyond `decimals` are cut off, not rounded. For example, 2/3 gives 0,666, and 0,7/0,03
  // = 23,333… gives 23,33.
  for (const auto& c : cases)
    EXPECT_EQ(Plain(Decimal::Quotient(D(c.a), D(c.b), c.decimals), c.decimals), c.quotient) << c.a << "/" << c.b;
  // Dividing by zero throws domain_error.
  EXPECT_THROW(Decimal::Quotient(D("1"), Decimal(), 2), std::domain_error);
}

TEST(Decimal, RoundsHalfAwayFromZeroOnItsDigits) {
  const struct {
    const char* number;
    const char* rounded;
  } cases[] = {
      {"0,035", "0,04"}, {"-0,035", "-0,04"}, {"0,0349999", "0,03"}, {"9,995", "10,00"},
      {"-0,004", "0,00"}, {"0,005", "0,01"},  {"123", "123,00"},      {"1e-9", "0,00"},
  };
  // The rounding carries across digits: 9,995 becomes 10,00. A negative value that rounds to zero
  // loses its sign, so -0,004 gives 0,00.
  for (const auto& c : cases) EXPECT_EQ(Plain(D(c.number), 2), c.rounded) << c.number;
}

}  // namespace
}  // namespace wzt
