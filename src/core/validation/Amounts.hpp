#pragma once
#include "core/text/CharSets.hpp"  // EConvertError
#include "core/text/Decimal.hpp"

#include <optional>
#include <string>
#include <string_view>

// Money amounts and percentages as the user types and reads them: "," is the decimal separator,
// a space groups thousands, money is written "1 234,50 zł" and percentages "12,5 %".
//
// Reading: every space (and non-breaking space) is dropped; a money text may end with "zł" (the
// "z" in either case) and then "PLN" (any case), a percentage with "%"; the rest is an optional
// sign, digits with an optional "," fraction (at least one digit in all) and an optional exponent
// ("1,5e3"). The full stop is no decimal separator. A number too large for a double is not an
// amount; one too small to tell from zero reads as zero.
//
// Writing rounds half away from zero on the decimal digits, never on the binary double: a double
// is first turned into the shortest decimal text that reads back as the same double, so 1,005
// (stored as 1.00499999999999989...) is written "1,01 zł".
namespace wzt {

// Picture formats of the two kinds, as a spreadsheet understands them.
inline constexpr std::string_view kCashFormat = "#,##0.00 zł";
inline constexpr std::string_view kPercentFormat = "#,##0.## %";

// The amount of a money text; throws EConvertError (with a Polish message) when it is not one.
double CashTextToFloat(std::string_view text);
// The amount, or 0 when the text is not an amount.
double CashTextToFloatDef(std::string_view text);
// Whether the text is an amount; the amount goes to amount when it is.
bool TryCashTextToFloat(std::string_view text, double& amount);
bool TryCashTextToFloat(std::string_view text);

// The same for percentages ("12,5 %", "12,5%" and "12,5" are all 12.5; nothing is divided by 100).
double PercentTextToFloat(std::string_view text);
bool TryPercentTextToFloat(std::string_view text, double& percent);
bool TryPercentTextToFloat(std::string_view text);

// The exact amount of a money text, for sums that must come out to the grosz; nothing (or zero
// for the Def form) when the text is not an amount.
std::optional<Decimal> ReadCashAmount(std::string_view text);
Decimal CashAmountDef(std::string_view text);
// The same, throwing EConvertError as CashTextToFloat does when the text is not an amount.
Decimal CashTextToAmount(std::string_view text);
// The exact percentage of a text, as the percentage readers above take it.
std::optional<Decimal> ReadPercentAmount(std::string_view text);
Decimal PercentTextToAmount(std::string_view text);

// "#,##0.00 zł": "1 234,50 zł", "-7,00 zł", "0,00 zł". A value that rounds to zero has no sign.
// Non-finite values (only from arithmetic, never from reading) are written "INF", "-INF", "NAN".
std::string FormatCash(double amount);
// "#,##0.## %": "12,5 %", "40 %", "0,33 %".
std::string FormatPercent(double percent);
// The same for exact numbers, rounded half away from zero on their digits: 0,035 gives "0,04 zł".
std::string FormatCash(const Decimal& amount);
std::string FormatPercent(const Decimal& percent);

// A money or percentage text written in its format, rounded on the digits as typed (so even
// "1,00499999999999999999" stays "1,00 zł"); nothing when the text is not one.
std::optional<std::string> ReformatCashText(std::string_view text);
std::optional<std::string> ReformatPercentText(std::string_view text);

}  // namespace wzt
