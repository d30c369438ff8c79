#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace wzt {

// A whole number as the user types it and as tables store it: blanks around it, an optional
// sign, decimal digits ("007" is 7), within the range of a 32-bit int. Nothing for any other text.
std::optional<int> ReadIntegerText(std::string_view text);

// The same within the range of a 64-bit integer, for sums that outgrow a 32-bit one.
std::optional<long long> ReadLongIntegerText(std::string_view text);

// Whether two texts are equal ignoring the case of A to Z. Meant for comparing with ASCII words
// (the table format's words, "(Nie dotyczy)"): no other letter folds to one of them, so this
// answers as SameTextIgnoringCase does, without its conversions, for texts read once per cell.
// Inline, so that the lengths are compared before any call: the table format tries every word of
// a cell's class against every word it knows.
inline bool SameAsciiWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

}  // namespace wzt
