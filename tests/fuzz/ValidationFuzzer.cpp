// Arbitrary bytes through every check, reader, formatter and key filter of field validation:
// nothing may crash, hang or throw (except the readers documented to throw EConvertError), and
// what the formatters write must read back as written.
#include "core/validation/Amounts.hpp"
#include "core/text/CharSets.hpp"
#include "core/validation/ContactDetails.hpp"
#include "core/validation/FieldChecks.hpp"
#include "core/validation/Identifiers.hpp"
#include "core/validation/KeyFilters.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr wzt::CalendarDate kToday{2025, 6, 15};

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

// Below this a double tells every grosz (and every hundredth of a percent) apart, so what is
// written reads back as the same text.
constexpr double kExactLimit = 1e13;

// Money and percentage readers agree with each other, and what they write reads back unchanged.
void FuzzAmounts(std::string_view text) {
  double amount = 0;
  const bool isAmount = wzt::TryCashTextToFloat(text, amount);
  bool threw = false;
  try {
    Require(wzt::CashTextToFloat(text) == amount);
  } catch (const wzt::EConvertError&) {
    threw = true;
  }
  Require(threw != isAmount);
  Require(wzt::CashTextToFloatDef(text) == (isAmount ? amount : 0));
  if (isAmount) {
    const std::string written = wzt::FormatCash(amount);
    Require(!(std::fabs(amount) < kExactLimit) || wzt::FormatCash(wzt::CashTextToFloat(written)) == written);
    const std::string reformatted = wzt::ReformatCashText(text).value();
    Require(wzt::ReformatCashText(reformatted) == reformatted);
  }
  double percent = 0;
  if (wzt::TryPercentTextToFloat(text, percent)) {
    const std::string written = wzt::FormatPercent(percent);
    Require(!(std::fabs(percent) < kExactLimit) || wzt::FormatPercent(wzt::PercentTextToFloat(written)) == written);
    Require(wzt::ReformatPercentText(wzt::ReformatPercentText(text).value()).has_value());
  }
}

void FuzzIdentifiers(std::string_view text) {
  wzt::CheckNIP(text);
  wzt::CheckREGON(text);
  wzt::CheckKRS(text);
  wzt::CheckDorvaNo(text);
  const std::string formatted = wzt::FormatIBAN(text);
  if (wzt::CheckIBAN(text)) Require(wzt::CheckIBAN(formatted) && wzt::FormatIBAN(formatted) == formatted);
  wzt::CharsAllInSet(text, wzt::kEmailChars);
  Require(wzt::CharsAllInSet(wzt::KeepCharsInSet(text, wzt::kEmailChars), wzt::kEmailChars));
}

void FuzzFieldChecks(std::string_view text) {
  for (int kind = 0; kind <= static_cast<int>(wzt::ValueKind::PostalCode); ++kind) {
    const auto valueKind = static_cast<wzt::ValueKind>(kind);
    const wzt::ValueCheck check = wzt::CheckValue(valueKind, text, kToday);
    Require(check.valid == check.message.empty());
    const wzt::FieldExitCheck exit = wzt::CheckFieldOnExit(valueKind, text, kToday);
    if (exit.newText) Require(wzt::CheckFieldOnExit(valueKind, *exit.newText, kToday).valid);
  }
  if (auto date = wzt::ReadDateText(text, kToday)) Require(wzt::ReadDateText(wzt::FormatDate(*date), kToday) == date);
  wzt::EditApplicableState(text.size() % 2 == 0, text);
  wzt::EditNieDotyczyAsksConfirmation(text);
}

// The first character is typed into a field holding the rest.
void FuzzKeyFilters(std::string_view text) {
  if (text.empty()) return;
  std::size_t pos = 0;
  char32_t typed = 0;
  wzt::NextUtf8Char(text, pos, typed);
  const std::string_view field = text.substr(pos);
  for (int filter = 0; filter <= static_cast<int>(wzt::KeyFilter::Email); ++filter)
    wzt::FilterKeyPress(static_cast<wzt::KeyFilter>(filter), field, typed);
  wzt::DateEditChangeHint(field, false);
  wzt::UnstorableTextHint(field);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  FuzzAmounts(text);
  FuzzIdentifiers(text);
  FuzzFieldChecks(text);
  FuzzKeyFilters(text);
  return 0;
}
