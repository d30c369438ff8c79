/*
 * Tests the spelling check from single words up to a whole application. CheckedWords picks the
 * words of a text and records where each one lies. A Speller asks a SpellingDictionary about each
 * word, remembers the answers, and keeps an ignore list and a personal word list stored in a file.
 * Hunspell dictionaries are opened from files in two encodings, and ApplicationMisspellings walks
 * a document's fields, table cells and schedule names. WordListDictionary, a small word set that
 * counts its lookups, lets the Speller tests run without Hunspell files.
 */
#include "core/document/Document.hpp"
#include "core/form/FormDescription.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/spelling/ApplicationSpelling.hpp"
#include "core/spelling/HunspellDictionary.hpp"
#include "core/spelling/Speller.hpp"
#include "core/spelling/SpellingWords.hpp"
#include "core/text/FileIO.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace wzt {
namespace {

// Turns each TextWord place back into its text, so the cases can compare plain strings instead of
// offsets.
std::vector<std::string> WordsOf(std::string_view text) {
  std::vector<std::string> words;
  for (const TextWord& word : CheckedWords(text)) words.emplace_back(word.In(text));
  return words;
}

TEST(SpellingWords, WhatIsCheckedAndWhatNot) {
  // Each case pairs a text with the words expected from it, in order. Hyphens split words, an
  // apostrophe inside a word keeps it whole, and quotes around a word are dropped.
  const struct {
    const char* text;
    std::vector<std::string> words;
  } cases[] = {
      {"Fundacja pomaga ludziom.", {"Fundacja", "pomaga", "ludziom"}},
      {"zażółć gęślą jaźń", {"zażółć", "gęślą", "jaźń"}},
      {"biało-czerwony", {"biało", "czerwony"}},
      {"O'Neill", {"O'Neill"}},
      {"'cytat'", {"cytat"}},
      // Digits, addresses, abbreviations and the not-applicable text are left alone.
      {"formularz A4, 3D i 10zł oraz 2-letni", {"formularz", "i", "oraz", "letni"}},
      {"pisz na biuro@fundacja.pl albo www.fundacja.pl", {"pisz", "na", "albo"}},
      {"strona https://fundacja.org.pl/o-nas i fundusz.pl.", {"strona", "i"}},
      {"NIP i KRS wg PFRON", {"i", "wg"}},
      {"W domu", {"W", "domu"}},
      {"(Nie dotyczy)", {}},
      {"(Nie dotyczy) bo tak", {"bo", "tak"}},
      {"Koniec zdania.Początek", {"Koniec"}},  // a dot between letters reads as an address
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(WordsOf(c.text), c.words) << c.text;
}

TEST(SpellingWords, PlacesCountBytesAndUtf16Units) {
  const std::string text = "żółw 😀 kot";
  const std::vector<TextWord> words = CheckedWords(text);
  ASSERT_EQ(words.size(), 2u);
  // The fields read as byte offset, byte length, UTF-16 offset and UTF-16 length. ż, ó and ł take
  // two bytes each, so żółw is 7 bytes but 4 units. kot then starts at byte 7+1+4+1 = 13 and at
  // unit 4+1+2+1 = 8.
  EXPECT_EQ(words[0], (TextWord{0, 7, 0, 4}));
  // The emoji takes four bytes and two UTF-16 units.
  EXPECT_EQ(words[1], (TextWord{13, 3, 8, 3}));
}

// A dictionary of a few words; its proposals are the words of the same length.
class WordListDictionary : public SpellingDictionary {
 public:
  explicit WordListDictionary(std::set<std::string> words) : words_(std::move(words)) {}
  bool Accepts(const std::string& word) const override {
    ++asked;
    return words_.contains(word);
  }
  // Proposes every known word of the same byte length, in the set's sorted order, so a test can
  // predict how many proposals there are.
  std::vector<std::string> Suggestions(const std::string& word) const override {
    std::vector<std::string> same;
    for (const std::string& known : words_)
      if (known.size() == word.size()) same.push_back(known);
    return same;
  }
  // Mutable so the const Accepts can count its calls, which tells a test how often the Speller
  // consulted the dictionary.
  mutable int asked = 0;

 private:
  std::set<std::string> words_;
};

TEST(Speller, MarksMisspeltWordsAndAsksTheDictionaryOncePerWord) {
  auto dictionary = std::make_shared<WordListDictionary>(std::set<std::string>{"ala", "ma", "kota"});
  Speller speller(dictionary, "");
  const std::string text = "ala ma kotta, ala ma kotta";
  std::vector<TextWord> misspelt = speller.Misspellings(text);
  // Both occurrences of kotta are reported. The text has six words but only three distinct ones,
  // so three lookups show that the Speller reuses earlier answers.
  ASSERT_EQ(misspelt.size(), 2u);
  EXPECT_EQ(misspelt[0].In(text), "kotta");
  EXPECT_EQ(dictionary->asked, 3);
  // One call to Ignore clears both places where the word occurs.
  speller.Ignore("kotta");
  EXPECT_TRUE(speller.Misspellings(text).empty());
}

TEST(Speller, WithoutDictionaryEveryWordPasses) {
  Speller speller(nullptr, "");
  EXPECT_FALSE(speller.HasDictionary());
  EXPECT_TRUE(speller.Misspellings("xqzt wwwq").empty());
  EXPECT_TRUE(speller.Suggestions("xqzt").empty());
}

TEST(Speller, OffersAtMostFiveSuggestions) {
  Speller speller(std::make_shared<WordListDictionary>(std::set<std::string>{"aa", "ab", "ac", "ad", "ae", "af", "ag"}), "");
  // All seven words have the length of zz, so the dictionary proposes seven and the Speller has to
  // cut the list to kMaxSuggestions.
  EXPECT_EQ(speller.Suggestions("zz").size(), kMaxSuggestions);
}

TEST(Speller, PersonalWordsAreKeptForTheNextRun) {
  testing::TempDir folder;
  const std::string list = folder.File("dane/Generator/slownik-osobisty.txt");
  auto dictionary = std::make_shared<WordListDictionary>(std::set<std::string>{"w"});
  {
    Speller first(dictionary, list);
    // The dictionary knows only "w", so the word fails until it is added to the personal list.
    EXPECT_TRUE(first.IsMisspelt("zgierzu"));
    first.AddToPersonalList("zgierzu");
    first.AddToPersonalList("Łódź");
    EXPECT_FALSE(first.IsMisspelt("zgierzu"));
  }
  // Words are saved in the order they were added, one per line, each followed by a newline.
  EXPECT_EQ(testing::TempDir::Read(list), "zgierzu\nŁódź\n");
  // A fresh Speller reads the same file, so words added in the earlier run still pass.
  Speller next(dictionary, list);
  EXPECT_FALSE(next.IsMisspelt("zgierzu"));
  // A word added in small letters passes with a capital at a sentence's start, not the reverse.
  EXPECT_FALSE(next.IsMisspelt("Zgierzu"));
  EXPECT_TRUE(next.IsMisspelt("łódź"));
  // Only the first letter may be raised, so the same word in all capitals fails.
  EXPECT_TRUE(next.IsMisspelt("ZGIERZU"));
}

TEST(Speller, AListThatCannotBeWrittenKeepsTheWordForThisRun) {
  testing::TempDir folder;
  // Creates a file named plik, so plik/lista.txt cannot be created beneath it. AddToPersonalList
  // throws, yet the word still passes for this Speller.
  folder.Write("plik", "");
  Speller speller(std::make_shared<WordListDictionary>(std::set<std::string>{}), folder.File("plik/lista.txt"));
  EXPECT_THROW(speller.AddToPersonalList("słowo"), EFileError);
  EXPECT_FALSE(speller.IsMisspelt("słowo"));
}

TEST(Speller, ReadsAListWithBlankLinesAndSpaces) {
  testing::TempDir folder;
  // Surrounding spaces and the \r of a CRLF ending are trimmed, blank lines are dropped, and the
  // result is a sorted set. A missing file gives an empty set rather than an error.
  const std::string list = folder.Write("lista.txt", "  jeden \r\n\n\ndwa\n");
  EXPECT_EQ(ReadPersonalWordList(list), (std::set<std::string>{"dwa", "jeden"}));
  EXPECT_TRUE(ReadPersonalWordList(folder.File("brak.txt")).empty());
}

// Hunspell over the two tiny dictionaries: the words travel in the dictionary's own encoding.
class HunspellOverEncodings : public ::testing::TestWithParam<const char*> {};

TEST_P(HunspellOverEncodings, ChecksAndProposesPolishWords) {
  // Each parameter names a folder of WZT_TEST_DICTIONARIES holding the same small dictionary in
  // one encoding.
  std::optional<DictionaryFiles> files = FindDictionary({std::string(WZT_TEST_DICTIONARIES) + "/" + GetParam()});
  ASSERT_TRUE(files);
  std::string failure;
  std::shared_ptr<const SpellingDictionary> dictionary = OpenHunspellDictionary(*files, &failure);
  ASSERT_TRUE(dictionary) << failure;
  Speller speller(dictionary, "");
  const std::string text = "Fundacja pomaga niepełnosprawnym, zażółć gęślą jaźń, przyklad";
  std::vector<TextWord> misspelt = speller.Misspellings(text);
  // Polish letters must survive conversion into the dictionary's encoding, or the correct words
  // would be reported too.
  ASSERT_EQ(misspelt.size(), 1u);
  EXPECT_EQ(misspelt[0].In(text), "przyklad");
  const std::vector<std::string> suggestions = speller.Suggestions("przyklad");
  ASSERT_FALSE(suggestions.empty());
  EXPECT_EQ(suggestions.front(), "przykład");
  // A letter the dictionary's set cannot write makes a word none of its business.
  EXPECT_EQ(speller.IsMisspelt("Ørsted"), std::string(GetParam()) == "utf-8");
}

// Runs the suite once for each dictionary folder.
INSTANTIATE_TEST_SUITE_P(Dictionaries, HunspellOverEncodings, ::testing::Values("iso8859-2", "utf-8"));

TEST(HunspellDictionary, AMissingDictionaryIsSaidNotFailed) {
  // FindDictionary tries each folder in the list and returns nothing when none of them holds a
  // dictionary.
  EXPECT_FALSE(FindDictionary({std::string(WZT_TEST_DICTIONARIES) + "/none", "/nonexistent"}));
  std::string failure;
  EXPECT_FALSE(OpenHunspellDictionary({"/nonexistent/pl_PL.aff", "/nonexistent/pl_PL.dic"}, &failure));
  // The failure text names the .dic path that could not be opened.
  EXPECT_NE(failure.find("/nonexistent/pl_PL.dic"), std::string::npos);
}

TEST(HunspellDictionary, AnUnknownEncodingIsRefused) {
  testing::TempDir folder;
  // The SET line of the .aff file names an encoding the reader does not know.
  folder.Write("pl_PL.aff", "SET KLINGON-8\n");
  folder.Write("pl_PL.dic", "1\ndom\n");
  std::string failure;
  // The two files exist, so the lookup succeeds and only the opening fails. The failure text then
  // names the unknown encoding.
  EXPECT_FALSE(OpenHunspellDictionary(*FindDictionary({folder.Path().string()}), &failure));
  EXPECT_NE(failure.find("KLINGON-8"), std::string::npos);
}

}  // namespace
}  // namespace wzt

