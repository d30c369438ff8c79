// Control characters that a file brings never act on the terminal: whatever command shows a
// value of a budget's money cell, or a message quoting it, shows it escaped as \xNN.
#include "cli/Commands.hpp"

#include "core/document/Crc.hpp"
#include "core/text/FileIO.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace wzt::cli {
namespace {

using wzt::testing::TempDir;

// ESC [2J clears the screen, BS moves back over what was written.
constexpr std::string_view kHostileAmount = "1 \x1b[2J\x08";
constexpr std::string_view kShownAmount = "1 \\x1b[2J\\x08";

// The first money cell of the task's cost table that the user types into.
pugi::xml_node TypedMoneyCell(pugi::xml_document& xml) {
  for (const pugi::xpath_node& found : FindNodeById(xml, "BZ5_1_Grid").select_nodes(".//td")) {
    const std::string classes = found.node().attribute("class").value();
    if (classes.find("SGE_K_Cash") != std::string::npos && classes.find("SGE_ReadOnly") == std::string::npos)
      return found.node();
  }
  return {};
}

class TerminalEscapes : public ::testing::Test {
 protected:
  int Run(const std::vector<std::string>& args) {
    out.str("");
    err.str("");
    return RunWzt(args, out, err);
  }

  TempDir dir;
  std::ostringstream out, err;
};

TEST_F(TerminalEscapes, AHostileMoneyCellIsEscapedByEveryCommandThatShowsIt) {
  const std::string path = dir.File("wniosek.wzt");
  ASSERT_EQ(Run({"nowy", path}), kExitOk) << err.str();
  pugi::xml_document xml;
  LoadXmlFromBytes(xml, ReadFileBytes(path));
  pugi::xml_node cell = TypedMoneyCell(xml);
  ASSERT_TRUE(cell);
  SetNodeValue(cell, std::string(kHostileAmount));
  SetNodeValue(FindNodeById(xml, "crc"), GetCRC(xml));
  dir.Write("wniosek.wzt", SaveXmlToString(xml));

  const std::vector<std::vector<std::string>> commands = {
      {"sprawdz", path},
      {"weryfikuj", path},
      {"budzet", path, "1"},
      {"eksport", path, "1", dir.File("budzet.xlsx")},
      {"drukuj", path, dir.File("wydruk.pdf")},
      {"drukuj", path, dir.File("proba.pdf"), "--proba"},
      {"dodaj-zadanie", path},
      {"harmonogram", path},
  };
  for (const auto& command : commands) {
    Run(command);
    const std::string said = out.str() + err.str();
    SCOPED_TRACE(command.front() + ":\n" + said);
    EXPECT_EQ(said.find('\x1b'), std::string::npos);
    EXPECT_EQ(said.find('\x08'), std::string::npos);
    EXPECT_NE(said.find(kShownAmount), std::string::npos) << "the value is shown, in the form sprawdz and wypisz use";
  }
}

// What the tool says is escaped even where no command thought of it: a file name given on the
// command line, quoted in a message.
TEST_F(TerminalEscapes, AFileNameWithControlCharactersIsEscapedInMessages) {
  EXPECT_EQ(Run({"weryfikuj", dir.File("a\x1b]0;tytul\x07\rb.wzt")}), kExitUnusableInput);
  EXPECT_NE(err.str().find("a\\x1b]0;tytul\\x07\\x0db.wzt"), std::string::npos) << err.str();
  EXPECT_EQ(err.str().find_first_of("\x1b\x07\r"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace wzt::cli
