#pragma once
#include "core/validation/KeyFilters.hpp"

#include <functional>
#include <optional>

class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QString;

namespace wzt::app {

// The printable character a key press carries; nothing for control characters and keys without
// text, which the field handles itself.
std::optional<char32_t> TypedCharacter(const QKeyEvent& key);

// The character a field's key filter judges: a printable one, or Enter as a carriage return (the
// money fields act on it). Other control keys are left to the field.
std::optional<char32_t> FilteredCharacter(const QKeyEvent& key);

// The text a typed character joins: the field's text without its selection, which typing replaces.
QString TextTypedInto(const QLineEdit& field);

// The verdict of an amount's key filter (`judge`) on a typed character. People type a full stop
// (or the keypad's decimal key) for the decimal point: typed into an amount that has no decimal
// comma yet, it is judged, and inserted, as the comma; a second one is refused with the rest.
// Only typing is mended so: a pasted or stored "12.50" is still no amount.
KeyPressResult JudgeAmountKey(char32_t typed, const QString& textTypedInto,
                              const std::function<KeyPressResult(char32_t)>& judge);

// Carries out a key filter's verdict on a character typed into a field: true when the key is
// dealt with (inserted as another character, the text rewritten, or refused with the default
// beep and the hint, if any, shown), false when the field is to insert the character itself.
bool ApplyKeyPressResult(QLineEdit& edit, const KeyPressResult& result,
                         const std::function<void(const BalloonHint&)>& showHint);
bool ApplyKeyPressResult(QPlainTextEdit& memo, const KeyPressResult& result,
                         const std::function<void(const BalloonHint&)>& showHint);

}  // namespace wzt::app
