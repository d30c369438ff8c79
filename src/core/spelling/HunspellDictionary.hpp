#pragma once
#include "core/spelling/Speller.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wzt {

// A Hunspell dictionary: its affix file and its word list.
struct DictionaryFiles {
  std::string Affixes;  // ".aff"
  std::string Words;    // ".dic"
};

// The folders searched for a dictionary: those of $DICPATH (separated by ":") when it is set,
// otherwise the system's (/usr/share/hunspell, /usr/share/myspell, /usr/share/myspell/dicts).
std::vector<std::string> DictionaryFolders();

// The first of the folders that holds both files of the dictionary (e.g. "pl_PL").
std::optional<DictionaryFiles> FindDictionary(const std::vector<std::string>& folders, const std::string& name = "pl_PL");

// Hunspell over the files; the words are converted to and from the dictionary's own encoding
// (its SET line: UTF-8 or a single-byte set such as ISO8859-2). Null, with the reason in
// *failure, when the files cannot be read or the encoding is unknown. Loading a full dictionary
// takes about a second.
std::unique_ptr<SpellingDictionary> OpenHunspellDictionary(const DictionaryFiles& files, std::string* failure = nullptr);

// The Polish dictionary of the system (FindDictionary over DictionaryFolders), or null with the
// reason in *failure, said to the user as it stands.
std::unique_ptr<SpellingDictionary> OpenPolishDictionary(std::string* failure = nullptr);

}  // namespace wzt
