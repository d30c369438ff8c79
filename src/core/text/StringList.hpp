#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace wzt {

using StringList = std::vector<std::string>;

// Cuts text at every separator, keeping empty pieces ("a_" gives "a" and ""); the empty text gives
// no pieces at all.
StringList SplitString(char separator, std::string_view text);
void SplitStringInto(char separator, std::string_view text, StringList& list);

// The pieces separated by the separator; no pieces give the empty text.
std::string JoinStrings(char separator, const StringList& list);

}  // namespace wzt
