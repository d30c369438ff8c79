#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wzt {

// An exact decimal number, for money: sums of amounts and their shares are computed on the
// digits, never on binary fractions, so 0,03 + 0,005 is exactly 0,035 and 300,15 of 3 000,00 is
// exactly 10,005 %. The value is ±0.Digits() × 10^PointPosition(); Digits() has no leading or
// trailing zeros and is empty for zero, so equal numbers are equal objects.
class Decimal {
 public:
  Decimal() = default;  // zero
  static Decimal FromInteger(long long value);
  // The shortest decimal that reads back as the same double ("0.1" for 0.1).
  static Decimal FromDouble(double finiteValue);
  // The whole text: an optional sign, digits with an optional fraction after decimalSeparator (at
  // least one digit in all), an optional exponent ("1,5e3"). Nothing for any other text. Exponents
  // are bounded (a billion) so that the arithmetic stays small; callers keep magnitudes sensible.
  static std::optional<Decimal> Parse(std::string_view text, char decimalSeparator);

  bool IsZero() const { return digits_.empty(); }
  bool Negative() const { return negative_; }
  const std::string& Digits() const { return digits_; }
  std::int64_t PointPosition() const { return pointPosition_; }

  // The nearest double; nothing when it is too large for one (too small gives zero).
  std::optional<double> ToDouble() const;

  Decimal operator-() const;
  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b) { return a + -b; }
  friend Decimal operator*(const Decimal& a, const Decimal& b);
  Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
  friend bool operator==(const Decimal&, const Decimal&) = default;
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

  // a ÷ b cut off (towards zero) after `decimals` places; the divisor must not be zero.
  static Decimal Quotient(const Decimal& a, const Decimal& b, int decimals);

  // The number rounded half away from zero to `decimals` places, as the digits before and after
  // the decimal separator ("0" when there are none before it); negative only when not zero.
  struct Fixed {
    bool Negative = false;
    std::string IntegerDigits;
    std::string FractionDigits;  // exactly `decimals` digits
  };
  Fixed Rounded(int decimals) const;

 private:
  Decimal(bool negative, std::string coefficient, std::int64_t exponent);
  std::int64_t Exponent() const { return pointPosition_ - static_cast<std::int64_t>(digits_.size()); }
  // The magnitude as whole digits at the given exponent (not above Exponent()).
  std::string CoefficientAt(std::int64_t exponent) const;

  bool negative_ = false;
  std::string digits_;
  std::int64_t pointPosition_ = 0;
};

}  // namespace wzt
