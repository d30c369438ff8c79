#pragma once
#include "core/grid/GridTypes.hpp"
#include "core/validation/KeyFilters.hpp"

#include <string_view>

namespace wzt {

// What the cell editor does with a character typed into it, by the kind of the cell edited;
// fieldText is the editor's text before the character. Control characters (Enter, Tab, Esc,
// Backspace, Ctrl+V, Ctrl+X) always pass: the editor handles them itself. Text and Empty cells
// take what the application file can store. An account number is typed in one piece: "P", "L"
// and spaces only at its start.
KeyPressResult CellEditorKeyPress(CellKind kind, std::string_view fieldText, char32_t typed);

}  // namespace wzt
