#include "core/text/NumberText.hpp"

#include "core/text/CharSets.hpp"

#include <algorithm>
#include <charconv>

namespace wzt {
namespace {

template <typename Int>
std::optional<Int> ReadIntegerAs(std::string_view text) {
  text = TrimmedEditText(text);
  const bool signed_ = !text.empty() && (text.front() == '+' || text.front() == '-');
  const std::size_t firstDigit = signed_ ? 1 : 0;
  if (firstDigit >= text.size() || !IsDigit(static_cast<unsigned char>(text[firstDigit]))) return std::nullopt;
  // from_chars reads a minus sign but not a plus sign.
  if (text.front() == '+') text.remove_prefix(1);
  Int value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || stop != text.data() + text.size()) return std::nullopt;
  return value;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::optional<int> ReadIntegerText(std::string_view text) { return ReadIntegerAs<int>(text); }
std::optional<long long> ReadLongIntegerText(std::string_view text) { return ReadIntegerAs<long long>(text); }

bool SameAsciiWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

}  // namespace wzt
