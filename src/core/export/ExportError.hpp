#pragma once
#include <stdexcept>
#include <string_view>

namespace wzt {

// A budget that cannot be exported, or a workbook that cannot be written; the message is shown
// to the user as it stands.
class EExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::string_view kNoWorkbookMessage = "Aplikacja MS Excel nie została znaleziona na tym komputerze!";
inline constexpr std::string_view kNoTotalsRowMessage = "ExportBudzetToExcel() >> unable to find totals row number!";

}  // namespace wzt
