#pragma once
#include <string>
#include <string_view>

namespace wzt {

// The program's own four-part version (from the build); false when it cannot be read.
bool GetProgramVersion(int& major, int& minor, int& release, int& build);

// The version formatted with four integer directives, e.g. "%d.%d.%3.3d.%3.3d" gives
// "1.2.004.006"; empty when the version cannot be read.
std::string FormatProgramVersion(std::string_view format);

}  // namespace wzt
