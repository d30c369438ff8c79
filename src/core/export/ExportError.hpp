#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace wzt {

// A budget that cannot be exported, or a workbook that cannot be written; the message is shown
// to the user as it stands.
class EExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A budget whose stored table cannot be read as a budget: the file, not the workbook, is at fault.
class EBudgetUnreadable : public EExportError {
 public:
  using EExportError::EExportError;
};

inline constexpr std::string_view kNoWorkbookMessage = "Aplikacja MS Excel nie została znaleziona na tym komputerze!";
inline constexpr std::string_view kNoTotalsRowMessage = "ExportBudzetToExcel() >> unable to find totals row number!";

// The message of a failed export as the user sees it: a message of the program's own logic stays
// as it is, with a Polish explanation on a line of its own.
std::string ExportFailureText(std::string_view message);

}  // namespace wzt
