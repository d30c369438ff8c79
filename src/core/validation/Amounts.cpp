/*
 * Reads and writes amounts of money ("zł") and percentages as Polish texts with a decimal comma.
 * Reading strips spaces, no-break spaces and the unit, parses the rest exactly with Decimal and
 * keeps the nearest double as well. Unreadable text, or text too large for a double, gives
 * nullopt, false or EConvertError depending on the entry point. Writing rounds half away from zero
 * through Decimal::Rounded, groups thousands with spaces and appends the unit; a double first
 * becomes its shortest Decimal. The Reformat functions chain both steps to turn typed text into
 * the written form.
 */
#include "core/validation/Amounts.hpp"

#include "core/text/Format.hpp"
#include "core/text/TextCase.hpp"
#include "core/text/CharSets.hpp"

#include <cmath>

namespace wzt {
namespace {

// How a number is written: decimals after rounding, whether trailing zeros of the fraction are
// dropped ("#" places) and the literal that follows.
struct NumberPicture {
  int decimals;
  bool optionalDecimals;
  std::string_view suffix;
};

// Cash always shows two decimals ("12,50 zł"); a percent drops trailing fraction zeros ("12,5 %",
// "12 %").
constexpr NumberPicture kCashPicture{2, false, " zł"};
constexpr NumberPicture kPercentPicture{2, true, " %"};

constexpr char kDecimalSeparator = ',';
constexpr std::string_view kNonBreakingSpace = "\u00A0";

// The exact value and its nearest double, both taken from the same text.
struct ReadNumber {
  Decimal exact;
  double value = 0;
};

// A number too large for a double is none; one too small to tell from zero is zero, exactly too,
// which keeps every sum of read numbers within a few hundred digits.
std::optional<ReadNumber> ReadCommaDecimal(std::string_view text) {
  std::optional<Decimal> exact = Decimal::Parse(text, kDecimalSeparator);
  if (!exact) return std::nullopt;
  std::optional<double> value = exact->ToDouble();
  if (!value) return std::nullopt;
  // A value that becomes 0 as a double is stored as exact zero too: ReadNumber{} holds the default
  // zero Decimal, so 1e-400 reads as zero in both fields.
  if (*value == 0) return ReadNumber{};
  return ReadNumber{std::move(*exact), *value};
}

std::string WithoutBlanks(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    // The no-break space is two bytes in UTF-8; the ++pos here together with the loop's ++pos
    // skips both.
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
  // Compares the last three bytes ignoring case, so "pln" and "Pln" are stripped as well.
  if (number.size() >= kPln.size() && SameTextIgnoringCase(std::string_view(number).substr(number.size() - 3), kPln))
    number.resize(number.size() - kPln.size());
  return number;
}

std::string PercentNumberText(std::string_view text) {
  std::string number = WithoutBlanks(text);
  // Only one trailing '%' is removed; "5%%" keeps one and fails to parse.
  if (number.ends_with('%')) number.pop_back();
  return number;
}

using NumberTextOf = std::string (*)(std::string_view);

ReadNumber ReadOrThrow(std::string_view text, NumberTextOf numberTextOf) {
  std::optional<ReadNumber> number = ReadCommaDecimal(numberTextOf(text));
  // The message quotes the text as given, unit and blanks included.
  if (!number) throw EConvertError(FormatText("„%s” nie jest prawidłową wartością liczbową.", {text}));
  return std::move(*number);
}

double TextToFloat(std::string_view text, NumberTextOf numberTextOf) { return ReadOrThrow(text, numberTextOf).value; }

bool TryTextToFloat(std::string_view text, NumberTextOf numberTextOf, double& value) {
  std::optional<ReadNumber> number = ReadCommaDecimal(numberTextOf(text));
  if (number) value = number->value;
  return number.has_value();
}

// Counts groups from the right: "1234567" gives "1 234 567". The plain space used here is one of
// the blanks WithoutBlanks removes, so written amounts read back.
std::string GroupThousands(std::string_view integerDigits) {
  std::string grouped;
  for (std::size_t i = 0; i < integerDigits.size(); ++i) {
    if (i > 0 && (integerDigits.size() - i) % 3 == 0) grouped += ' ';
    grouped += integerDigits[i];
  }
  return grouped;
}

std::string WriteDecimal(const Decimal& number, const NumberPicture& picture) {
  Decimal::Fixed rounded = number.Rounded(picture.decimals);
  if (picture.optionalDecimals) {
    // Trims only under optional decimals: "50" becomes "5". "00" finds no significant digit and
    // becomes empty, so no separator is written and 12.00 gives "12 %".
    const std::size_t lastSignificant = rounded.FractionDigits.find_last_not_of('0');
    rounded.FractionDigits.resize(lastSignificant == std::string::npos ? 0 : lastSignificant + 1);
  }
  std::string text = rounded.Negative ? "-" : "";
  text += GroupThousands(rounded.IntegerDigits);
  if (!rounded.FractionDigits.empty()) text += kDecimalSeparator + rounded.FractionDigits;
  text += picture.suffix;
  return text;
}

std::string WriteDouble(double value, const NumberPicture& picture) {
  // NaN and the infinities have no Decimal form, so they get fixed texts without the unit.
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  return WriteDecimal(Decimal::FromDouble(value), picture);
}

std::optional<std::string> ReformatText(std::string_view text, NumberTextOf numberTextOf,
                                        const NumberPicture& picture) {
  std::optional<ReadNumber> number = ReadCommaDecimal(numberTextOf(text));
  if (!number) return std::nullopt;
  return WriteDecimal(number->exact, picture);
}

}  // namespace

double CashTextToFloat(std::string_view text) { return TextToFloat(text, CashNumberText); }

// Zero, instead of an exception, for text that cannot be read.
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

std::optional<Decimal> ReadCashAmount(std::string_view text) {
  std::optional<ReadNumber> number = ReadCommaDecimal(CashNumberText(text));
  if (!number) return std::nullopt;
  return std::move(number->exact);
}

std::optional<Decimal> ReadPercentAmount(std::string_view text) {
  std::optional<ReadNumber> number = ReadCommaDecimal(PercentNumberText(text));
  if (!number) return std::nullopt;
  return std::move(number->exact);
}

// Throws EConvertError for text that cannot be read, unlike ReadPercentAmount.
Decimal PercentTextToAmount(std::string_view text) { return ReadOrThrow(text, PercentNumberText).exact; }

// Zero for text that cannot be read, like CashTextToFloatDef for doubles.
Decimal CashAmountDef(std::string_view text) { return ReadCashAmount(text).value_or(Decimal()); }

Decimal CashTextToAmount(std::string_view text) { return ReadOrThrow(text, CashNumberText).exact; }

std::string FormatCash(const Decimal& amount) { return WriteDecimal(amount, kCashPicture); }

std::string FormatPercent(const Decimal& percent) { return WriteDecimal(percent, kPercentPicture); }

std::optional<std::string> ReformatCashText(std::string_view text) {
  return ReformatText(text, CashNumberText, kCashPicture);
}

std::optional<std::string> ReformatPercentText(std::string_view text) {
  return ReformatText(text, PercentNumberText, kPercentPicture);
}

}  // namespace wzt
