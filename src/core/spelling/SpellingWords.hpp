#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

// Which words of a text the spell-checker looks at. A word is a run of letters (an apostrophe
// between two letters joins them; a hyphen parts them, so each half of "biało-czerwony" is a word
// of its own). Not looked at: a run of letters that touches a digit ("A4", "3D", "10zł"), anything
// inside an e-mail or web address (a piece of text between spaces that holds "@", "://", starts
// with "www." or has a dot followed by a letter, as "fundusz.pl"), an abbreviation in capitals
// (two letters or more, all of them capitals: "NIP", "KRS") and the not-applicable text
// "(Nie dotyczy)".
namespace wzt {

// A word's place in the text, in UTF-8 bytes and in UTF-16 code units (where the window's texts
// count), so that both sides mark the same word.
struct TextWord {
  std::size_t Start = 0;   // bytes
  std::size_t Length = 0;  // bytes
  std::size_t Utf16Start = 0;
  std::size_t Utf16Length = 0;

  std::string_view In(std::string_view text) const { return text.substr(Start, Length); }
  bool operator==(const TextWord&) const = default;
};

// The words of a UTF-8 text that are checked, in order.
std::vector<TextWord> CheckedWords(std::string_view text);

// A letter as words are made of: the Latin letters, accented ones included.
bool IsWordLetter(char32_t c);

}  // namespace wzt
