#pragma once
#include <string>
#include <string_view>

namespace wzt {

// Case-insensitive comparison for the program's texts: every letter Windows-1250 can hold (Polish
// ones included) is folded, not only A to Z.
std::u32string LowerCaseOf(std::string_view utf8);
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

}  // namespace wzt
