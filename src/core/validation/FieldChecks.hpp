#pragma once
#include "core/validation/Dates.hpp"

#include <optional>
#include <string>
#include <string_view>

// The checks that run when the user leaves a field, and the rules around the not-applicable
// value "(Nie dotyczy)". Pure functions: the window shows what they return.
namespace wzt {

// The kinds of value a field or a checking tool can hold.
enum class ValueKind { NIP, REGON, KRS, DorvaNo, IBAN, Cash, Percent, Date, Phone, Email, WebAddress, PostalCode };

// The verdict on one value.
struct ValueCheck {
  bool valid = false;
  std::string_view message;                // when not valid: the kind's message (Messages.hpp)
  std::optional<std::string> displayText;  // when valid, for Cash, Percent and IBAN: the value in
                                           // its display form ("1 234,50 zł", "12,5 %", "PL70 1020 ...")
};

// The kind's rule applied to the text exactly as given (no trimming, no exemptions).
ValueCheck CheckValue(ValueKind kind, std::string_view text, CalendarDate today);

// What leaving a field leads to.
struct FieldExitCheck {
  // False: show an error notification titled "Błąd weryfikacji!" with `message`, linked to the
  // field. Leaving the field is never prevented.
  bool valid = true;
  std::string_view message;
  // Set when the field's text is to be replaced: a valid money text rewritten in the money format
  // ("1234,5" becomes "1 234,50 zł"), only when that differs from the field's text.
  std::optional<std::string> newText;
};

// The field's text is trimmed (characters of code 32 or less at both ends); an empty text and
// "(Nie dotyczy)" pass without a message, except in a NIP field, where "(Nie dotyczy)" is
// reported as an invalid NIP. Other texts must pass CheckValue. Only money fields are rewritten.
FieldExitCheck CheckFieldOnExit(ValueKind kind, std::string_view fieldText, CalendarDate today);

// A field that applies only under a condition: enabled when it applies; a field that does not
// apply holds "(Nie dotyczy)", and one that applies again loses exactly that text.
struct EditApplicability {
  bool enabled = true;
  std::string text;
};
EditApplicability EditApplicableState(bool applicable, std::string_view fieldText);

// Whether inserting "(Nie dotyczy)" asks "Aktualna kontrolka nie jest pusta! ..." first (Yes,
// Cancel): only when the field holds some other text.
bool EditNieDotyczyAsksConfirmation(std::string_view fieldText);

}  // namespace wzt
