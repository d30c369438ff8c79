/*
 * Tests the sprawdz (check), wypisz, dump and --help commands through RunWzt, with each test's
 * files in its own folder of the system temp directory that TearDown removes. WriteApplication
 * makes a file with nowy, loads it with pugixml, sets three values, recomputes the crc element
 * with GetCRC and saves it, so its checksum holds; tests edit such a file without touching crc to
 * get a stale checksum. sprawdz prints the stored and computed checksums, and with several files
 * the status is the worst of them while later files are still checked.
 */
#include "cli/Commands.hpp"

#include "core/document/Crc.hpp"
#include "core/xml/XmlHelpers.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>

namespace wzt::cli {
namespace {

namespace fs = std::filesystem;

class WztTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // Joining the process id and the test name gives separate processes and separate tests each a
    // folder of their own.
    dir_ = fs::temp_directory_path() / ("wzt-cli-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& content) {
    std::string path = (dir_ / name).string();
    // Binary mode writes the bytes exactly as given, CR LF included.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  // An application file as the program saves it, with a few values stored and its checksum right.
  std::string WriteApplication(const std::string& name, const std::string& title) {
    // The nowy file is only a starting point: it is read, removed, and written again under name
    // with its values changed.
    std::string fresh = (dir_ / ("nowy-" + name)).string();
    EXPECT_EQ(Run({"nowy", fresh}), kExitOk) << err_.str();
    pugi::xml_document doc;
    LoadXmlFromBytes(doc, std::string(std::istreambuf_iterator<char>(std::ifstream(fresh).rdbuf()), {}));
    fs::remove(fresh);
    SetNodeValue(FindNodeById(doc, "A1_PelnaNazwa"), title);
    // The CR LF, tab and backslash here are what DumpPrintsEveryIdentifiedElementOnOneLine expects
    // to see escaped.
    SetNodeValue(FindNodeById(doc, "A6_Odplatna"), "Wiersz 1\r\nWiersz\t2 \\ koniec");
    SetNodeValue(FindNodeById(doc, "A5_NIP"), "123-456-32-18");
    // crc is set after every other value because GetCRC covers them; a value changed afterwards
    // would leave the stored checksum stale.
    SetNodeValue(FindNodeById(doc, "crc"), GetCRC(doc));
    return Write(name, SaveXmlToString(doc));
  }

  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return RunWzt(args, out_, err_);
  }

