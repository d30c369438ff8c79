#include "core/validation/Amounts.hpp"

#include "core/text/Format.hpp"
#include "core/text/TextCase.hpp"
#include "core/text/CharSets.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace wzt {
namespace {

// A decimal number exactly as written: value = ±0.digits × 10^pointPosition.
struct DecimalNumber {
  bool negative = false;
  std::string digits;  // without leading or trailing zeros; empty for zero
  std::int64_t pointPosition = 0;
};

struct ReadNumber {
  DecimalNumber decimal;
  double value = 0;
};

// How a number is written: decimals after rounding, whether trailing zeros of the fraction are
// dropped ("#" places) and the literal that follows.
struct NumberPicture {
  int decimals;
  bool optionalDecimals;
  std::string_view suffix;
};

constexpr NumberPicture kCashPicture{2, false, " zł"};
constexpr NumberPicture kPercentPicture{2, true, " %"};

constexpr char kDecimalSeparator = ',';
constexpr std::string_view kNonBreakingSpace = "\u00A0";
// Exponents beyond this only ever mean overflow or zero; the bound keeps the arithmetic small.
constexpr std::int64_t kExponentLimit = 1'000'000'000;

std::size_t SkipSign(std::string_view text, std::size_t pos, bool& negative) {
  negative = pos < text.size() && text[pos] == '-';
  return pos < text.size() && (text[pos] == '-' || text[pos] == '+') ? pos + 1 : pos;
}

std::size_t AppendDigits(std::string_view text, std::size_t pos, std::string& digits) {
  while (pos < text.size() && IsDigit(text[pos])) digits += text[pos++];
  return pos;
}

// The optional exponent at pos ("e", sign, digits); end of text when malformed.
std::size_t ReadExponent(std::string_view text, std::size_t pos, std::int64_t& exponent) {
  exponent = 0;
  if (pos == text.size() || (text[pos] != 'e' && text[pos] != 'E')) return pos;
  bool negative = false;
  const std::size_t digitsStart = SkipSign(text, pos + 1, negative);
  std::size_t end = digitsStart;
  for (; end < text.size() && IsDigit(text[end]); ++end)
    exponent = std::min(exponent * 10 + (text[end] - '0'), kExponentLimit);
  if (negative) exponent = -exponent;
  return end > digitsStart ? end : std::string_view::npos;
}

// The whole text as sign, digits, optional fraction and optional exponent.
std::optional<DecimalNumber> ParseDecimal(std::string_view text, char decimalSeparator) {
  DecimalNumber number;
  std::string mantissa;
  std::size_t pos = AppendDigits(text, SkipSign(text, 0, number.negative), mantissa);
  const auto integerDigits = static_cast<std::int64_t>(mantissa.size());
  if (pos < text.size() && text[pos] == decimalSeparator) pos = AppendDigits(text, pos + 1, mantissa);
  std::int64_t exponent = 0;
  if (mantissa.empty() || ReadExponent(text, pos, exponent) != text.size()) return std::nullopt;

  const std::size_t firstSignificant = mantissa.find_first_not_of('0');
  if (firstSignificant == std::string::npos) return number;
  const std::size_t lastSignificant = mantissa.find_last_not_of('0');
  number.digits = mantissa.substr(firstSignificant, lastSignificant - firstSignificant + 1);
  number.pointPosition = integerDigits - static_cast<std::int64_t>(firstSignificant) + exponent;
  return number;
}

// The double nearest to the number; nothing when it is too large for a double.
std::optional<double> ToDouble(const DecimalNumber& number) {
  double magnitude = 0;
  if (!number.digits.empty()) {
    const std::string scientific = "0." + number.digits + "e" + std::to_string(number.pointPosition);
    const auto [end, error] = std::from_chars(scientific.data(), scientific.data() + scientific.size(), magnitude);
    if (error == std::errc::result_out_of_range && number.pointPosition > 0) return std::nullopt;
    if (error != std::errc{}) magnitude = 0;  // too small to tell from zero
  }
  return number.negative ? -magnitude : magnitude;
}

std::optional<ReadNumber> ReadCommaDecimal(std::string_view text) {
  std::optional<DecimalNumber> decimal = ParseDecimal(text, kDecimalSeparator);
  if (!decimal) return std::nullopt;
  std::optional<double> value = ToDouble(*decimal);
  if (!value) return std::nullopt;
  return ReadNumber{std::move(*decimal), *value};
}

// The shortest decimal text that reads back as the same double, as a decimal number.
DecimalNumber DecimalOf(double finiteValue) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, finiteValue);
  return ParseDecimal(std::string_view(buffer, static_cast<std::size_t>(end - buffer)), '.').value();
}

std::string WithoutBlanks(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    if (text.substr(pos).starts_with(kNonBreakingSpace))
      ++pos;
    else if (text[pos] != ' ')
      kept += text[pos];
  }
  return kept;
}

std::string CashNumberText(std::string_view text) {
  std::string number = WithoutBlanks(text);
  // Only the "z" of "zł" may be either case; "PLN" may follow the number before it.
  if (number.ends_with("zł") || number.ends_with("Zł")) number.resize(number.size() - std::string_view("zł").size());
  constexpr std::string_view kPln = "PLN";
  if (number.size() >= kPln.size() && SameTextIgnoringCase(std::string_view(number).substr(number.size() - 3), kPln))
    number.resize(number.size() - kPln.size());
  return number;
}

