#include "core/text/Decimal.hpp"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <vector>

namespace wzt {
namespace {

// Exponents beyond this only ever mean overflow or zero; the bound keeps the arithmetic small.
constexpr std::int64_t kExponentLimit = 1'000'000'000;

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipSign(std::string_view text, std::size_t pos, bool& negative) {
  negative = pos < text.size() && text[pos] == '-';
  return pos < text.size() && (text[pos] == '-' || text[pos] == '+') ? pos + 1 : pos;
}

std::size_t AppendDigits(std::string_view text, std::size_t pos, std::string& digits) {
  while (pos < text.size() && IsDecimalDigit(text[pos])) digits += text[pos++];
  return pos;
}

// The optional exponent at pos ("e", sign, digits); npos when malformed.
std::size_t ReadExponent(std::string_view text, std::size_t pos, std::int64_t& exponent) {
  exponent = 0;
  if (pos == text.size() || (text[pos] != 'e' && text[pos] != 'E')) return pos;
  bool negative = false;
  const std::size_t digitsStart = SkipSign(text, pos + 1, negative);
  std::size_t end = digitsStart;
  for (; end < text.size() && IsDecimalDigit(text[end]); ++end)
    exponent = std::min(exponent * 10 + (text[end] - '0'), kExponentLimit);
  if (negative) exponent = -exponent;
  // An "e" without digits after it, as in "1e" or "1e+", is malformed.
  return end > digitsStart ? end : std::string_view::npos;
}

// Magnitudes below are digit strings, most significant first, possibly with leading zeros.

std::string_view WithoutLeadingZeros(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view() : digits.substr(first);
}

int CompareMagnitudes(std::string_view a, std::string_view b) {
  a = WithoutLeadingZeros(a);
  b = WithoutLeadingZeros(b);
  // Once leading zeros are gone, the longer string is the larger: "0099" against "100" gives -1.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int order = a.compare(b);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::string AddMagnitudes(std::string_view a, std::string_view b) {
  std::string sum;
  int carry = 0;
  // Digits are taken from the right, and the loop runs on while a carry is left: "95" + "7" gives
  // 2 carry 1, then 0 carry 1, then 1, reversed to "102".
  for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
    const int digitA = i < a.size() ? a[a.size() - 1 - i] - '0' : 0;
    const int digitB = i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
    const int digit = digitA + digitB + carry;
    sum += static_cast<char>('0' + digit % 10);
    carry = digit / 10;
  }
  std::reverse(sum.begin(), sum.end());
  return sum;
}

// a - b for a not smaller than b.
std::string SubtractMagnitudes(std::string_view a, std::string_view b) {
  std::string difference(a);
  int borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::size_t pos = a.size() - 1 - i;
    int digit = (a[pos] - '0') - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
    borrow = digit < 0 ? 1 : 0;
    difference[pos] = static_cast<char>('0' + digit + 10 * borrow);
  }
  return difference;
}

std::string MultiplyMagnitudes(std::string_view a, std::string_view b) {
  std::vector<int> product(a.size() + b.size(), 0);
  for (std::size_t i = a.size(); i-- > 0;)
    for (std::size_t j = b.size(); j-- > 0;) product[i + j + 1] += (a[i] - '0') * (b[j] - '0');
  for (std::size_t k = product.size(); k-- > 1;) {
    product[k - 1] += product[k] / 10;
    product[k] %= 10;
  }
  std::string digits;
  for (int digit : product) digits += static_cast<char>('0' + digit);
  return digits;
}

// The whole part of a ÷ b (b not zero), by long division.
std::string DivideMagnitudes(std::string_view a, std::string_view b) {
  std::string quotient;
  std::string remainder;
  for (char digit : a) {
    remainder += digit;
    // The remainder is below b before each digit is brought down, so the count of subtractions,
    // which is the quotient digit, is at most 9. The quotient keeps a's length, leading zeros
    // included.
    remainder = std::string(WithoutLeadingZeros(remainder));
    char times = '0';
    while (CompareMagnitudes(remainder, b) >= 0) {
      remainder = std::string(WithoutLeadingZeros(SubtractMagnitudes(remainder, b)));
      ++times;
    }
    quotient += times;
  }
  return quotient;
}

}  // namespace