namespace wzt {
namespace {

TEST(ApplicationSpelling, ListsFieldsTableCellsAndScheduleNamesInOrder) {
  HeadlessForm form;
  TDocument document(form, "");
  document.AddJob();
  form.Control("A5_Status").SetText("Fundacja ma psa");
  form.Control("A5_NIP").SetText("psa");  // a field with a format check is not read
  form.Control("A2_Reprezentanci").ListGrid()->GetCell(0, 1).ValidateEdit("Ala psa", {2025, 1, 1});
  // Selects the second task (index 1). Its subtask is reported as "zadanie 2, podzadanie 1", so
  // indices count from zero and the reported names count from one.
  document.SelectJob(1, false);
  form.Control("B1_2_OpisZadania").SetText("pies i psa");
  document.AddAZ4SubJob(1);
  document.SetAZ4SubJobName(1, 0, "psa");
  // "psa" is the only unknown word. Its one proposal is "Ala", the only known word that is also
  // three bytes long, which gives the count of 1 in every expected entry.
  Speller speller(std::make_shared<WordListDictionary>(std::set<std::string>{"Ala", "Fundacja", "ma", "i", "pies"}), "");
  std::vector<std::string> found;
  for (const FieldMisspelling& misspelling : ApplicationMisspellings(document, form, speller))
    found.push_back(misspelling.Field + " " + misspelling.Word + " " + std::to_string(misspelling.Suggestions.size()));
  // The order follows the form (A2, A5, B1, then the schedule grid), not the order in which the
  // texts were set.
  EXPECT_EQ(found, (std::vector<std::string>{"A2_Reprezentanci[2,1] psa 1", "A5_Status psa 1", "B1_2_OpisZadania psa 1",
                                             "AZ4_Grid[zadanie 2, podzadanie 1] psa 1"}));
  EXPECT_EQ(document.CurrentJob(), 1);  // the task shown before
}

TEST(ApplicationSpelling, ChecksTypedTextsOnly) {
  const struct {
    const char* name;
    bool checked;
  } cases[] = {{"A1_PelnaNazwa", true}, {"A1_Miejscowosc", true}, {"A5_NIP", false},        {"A1_Email", false},
               {"A9_TotalPrzyznana", false}, {"B1_Od", false}, {"BZ5_Grid", true}, {"A4_Zobowiazany", false},
               {"AZ4_Grid", true},          {"B1_NazwaZadania", false}};
  for (const auto& c : cases) {
    // FindControlSpec gives null for an unknown name, and the assert then stops the test instead
    // of dereferencing it.
    const ControlSpec* entry = FindControlSpec(c.name);
    ASSERT_TRUE(entry) << c.name;
    // Free-text fields and both grids are checked; formatted ones such as NIP or email are not.
    EXPECT_EQ(IsSpellChecked(*entry), c.checked) << c.name;
  }
}

}  // namespace
}  // namespace wzt
