#include "core/text/TextCase.hpp"

#include "core/text/Cp1250.hpp"

namespace wzt {
namespace {

// Lower case of the letters of Latin-1 and Latin Extended-A, the blocks that hold every letter
// of Windows-1250, so that Polish words compare ignoring case as well as English ones.
char32_t ToLowerLatin(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c == 0x178) return 0xFF;
  if (c < 0x100 || c > 0x17E || c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149) return c;
  // In these two runs the capital letter has the odd code, elsewhere in the block the even one.
  const bool capitalIsOdd = (c >= 0x139 && c <= 0x148) || c >= 0x179;
  const bool isCapital = (c % 2 == 1) == capitalIsOdd;
  return isCapital ? c + 1 : c;
}

}  // namespace

std::u32string LowerCaseOf(std::string_view utf8) {
  std::u32string lower;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t c = 0;
    if (NextUtf8Char(utf8, pos, c)) {
      lower += ToLowerLatin(c);
    } else {
      // Outside Unicode, so that a malformed byte equals only the same malformed byte.
      constexpr char32_t kMalformedByteBase = 0x110000;
      lower += kMalformedByteBase + static_cast<unsigned char>(utf8[pos - 1]);
    }
  }
  return lower;
}


bool SameTextIgnoringCase(std::string_view a, std::string_view b) { return LowerCaseOf(a) == LowerCaseOf(b); }

std::string FoldAsciiCase(std::string_view name) {
  std::string folded(name);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

}  // namespace wzt
