#pragma once
#include "core/spelling/SpellingWords.hpp"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wzt {

// A dictionary as the spell-checker asks it; Hunspell stands behind it in the program
// (HunspellDictionary.hpp), a word list in the tests. Words come and go in UTF-8.
class SpellingDictionary {
 public:
  virtual ~SpellingDictionary() = default;
  virtual bool Accepts(const std::string& word) const = 0;
  // The dictionary's proposals for a word, best first.
  virtual std::vector<std::string> Suggestions(const std::string& word) const = 0;
};

// The most proposals a misspelt word is offered.
inline constexpr std::size_t kMaxSuggestions = 5;

// The spell-checker of one program run: the dictionary, the user's personal word list (kept in a
// file, read when the checker is made, each added word written at once) and the words ignored
// until the program ends. What it learnt of a word is remembered, so that checking a text again
// asks the dictionary only about new words.
class Speller {
 public:
  // Without a dictionary every word passes. personalListPath empty: nothing is read or written.
  Speller(std::shared_ptr<const SpellingDictionary> dictionary, std::string personalListPath);

  bool HasDictionary() const { return dictionary_ != nullptr; }
  bool IsMisspelt(std::string_view word);
  // The checked words of the text (CheckedWords) that are misspelt.
  std::vector<TextWord> Misspellings(std::string_view text);
  // At most kMaxSuggestions proposals.
  std::vector<std::string> Suggestions(std::string_view word) const;
  // Accepted until the program ends.
  void Ignore(std::string_view word);
  // Accepted from now on, in this run and the next ones: the personal list is written (with
  // WriteFileSafely); EFileError when it cannot be, the word then accepted for this run only.
  void AddToPersonalList(std::string_view word);
  const std::string& PersonalListPath() const { return personalListPath_; }
  const std::set<std::string>& PersonalWords() const { return personal_; }

 private:
  bool Known(const std::string& word) const;
  void ForgetVerdicts();

  std::shared_ptr<const SpellingDictionary> dictionary_;
  std::string personalListPath_;
  std::set<std::string> personal_;
  std::set<std::string> ignored_;
  std::unordered_map<std::string, bool> misspelt_;  // the verdict on every word asked so far
};

// The personal word list: one word a line, UTF-8; empty lines and surrounding spaces left out.
std::set<std::string> ReadPersonalWordList(const std::string& path);
std::string PersonalWordListText(const std::set<std::string>& words);

// The personal word list in the user's data folder of the program ($XDG_DATA_HOME, else
// ~/.local/share, then "Generator Wniosków WZT"), where the window keeps its recovery copies too.
std::string DefaultPersonalWordListPath();

}  // namespace wzt
