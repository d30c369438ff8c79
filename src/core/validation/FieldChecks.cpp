/*
 * Turns a field's text into verdicts. CheckValue sends each ValueKind to its rule in the amount,
 * identifier, date and contact modules and pairs a failure with that kind's message.
 * CheckFieldOnExit trims the text, lets empty and not-applicable texts through and asks CheckValue
 * about the rest. The not-applicable helpers decide only the field's text and enabled state and
 * leave the display to the window.
 */
#include "core/validation/FieldChecks.hpp"

#include "core/validation/Amounts.hpp"
#include "core/text/CharSets.hpp"
#include "core/validation/ContactDetails.hpp"
#include "core/validation/Identifiers.hpp"
#include "core/validation/Messages.hpp"

namespace wzt {
namespace {

// A valid verdict never carries a message, so a caller may show the message whenever valid is
// false.
ValueCheck Verdict(bool valid, std::string_view message) {
  if (valid) return {true, {}, std::nullopt};
  return {false, message, std::nullopt};
}

// Validity is simply whether the reformatter produced a text; that text is then kept as
// displayText.
ValueCheck DisplayVerdict(std::optional<std::string> displayText, std::string_view message) {
  ValueCheck check = Verdict(displayText.has_value(), message);
  check.displayText = std::move(displayText);
  return check;
}

std::optional<std::string> FormattedIBAN(std::string_view text) {
  if (!CheckIBAN(text)) return std::nullopt;
  return FormatIBAN(text);
}

}  // namespace

ValueCheck CheckValue(ValueKind kind, std::string_view text, CalendarDate today) {
  switch (kind) {
    case ValueKind::NIP:
      return Verdict(CheckNIP(text), kNipMessage);
    case ValueKind::REGON:
      return Verdict(CheckREGON(text), kRegonMessage);
    case ValueKind::KRS:
      return Verdict(CheckKRS(text), kKrsMessage);
    case ValueKind::DorvaNo:
      return Verdict(CheckDorvaNo(text), kDorvaNoMessage);
    case ValueKind::IBAN:
      return DisplayVerdict(FormattedIBAN(text), kIbanMessage);
    case ValueKind::Cash:
      return DisplayVerdict(ReformatCashText(text), kCashMessage);
    case ValueKind::Percent:
      return DisplayVerdict(ReformatPercentText(text), kPercentMessage);
    case ValueKind::Date:
      return Verdict(ReadDateText(text, today).has_value(), kDateMessage);
    case ValueKind::Phone:
      return Verdict(IsPhoneNumber(text), kPhoneMessage);
    case ValueKind::Email:
      return Verdict(IsEmailAddress(text), kEmailMessage);
    case ValueKind::WebAddress:
      return Verdict(IsWebAddress(text), kWebAddressMessage);
    case ValueKind::PostalCode:
      return Verdict(IsPostalCode(text), kPostalCodeMessage);
  }
  // Reached only for a value outside the enumeration; such a kind fails with an empty message.
  return Verdict(false, {});
}

FieldExitCheck CheckFieldOnExit(ValueKind kind, std::string_view fieldText, CalendarDate today) {
  const std::string_view trimmed = TrimmedEditText(fieldText);
  // A NIP field must hold a NIP even when marked not applicable.
  const bool exempt = trimmed.empty() || (trimmed == kNieDotyczy && kind != ValueKind::NIP);
  if (exempt) return {};
  ValueCheck check = CheckValue(kind, trimmed, today);
  if (!check.valid) return {false, check.message, std::nullopt};
  // The display text is compared with the untrimmed field text, so "  1 234,50 zł" is rewritten to
  // "1 234,50 zł" although the amount is unchanged. The display texts for Percent and IBAN are
  // dropped here.
  const bool rewritten = kind == ValueKind::Cash && check.displayText != fieldText;
  return {true, {}, rewritten ? std::move(check.displayText) : std::nullopt};
}

EditApplicability EditApplicableState(bool applicable, std::string_view fieldText) {
  if (!applicable) return {false, std::string(kNieDotyczy)};
  // Only the exact text "(Nie dotyczy)" is cleared when the field applies again; any other text
  // the user left stays.
  return {true, fieldText == kNieDotyczy ? std::string() : std::string(fieldText)};
}

bool EditNieDotyczyAsksConfirmation(std::string_view fieldText) {
  return !fieldText.empty() && fieldText != kNieDotyczy;
}

}  // namespace wzt
