// The characters the cell editor lets through by the kind of the cell.
#include "core/text/Cp1250.hpp"
#include "core/grid/CellKeyFilter.hpp"

#include <gtest/gtest.h>

namespace wzt {
namespace {

using Action = KeyPressResult::Action;

TEST(CellKeyFilter, PassesTheKindsCharactersAndControlKeys) {
  const struct {
    CellKind kind;
    std::u32string passing;
    std::u32string refused;
  } cases[] = {
      {CellKind::Text, U"aZ 0ąĄ€„\"%", U"😀αЖ"},
      {CellKind::Empty, U"x ł", U"😀"},
      {CellKind::Cash, U" ,-0123456789zZłŁpPlLnN", U".+a%"},
      {CellKind::Date, U"-0123456789", U" /."},
      {CellKind::Integer, U"-0123456789", U" +,."},
      {CellKind::Percent, U"%-0123456789", U", ."},
      {CellKind::Email, U"az.@_-+09AZ", U" ()ą"},
      {CellKind::Phone, U" +0123456789", U"-()"},
  };
  for (const auto& c : cases) {
    for (char32_t typed : c.passing)
      EXPECT_EQ(CellEditorKeyPress(c.kind, "1", typed).action, Action::Pass)
          << static_cast<int>(c.kind) << " " << static_cast<std::uint32_t>(typed);
    for (char32_t typed : c.refused)
      EXPECT_EQ(CellEditorKeyPress(c.kind, "1", typed).action, Action::Refuse)
          << static_cast<int>(c.kind) << " " << static_cast<std::uint32_t>(typed);
    // Enter, Tab, Esc, Backspace, Ctrl+V and Ctrl+X are the editor's own: they pass unchanged,
    // Enter in a money cell included (the editor commits it through the cell).
    for (char32_t control : {U'\r', U'\t', U'\x1B', U'\b', U'\x16', U'\x18'}) {
      const KeyPressResult result = CellEditorKeyPress(c.kind, "12,5", control);
      EXPECT_EQ(result.action, Action::Pass) << static_cast<int>(c.kind);
      EXPECT_EQ(result.character, control);
    }
  }
}

// Types the characters one by one into an account-number cell, as the editor would.
std::string TypeIntoIban(std::u32string_view keys) {
  std::string field;
  for (char32_t key : keys)
    if (CellEditorKeyPress(CellKind::IBAN, field, key).action == Action::Pass) AppendUtf8(field, key);
  return field;
}

TEST(CellKeyFilter, AnAccountNumberTakesPAndLOnlyAtItsStartAndSpacesNotAfterADigit) {
  EXPECT_EQ(TypeIntoIban(U"PL70 1020"), "PL701020");
  EXPECT_EQ(TypeIntoIban(U"L7P"), "7");
  EXPECT_EQ(TypeIntoIban(U" 12"), " 12");
  EXPECT_EQ(TypeIntoIban(U"P 1L"), "P 1");
  EXPECT_EQ(TypeIntoIban(U"PPL"), "PL");
}

}  // namespace
}  // namespace wzt
