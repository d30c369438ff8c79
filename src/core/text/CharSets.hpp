#pragma once
#include "core/text/Cp1250.hpp"

#include <stdexcept>
#include <string>
#include <string_view>

namespace wzt {

// A set of characters (code points) that a field accepts. Small sets only: membership is a scan.
class CharSet {
 public:
  constexpr CharSet(std::u32string_view members) : members_(members) {}
  bool Contains(char32_t c) const { return members_.find(c) != std::u32string_view::npos; }

 private:
  std::u32string_view members_;
};

inline constexpr CharSet kDigits{U"0123456789"};
inline constexpr CharSet kDigitsSpaces{U"0123456789 "};
inline constexpr CharSet kDigitsSpacesHyphens{U"0123456789 -"};

// The characters an e-mail address may hold: codes 33 to 126 except the double quote, the
// backslash and ( ) , : ; < > [ ]
inline constexpr CharSet kEmailChars{
    U"!#$%&'*+-./0123456789=?@ABCDEFGHIJKLMNOPQRSTUVWXYZ^_`abcdefghijklmnopqrstuvwxyz{|}~"};

inline constexpr std::string_view kCharDigitToValueError = "CharDigitToValue() >> invalid char!";

// A conversion that the caller asked for and that cannot be done (a non-digit given as a digit, a
// text that is not an amount). The message is meant for the error box.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// True when every character of a UTF-8 text is in the set; true for the empty text. A malformed
// byte is in no set.
bool CharsAllInSet(std::string_view text, CharSet set);

// The text without the characters outside the set (malformed bytes dropped too), order kept.
std::string KeepCharsInSet(std::string_view text, CharSet set);

// 0..9 for "0".."9"; throws EConvertError("CharDigitToValue() >> invalid char!") for anything else.
int CharDigitToValue(char32_t c);

bool IsDigit(char32_t c);

// Fixed-layout texts are described by a picture: "9" stands for a digit, "A" for a capital letter
// "A".."Z", any other character for itself.
// The first position at which the text breaks the picture, looking as far as both reach; npos
// when there is none.
std::size_t FirstPictureMismatch(std::string_view text, std::string_view picture);
// The whole text fits the whole picture.
bool MatchesPicture(std::string_view text, std::string_view picture);

// The text of an edit field as the checks see it: characters of code 32 or less removed from
// both ends. The field itself keeps its text.
// Inline: the table format trims every name and value of every cell's style.
inline std::string_view TrimmedEditText(std::string_view text) {
  auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Calls visit(valid, character, bytes) for every character of a UTF-8 text: a malformed byte is
// passed alone with valid == false. Stops early when visit returns false.
template <typename Visit>
void ForEachUtf8Char(std::string_view text, Visit visit) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    char32_t c = 0;
    const bool valid = NextUtf8Char(text, pos, c);
    if (!visit(valid, c, text.substr(start, pos - start))) return;
  }
}

// Number of characters of a UTF-8 text; each malformed byte counts as one.
std::size_t CharCount(std::string_view text);

}  // namespace wzt