Decimal::Decimal(bool negative, std::string coefficient, std::int64_t exponent) {
  const std::size_t first = coefficient.find_first_not_of('0');
  // An empty or all-zero coefficient returns before any member is set, leaving the same value that
  // {} gives for zero.
  if (first == std::string::npos) return;
  const std::size_t last = coefficient.find_last_not_of('0');
  digits_ = coefficient.substr(first, last - first + 1);
  negative_ = negative;
  // The point counts from the first nonzero digit: "01200" with exponent -2 keeps "12" and point
  // 2, that is 0.12 × 10^2 = 12.
  pointPosition_ = exponent + static_cast<std::int64_t>(coefficient.size() - first);
}

Decimal Decimal::FromInteger(long long value) {
  const bool negative = value < 0;
  // Through unsigned so that the smallest long long keeps its magnitude.
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
  return Decimal(negative, std::to_string(magnitude), 0);
}

Decimal Decimal::FromDouble(double finiteValue) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, finiteValue);
  // Gives the shortest round-trip text, as "0.1" or "1e+20". A non-finite value would give "inf"
  // or "nan", which Parse rejects, and value() would then throw std::bad_optional_access.
  return Parse(std::string_view(buffer, static_cast<std::size_t>(end - buffer)), '.').value();
}

std::optional<Decimal> Decimal::Parse(std::string_view text, char decimalSeparator) {
  bool negative = false;
  std::string mantissa;
  std::size_t pos = AppendDigits(text, SkipSign(text, 0, negative), mantissa);
  const auto integerDigits = static_cast<std::int64_t>(mantissa.size());
  if (pos < text.size() && text[pos] == decimalSeparator) pos = AppendDigits(text, pos + 1, mantissa);
  std::int64_t exponent = 0;
  // At least one digit must stand on either side of the separator, and the whole text must be
  // used: ",5" passes with ',', while "," and "5x" do not. ReadExponent's npos fails the same
  // test.
  if (mantissa.empty() || ReadExponent(text, pos, exponent) != text.size()) return std::nullopt;
  const auto fractionDigits = static_cast<std::int64_t>(mantissa.size()) - integerDigits;
  // "12,50" with ',' gives mantissa "1250" and two fraction digits, so exponent -2.
  return Decimal(negative, std::move(mantissa), exponent - fractionDigits);
}

std::optional<double> Decimal::ToDouble() const {
  double magnitude = 0;
  if (!IsZero()) {
    // The digits go to from_chars as "0.<digits>e<point>", so from_chars does the rounding to a
    // double.
    const std::string scientific = "0." + digits_ + "e" + std::to_string(pointPosition_);
    const auto [end, error] = std::from_chars(scientific.data(), scientific.data() + scientific.size(), magnitude);
    // Out of range with a positive point means too large for a double, which is reported as
    // nullopt.
    if (error == std::errc::result_out_of_range && pointPosition_ > 0) return std::nullopt;
    if (error != std::errc{}) magnitude = 0;  // too small to tell from zero
  }
  return negative_ ? -magnitude : magnitude;
}

std::string Decimal::CoefficientAt(std::int64_t exponent) const {
  // Pads with zeros down to the wanted exponent, which must not be above Exponent(); operator+
  // passes the smaller of the two.
  return digits_ + std::string(static_cast<std::size_t>(Exponent() - exponent), '0');
}

