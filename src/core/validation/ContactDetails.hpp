#pragma once
#include <string_view>

// Rules for the applicant's contact details; each a pure function of the trimmed field text.
namespace wzt {

// Spaces and digits, after one leading "+" ("+48 12 345 67 89"; a lone "+" passes).
bool IsPhoneNumber(std::string_view text);

// One "@"; neither side empty or holding a space; a "." after the "@"; only characters of
// kEmailChars.
bool IsEmailAddress(std::string_view text);

// Begins with "http://" or "https://", letters in either case; the bare prefix passes.
bool IsWebAddress(std::string_view text);

// "99-999": two digits, "-", three digits.
bool IsPostalCode(std::string_view text);

}  // namespace wzt
