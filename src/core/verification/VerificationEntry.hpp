#pragma once
#include <string>
#include <string_view>

// What the verification reports: one entry per verified item, and the status of the whole run.
namespace wzt {

enum class EntryKind { Information, Error };

struct VerificationEntry {
  EntryKind Kind = EntryKind::Information;
  std::string Title;
  std::string Text;
  std::string Field;  // the base name of the field or table it leads to; empty: leads nowhere
  int Task = -1;      // the task (0-based) selected when the entry was made; -1 without tasks
  int VerifiedTask = -1;  // the task whose items made it; -1 for part A and the statements
  // For an entry about one cell of a table: the cell it names (its row in the grid, the first
  // below the header being 1, and its column); -1 otherwise.
  int Row = -1;
  int Column = -1;
  friend bool operator==(const VerificationEntry&, const VerificationEntry&) = default;
};

enum class VerificationStatus { NotVerified = 0, Running = 1, Passed = 2, Failed = 3 };

// "Wniosek nie został jeszcze zweryfikowany." and the others; "Nieznany kod statusu!" for a code
// that names no status.
std::string_view VerificationStatusText(int status);

inline constexpr std::string_view kVerificationPassedTitle = "Poprawna weryfikacja.";
inline constexpr std::string_view kNoApplicationMessage = "Brak Wniosku!";
inline constexpr std::string_view kSaveAndPrintQuestion =
    "Plik Wniosku został poprawnie zweryfikowany!\r\n\r\nCzy chcesz go teraz zapisać i wydrukować?";
// The link lines under an entry that leads to a field.
inline constexpr std::string_view kEntryErrorLink = "Kliknij tutaj aby przejść do pola które musi byc poprawione.";
inline constexpr std::string_view kEntryOtherLink = "Kliknij tutaj aby przejść do pola którego dotyczy ten komunikat.";

}  // namespace wzt