Decimal Decimal::operator-() const {
  Decimal negated = *this;
  negated.negative_ = !IsZero() && !negative_;
  return negated;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
  if (a.IsZero()) return b;
  if (b.IsZero()) return a;
  // At the smaller exponent both coefficients are whole: 1.5 and 0.25 become "150" and "25" at -2,
  // and their sum is 1.75.
  const std::int64_t exponent = std::min(a.Exponent(), b.Exponent());
  const std::string coefficientA = a.CoefficientAt(exponent);
  const std::string coefficientB = b.CoefficientAt(exponent);
  if (a.negative_ == b.negative_) return Decimal(a.negative_, AddMagnitudes(coefficientA, coefficientB), exponent);
  // With opposite signs, the larger magnitude gives the sign; equal magnitudes subtract to zeros,
  // which the constructor turns into zero.
  const bool aLarger = CompareMagnitudes(coefficientA, coefficientB) >= 0;
  return aLarger ? Decimal(a.negative_, SubtractMagnitudes(coefficientA, coefficientB), exponent)
                 : Decimal(b.negative_, SubtractMagnitudes(coefficientB, coefficientA), exponent);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
  if (a.IsZero() || b.IsZero()) return {};
  return Decimal(a.negative_ != b.negative_, MultiplyMagnitudes(a.digits_, b.digits_), a.Exponent() + b.Exponent());
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
  const Decimal difference = a - b;
  if (difference.IsZero()) return std::strong_ordering::equal;
  return difference.Negative() ? std::strong_ordering::less : std::strong_ordering::greater;
}

Decimal Decimal::Quotient(const Decimal& a, const Decimal& b, int decimals) {
  if (b.IsZero()) throw std::domain_error("Decimal::Quotient: division by zero");
  if (a.IsZero()) return {};
  // a ÷ b × 10^decimals = (A ÷ B) × 10^shift with A, B the coefficients; the shift goes to
  // whichever side keeps both whole.
  const std::int64_t shift = a.Exponent() - b.Exponent() + decimals;
  const std::string dividend = a.digits_ + std::string(static_cast<std::size_t>(std::max<std::int64_t>(shift, 0)), '0');
  const std::string divisor = b.digits_ + std::string(static_cast<std::size_t>(std::max<std::int64_t>(-shift, 0)), '0');
  return Decimal(a.negative_ != b.negative_, DivideMagnitudes(dividend, divisor), -decimals);
}

Decimal::Fixed Decimal::Rounded(int decimals) const {
  // kept: the digits up to the last decimal place; integerLength: how many of them precede ",".
  const std::int64_t keep = pointPosition_ + decimals;
  std::string kept;
  std::int64_t integerLength = -decimals;
  if (keep >= 0) {
    integerLength = pointPosition_;
    const auto available = static_cast<std::int64_t>(digits_.size());
    kept = digits_.substr(0, static_cast<std::size_t>(std::min(keep, available)));
    // 12 to 2 places has only the digits "12"; zeros fill kept up to "1200".
    kept.append(static_cast<std::size_t>(std::max<std::int64_t>(keep - available, 0)), '0');
    const bool roundsUp = keep < available && digits_[static_cast<std::size_t>(keep)] >= '5';
    if (roundsUp) {
      const std::string incremented = AddMagnitudes(kept, "1");
      // A carry into a new digit lengthens the whole part: 9.996 to 2 places rounds "999" to
      // "1000", split as "10" and "00".
      if (incremented.size() > kept.size()) ++integerLength;
      kept = incremented;
    }
  }
  Fixed fixed;
  // A value that rounds to all zeros loses its minus: -0.001 to 2 places gives "0" and "00", not
  // negative.
  fixed.Negative = negative_ && kept.find_first_not_of('0') != std::string::npos;
  if (integerLength > 0) {
    fixed.IntegerDigits = kept.substr(0, static_cast<std::size_t>(integerLength));
    fixed.FractionDigits = kept.substr(static_cast<std::size_t>(integerLength));
  } else {
    fixed.IntegerDigits = "0";
    // With no digit before the point, 0.06 to 1 place rounds "" up to "1", so integerLength is 0
    // and the result is "0" and "1". 0.001 to 1 place keeps nothing and gives "0" and "0".
    fixed.FractionDigits = std::string(static_cast<std::size_t>(-integerLength), '0') + kept;
  }
  return fixed;
}

}  // namespace wzt
