/*
 * Decides which words count as misspelt. A word is first looked up in the user's personal list and
 * in the words ignored this session, then the dictionary is asked, and each verdict is cached per
 * word. The cache is cleared whenever either list grows. The personal list is read once at
 * construction from a file of one word per line and rewritten whole on each addition. Without a
 * dictionary no word is misspelt and none gets suggestions.
 */
#include "core/spelling/Speller.hpp"

#include "core/document/SafeFile.hpp"
#include "core/text/Cp1250.hpp"
#include "core/text/FileIO.hpp"
#include "core/text/TextCase.hpp"

#include <cstdlib>
#include <sys/stat.h>

namespace wzt {
namespace {

std::string Trimmed(std::string_view line) {
  // Trims spaces, tabs and CR at both ends; an all-blank line gives an empty string.
  const std::size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return std::string(line.substr(first, line.find_last_not_of(" \t\r") - first + 1));
}

// The word with a small first letter: a word the user added in small letters is accepted with a
// capital at a sentence's start too, not the other way round.
std::string WithSmallInitial(const std::string& word) {
  std::size_t pos = 0;
  char32_t first = 0;
  // A word whose first character cannot be decoded is returned unchanged.
  if (!NextUtf8Char(word, pos, first)) return word;
  const std::u32string lower = LowerCaseOf(word.substr(0, pos));
  // A word whose first letter has no lower-case form, or already has it, is returned as it is,
  // e.g. "łódź" or "123". "Łódź" becomes "łódź".
  if (lower.empty() || lower.front() == first) return word;
  std::string changed;
  AppendUtf8(changed, lower.front());
  return changed + word.substr(pos);
}

// Creates the folder and the folders above it, as the user's own (0700: the list is private).
void MakeFolders(const std::string& folder) {
  // Starting at index 1 skips the leading "/" of an absolute path, so "/a/b" creates "/a" and then
  // "/a/b". mkdir's result is not checked, so folders that already exist pass.
  for (std::size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
    ::mkdir(folder.substr(0, slash).c_str(), 0700);
    if (slash == std::string::npos) break;
  }
}

}  // namespace

Speller::Speller(std::shared_ptr<const SpellingDictionary> dictionary, std::string personalListPath)
    : dictionary_(std::move(dictionary)), personalListPath_(std::move(personalListPath)) {
  // An empty path means no personal list: nothing is read now, and AddToPersonalList writes
  // nothing.
  if (!personalListPath_.empty()) personal_ = ReadPersonalWordList(personalListPath_);
}

bool Speller::Known(const std::string& word) const {
  auto in = [&](const std::set<std::string>& words) {
    // Also tries the small-initial form, so "Word" passes when "word" is listed, but not the other
    // way round.
    return words.contains(word) || words.contains(WithSmallInitial(word));
  };
  return in(personal_) || in(ignored_);
}

bool Speller::IsMisspelt(std::string_view word) {
  if (!dictionary_) return false;
  std::string key(word);
  auto found = misspelt_.find(key);
  // A cached verdict holds for both the lists and the dictionary until ForgetVerdicts.
  if (found != misspelt_.end()) return found->second;
  // The lists are checked first, so the dictionary is asked only about words neither list holds.
  const bool misspelt = !Known(key) && !dictionary_->Accepts(key);
  misspelt_.emplace(std::move(key), misspelt);
  return misspelt;
}

std::vector<TextWord> Speller::Misspellings(std::string_view text) {
  std::vector<TextWord> misspelt;
  if (!dictionary_) return misspelt;
  for (const TextWord& word : CheckedWords(text))
    if (IsMisspelt(word.In(text))) misspelt.push_back(word);
  return misspelt;
}

std::vector<std::string> Speller::Suggestions(std::string_view word) const {
  if (!dictionary_) return {};
  std::vector<std::string> suggestions = dictionary_->Suggestions(std::string(word));
  // At most kMaxSuggestions, in the dictionary's order.
  if (suggestions.size() > kMaxSuggestions) suggestions.resize(kMaxSuggestions);
  return suggestions;
}

void Speller::ForgetVerdicts() {
  misspelt_.clear();  // the forms with a capital initial change too
}

void Speller::Ignore(std::string_view word) {
  ignored_.emplace(word);
  ForgetVerdicts();
}

void Speller::AddToPersonalList(std::string_view word) {
  const std::string added(word);
  // A word already listed changes nothing and rewrites no file.
  if (personal_.contains(added)) return;
  personal_.insert(added);
  ForgetVerdicts();
  if (personalListPath_.empty()) return;
  const std::size_t slash = personalListPath_.rfind('/');
  // slash > 0 keeps a path like "/list.txt" from asking to create the folder "".
  if (slash != std::string::npos && slash > 0) MakeFolders(personalListPath_.substr(0, slash));
  // The whole list is rewritten in the set's sorted byte order.
  WriteFileSafely(personalListPath_, PersonalWordListText(personal_));
}

std::set<std::string> ReadPersonalWordList(const std::string& path) {
  std::set<std::string> words;
  struct stat info {};
  // A missing file simply gives an empty list.
  if (::stat(path.c_str(), &info) != 0) return words;  // none yet
  const std::string text = ReadFileBytes(path, 16ull * 1024 * 1024);
  std::size_t start = 0;
  // The <= reads a last line that has no final newline. When the text ends in "\n", the extra
  // empty piece is dropped by the empty check.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string word = Trimmed(std::string_view(text).substr(start, end - start));
    // Blank lines and words failing IsCp1250Text are left out.
    if (!word.empty() && IsCp1250Text(word)) words.insert(std::move(word));
    start = end + 1;
  }
  return words;
}

std::string PersonalWordListText(const std::set<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += word + "\n";
  return text;
}

std::string DefaultPersonalWordListPath() {
  std::string data;
  // XDG_DATA_HOME counts only when it is an absolute path; otherwise HOME/.local/share is used.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    data = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    data = std::string(home) + "/.local/share";
  else
    return {};
  return data + "/Generator Wniosków WZT/slownik-osobisty.txt";
}

}  // namespace wzt
