#pragma once
#include <string>
#include <string_view>

// Number formats of the exported sheet. They are thought of the Polish way ("," before the
// decimals, a space between thousands) and stored in a workbook in the neutral notation ("." and
// ","), which a spreadsheet then shows in the reader's own.
namespace wzt {

inline constexpr std::string_view kSheetTextFormat = "@";
inline constexpr std::string_view kSheetShareFormat = "0,00 %";
inline constexpr std::string_view kSheetMoneyFormat = "# ##0,00 zł;-# ##0,00 zł";

// The neutral form of a Polish number format: "," becomes ".", a space between digit places
// becomes ",", any other space is escaped, a word ("zł") is quoted; quoted and escaped text,
// sections (";"), "%", signs and "@" stay as they are. "0,00 %" gives "0.00\ %".
std::string NeutralNumberFormat(std::string_view polish);

}  // namespace wzt
