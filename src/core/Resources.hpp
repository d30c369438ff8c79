#pragma once
#include <string_view>

namespace wzt {

// The bytes of a document compiled into the program ("XMLTEMPLATE", "CONFIG", "LISTAZADAN").
// Throws std::out_of_range for a name that was not embedded.
std::string_view GetResource(std::string_view name);

}  // namespace wzt
