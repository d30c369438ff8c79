#include "core/text/NumberText.hpp"

#include "core/text/CharSets.hpp"

#include <algorithm>
#include <charconv>

namespace wzt {
namespace {

// Up to nine plain digits, the form of every number a table is written with; nothing for any
// other text. Read without from_chars, which costs more than the digits for a text this short.
std::optional<int> ReadPlainDigits(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

template <typename Int>
std::optional<Int> ReadIntegerAs(std::string_view text) {
  if (const std::optional<int> plain = ReadPlainDigits(text)) return *plain;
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

}  // namespace

std::optional<int> ReadIntegerText(std::string_view text) { return ReadIntegerAs<int>(text); }
std::optional<long long> ReadLongIntegerText(std::string_view text) { return ReadIntegerAs<long long>(text); }

}  // namespace wzt
