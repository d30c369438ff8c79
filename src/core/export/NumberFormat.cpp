/*
 * Converts a number format written with Polish separators into the neutral notation in a single
 * pass. Each byte is either copied or replaced. A quoted text, an escaped byte or a whole word is
 * instead taken with the bytes that follow it, and the loop index then jumps to the last byte
 * taken.
 */
#include "core/export/NumberFormat.hpp"

namespace wzt {
namespace {

bool IsDigitPlace(char c) { return c == '#' || c == '0' || c == '?'; }
// Letters of a word, including every byte of a UTF-8 letter such as "ł".
bool IsWordByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x80 || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

}  // namespace

std::string NeutralNumberFormat(std::string_view polish) {
  std::string neutral;
  for (std::size_t pos = 0; pos < polish.size(); ++pos) {
    const char c = polish[pos];
    if (c == '"') {
      const std::size_t close = polish.find('"', pos + 1);
      // An unclosed quote takes the rest of the format as it stands.
      const std::size_t end = close == std::string_view::npos ? polish.size() : close + 1;
      neutral += polish.substr(pos, end - pos);
      pos = end - 1;
    } else if (c == '\\' && pos + 1 < polish.size()) {
      neutral += polish.substr(pos, 2);
      ++pos;
    } else if (c == ',') {
      neutral += '.';
    } else if (c == ' ') {
      const bool betweenPlaces =
          pos > 0 && pos + 1 < polish.size() && IsDigitPlace(polish[pos - 1]) && IsDigitPlace(polish[pos + 1]);
      neutral += betweenPlaces ? "," : "\\ ";
    } else if (IsWordByte(c)) {
      std::size_t end = pos;
      while (end < polish.size() && IsWordByte(polish[end])) ++end;
      neutral += '"';
      neutral += polish.substr(pos, end - pos);
      neutral += '"';
      pos = end - 1;
    } else {
      neutral += c;
    }
  }
  return neutral;
}

}  // namespace wzt
