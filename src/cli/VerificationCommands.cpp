// The full verification of application files, entry by entry as the window lists them.
#include "cli/Command.hpp"
#include "cli/Commands.hpp"
#include "cli/Json.hpp"

#include "core/document/Document.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/validation/Dates.hpp"
#include "core/verification/DocumentVerification.hpp"

#include <algorithm>
#include <string>

namespace wzt::cli {
namespace {

// Every entry kind other than EntryKind::Error is printed as "OK".
std::string_view KindText(const VerificationEntry& entry) { return entry.Kind == EntryKind::Error ? "BŁĄD" : "OK"; }

// KIND<TAB>TASK<TAB>TEXT: the task whose items made the entry (from 1), "-" for part A and the
// statements.
void PrintEntry(const VerificationEntry& entry, std::ostream& out) {
  // VerifiedTask counts from 0, and a negative value means no task. For example, 0 prints "1" and
  // -1 prints "-".
  out << KindText(entry) << '\t' << (entry.VerifiedTask < 0 ? std::string("-") : std::to_string(entry.VerifiedTask + 1))
      << '\t' << OneLine(entry.Text) << '\n';
}

// One object per entry, then one with the result.
void PrintJson(const std::string& path, const DocumentVerification& verification, std::ostream& out) {
  // Each entry becomes its own JSON line with "typ" "wpis", followed by one "wynik" line, so a
  // reader separates entries from the result by "typ".
  for (const VerificationEntry& entry : verification.Entries) {
    JsonLine line;
    line.Text("plik", path).Text("typ", "wpis").Text("rodzaj", KindText(entry));
    // Where the text form prints "-", the JSON form gives null.
    if (entry.VerifiedTask < 0)
      line.Null("zadanie");
    else
      line.Number("zadanie", entry.VerifiedTask + 1);
    out << line.Text("tekst", entry.Text).Line();
  }
  // "poprawny" is true only for VerificationStatus::Passed, and "liczba_bledow" comes from
  // ErrorCount, not from counting the printed entries.
  out << JsonLine()
             .Text("plik", path)
             .Text("typ", "wynik")
             .Flag("poprawny", verification.Status == VerificationStatus::Passed)
             .Number("liczba_bledow", verification.ErrorCount())
             .Text("wynik", VerificationStatusText(static_cast<int>(verification.Status)))
             .Line();
}

using FileVerifier = int (*)(const std::string& path, std::ostream& out, std::ostream& err);

int VerifyFile(const std::string& path, std::ostream& out, std::ostream& err) {
  HeadlessForm form;
  std::unique_ptr<TDocument> document = OpenForReading(form, path, err);
  // Open failures are not caught here; they leave as exceptions for VerifyEach. A verification
  // that does not pass maps to kExitCheckFailed.
  return VerifyAndList(*document, form, out) ? kExitOk : kExitCheckFailed;
}

int VerifyFileAsJson(const std::string& path, std::ostream& out, std::ostream& err) {
  HeadlessForm form;
  std::unique_ptr<TDocument> document;
  // An unusable file first gets a "blad" line on out, so the JSON stream still names it. The
  // exception is then rethrown, so VerifyEach writes the message to err and sets the exit code.
  try {
    document = OpenForReading(form, path, err);
  } catch (const UnusableInput& unusable) {
    out << JsonLine().Text("plik", path).Text("typ", "blad").Text("blad", unusable.message).Line();
    throw;
  }
  // Today() is read once per file, and the whole verification of that file uses that one date.
  const DocumentVerification verification = VerifyDocument(*document, form, Today());
  PrintJson(path, verification, out);
  return verification.Status == VerificationStatus::Passed ? kExitOk : kExitCheckFailed;
}

// Goes on to every file after a failure and keeps the worst code: results combine through max, but
// an unusable file sets kExitUnusableInput outright. An empty list throws before any output.
int VerifyEach(const Args& files, std::ostream& out, std::ostream& err, FileVerifier verify, bool headings) {
  if (files.empty()) throw UnusableInput{"Podaj co najmniej jeden plik wniosku."};
  int worst = kExitOk;
  for (const std::string& path : files) {
    // Headings appear only in text mode with more than one file; a single file's output has none.
    if (headings && files.size() > 1) out << "== " << path << '\n';
    try {
      worst = std::max(worst, verify(path, out, err));
    } catch (const UnusableInput& unusable) {
      err << unusable.message << '\n';
      worst = kExitUnusableInput;
    }
  }
  return worst;
}

int RunVerify(const Args& files, std::ostream& out, std::ostream& err) {
  return VerifyEach(files, out, err, VerifyFile, true);
}

int RunVerifyAsJson(const Args& files, std::ostream& out, std::ostream& err) {
  return VerifyEach(files, out, err, VerifyFileAsJson, false);
}

}  // namespace

// Prints each entry, then the status text on its own line, and returns true only when the status
// is Passed.
bool VerifyAndList(TDocument& document, HeadlessForm& form, std::ostream& out) {
  const DocumentVerification verification = VerifyDocument(document, form, Today());
  for (const VerificationEntry& entry : verification.Entries) PrintEntry(entry, out);
  out << VerificationStatusText(static_cast<int>(verification.Status)) << '\n';
  return verification.Status == VerificationStatus::Passed;
}

std::vector<Command> VerificationCommands() {
  return {
      {"weryfikuj", "verify", "PLIK...",
       "weryfikuje każdy wniosek jak przycisk „Weryfikuj Wniosek”: wiersz RODZAJ<TAB>ZADANIE<TAB>TEKST na każdy "
       "wpis (BŁĄD albo OK; - dla części A i oświadczeń), potem wynik",
       RunVerify, RunVerifyAsJson},
  };
}

}  // namespace wzt::cli
