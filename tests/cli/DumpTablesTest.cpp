// wzt wypisz shows a table cell by cell, ID[ROW,COLUMN]<TAB>TEXT, and as arrays under --json.
#include "cli/Commands.hpp"

#include "support/FilledApplication.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace wzt::cli {
namespace {

using wzt::testing::TempDir;

TEST(DumpCommand, ShowsEveryTableCellByCell) {
  TempDir dir;
  const std::string path = dir.File("wniosek.wzt");
  {
    // The inner scope ends the application object before RunWzt reads the saved file.
    wzt::testing::FilledApplication application(1);
    application.C("A2_Reprezentanci")
        .ListGrid()
        ->GetCell(1, 1)
        .ValidateEdit("Prezes\tzarządu", wzt::testing::kFilledOn);
    application.document.SaveAs(path);
  }
  std::ostringstream out, err;
  ASSERT_EQ(RunWzt({"wypisz", path}, out, err), kExitOk) << err.str();
  const std::string text = out.str();
  EXPECT_NE(text.find("\nA2_Reprezentanci[1,0]\tJan Kowalski\n"), std::string::npos);
  // In the plain listing the tab comes back as backslash-t, so each cell keeps to one line.
  EXPECT_NE(text.find("\nA2_Reprezentanci[1,1]\tPrezes\\tzarządu\n"), std::string::npos);
  EXPECT_EQ(text.find("\nA2_Reprezentanci\t"), std::string::npos) << "a table no longer prints as an empty value";
  // The budget's heading rows are cells too; a position a merged heading covers is left out.
  EXPECT_NE(text.find("\nBZ5_1_Grid[0,0]\tL.p.\n"), std::string::npos);
  EXPECT_NE(text.find("\nBZ5_1_Grid[1,6]\tze środków DORVA\n"), std::string::npos);
  // Positions [0,6] and [1,0] are covered by merged heading cells, so neither of them gets a line
  // of its own.
  EXPECT_EQ(text.find("\nBZ5_1_Grid[0,6]\t"), std::string::npos);
  EXPECT_EQ(text.find("\nBZ5_1_Grid[1,0]\t"), std::string::npos);
  EXPECT_NE(text.find("\nA1_PelnaNazwa\tA1_PelnaNazwa wnioskodawcy\n"), std::string::npos);

  std::ostringstream json;
  ASSERT_EQ(RunWzt({"wypisz", path, "--json"}, json, err), kExitOk) << err.str();
  EXPECT_NE(json.str().find(R"({"id":"A2_Reprezentanci","tabela":[[)"), std::string::npos);
  // In the JSON output the same tab appears as the JSON escape \t, inside an array of the row's
  // cells.
  EXPECT_NE(json.str().find(R"(["Jan Kowalski","Prezes\tzarządu"],)"), std::string::npos) << json.str().substr(0, 3000);
}

}  // namespace
}  // namespace wzt::cli
