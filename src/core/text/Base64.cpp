#include "core/text/Base64.hpp"

#include <array>
#include <cstdint>

namespace wzt {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
  std::array<std::uint8_t, 256> table{};  // outside the alphabet: 0
  for (std::uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
  return table;
}
constexpr auto kDecode = MakeDecodeTable();

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  auto byteAt = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    std::uint32_t group = byteAt(i) << 16 | byteAt(i + 1) << 8 | byteAt(i + 2);
    out += kAlphabet[group >> 18];
    out += kAlphabet[(group >> 12) & 63];
    out += kAlphabet[(group >> 6) & 63];
    out += kAlphabet[group & 63];
  }
  std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t group = byteAt(i) << 16 | (rest == 2 ? byteAt(i + 1) << 8 : 0);
    out += kAlphabet[group >> 18];
    out += kAlphabet[(group >> 12) & 63];
    out += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string Base64Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3 + 2);
  std::size_t pos = 0;
  bool finished = false;
  while (!finished) {
    std::uint32_t group = 0;
    int count = 0;
    while (count < 4) {
      while (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n' || text[pos] == ' ')) ++pos;
      if (pos >= text.size() || text[pos] == '=') {
        finished = true;
        break;
      }
      group = group << 6 | kDecode[static_cast<unsigned char>(text[pos++])];
      ++count;
    }
    if (count < 2) break;
    group <<= 6 * (4 - count);
    out += static_cast<char>(group >> 16);
    if (count >= 3) out += static_cast<char>((group >> 8) & 0xFF);
    if (count == 4) out += static_cast<char>(group & 0xFF);
  }
  return out;
}

}  // namespace wzt