std::string PercentNumberText(std::string_view text) {
  std::string number = WithoutBlanks(text);
  if (number.ends_with('%')) number.pop_back();
  return number;
}

using NumberTextOf = std::string (*)(std::string_view);

double TextToFloat(std::string_view text, NumberTextOf numberTextOf) {
  std::optional<ReadNumber> number = ReadCommaDecimal(numberTextOf(text));
  if (!number) throw EConvertError(FormatText("„%s” nie jest prawidłową wartością liczbową.", {text}));
  return number->value;
}

bool TryTextToFloat(std::string_view text, NumberTextOf numberTextOf, double& value) {
  std::optional<ReadNumber> number = ReadCommaDecimal(numberTextOf(text));
  if (number) value = number->value;
  return number.has_value();
}

// Adds one unit in the last place; true when it carries out of the first digit.
bool IncrementDigits(std::string& digits) {
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
    if (*digit != '9') {
      ++*digit;
      return false;
    }
    *digit = '0';
  }
  return true;
}

struct RoundedDecimal {
  bool negative = false;
  std::string integerDigits;
  std::string fractionDigits;
};

RoundedDecimal RoundHalfAwayFromZero(const DecimalNumber& number, int decimals) {
  // kept: the digits up to the last decimal place; integerLength: how many of them precede ",".
  const std::int64_t keep = number.pointPosition + decimals;
  std::string kept;
  std::int64_t integerLength = -decimals;
  if (keep >= 0) {
    integerLength = number.pointPosition;
    const auto available = static_cast<std::int64_t>(number.digits.size());
    kept = number.digits.substr(0, static_cast<std::size_t>(std::min(keep, available)));
    kept.append(static_cast<std::size_t>(std::max<std::int64_t>(keep - available, 0)), '0');
    const bool roundsUp = keep < available && number.digits[static_cast<std::size_t>(keep)] >= '5';
    if (roundsUp && IncrementDigits(kept)) {
      kept = "1" + kept;
      ++integerLength;
    }
  }
  RoundedDecimal rounded;
  rounded.negative = number.negative && kept.find_first_not_of('0') != std::string::npos;
  if (integerLength > 0) {
    rounded.integerDigits = kept.substr(0, static_cast<std::size_t>(integerLength));
    rounded.fractionDigits = kept.substr(static_cast<std::size_t>(integerLength));
  } else {
    rounded.integerDigits = "0";
    rounded.fractionDigits = std::string(static_cast<std::size_t>(-integerLength), '0') + kept;
  }
  return rounded;
}

std::string GroupThousands(std::string_view integerDigits) {
  std::string grouped;
  for (std::size_t i = 0; i < integerDigits.size(); ++i) {
    if (i > 0 && (integerDigits.size() - i) % 3 == 0) grouped += ' ';
    grouped += integerDigits[i];
  }
  return grouped;
}

std::string WriteDecimal(const DecimalNumber& number, const NumberPicture& picture) {
  RoundedDecimal rounded = RoundHalfAwayFromZero(number, picture.decimals);
  if (picture.optionalDecimals) {
    const std::size_t lastSignificant = rounded.fractionDigits.find_last_not_of('0');
    rounded.fractionDigits.resize(lastSignificant == std::string::npos ? 0 : lastSignificant + 1);
  }
  std::string text = rounded.negative ? "-" : "";
  text += GroupThousands(rounded.integerDigits);
  if (!rounded.fractionDigits.empty()) text += kDecimalSeparator + rounded.fractionDigits;
  text += picture.suffix;
  return text;
}

std::string WriteDouble(double value, const NumberPicture& picture) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  return WriteDecimal(DecimalOf(value), picture);
}

std::optional<std::string> ReformatText(std::string_view text, NumberTextOf numberTextOf,
                                        const NumberPicture& picture) {
  std::optional<ReadNumber> number = ReadCommaDecimal(numberTextOf(text));
  if (!number) return std::nullopt;
  return WriteDecimal(number->decimal, picture);
}

}  // namespace

double CashTextToFloat(std::string_view text) { return TextToFloat(text, CashNumberText); }

double CashTextToFloatDef(std::string_view text) {
  double amount = 0;
  return TryCashTextToFloat(text, amount) ? amount : 0;
}

bool TryCashTextToFloat(std::string_view text, double& amount) { return TryTextToFloat(text, CashNumberText, amount); }

bool TryCashTextToFloat(std::string_view text) {
  double ignored = 0;
  return TryCashTextToFloat(text, ignored);
}

double PercentTextToFloat(std::string_view text) { return TextToFloat(text, PercentNumberText); }

bool TryPercentTextToFloat(std::string_view text, double& percent) {
  return TryTextToFloat(text, PercentNumberText, percent);
}

bool TryPercentTextToFloat(std::string_view text) {
  double ignored = 0;
  return TryPercentTextToFloat(text, ignored);
}

std::string FormatCash(double amount) { return WriteDouble(amount, kCashPicture); }

std::string FormatPercent(double percent) { return WriteDouble(percent, kPercentPicture); }

std::optional<std::string> ReformatCashText(std::string_view text) {
  return ReformatText(text, CashNumberText, kCashPicture);
}

std::optional<std::string> ReformatPercentText(std::string_view text) {
  return ReformatText(text, PercentNumberText, kPercentPicture);
}

}  // namespace wzt
