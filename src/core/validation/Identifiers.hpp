#pragma once
#include <string>
#include <string_view>

// Checks of the official identifiers an application carries. Each is a pure function of a UTF-8
// text that never throws: every bad input, malformed bytes included, gives false.
namespace wzt {

// Tax number: 10 digits, optionally separated by spaces or "-"; weighted check digit.
bool CheckNIP(std::string_view text);

// Statistical number: 7, 9 or 14 digits, optionally separated by spaces or "-"; the 9-digit
// prefix of a 14-digit number must pass on its own before the last digit is checked.
bool CheckREGON(std::string_view text);

// Court-register number: 10 digits (spaces allowed, "-" not), the first three "000".
bool CheckKRS(std::string_view text);

// The applicant's registry number at the fund: exactly this picture ("9" a digit, "A" a capital
// letter), e.g. "22Q1234A8"; no separators, no blanks, no lower-case letters.
inline constexpr std::string_view kDorvaNoPicture = "99A9999A9";
bool CheckDorvaNo(std::string_view text);

// Polish account number: spaces ignored, an optional leading "PL", then 26 digits whose
// ISO 7064 mod 97-10 check (with the country code) gives 1.
bool CheckIBAN(std::string_view text);

// An account number written as "PL" and groups of four: "PL70 1020 3040 0000 0000 1234 5678".
// Meant for a text that passed CheckIBAN; any other text is still grouped without failing.
std::string FormatIBAN(std::string_view text);

}  // namespace wzt
