/*
 * Decides, per cell kind, whether the cell editor takes a typed character. Fixed kinds are checked
 * against constant character sets, while cash, date, email and phone cells go to the shared key
 * filters with the editor's current text. An account number's allowed characters depend on what is
 * already typed.
 */
#include "core/grid/CellKeyFilter.hpp"

#include "core/text/CharSets.hpp"

namespace wzt {
namespace {

constexpr CharSet kSignedDigits{U"-0123456789"};
constexpr CharSet kPercentChars{U"%-0123456789"};
constexpr CharSet kIbanStartChars{U" 0123456789P"};
constexpr CharSet kIbanAfterPChars{U" 0123456789L"};

KeyPressResult FromSet(CharSet passing, char32_t typed) {
  return passing.Contains(typed) ? KeyPressResult::Passed(typed) : KeyPressResult::Refused();
}

KeyPressResult IbanKeyPress(std::string_view fieldText, char32_t typed) {
  // Empty field: a space, a digit or "P". Text of exactly "P": a space, a digit or "L". Any other
  // text, "PL" included: only kDigits.
  if (fieldText.empty()) return FromSet(kIbanStartChars, typed);
  if (fieldText == "P") return FromSet(kIbanAfterPChars, typed);
  return FromSet(kDigits, typed);
}

}  // namespace

KeyPressResult CellEditorKeyPress(CellKind kind, std::string_view fieldText, char32_t typed) {
  // Anything below a space (code 32) is a control character and passes before the kind is looked
  // at.
  if (typed < 32) return KeyPressResult::Passed(typed);
  switch (kind) {
    case CellKind::Text:
    case CellKind::Empty:
      return AnyTextKeyPress(typed);
    case CellKind::Cash:
      return FilterKeyPress(KeyFilter::Currency, fieldText, typed);
    case CellKind::Date:
      return FilterKeyPress(KeyFilter::Date, fieldText, typed);
    case CellKind::Integer:
      return FromSet(kSignedDigits, typed);
    case CellKind::Percent:
      return FromSet(kPercentChars, typed);
    case CellKind::Email:
      return FilterKeyPress(KeyFilter::Email, fieldText, typed);
    case CellKind::Phone:
      return FilterKeyPress(KeyFilter::Phone, fieldText, typed);
    case CellKind::IBAN:
      return IbanKeyPress(fieldText, typed);
  }
  // Reached only by a CellKind value outside the listed enumerators, which the compiler cannot
  // rule out.
  return KeyPressResult::Refused();
}

}  // namespace wzt
