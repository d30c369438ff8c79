#include "core/text/Base64.hpp"

#include <array>
#include <cstdint>

namespace wzt {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Marks in the decoding table the characters that are skipped or end the data.
constexpr std::uint8_t kNotData = 0x80;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
  std::array<std::uint8_t, 256> table{};  // outside the alphabet: 0
  for (std::uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
  for (char c : {'\r', '\n', ' ', '='}) table[static_cast<unsigned char>(c)] = kNotData;
  return table;
}
constexpr auto kDecode = MakeDecodeTable();

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  AppendBase64(out, bytes);
  return out;
}

void AppendBase64(std::string& out, std::string_view bytes) {
  // Written through a pointer into room made once: appending character by character checked the
  // capacity four times per group.
  const std::size_t start = out.size();
  out.resize(start + (bytes.size() + 2) / 3 * 4);
  char* next = out.data() + start;
  std::size_t i = 0;
  auto byteAt = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    std::uint32_t group = byteAt(i) << 16 | byteAt(i + 1) << 8 | byteAt(i + 2);
    *next++ = kAlphabet[group >> 18];
    *next++ = kAlphabet[(group >> 12) & 63];
    *next++ = kAlphabet[(group >> 6) & 63];
    *next++ = kAlphabet[group & 63];
  }
  std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t group = byteAt(i) << 16 | (rest == 2 ? byteAt(i + 1) << 8 : 0);
    *next++ = kAlphabet[group >> 18];
    *next++ = kAlphabet[(group >> 12) & 63];
    *next++ = rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    *next = '=';
  }
}

std::string Base64Decode(std::string_view text) {
  std::string out;
  Base64DecodeInto(out, text);
  return out;
}

void Base64DecodeInto(std::string& out, std::string_view text) {
  // Written through a pointer into room for the most there can be, cut to what was written.
  out.resize(text.size() / 4 * 3 + 2);
  char* next = out.data();
  std::size_t pos = 0;
  auto decoded = [&](std::size_t k) { return static_cast<std::uint32_t>(kDecode[static_cast<unsigned char>(text[k])]); };
  // Whole groups of four data characters first, as nearly all of a stored value is: every cell
  // of a table being opened is decoded. The rest goes through the forgiving loop below.
  for (; pos + 4 <= text.size(); pos += 4) {
    const std::uint32_t a = decoded(pos), b = decoded(pos + 1), c = decoded(pos + 2), d = decoded(pos + 3);
    if ((a | b | c | d) & kNotData) break;
    const std::uint32_t group = a << 18 | b << 12 | c << 6 | d;
    *next++ = static_cast<char>(group >> 16);
    *next++ = static_cast<char>((group >> 8) & 0xFF);
    *next++ = static_cast<char>(group & 0xFF);
  }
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
      group = group << 6 | decoded(pos++);
      ++count;
    }
    if (count < 2) break;
    group <<= 6 * (4 - count);
    *next++ = static_cast<char>(group >> 16);
    if (count >= 3) *next++ = static_cast<char>((group >> 8) & 0xFF);
    if (count == 4) *next++ = static_cast<char>(group & 0xFF);
  }
  out.resize(static_cast<std::size_t>(next - out.data()));
}

}  // namespace wzt
