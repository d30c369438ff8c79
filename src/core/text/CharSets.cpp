/*
 * Checks and filters UTF-8 texts by character set and by fixed-layout picture. The set functions
 * and CharCount walk the text with ForEachUtf8Char, which hands over each malformed byte alone,
 * marked invalid. The picture functions compare single bytes, so a character of several bytes
 * takes several picture positions.
 */
#include "core/text/CharSets.hpp"

#include <algorithm>

namespace wzt {

bool CharsAllInSet(std::string_view text, CharSet set) {
  bool allIn = true;
  ForEachUtf8Char(text, [&](bool valid, char32_t c, std::string_view) {
    // A false here stops the walk, so allIn holds the verdict on the first character that fails.
    allIn = valid && set.Contains(c);
    return allIn;
  });
  return allIn;
}

std::string KeepCharsInSet(std::string_view text, CharSet set) {
  std::string kept;
  ForEachUtf8Char(text, [&](bool valid, char32_t c, std::string_view bytes) {
    if (valid && set.Contains(c)) kept += bytes;
    return true;
  });
  return kept;
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

int CharDigitToValue(char32_t c) {
  if (!IsDigit(c)) throw EConvertError(std::string(kCharDigitToValueError));
  return static_cast<int>(c - U'0');
}

std::size_t FirstPictureMismatch(std::string_view text, std::string_view picture) {
  auto fits = [](char c, char wanted) {
    if (wanted == '9') return IsDigit(c);
    if (wanted == 'A') return c >= 'A' && c <= 'Z';
    return c == wanted;
  };
  // "12" against "99-999" yields npos here; only MatchesPicture's size check rejects it.
  const std::size_t length = std::min(text.size(), picture.size());
  for (std::size_t i = 0; i < length; ++i)
    if (!fits(text[i], picture[i])) return i;
  return std::string_view::npos;
}

bool MatchesPicture(std::string_view text, std::string_view picture) {
  return text.size() == picture.size() && FirstPictureMismatch(text, picture) == std::string_view::npos;
}

std::size_t CharCount(std::string_view text) {
  std::size_t count = 0;
  ForEachUtf8Char(text, [&](bool, char32_t, std::string_view) {
    ++count;
    return true;
  });
  return count;
}

}  // namespace wzt
