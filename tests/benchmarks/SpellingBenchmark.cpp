// Spell-checking a long memo as the window does it, against Hunspell checking the same words.
// Uses the system's Polish dictionary (hunspell-pl); without it the benchmarks say so and stop.
#include "AgainstFloor.hpp"

#include "app/SpellChecking.hpp"
#include "core/spelling/HunspellDictionary.hpp"
#include "core/spelling/SpellingWords.hpp"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <benchmark/benchmark.h>
#include <fstream>
#include <hunspell.hxx>
#include <iconv.h>

namespace {

using namespace wzt;

constexpr std::size_t kMemoChars = 20000;
constexpr int kParagraphs = 40;

std::optional<DictionaryFiles> PolishDictionary() { return FindDictionary(DictionaryFolders()); }

// A word list entry in ISO8859-2 to UTF-8 (the Polish dictionary's set), without its affix flags.
std::string WordOfEntry(const std::string& entry) {
  std::string stem = entry.substr(0, entry.find_first_of("/\t "));
  iconv_t convert = iconv_open("UTF-8", "ISO-8859-2");
  std::string out(stem.size() * 2 + 1, '\0');
  char* in = stem.data();
  std::size_t inLeft = stem.size(), outLeft = out.size();
  char* outPtr = out.data();
  iconv(convert, &in, &inLeft, &outPtr, &outLeft);
  iconv_close(convert);
  out.resize(out.size() - outLeft);
  return out;
}

// 20,000 characters of different words of the dictionary, every tenth misspelt, in 40 paragraphs:
// the speller remembers no word twice, so it pays for each as Hunspell does.
QString LongMemo(const DictionaryFiles& files) {
  std::ifstream dic(files.Words);
  std::string line;
  std::getline(dic, line);  // the count
  std::string text;
  int words = 0;
  while (text.size() < kMemoChars && std::getline(dic, line)) {
    std::string word = WordOfEntry(line);
    if (word.size() < 4 || (words++ % 7) != 0) continue;  // spread over the alphabet
    if (words % 10 == 0) word.insert(2, "q");
    text += word;
    text += (words % (kMemoChars / kParagraphs / 8) == 0) ? "\n" : " ";
  }
  return QString::fromStdString(text).left(static_cast<qsizetype>(kMemoChars));
}

// The floor: Hunspell itself on the checked words of the text, already in its encoding.
class HunspellFloor {
 public:
  explicit HunspellFloor(const DictionaryFiles& files) : hunspell_(files.Affixes.c_str(), files.Words.c_str()) {}
  void Prepare(const QString& text) {
    words_.clear();
    const std::string utf8 = text.toStdString();
    iconv_t convert = iconv_open("ISO-8859-2", "UTF-8");
    for (const TextWord& word : CheckedWords(utf8)) {
      std::string in(word.In(utf8)), out(in.size() + 1, '\0');
      char* inPtr = in.data();
      char* outPtr = out.data();
      std::size_t inLeft = in.size(), outLeft = out.size();
      if (iconv(convert, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) continue;
      out.resize(out.size() - outLeft);
      words_.push_back(out);
    }
    iconv_close(convert);
  }
  void Check() {
    int misspelt = 0;
    for (const std::string& word : words_) misspelt += hunspell_.spell(word) ? 0 : 1;
    benchmark::DoNotOptimize(misspelt);
  }

 private:
  Hunspell hunspell_;
  std::vector<std::string> words_;
};

// A memo of the window with its spell-checking, the dictionary loaded.
struct CheckedMemo {
  QAction toggle;
  app::SpellChecking spelling{toggle, ""};
  QPlainTextEdit memo;

  explicit CheckedMemo(const QString& text, QWidget* page = nullptr) : memo(page) {
    memo.hide();
    spelling.Start();
    spelling.WaitUntilStarted();
    memo.setPlainText(text);
    spelling.Watch(&memo);
  }
};

// The memo's page is shown: the whole memo is checked, every word new to the speller.
void MemoShownAgainstHunspell(benchmark::State& state) {
  std::optional<DictionaryFiles> files = PolishDictionary();
  if (!files) return state.SkipWithError("Brak słownika hunspell-pl");
  const QString text = LongMemo(*files);
  HunspellFloor floor(*files);
  floor.Prepare(text);
  QWidget page;  // shown once, as the window is; its memos come and go as pages do
  page.resize(800, 600);
  page.show();
  std::vector<std::unique_ptr<CheckedMemo>> memos;
  for (int i = 0; i < 24; ++i) memos.push_back(std::make_unique<CheckedMemo>(text, &page));
  std::size_t next = 0;
  bench::MeasureAgainstFloor(state, [&] { floor.Check(); }, [&] {
    // A fresh speller each time: nothing remembered from the last show.
    CheckedMemo& shown = *memos[next++ % memos.size()];
    shown.memo.show();
    QCoreApplication::processEvents();  // the highlighter checks the text it took at its first chance
    shown.memo.hide();
  });
  state.counters["chars"] = static_cast<double>(text.size());
}
BENCHMARK(MemoShownAgainstHunspell)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// One keystroke in a paragraph of the shown memo: only that paragraph is checked again; the floor
// is Hunspell checking the words of that paragraph.
void KeystrokeAgainstHunspell(benchmark::State& state) {
  std::optional<DictionaryFiles> files = PolishDictionary();
  if (!files) return state.SkipWithError("Brak słownika hunspell-pl");
  CheckedMemo checked(LongMemo(*files));
  checked.memo.show();
  QTextBlock paragraph = checked.memo.document()->findBlockByNumber(kParagraphs / 2);
  HunspellFloor floor(*files);
  floor.Prepare(paragraph.text());
  // The same memo without spell-checking, typed into alike: what the keystroke costs Qt itself.
  QPlainTextEdit unchecked;
  unchecked.setPlainText(checked.memo.toPlainText());
  unchecked.show();
  QTextBlock uncheckedParagraph = unchecked.document()->findBlockByNumber(kParagraphs / 2);
  auto type = [](QTextBlock block, int typed) {
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock);
    // A new word each time, so that the speller asks the dictionary about it.
    cursor.insertText(typed % 2 ? "a" : " w");
  };
  constexpr int kUncheckedKeys = 400;
  const auto start = std::chrono::steady_clock::now();
  for (int typed = 0; typed < kUncheckedKeys; ++typed) type(uncheckedParagraph, typed);
  const double uncheckedSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  int typed = 0;
  bench::MeasureAgainstFloor(state, [&] { floor.Check(); }, [&] { type(paragraph, typed++); });
  state.counters["paragraph_chars"] = static_cast<double>(paragraph.text().size());
  state.counters["unchecked_ms"] = uncheckedSeconds * 1e3 / kUncheckedKeys;
}
BENCHMARK(KeystrokeAgainstHunspell)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(400);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
