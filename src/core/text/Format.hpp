#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace wzt {

// One argument of FormatText: an integer or a text.
using FormatArg = std::variant<std::int64_t, std::string_view>;

// printf-like formatting for the program's message and number templates, checked at run time
// instead of trusting the template: supports %d, %u, %x, %s and %% with optional "-", "0",
// width and precision ("%3.3d", "%8.8x", "%2.2x"). A directive whose argument is missing or of
// the other type is written out unchanged, so a bad template can never read past its arguments.
std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args);

}  // namespace wzt
