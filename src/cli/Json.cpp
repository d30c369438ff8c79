/*
 * Builds one-line JSON objects. JsonString quotes text, checking UTF-8 and escaping control
 * characters. JsonNumber writes a Decimal in plain positional form. JsonLine joins key-value
 * members, each value already as JSON.
 */
#include "cli/Json.hpp"

#include "core/text/Decimal.hpp"

#include <cstdio>

namespace wzt::cli {
namespace {

void AppendUnicodeEscape(std::string& out, unsigned code) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\u%04x", code);
  out += escape;
}

// The length of the well-formed UTF-8 sequence at i (no overlong forms, no surrogates), 0 when the
// byte there starts none.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  // The second-byte limits reject overlong forms (E0 80 80, F0 80 80 80), surrogates (ED A0 80)
  // and values above U+10FFFF (F4 90 80 80). C0, C1, F5 and up, and continuation bytes as a lead
  // all give 0.
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead == 0xE0)
    length = 3, low = 0xA0;
  else if (lead == 0xED)
    length = 3, high = 0x9F;
  else if (lead >= 0xE1 && lead <= 0xEF)
    length = 3;
  else if (lead == 0xF0)
    length = 4, low = 0x90;
  else if (lead >= 0xF1 && lead <= 0xF3)
    length = 4;
  else if (lead == 0xF4)
    length = 4, high = 0x8F;
  // byte(1) is read only after the length check passes, so it never reads past the end.
  if (length == 0 || i + length > text.size() || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if ((byte(k) & 0xC0) != 0x80) return 0;
  return length;
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  out.reserve(text.size() + 2);
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = SequenceLength(text, i);
    if (length == 0) {
      char escape[8];
      // An invalid byte becomes the escaped text \xNN inside the string; 0xFF decodes as \xFF.
      std::snprintf(escape, sizeof escape, "\\\\x%02X", c);
      out += escape;
      ++i;
      continue;
    }
    if (length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      // U+0080 to U+009F is encoded as C2 followed by that same value, so the second byte is the
      // code point.
      AppendUnicodeEscape(out, static_cast<unsigned char>(text[i + 1]));  // a C1 control
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      AppendUnicodeEscape(out, c);
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
  return out + "\"";
}

std::string JsonNumber(const Decimal& value) {
  // Every digit: the coefficient with the point placed, no exponent.
  const std::string& digits = value.Digits();
  // No digits gives "0", with no sign even for a negative value.
  if (digits.empty()) return "0";
  const std::int64_t point = value.PointPosition();
  std::string number = value.Negative() ? "-" : "";
  // For digits "12345": point 2 gives 12.345, point 0 gives 0.12345, point -2 gives 0.0012345, and
  // point 7 gives 1234500.
  if (point <= 0) {
    number += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (point >= static_cast<std::int64_t>(digits.size())) {
    number += digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    number += digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
  }
  return number;
}

// Members are joined by commas only after the first one.
JsonLine& JsonLine::Member(std::string_view key, std::string_view json) {
  if (!members_.empty()) members_ += ',';
  members_ += JsonString(key);
  members_ += ':';
  members_ += json;
  return *this;
}

JsonLine& JsonLine::Text(std::string_view key, std::string_view value) { return Member(key, JsonString(value)); }
JsonLine& JsonLine::Number(std::string_view key, long long value) { return Member(key, std::to_string(value)); }
JsonLine& JsonLine::Number(std::string_view key, const Decimal& value) { return Member(key, JsonNumber(value)); }
JsonLine& JsonLine::Flag(std::string_view key, bool value) { return Member(key, value ? "true" : "false"); }
JsonLine& JsonLine::Null(std::string_view key) { return Member(key, "null"); }
// json is inserted unchanged, so it must already be valid JSON.
JsonLine& JsonLine::Raw(std::string_view key, std::string_view json) { return Member(key, json); }

}  // namespace wzt::cli
