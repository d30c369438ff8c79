#pragma once
#include "core/validation/BalloonHint.hpp"

#include <optional>
#include <string>
#include <string_view>

// The rules that run for every character typed into a field. The window passes the field's text
// before the character is added (the caret and any selection do not matter) and the character;
// characters below code 32 (Backspace, Enter, Ctrl combinations) always pass, except Enter in a
// money field.
namespace wzt {

struct KeyPressResult {
  enum class Action {
    Pass,         // insert the typed character
    PassAs,       // insert `character` in place of the typed one
    Refuse,       // drop the character and sound the default beep; show `hint`, when there is one
    ReplaceText,  // consume the key without a beep and set the field's whole text to `newText`
  };
  Action action = Action::Pass;
  char32_t character = 0;           // Pass and PassAs: the character to insert
  std::optional<BalloonHint> hint;  // Refuse only: a typing hint ("Wskazówka", information icon)
                                    // or, for Enter in a money field, the money message
  std::string newText;              // ReplaceText only

  static KeyPressResult Passed(char32_t c) { return {Action::Pass, c, std::nullopt, {}}; }
  static KeyPressResult PassedAs(char32_t c) { return {Action::PassAs, c, std::nullopt, {}}; }
  static KeyPressResult Refused(std::optional<BalloonHint> hint = std::nullopt) {
    return {Action::Refuse, 0, std::move(hint), {}};
  }
  static KeyPressResult TextReplaced(std::string text) {
    return {Action::ReplaceText, 0, std::nullopt, std::move(text)};
  }
};

// Which filter a field uses; the comments name the handlers of the original window.
enum class KeyFilter {
  AnyText,          // every field without a filter of its own: what Windows-1250 can store
  NIP,              // NIPKeyPress: space, "-", digits
  REGON,            // REGONKeyPress: space, "-", digits
  KRS,              // KRSKeyPress: digits only
  DorvaNo,          // DorvaNoKeyPress
  Currency,         // CurrencyKeyPress
  Date,             // DateKeyPress: "-", digits
  PostalCode,       // A1_KodPocztowyKeyPress: "-", digits
  Phone,            // PhoneKeyPress: space, "+", digits
  PositiveInteger,  // PositiveIntegerKeyPress: digits
  Email,            // A1_EmailKeyPress: kEmailChars
};

KeyPressResult FilterKeyPress(KeyFilter filter, std::string_view fieldText, char32_t typed);

// Anything Windows-1250 can store passes; any other character is refused with a hint, so that
// nothing typed is later saved as "?".
KeyPressResult AnyTextKeyPress(char32_t typed);

// Guided entry of the registry number "99A9999A9": a lower-case "a".."z" becomes the capital;
// with n characters in the trimmed field, position n + 1 must be a digit or a capital letter as
// the picture says, else the character is refused with the hint "Oczekiwano cyfry!" or
// "Oczekiwano litery!" and the pattern; from the ninth character on everything is refused, with
// the hint "Numer DORVA jest prawidłowy." when the trimmed field holds a valid number.
KeyPressResult DorvaNoKeyPress(std::string_view fieldText, char32_t typed);

// Space, ",", "-", digits and the letters of "zł" and "PLN" in either case (no full stop). Enter
// in a field whose trimmed text is neither empty nor "(Nie dotyczy)" rewrites an amount in the
// money format at once; a text that is not an amount is kept, and Enter is refused with the money
// message (title "Błąd weryfikacji!", error icon). In an empty field Enter passes.
KeyPressResult CurrencyKeyPress(std::string_view fieldText, char32_t typed);

// After every change of a date field's text: the hint "prawidłowy format Daty to "RRRR-MM-DD""
// when the first ten characters break the picture "9999-99-99" as far as they reach. Nothing
// for "(Nie dotyczy)" or while the balloon is already shown at this field.
std::optional<BalloonHint> DateEditChangeHint(std::string_view fieldText, bool balloonShownAtThisField);

// For pasted text: the same hint as AnyTextKeyPress gives when the text holds a character
// Windows-1250 cannot store (or malformed UTF-8); nothing otherwise.
std::optional<BalloonHint> UnstorableTextHint(std::string_view text);

// Text that reached a field without being typed (pasted, dropped) as if typed character by
// character: what the filter refuses is left out, so the field never holds what typing could not
// have put there.
std::string FilterInsertedText(KeyFilter filter, std::string_view text);

}  // namespace wzt
