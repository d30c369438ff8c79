/*
 * Picks out the words of a UTF-8 text that the spell-checker looks at. Decoded reads the text once
 * into code points, each with its byte and UTF-16 offset, plus a closing entry at the text's end.
 * CheckedWords walks these, splits the text at spaces, drops "(Nie dotyczy)" and address-like
 * pieces, and hands every other piece to AddWordsOfPiece. That function cuts the piece into runs
 * of letters and skips runs that touch a digit or are all capitals. A word's offsets are read off
 * the entries at its first character and just past its last.
 */
#include "core/spelling/SpellingWords.hpp"

#include "core/text/Cp1250.hpp"
#include "core/text/TextCase.hpp"

#include <string>

namespace wzt {
namespace {

constexpr std::string_view kNotApplicable = "(Nie dotyczy)";

// Control characters count as space as well, so tabs and line breaks part pieces too.
bool IsSpace(char32_t c) { return c <= U' ' || c == 0xA0; }
bool IsDigitChar(char32_t c) { return c >= U'0' && c <= U'9'; }

// One character of the text with where it stands.
struct Char {
  char32_t Code = 0;
  std::size_t Byte = 0;
  std::size_t Utf16 = 0;
};

std::vector<Char> Decoded(std::string_view text) {
  std::vector<Char> chars;
  chars.reserve(text.size());
  std::size_t pos = 0;
  std::size_t utf16 = 0;
  while (pos < text.size()) {
    Char c{0, pos, utf16};
    // A malformed byte becomes U+FFFD on its own, since NextUtf8Char then moves on by one byte;
    // U+FFFD is no letter, so it parts words.
    if (!NextUtf8Char(text, pos, c.Code)) c.Code = 0xFFFD;
    // A code point above U+FFFF takes two UTF-16 units: after one emoji at offset 3, the next
    // character starts at 5.
    utf16 += c.Code > 0xFFFF ? 2 : 1;
    chars.push_back(c);
  }
  chars.push_back({0, text.size(), utf16});  // the end, for the lengths
  return chars;
}

// A piece between spaces that is an address of some kind: none of its words is checked.
bool IsAddress(std::string_view piece) {
  if (piece.find('@') != std::string_view::npos || piece.find("://") != std::string_view::npos) return true;
  std::string lower(piece.substr(0, 4));
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (lower == "www.") return true;
  for (std::size_t dot = piece.find('.'); dot != std::string_view::npos; dot = piece.find('.', dot + 1)) {
    if (dot == 0 || dot + 1 >= piece.size()) continue;
    std::size_t next = dot + 1;
    char32_t after = 0;
    if (NextUtf8Char(piece, next, after) && IsWordLetter(after)) {
      // Steps back over UTF-8 continuation bytes to the lead byte, so an accented letter just
      // before the dot counts as a letter.
      std::size_t before = dot - 1;
      while (before > 0 && (static_cast<unsigned char>(piece[before]) & 0xC0) == 0x80) --before;
      char32_t prior = 0;
      if (NextUtf8Char(piece, before, prior) && IsWordLetter(prior)) return true;
    }
  }
  return false;
}

bool AllCapitals(std::u32string_view word) {
  // Most words start with a small letter: said without folding the whole word.
  if (word.size() < 2 || (word.front() >= U'a' && word.front() <= U'z')) return false;
  const std::u32string lower = LowerCaseOf([&] {
    std::string utf8;
    for (char32_t c : word) AppendUtf8(utf8, c);
    return utf8;
  }());
  int letters = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (!IsWordLetter(word[i])) continue;
    // Any letter that lowering leaves as it was means the word is not all capitals: "NIp" stops at
    // "p".
    if (lower[i] == word[i]) return false;
    ++letters;
  }
  return letters >= 2;
}

// The words of one piece between spaces.
void AddWordsOfPiece(const std::vector<Char>& chars, std::size_t first, std::size_t end, std::vector<TextWord>& words) {
  std::size_t i = first;
  while (i < end) {
    if (!IsWordLetter(chars[i].Code)) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    std::u32string word;
    // An apostrophe joins only when it follows a letter of this word and a letter comes next:
    // "d'Artagnan" is one word, while a leading or trailing apostrophe is left out.
    while (i < end && (IsWordLetter(chars[i].Code) ||
                       (chars[i].Code == U'\'' && i + 1 < end && IsWordLetter(chars[i + 1].Code) && i > start))) {
      word += chars[i].Code;
      ++i;
    }
    // For "A4", "4" comes after "A"; for "10zł", "0" stands before "z". Only neighbours inside the
    // piece count.
    const bool touchesDigit = (start > first && IsDigitChar(chars[start - 1].Code)) || (i < end && IsDigitChar(chars[i].Code));
    if (touchesDigit || AllCapitals(word)) {
      // "10zł" and "3D" alike: skip to the end of the run of letters and digits.
      while (i < end && (IsWordLetter(chars[i].Code) || IsDigitChar(chars[i].Code))) ++i;
      continue;
    }
    words.push_back({chars[start].Byte, chars[i].Byte - chars[start].Byte, chars[start].Utf16,
                     chars[i].Utf16 - chars[start].Utf16});
  }
}

}  // namespace

bool IsWordLetter(char32_t c) {
  if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) return true;
  // Besides the ASCII letters, U+00C0 to U+024F, minus the multiplication and division signs.
  return c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7;
}

std::vector<TextWord> CheckedWords(std::string_view text) {
  std::vector<TextWord> words;
  const std::vector<Char> chars = Decoded(text);
  const std::size_t count = chars.size() - 1;
  std::size_t i = 0;
  while (i < count) {
    if (IsSpace(chars[i].Code)) {
      ++i;
      continue;
    }
    // Compared as bytes at the piece's start; the index then moves past every character that
    // begins inside the phrase.
    if (text.substr(chars[i].Byte).starts_with(kNotApplicable)) {
      const std::size_t endByte = chars[i].Byte + kNotApplicable.size();
      while (i < count && chars[i].Byte < endByte) ++i;
      continue;
    }
    const std::size_t first = i;
    while (i < count && !IsSpace(chars[i].Code)) ++i;
    if (!IsAddress(text.substr(chars[first].Byte, chars[i].Byte - chars[first].Byte)))
      AddWordsOfPiece(chars, first, i, words);
  }
  return words;
}

}  // namespace wzt
