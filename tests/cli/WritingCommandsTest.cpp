// wzt pisownia and wzt nowy --na-podstawie.
#include "cli/Commands.hpp"

#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace wzt::cli {
namespace {

class WritingCommands : public ::testing::Test {
 protected:
  // DICPATH points the spell checker at the test dictionaries, and XDG_DATA_HOME moves the
  // personal word list under dane in this case's folder, where
  // SpellingListsEveryMisspeltWordWithItsProposals writes it.
  void SetUp() override {
    setenv("DICPATH", WZT_TEST_DICTIONARIES "/iso8859-2", 1);
    setenv("XDG_DATA_HOME", dir.File("dane").c_str(), 1);
  }
  // setenv changes the environment of the whole test process, so DICPATH is cleared after each
  // case.
  void TearDown() override { unsetenv("DICPATH"); }

  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return RunWzt(args, out, err);
  }

  // Makes the file with nowy, then stores every "id=value" text with one ustaw call; the path is
  // always wniosek.wzt in this case's folder, so a second call in one case would overwrite the
  // first file.
  std::string Application(const std::vector<std::string>& assignments) {
    const std::string path = dir.File("wniosek.wzt");
    EXPECT_EQ(Run({"nowy", path}), kExitOk) << err.str();
    std::vector<std::string> args{"ustaw", path};
    args.insert(args.end(), assignments.begin(), assignments.end());
    EXPECT_EQ(Run(args), kExitOk) << err.str();
    return path;
  }

  wzt::testing::TempDir dir;
  std::ostringstream out, err;
};

TEST_F(WritingCommands, SpellingListsEveryMisspeltWordWithItsProposals) {
  const std::string path = Application({"A1_PelnaNazwa=Fundacja pomaga ludziom", "A5_Status=przyklad opis KRS 2024",
                                        "B1_1_OpisZadania=Ala ma kot\r\nzadania w domu i przyklad", "A1_Email=ala@ma.pl"});
  EXPECT_EQ(Run({"pisownia", path}), kExitCheckFailed) << err.str();
  // Only "przyklad" is unknown to the dictionary, once in each of two fields, giving one line per
  // field and word with the proposals after a tab; the email field adds no line.
  EXPECT_EQ(out.str(),
            "A5_Status\tprzyklad\tprzykład\n"
            "B1_1_OpisZadania\tprzyklad\tprzykład\n");
  // A word of the personal word list is no longer listed.
  std::filesystem::create_directories(dir.File("dane/Generator Wniosków WZT"));
  // The list is plain text, one word per line; once it holds przyklad the command finds nothing,
  // prints nothing and exits kExitOk.
  dir.Write("dane/Generator Wniosków WZT/slownik-osobisty.txt", "przyklad\n");
  EXPECT_EQ(Run({"pisownia", path}), kExitOk) << out.str();
  EXPECT_EQ(out.str(), "");
}

TEST_F(WritingCommands, SpellingWithoutDictionarySaysSo) {
  const std::string path = Application({"A5_Status=przyklad"});
  // With no Polish dictionary under DICPATH the check cannot run at all, so the status is
  // kExitUnusableInput rather than a failed check.
  setenv("DICPATH", WZT_TEST_DICTIONARIES "/none", 1);
  EXPECT_EQ(Run({"pisownia", path}), kExitUnusableInput);
  EXPECT_NE(err.str().find("Sprawdzanie pisowni jest niedostępne: nie znaleziono słownika języka polskiego"),
            std::string::npos)
      << err.str();
}

TEST_F(WritingCommands, NewFromEarlierTakesPartAAndWithTasksTheTasks) {
  const std::string earlier = Application({"A1_PelnaNazwa=Fundacja", "A5_NIP=12345", "AZ2_Nazwa=Fundacja",
                                           "AZ2_Podpis=Jan Kowalski", "B1_1_TytulZadania=Basen"});
  const std::string fresh = dir.File("nowy.wzt");
  // --na-podstawie builds the new file from the earlier one's values; a value its field's check
  // refuses is reported on err and not copied.
  ASSERT_EQ(Run({"nowy", fresh, "--na-podstawie", earlier}), kExitOk) << err.str();
  // The NIP the field's check refuses is listed and left empty.
  EXPECT_NE(err.str().find("(A5_NIP): „12345” – To nie jest prawidłowy NIP!"), std::string::npos) << err.str();
  ASSERT_EQ(Run({"wypisz", fresh}), kExitOk);
  const std::string values = out.str();
  // Part A values such as the full name carry over, while AZ2_Podpis, the refused NIP and, without
  // --z-zadaniami, the task title stay empty.
  for (const char* line : {"A1_PelnaNazwa\tFundacja\n", "AZ2_Nazwa\tFundacja\n", "AZ2_Podpis\t\n", "A5_NIP\t\n",
                           "B1_1_TytulZadania\t\n"})
    EXPECT_NE(values.find(line), std::string::npos) << line;

  const std::string withTasks = dir.File("z-zadaniami.wzt");
  // With --z-zadaniami the task title is copied as well, and the resulting file passes sprawdz.
  ASSERT_EQ(Run({"nowy", withTasks, "--na-podstawie", earlier, "--z-zadaniami"}), kExitOk) << err.str();
  ASSERT_EQ(Run({"wypisz", withTasks}), kExitOk);
  EXPECT_NE(out.str().find("B1_1_TytulZadania\tBasen\n"), std::string::npos);
  EXPECT_EQ(Run({"sprawdz", withTasks}), kExitOk) << out.str();
}

TEST_F(WritingCommands, NewFromEarlierRefusesWhatItCannotUse) {
  const struct {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"nowy", dir.File("a.wzt"), "--na-podstawie"}, "Po --na-podstawie podaj plik"},
      {{"nowy", dir.File("a.wzt"), "--z-zadaniami"}, "--z-zadaniami dotyczy tylko"},
      {{"nowy", dir.File("a.wzt"), "--na-podstawie", dir.File("brak.wzt")}, "brak.wzt"},
      {{"nowy", dir.File("a.wzt"), "--na-podstawie", dir.Write("lista.xml", "<lista/>")}, "nie jest plikiem wniosku"},
  };
  // In each of these cases the command fails with kExitUnusableInput, names the problem on err and
  // leaves no a.wzt behind.
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.args), kExitUnusableInput) << c.said;
    EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.wzt")));
  }
}

}  // namespace
}  // namespace wzt::cli
