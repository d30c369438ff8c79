/*
 * Finds Hunspell dictionary files and opens them behind SpellingDictionary. The affix file's SET
 * line names the dictionary's encoding, and a pair of iconv conversions carries words from UTF-8
 * into it and suggestions back out. OpenHunspellDictionary checks that both files are readable and
 * that iconv knows the encoding, returning null with a reason otherwise. A word that cannot be
 * written in the dictionary's encoding counts as accepted and gets no suggestions.
 */
#include "core/spelling/HunspellDictionary.hpp"

#include "core/text/Format.hpp"

#include <hunspell.hxx>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iconv.h>
#include <unistd.h>

namespace wzt {
namespace {

// One direction of a conversion between UTF-8 and the dictionary's encoding.
class Conversion {
 public:
  // iconv_open returns (iconv_t)-1 on failure. Usable tests for that value, and the destructor
  // closes only a real handle.
  Conversion(const std::string& to, const std::string& from) : handle_(iconv_open(to.c_str(), from.c_str())) {}
  ~Conversion() {
    if (Usable()) iconv_close(handle_);
  }
  Conversion(const Conversion&) = delete;
  Conversion& operator=(const Conversion&) = delete;
  bool Usable() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // Nothing when a character has no place in the target encoding.
  std::optional<std::string> operator()(const std::string& text) const {
    // Resets the conversion state, so nothing left by an earlier call, including a failed one,
    // affects this text.
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    // UTF-8 takes at most four bytes per character and every input character takes at least one
    // byte, so a 10-byte text gets 44 bytes, which is enough for the whole output.
    std::string out(text.size() * 4 + 4, '\0');
    // iconv's signature wants a non-const pointer; the input is only read.
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    // Any failure gives no result at all, not a partial conversion: an invalid byte or a character
    // the target cannot hold.
    if (iconv(handle_, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
    // Keeps only the bytes iconv wrote.
    out.resize(out.size() - outLeft);
    return out;
  }

 private:
  iconv_t handle_;
};

// The encoding named by the affix file's SET line, as iconv knows it ("ISO8859-2" is
// "ISO-8859-2" there); Hunspell's default when the line is missing.
std::string IconvName(std::string set) {
  // An empty SET means ISO8859-1.
  if (set.empty()) set = "ISO8859-1";
  // Inserting at index 3 turns "ISO8859-2" into "ISO-8859-2".
  if (set.starts_with("ISO8859")) set.insert(3, "-");
  if (set == "microsoft-cp1250") set = "CP1250";
  return set;
}

class HunspellDictionary : public SpellingDictionary {
 public:
  // Members are initialised in declaration order, so Hunspell loads the files before either
  // conversion is opened, even when the encoding later proves unknown.
  HunspellDictionary(const DictionaryFiles& files, const std::string& encoding)
      : hunspell_(files.Affixes.c_str(), files.Words.c_str()), toDictionary_(encoding, "UTF-8"),
        fromDictionary_("UTF-8", encoding) {}

  bool Usable() const { return toDictionary_.Usable() && fromDictionary_.Usable(); }

  bool Accepts(const std::string& word) const override {
    std::optional<std::string> encoded = toDictionary_(word);
    // A word the dictionary's letters cannot write is none of its words, nor a misspelt one.
    return !encoded || hunspell_.spell(*encoded);
  }

  std::vector<std::string> Suggestions(const std::string& word) const override {
    std::vector<std::string> suggestions;
    std::optional<std::string> encoded = toDictionary_(word);
    if (!encoded) return suggestions;
    for (const std::string& suggestion : hunspell_.suggest(*encoded))
      if (std::optional<std::string> decoded = fromDictionary_(suggestion)) suggestions.push_back(*decoded);
    return suggestions;
  }

 private:
  mutable Hunspell hunspell_;  // asking changes nothing, but Hunspell's methods are not const
  Conversion toDictionary_;
  Conversion fromDictionary_;
};

bool Readable(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

// The SET line of an affix file; empty when there is none.
std::string EncodingOf(const std::string& affixes) {
  std::ifstream file(affixes, std::ios::binary);
  std::string line;
  while (std::getline(file, line)) {
    // Only the first SET line counts, and the scan stops there.
    if (!line.starts_with("SET")) continue;
    // For "SET ISO8859-2\r" the name starts after the spaces following "SET". The \r in the end
    // search trims a CRLF line to "ISO8859-2".
    const std::size_t first = line.find_first_not_of(" \t", 3);
    if (first == std::string::npos) return {};
    const std::size_t end = line.find_first_of(" \t\r", first);
    return line.substr(first, end == std::string::npos ? std::string::npos : end - first);
  }
  return {};
}

}  // namespace

std::vector<std::string> DictionaryFolders() {
  std::vector<std::string> folders;
  // When DICPATH is set, only its folders are searched, and an empty value gives no folders at
  // all.
  if (const char* path = std::getenv("DICPATH")) {
    std::string_view rest(path);
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      // Empty entries, as in "a::b" or a leading ":", are skipped.
      if (std::string_view folder = rest.substr(0, colon); !folder.empty()) folders.emplace_back(folder);
      // A trailing ":" leaves an empty rest, which ends the loop.
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return folders;
  }
  return {"/usr/share/hunspell", "/usr/share/myspell", "/usr/share/myspell/dicts"};
}

std::optional<DictionaryFiles> FindDictionary(const std::vector<std::string>& folders, const std::string& name) {
  for (const std::string& folder : folders) {
    // The folders are tried in order, and the first one holding both readable files wins.
    DictionaryFiles files{folder + "/" + name + ".aff", folder + "/" + name + ".dic"};
    if (Readable(files.Affixes) && Readable(files.Words)) return files;
  }
  return std::nullopt;
}

std::unique_ptr<SpellingDictionary> OpenHunspellDictionary(const DictionaryFiles& files, std::string* failure) {
  auto fail = [&](std::string reason) -> std::unique_ptr<SpellingDictionary> {
    if (failure) *failure = std::move(reason);
    return nullptr;
  };
  if (!Readable(files.Affixes) || !Readable(files.Words))
    return fail(FormatText("nie można odczytać słownika „%s”", {files.Words}));
  const std::string set = EncodingOf(files.Affixes);
  // The SET line is reported as found, not as renamed by IconvName, so the failure message shows
  // the file's own spelling.
  auto dictionary = std::make_unique<HunspellDictionary>(files, IconvName(set));
  if (!dictionary->Usable())
    return fail(FormatText("słownik „%s” ma nieznane kodowanie znaków „%s”", {files.Words, set}));
  return dictionary;
}

std::unique_ptr<SpellingDictionary> OpenPolishDictionary(std::string* failure) {
  std::optional<DictionaryFiles> files = FindDictionary(DictionaryFolders());
  if (!files) {
    if (failure) *failure = "nie znaleziono słownika języka polskiego (pakiet hunspell-pl)";
    return nullptr;
  }
  // Any failure while opening the files also goes into *failure.
  return OpenHunspellDictionary(*files, failure);
}

}  // namespace wzt
