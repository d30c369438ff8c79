#pragma once
#include <string>
#include <string_view>

namespace wzt {

// Case-insensitive comparison for the program's texts: every letter Windows-1250 can hold (Polish
// ones included) is folded, not only A to Z.
std::u32string LowerCaseOf(std::string_view utf8);
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

// A to Z lowered, everything else kept: the key for names that are ASCII identifiers (control
// names, element ids), looked up ignoring case.
std::string FoldAsciiCase(std::string_view name);

}  // namespace wzt
