/*
 * Runs the command-line entry point RunWzt in-process, with captured output and error streams, on
 * application files the "nowy"/"new" command creates in a temporary folder. Each test chains
 * several commands on one file: it creates the file, changes it with "ustaw"/"set", adds or
 * removes tasks, then reads it back through "wypisz" parsed into an id-to-value map, or through
 * "sprawdz"/"check". The fixture's Run empties both streams before each call, so every search of
 * out or err sees only the last command's text. Results are exit codes compared with the kExit
 * constants and Polish phrases searched for inside the messages.
 */
#include "cli/Commands.hpp"

#include "core/text/FileIO.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace wzt::cli {
namespace {

class DocumentCommands : public ::testing::Test {
 protected:
  // Empties both streams first: a test that runs several commands and then searches err must find
  // only the last command's message, not an earlier one.
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return RunWzt(args, out, err);
  }

  // Every "id<TAB>value" line of wypisz.
  std::map<std::string, std::string> Dump(const std::string& path) {
    // EXPECT rather than ASSERT: a failed dump still returns a map, possibly empty, and the test
    // goes on to report which values are missing.
    EXPECT_EQ(Run({"wypisz", path}), kExitOk);
    std::map<std::string, std::string> values;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
      // A line without a tab gives npos: substr(0, npos) keeps the whole line as the key, and npos
      // + 1 wraps to 0, so the value is the whole line too. A later line with the same id replaces
      // the earlier one.
      std::size_t tab = line.find('\t');
      values[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return values;
  }

  wzt::testing::TempDir dir;
  std::ostringstream out, err;
};

TEST_F(DocumentCommands, NewSetCheckAndDumpRoundTrip) {
  std::string path = dir.File("wniosek.wzt");
  ASSERT_EQ(Run({"nowy", path}), kExitOk) << err.str();
  // One "set" takes several assignments. The values carry Polish letters, typographic quotes, a
  // dash and a CR LF line break.
  ASSERT_EQ(Run({"set", path, "A1_PelnaNazwa=Fundacja „Źródło” – Łódź", "A5_NIP=123-456-32-18",
                 "B1_1_TytulZadania=Zajęcia\r\nna basenie", "A4_Zobowiazany=Tak"}),
            kExitOk)
      << err.str();
  // Saving over an existing file leaves the earlier copy beside it under the .bak extension.
  EXPECT_TRUE(std::filesystem::exists(dir.File("wniosek.bak")));
  EXPECT_EQ(Run({"sprawdz", path}), kExitOk) << out.str();
  EXPECT_NE(out.str().find("Suma kontrolna poprawna!"), std::string::npos);
  EXPECT_NE(out.str().find("1.2.004.006 - ten program może go otworzyć"), std::string::npos) << out.str();

  auto values = Dump(path);
  EXPECT_EQ(values["A1_PelnaNazwa"], "Fundacja „Źródło” – Łódź");
  EXPECT_EQ(values["A5_NIP"], "123-456-32-18");
  // The CR LF typed into the title comes back as the two characters backslash and n, so each field
  // stays on one line of the dump.
  EXPECT_EQ(values["B1_1_TytulZadania"], "Zajęcia\\nna basenie");
  EXPECT_EQ(values["A4_Zobowiazany"], "Tak");
  EXPECT_EQ(values["W_NumerKonkursu"], "4");
  EXPECT_EQ(values["VersionRelease"], "004");
}

TEST_F(DocumentCommands, RefusedAssignmentsChangeNothing) {
  std::string path = dir.File("wniosek.wzt");
  ASSERT_EQ(Run({"nowy", path}), kExitOk);
  std::string before = wzt::testing::TempDir::Read(path);
  const struct {
    std::string assignment;
    std::string phrase;
  } cases[] = {
      {"Nieznane=1", "Wniosek nie ma pola „Nieznane”"},
      {"crc=00000000", "ustala je program"},
      {"Zadania_Count=5", "ustala je program"},
      {"A2_Reprezentanci=x", "ustala je program"},
      {"A1_Ulica=Ελλάδα", "znaki, których nie da się zapisać"},
      {"bez-znaku-rownosci", "IDENTYFIKATOR=WARTOŚĆ"},
  };
  for (const auto& c : cases) {
    // A valid assignment is placed before each bad one: the whole command is refused, so the file
    // stays byte for byte as it was, with A1_Gmina unset too.
    EXPECT_EQ(Run({"ustaw", path, "A1_Gmina=Kórnik", c.assignment}), kExitUnusableInput) << c.assignment;
    EXPECT_NE(err.str().find(c.phrase), std::string::npos) << err.str();
    EXPECT_EQ(wzt::testing::TempDir::Read(path), before) << c.assignment;
  }
  // Because no command saved anything, no backup was made either.
  EXPECT_FALSE(std::filesystem::exists(dir.File("wniosek.bak")));
}

TEST_F(DocumentCommands, AddTaskAndNewRefusingToOverwrite) {
  std::string path = dir.File("wniosek.wzt");
  ASSERT_EQ(Run({"new", path}), kExitOk);
  // Creating over an existing file is refused with kExitRefused, not overwritten.
  EXPECT_EQ(Run({"nowy", path}), kExitRefused);
  EXPECT_NE(err.str().find("już istnieje"), std::string::npos);
  ASSERT_EQ(Run({"dodaj-zadanie", path}), kExitOk) << err.str();
  EXPECT_NE(out.str().find("Dodano zadanie nr 2."), std::string::npos);
  ASSERT_EQ(Run({"add-task", path}), kExitOk);
  auto values = Dump(path);
  // Two additions take the count from 1 to 3, and the fields of task 3 now exist in the file.
  EXPECT_EQ(values["Zadania_Count"], "3");
  EXPECT_TRUE(values.count("B1_3_TytulZadania"));
  EXPECT_TRUE(values.count("BZ5_3_Podpis"));
  EXPECT_EQ(Run({"check", path}), kExitOk);
}

// Setting values settles what the window derives, in every task; removing a task moves the later
// ones up, and neither the only task nor a number outside the list can be removed.
TEST_F(DocumentCommands, SetRecomputesEveryTaskAndRemoveTaskMovesTheLaterOnesUp) {
  std::string path = dir.File("wniosek.wzt");
  ASSERT_EQ(Run({"nowy", path}), kExitOk);
  // With a single task, removal is refused before any number is checked.
  EXPECT_EQ(Run({"usun-zadanie", path, "1"}), kExitRefused);
  EXPECT_NE(err.str().find("tylko jedno zadanie"), std::string::npos);
  ASSERT_EQ(Run({"dodaj-zadanie", path}), kExitOk);
  ASSERT_EQ(Run({"dodaj-zadanie", path}), kExitOk);
  ASSERT_EQ(Run({"ustaw", path, "B3_1_1_1=5", "B3_3_1_2=abc", "B3_3_2_2=7", "B9R2_3_KosztyBiezace=3 000,00 zł",
                 "B9R2_3_WartWkladuRzecz=500", "B1_3_TytulZadania=Trzecie", "B8_2_Udzial=Nie"}),
            kExitOk)
      << err.str();
  auto values = Dump(path);
  // B3_1_1_5 is one of the derived fields: with only B3_1_1_1 given, as 5, it reads 5.
  EXPECT_EQ(values["B3_1_1_5"], "5");
  EXPECT_EQ(values["B3_3_3_2"], "7");  // "abc" counts as 0
  // 3 000,00 zł plus the 500 given without a currency gives 3 500,00 zł.
  EXPECT_EQ(values["B9R2_3_LaczneKoszty"], "3 500,00 zł");
  EXPECT_EQ(values["B8_2_Opis"], "(Nie dotyczy)");
  EXPECT_EQ(values["BZ5_3_NazwaZadania"], "Zadanie 3: <Nazwa zadania jeszcze nie wybrana>\\nzatytułowane: Trzecie");

  // "0" lies below the first task and "4" past the three tasks; "dwa" and "2x" are not whole
  // numbers. Each is refused with kExitUnusableInput.
  for (const char* wrong : {"0", "4", "dwa", "2x"}) {
    EXPECT_EQ(Run({"remove-task", path, wrong}), kExitUnusableInput) << wrong;
    EXPECT_NE(err.str().find("nie jest numerem zadania"), std::string::npos) << wrong;
  }
  // Removing task 2 renumbers task 3 as task 2. Its title, its value 7 and its budget heading now
  // appear under the number 2, and the B1_3 fields are gone.
  ASSERT_EQ(Run({"usun-zadanie", path, "2"}), kExitOk) << err.str();
  EXPECT_NE(out.str().find("Usunięto zadanie nr 2."), std::string::npos);
  values = Dump(path);
  EXPECT_EQ(values["Zadania_Count"], "2");
  EXPECT_EQ(values["B1_2_TytulZadania"], "Trzecie");
  EXPECT_EQ(values["B3_2_3_2"], "7");
  EXPECT_EQ(values["BZ5_2_NazwaZadania"], "Zadanie 2: <Nazwa zadania jeszcze nie wybrana>\\nzatytułowane: Trzecie");
  EXPECT_FALSE(values.count("B1_3_TytulZadania"));
  EXPECT_EQ(Run({"check", path}), kExitOk);
}

// Each value goes through the step of leaving its field, as in the window: an amount is stored in
// the money format; what the field's check refuses is stored as given, and said.
TEST_F(DocumentCommands, SetLeavesEachFieldAsTheWindowDoes) {
  std::string path = dir.File("wniosek.wzt");
  ASSERT_EQ(Run({"nowy", path}), kExitOk);
  const struct {
    std::string id, given, stored;
    bool warned;
  } cases[] = {
      {"B9R2_1_WysSrotFinans", "1250", "1 250,00 zł", false},
      {"B9R3_1_WysSrotFinans", "1 234,5", "1 234,50 zł", false},
      {"B9R4_1_WysSrotFinans", "12,5 zł", "12,50 zł", false},
      {"B9R2_1_KosztyBiezace", "12.50", "12.50", true},  // the full stop is no decimal point
      {"B9R3_1_KosztyBiezace", "(Nie dotyczy)", "(Nie dotyczy)", false},
      {"B1_1_Od", "2010-1-5", "2010-1-5", false},  // dates are kept as typed
      {"A1_Email", "jan.kowalski", "jan.kowalski", true},
      {"A1_Miejscowosc", " 1250 ", " 1250 ", false},  // a field without a check keeps its text
  };
  // Each case is its own command on the same file, so err holds only that case's warning. "warned"
  // requires the "Uwaga" line exactly when it is expected, for example "12.50" warned and kept as
  // typed, and "1250" stored silently as "1 250,00 zł".
  for (const auto& c : cases) {
    ASSERT_EQ(Run({"ustaw", path, c.id + "=" + c.given}), kExitOk) << c.id << ": " << err.str();
    const std::string said = err.str();
    EXPECT_EQ(said.find("Uwaga: pole „" + c.id + "”") != std::string::npos, c.warned) << c.id << ": " << said;
    EXPECT_EQ(Dump(path)[c.id], c.stored) << c.id;
  }
}

TEST_F(DocumentCommands, FilesOfOtherVersionsAreReportedAndNotOpened) {
  std::string path = dir.File("wniosek.wzt");
  ASSERT_EQ(Run({"nowy", path}), kExitOk);
  // Copies the new file under another name with only VersionRelease and VersionBuild replaced.
  auto withVersion = [&](const char* name, const char* release, const char* build) {
    pugi::xml_document xml;
    LoadXmlFromBytes(xml, ReadFileBytes(path));
    SetNodeValue(FindNodeById(xml, "VersionRelease"), release);
    SetNodeValue(FindNodeById(xml, "VersionBuild"), build);
    return dir.Write(name, SaveXmlToString(xml));
  };
  // A newer build of the same release 004 still opens.
  EXPECT_EQ(Run({"sprawdz", withVersion("nowszy-build.wzt", "004", "009")}), kExitOk) << out.str();
  std::string newer = withVersion("nowsze-wydanie.wzt", "005", "006");
  // A newer release, 005, does not. The report writes it as 1.2.005.XXX, with the build left out.
  EXPECT_EQ(Run({"sprawdz", newer}), kExitCheckFailed);
  EXPECT_NE(out.str().find("ten program nie może go otworzyć"), std::string::npos);
  EXPECT_NE(out.str().find("1.2.005.XXX"), std::string::npos);
  // A changing command refuses such a file as unusable input.
  EXPECT_EQ(Run({"ustaw", newer, "A1_Gmina=Kórnik"}), kExitUnusableInput);
  EXPECT_NE(err.str().find("1.2.005.XXX"), std::string::npos);
}

}  // namespace
}  // namespace wzt::cli
