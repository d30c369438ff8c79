/*
 * Splits a text at a single-character separator and joins pieces back. SplitString and JoinStrings
 * undo each other for any list except one holding a single empty piece, which joins to the empty
 * text and splits back to no pieces.
 */
#include "core/text/StringList.hpp"

namespace wzt {

void SplitStringInto(char separator, std::string_view text, StringList& list) {
  // Cleared first, so a reused list holds only the new pieces.
  list.clear();
  if (text.empty()) return;
  std::size_t start = 0;
  for (;;) {
    std::size_t found = text.find(separator, start);
    if (found == std::string_view::npos) {
      list.emplace_back(text.substr(start));
      return;
    }
    list.emplace_back(text.substr(start, found - start));
    start = found + 1;
  }
}

StringList SplitString(char separator, std::string_view text) {
  StringList list;
  SplitStringInto(separator, text, list);
  return list;
}

std::string JoinStrings(char separator, const StringList& list) {
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out += separator;
    out += list[i];
  }
  return out;
}

}  // namespace wzt