  fs::path dir_;
  std::ostringstream out_, err_;
};

TEST_F(WztTool, CheckReportsBothChecksumsAndTheVerdict) {
  std::string good = WriteApplication("dobry.wzt", "Fundacja „Razem”");
  EXPECT_EQ(Run({"sprawdz", good}), kExitOk);
  EXPECT_NE(out_.str().find("Suma kontrolna poprawna!"), std::string::npos) << out_.str();

  // The lambda loads the good file, changes one value without touching crc and returns the
  // document through a pointer for SaveXmlToString.
  std::string text = SaveXmlToString(*[&] {
    auto doc = std::make_unique<pugi::xml_document>();
    LoadXmlFromBytes(*doc, std::string(std::istreambuf_iterator<char>(std::ifstream(good).rdbuf()), {}));
    SetNodeValue(FindNodeById(*doc, "A1_PelnaNazwa"), "Fundacja zmieniona ręcznie");
    return doc;
  }());
  std::string edited = Write("zmieniony.wzt", text);
  EXPECT_EQ(Run({"check", edited}), kExitCheckFailed);
  const std::string& report = out_.str();
  EXPECT_NE(report.find("Błędna suma kontrolna!"), std::string::npos) << report;
  // Each checksum is printed in brackets before its label, the one from the file and the computed
  // one.
  EXPECT_NE(report.find("] - Suma kontrolna z pliku"), std::string::npos);
  EXPECT_NE(report.find("] - Suma kontrolna obliczona"), std::string::npos);

  EXPECT_EQ(Run({"sprawdz", good, edited}), kExitCheckFailed);
  // The missing middle file raises the status to kExitUnusableInput, and the edited file after it
  // is still checked.
  EXPECT_EQ(Run({"sprawdz", good, (dir_ / "brak.wzt").string(), edited}), kExitUnusableInput);
  EXPECT_NE(out_.str().find("Błędna suma kontrolna!"), std::string::npos) << "later files are still checked";
}

TEST_F(WztTool, UnusableInputIsRefusedWithAPolishMessage) {
  const struct {
    std::string path;
    std::string phrase;
  } cases[] = {
      {(dir_ / "brak.wzt").string(), "nie istnieje"},
      {dir_.string(), "jest folderem"},
      {Write("tekst.wzt", "to nie jest XML"), "nie jest poprawnym dokumentem XML"},
      {Write("pusty.wzt", ""), "nie jest poprawnym dokumentem XML"},
  };
  for (const auto& c : cases) {
    for (const char* command : {"sprawdz", "wypisz"}) {
      EXPECT_EQ(Run({command, c.path}), kExitUnusableInput) << c.path;
      EXPECT_NE(err_.str().find(c.phrase), std::string::npos) << err_.str();
    }
  }
  // A well-formed document without a crc element is a failed check, not unusable input.
  EXPECT_EQ(Run({"sprawdz", Write("bez-sumy.wzt", "<wniosek><span id=\"a\"/></wniosek>")}), kExitCheckFailed);
  EXPECT_NE(out_.str().find("Nie udało się odczytać sumy kontrolnej"), std::string::npos);
  // A checksum element whose value cannot be read, here a nip span with two children, also ends as
  // a failed check.
  EXPECT_EQ(Run({"sprawdz", Write("zepsuty.wzt", "<wniosek><input id=\"crc\"/><span crc=\"nip\"><a/><a/></span></wniosek>")}),
            kExitCheckFailed);
  EXPECT_EQ(Run({"sprawdz"}), kExitUnusableInput);
  // wypisz takes exactly one file and refuses a second.
  EXPECT_EQ(Run({"wypisz", "a", "b"}), kExitUnusableInput);
}

TEST_F(WztTool, DumpPrintsEveryIdentifiedElementOnOneLine) {
  std::string file = WriteApplication("dobry.wzt", "Zażółć");
  EXPECT_EQ(Run({"dump", file}), kExitOk) << err_.str();
  std::istringstream lines(out_.str());
  std::vector<std::string> seen;
  for (std::string line; std::getline(lines, line);) seen.push_back(line);
  ASSERT_GT(seen.size(), 100u) << out_.str();
  // Lines follow the order of the document, so crc comes first and VersionBuild fifth.
  EXPECT_EQ(seen[0].rfind("crc\t", 0), 0u);
  EXPECT_EQ(seen[4], "VersionBuild\t006");
  auto has = [&](const std::string& line) { return std::find(seen.begin(), seen.end(), line) != seen.end(); };
  EXPECT_TRUE(has("A1_PelnaNazwa\tZażółć"));
  // CR LF becomes \n, the tab \t and the backslash \\, so each value stays on one line and an
  // escape can be told from literal text.
  EXPECT_TRUE(has("A6_Odplatna\tWiersz 1\\nWiersz\\t2 \\\\ koniec"));
  EXPECT_TRUE(has("A5_NIP\t123-456-32-18"));
}

TEST_F(WztTool, HelpAndUnknownCommands) {
  EXPECT_EQ(Run({"--help"}), kExitOk);
  EXPECT_NE(out_.str().find("sprawdz (check)"), std::string::npos);
  // The help names the program version in the form IncompatibilityMessage also uses, release and
  // build padded to three digits.
  EXPECT_NE(out_.str().find("1.2.004.006"), std::string::npos);
  // With no arguments the usage is printed on out, yet the status is kExitUnusableInput.
  EXPECT_EQ(Run({}), kExitUnusableInput);
  EXPECT_NE(out_.str().find("Użycie"), std::string::npos);
  EXPECT_EQ(Run({"usun", "x"}), kExitUnusableInput);
  EXPECT_NE(err_.str().find("Nieznane polecenie „usun”"), std::string::npos);
}

}  // namespace
}  // namespace wzt::cli
