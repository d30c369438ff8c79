#include "core/text/Cp1250.hpp"

#include <array>
#include <cstdint>
#include <cstring>

namespace wzt {
namespace {

// Code points of the bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 0x98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // 0xA0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // 0xA8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // 0xB8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // 0xC0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // 0xC8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // 0xD0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // 0xD8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // 0xE0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // 0xE8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // 0xF0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // 0xF8
};

// Reverse lookup for code points up to the highest one in the table.
constexpr char32_t kReverseLimit = 0x2200;

// Made when the program is compiled: a table made on first use was checked for being made at
// every character converted.
constexpr std::array<std::uint8_t, kReverseLimit> MakeReverseTable() {
  std::array<std::uint8_t, kReverseLimit> byteOf{};  // 0 = not representable (above 0x7F)
  for (std::size_t i = 0; i < kHighHalf.size(); ++i) byteOf[kHighHalf[i]] = static_cast<std::uint8_t>(0x80 + i);
  return byteOf;
}
constexpr auto kByteOf = MakeReverseTable();

// The byte for a code point, or 0 when the code page has none (code point 0 itself maps to 0).
std::uint8_t ByteOf(char32_t codePoint) {
  if (codePoint < 0x80) return static_cast<std::uint8_t>(codePoint);
  if (codePoint >= kReverseLimit) return 0;
  return kByteOf[codePoint];
}

}  // namespace

bool NextUtf8Char(std::string_view utf8, std::size_t& pos, char32_t& codePoint) {
  auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  unsigned char lead = byteAt(pos);
  if (lead < 0x80) {
    codePoint = lead;
    ++pos;
    return true;
  }
  int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || pos + static_cast<std::size_t>(length) > utf8.size()) {
    ++pos;
    return false;
  }
  char32_t value = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    unsigned char next = byteAt(pos + static_cast<std::size_t>(i));
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return false;
    }
    value = (value << 6) | (next & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++pos;
    return false;
  }
  codePoint = value;
  pos += static_cast<std::size_t>(length);
  return true;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsAscii(std::string_view text) {
  // Eight bytes at a time: this runs over every stored value the checksum reads.
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  std::uint64_t seen = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    seen |= word;
  }
  for (; i < text.size(); ++i) seen |= static_cast<unsigned char>(text[i]);
  return (seen & kHighBits) == 0;
}

bool IsCp1250Representable(char32_t codePoint) { return codePoint == 0 || ByteOf(codePoint) != 0; }

bool IsCp1250Text(std::string_view utf8) {
  std::size_t pos = 0;
  char32_t cp = 0;
  while (pos < utf8.size())
    if (!NextUtf8Char(utf8, pos, cp) || !IsCp1250Representable(cp)) return false;
  return true;
}

std::string Utf8ToCp1250(std::string_view utf8) {
  std::string out;
  Utf8ToCp1250Into(out, utf8);
  return out;
}

void Utf8ToCp1250Into(std::string& out, std::string_view utf8) {
  if (IsAscii(utf8)) {
    out.assign(utf8);
    return;
  }
  // At most one byte per byte of UTF-8, written through a pointer and cut to what was written.
  out.resize(utf8.size());
  char* next = out.data();
  std::size_t pos = 0;
  char32_t cp = 0;
  while (pos < utf8.size()) {
    if (static_cast<unsigned char>(utf8[pos]) < 0x80) {  // most characters of a Polish text
      *next++ = utf8[pos++];
      continue;
    }
    // A character above 0x7F has a byte of its own in the code page or none (0).
    const std::uint8_t byte = NextUtf8Char(utf8, pos, cp) ? ByteOf(cp) : 0;
    *next++ = byte != 0 ? static_cast<char>(byte) : '?';
  }
  out.resize(static_cast<std::size_t>(next - out.data()));
}

std::string Cp1250ToUtf8(std::string_view cp1250) {
  std::string out;
  Cp1250ToUtf8Into(out, cp1250);
  return out;
}

void Cp1250ToUtf8Into(std::string& out, std::string_view cp1250) {
  if (IsAscii(cp1250)) {
    out.assign(cp1250);
    return;
  }
  const auto codePointOf = [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 ? char32_t{byte} : char32_t{kHighHalf[byte - 0x80]};
  };
  // Written through a pointer into room made once: appending byte by byte checked the capacity
  // for every one. The room is measured first, so that a short text stays within the string
  // itself rather than taking room on the heap for the longest result it could have been.
  std::size_t length = 0;
  for (char c : cp1250) {
    const char32_t cp = codePointOf(c);
    length += cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;  // no character of the code page takes more
  }
  out.resize(length);
  char* next = out.data();
  for (char c : cp1250) {
    const char32_t cp = codePointOf(c);
    if (cp < 0x80) {
      *next++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
      *next++ = static_cast<char>(0xC0 | (cp >> 6));
      *next++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      *next++ = static_cast<char>(0xE0 | (cp >> 12));
      *next++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *next++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
}

}  // namespace wzt
