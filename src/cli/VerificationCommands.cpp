// The full verification of application files, entry by entry as the window lists them.
#include "cli/Command.hpp"
#include "cli/Commands.hpp"

#include "core/document/Configuration.hpp"
#include "core/document/Document.hpp"
#include "core/form/ConditionalFields.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/spelling/ApplicationSpelling.hpp"
#include "core/spelling/HunspellDictionary.hpp"
#include "core/validation/Dates.hpp"
#include "core/verification/Verification.hpp"

#include <algorithm>
#include <string>

namespace wzt::cli {
namespace {

// KIND<TAB>TASK<TAB>TEXT: the task whose items made the entry (from 1), "-" for part A and the
// statements.
void PrintEntry(const VerificationEntry& entry, std::ostream& out) {
  out << (entry.Kind == EntryKind::Error ? "BŁĄD" : "OK") << '\t'
      << (entry.VerifiedTask < 0 ? std::string("-") : std::to_string(entry.VerifiedTask + 1)) << '\t'
      << OneLine(entry.Text) << '\n';
}

int VerifyFile(const std::string& path, std::ostream& out, std::ostream& err) {
  HeadlessForm form;
  std::unique_ptr<TDocument> document = OpenForReading(form, path, err);
  return VerifyAndList(*document, form, out) ? kExitOk : kExitCheckFailed;
}

int RunVerify(const Args& files, std::ostream& out, std::ostream& err) {
  if (files.empty()) throw UnusableInput{"Podaj co najmniej jeden plik wniosku."};
  int worst = kExitOk;
  for (const std::string& path : files) {
    if (files.size() > 1) out << "== " << path << '\n';
    try {
      worst = std::max(worst, VerifyFile(path, out, err));
    } catch (const UnusableInput& unusable) {
      err << unusable.message << '\n';
      worst = kExitUnusableInput;
    }
  }
  return worst;
}

// FIELD<TAB>WORD<TAB>PROPOSALS (separated by ", ") for every misspelt word, as the window
// underlines them: the same words, the same dictionary and the user's personal word list.
int RunSpelling(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) throw UnusableInput{"Podaj dokładnie jeden plik wniosku."};
  std::string failure;
  std::shared_ptr<const SpellingDictionary> dictionary = OpenPolishDictionary(&failure);
  if (!dictionary) throw UnusableInput{"Sprawdzanie pisowni jest niedostępne: " + failure + "."};
  Speller speller(dictionary, DefaultPersonalWordListPath());
  HeadlessForm form;
  std::unique_ptr<TDocument> document = OpenForReading(form, args.front(), err);
  const std::vector<FieldMisspelling> found = ApplicationMisspellings(*document, form, speller);
  for (const FieldMisspelling& misspelling : found) {
    std::string proposals;
    for (const std::string& proposal : misspelling.Suggestions) proposals += (proposals.empty() ? "" : ", ") + proposal;
    out << OneLine(misspelling.Field) << '\t' << OneLine(misspelling.Word) << '\t' << OneLine(proposals) << '\n';
  }
  return found.empty() ? kExitOk : kExitCheckFailed;
}

}  // namespace

bool VerifyAndList(TDocument& document, HeadlessForm& form, std::ostream& out) {
  // The fields stand as the window's idle pass leaves them before anyone verifies.
  ConditionalFields().Apply(form, document.CurrentJob() + 1);
  VerificationObserver quiet;
  Verification verification(document, form, Configuration(), Today(), quiet);
  const VerificationStatus status = verification.Run();
  for (const VerificationEntry& entry : verification.Entries()) PrintEntry(entry, out);
  out << VerificationStatusText(static_cast<int>(status)) << '\n';
  return status == VerificationStatus::Passed;
}

std::vector<Command> VerificationCommands() {
  return {
      {"weryfikuj", "verify", "PLIK...",
       "weryfikuje każdy wniosek jak przycisk „Weryfikuj Wniosek”: wiersz RODZAJ<TAB>ZADANIE<TAB>TEKST na każdy "
       "wpis (BŁĄD albo OK; - dla części A i oświadczeń), potem wynik",
       RunVerify},
      {"pisownia", "spelling", "PLIK",
       "sprawdza pisownię pól tekstowych, opisów i tabel jak program (słownik hunspell-pl i osobisty słownik\n"
       "      użytkownika): wiersz POLE<TAB>SŁOWO<TAB>PROPOZYCJE na każde błędnie zapisane słowo; kod 1, gdy\n"
       "      jakieś znalazł",
       RunSpelling},
  };
}

}  // namespace wzt::cli
