// wzt zestawienie: one row per application file, in the order of the file names whatever the
// workers finish first, as CSV, a workbook or JSON Lines; a file that cannot be read gets its
// reason and the run goes on. The values themselves are held against wypisz, sprawdz and weryfikuj
// by tests/cli/machine_output_test.py.
#include "cli/Commands.hpp"
#include "cli/Json.hpp"
#include "cli/RegisterWorkers.hpp"

#include "core/document/Crc.hpp"
#include "core/export/XlsxPackage.hpp"
#include "core/text/Decimal.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sstream>

namespace wzt::cli {
namespace {

using wzt::testing::TempDir;
namespace fs = std::filesystem;

class RegisterCommand : public ::testing::Test {
 protected:
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return RunWzt(args, out, err);
  }

  // An application as the program saves it, with the applicant's name and town given.
  std::string Application(const std::string& name, const std::string& fullName, const std::string& town = "Łódź") {
    const std::string fresh = dir.File("nowy.wzt");
    EXPECT_EQ(Run({"nowy", fresh}), kExitOk) << err.str();
    pugi::xml_document doc;
    LoadXmlFromBytes(doc, TempDir::Read(fresh));
    fs::remove(fresh);
    SetNodeValue(FindNodeById(doc, "A1_PelnaNazwa"), fullName);
    SetNodeValue(FindNodeById(doc, "A1_Miejscowosc"), town);
    SetNodeValue(FindNodeById(doc, "crc"), GetCRC(doc));
    fs::create_directories(fs::path(dir.File(name)).parent_path());
    return dir.Write(name, SaveXmlToString(doc));
  }

  // The lines of the CSV after its heading.
  std::vector<std::string> Rows(const std::string& csv) {
    std::vector<std::string> rows;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) rows.push_back(line);
    return rows;
  }

  TempDir dir;
  std::ostringstream out, err;
};

TEST_F(RegisterCommand, RowsFollowTheFileNamesWhateverTheWorkersFinishFirst) {
  // Folders searched with their sub-folders; other files left out; a missing file named on the
  // command line gets its row with the reason and exit status 1.
  for (const char* name : {"b/2.wzt", "a/9.wzt", "a/10/1.wzt", "c.wzt", "a/3.wzt", "b/1.wzt"})
    Application(name, std::string("Fundacja ") + name);
  dir.Write("a/notatka.txt", "nie wniosek");
  const std::string missing = dir.File("brak.wzt");
  ASSERT_EQ(Run({"zestawienie", "-j", "3", dir.File("b"), missing, dir.File("a"), dir.File("c.wzt")}), kExitCheckFailed)
      << err.str();
  const std::vector<std::string> rows = Rows(out.str());
  std::vector<std::string> files;
  for (const std::string& row : rows) files.push_back(row.substr(0, row.find(';')));
  const std::vector<std::string> expected = {dir.File("a/10/1.wzt"), dir.File("a/3.wzt"), dir.File("a/9.wzt"),
                                             dir.File("b/1.wzt"),    dir.File("b/2.wzt"), missing,
                                             dir.File("c.wzt")};
  EXPECT_EQ(files, expected);
  EXPECT_NE(rows[5].find(";nie;Plik „" + missing + "” nie istnieje."), std::string::npos) << rows[5];
  EXPECT_NE(rows[0].find(";tak;;"), std::string::npos) << rows[0];
  EXPECT_NE(err.str().find("Nie udało się odczytać 1 z 7 plików"), std::string::npos) << err.str();

  // Without the missing file every file is read: status 0.
  EXPECT_EQ(Run({"zestawienie", dir.File("a"), "-j", "2"}), kExitOk) << err.str();
  EXPECT_EQ(Rows(out.str()).size(), 3u);
}

TEST_F(RegisterCommand, CsvOpensInAPolishSpreadsheet) {
  const std::string tricky = Application("x.wzt", "=HYPERLINK(\"http://zło\";\"kliknij\")", " Gdańsk");
  ASSERT_EQ(Run({"zestawienie", tricky}), kExitOk) << err.str();
  const std::string csv = out.str();
  ASSERT_TRUE(csv.starts_with("\xEF\xBB\xBFPlik;Odczytany;Powód;")) << csv;
  const std::string row = Rows(csv).at(0);
  // A text a spreadsheet would run as a formula starts with an apostrophe; quotes are doubled
  // inside a quoted field, and so is a field with edge spaces.
  EXPECT_NE(row.find(";\"'=HYPERLINK(\"\"http://zło\"\";\"\"kliknij\"\")\";"), std::string::npos) << row;
  EXPECT_NE(row.find(";\" Gdańsk\";"), std::string::npos) << row;
  // Numbers with a decimal comma and no grouping; a new application has one task and no money.
  EXPECT_NE(row.find(";1;0;0;0;"), std::string::npos) << row;

  // Parts of a register made apart join into one: --bez-naglowka leaves out the mark and heading.
  ASSERT_EQ(Run({"zestawienie", "--bez-naglowka", tricky}), kExitOk);
  EXPECT_EQ(out.str(), row + "\n");
}

TEST_F(RegisterCommand, WorkbookHasTypedNumbersAFrozenHeadingAndAFilter) {
  Application("a.wzt", "Fundacja A");
  dir.Write("b.wzt", "<faktura/>");
  const std::string workbook = dir.File("zestawienie.xlsx");
  ASSERT_EQ(Run({"zestawienie", dir.File("a.wzt"), dir.File("b.wzt"), "-o", workbook, "-j", "2"}), kExitCheckFailed)
      << err.str();
  EXPECT_EQ(out.str(), "Zestawienie 2 plików zapisano w pliku „" + workbook + "”.\n");
  const wzt::testing::XlsxSheet sheet(workbook);
  EXPECT_EQ(sheet.Text("A1"), "Plik");
  EXPECT_TRUE(sheet.Bold("A1"));
  EXPECT_EQ(sheet.Text("H2"), "Fundacja A");
  EXPECT_EQ(sheet.Text("B3"), "nie");
  // The number of tasks and the amounts are numbers, the amounts in the money format.
  for (const char* number : {"N2", "O2", "P2", "Q2", "S2"}) {
    EXPECT_EQ(std::string(sheet.Worksheet()
                              .find_node([&](pugi::xml_node c) {
                                return std::string_view(c.name()) == "c" &&
                                       std::string_view(c.attribute("r").value()) == number;
                              })
                              .attribute("t")
                              .value()),
              "")
        << number;
  }
  EXPECT_EQ(sheet.Number("N2"), 1);
  EXPECT_EQ(sheet.NumberFormat("O2"), "#,##0.00");
  const pugi::xml_node pane = sheet.Worksheet().child("sheetViews").child("sheetView").child("pane");
  EXPECT_STREQ(pane.attribute("state").value(), "frozen");
  EXPECT_STREQ(pane.attribute("ySplit").value(), "1");
  EXPECT_STREQ(sheet.Worksheet().child("autoFilter").attribute("ref").value(), "A1:T3");
}

TEST_F(RegisterCommand, WrongCallsAndRefusedTargets) {
  const std::string application = Application("a.wzt", "Fundacja A");
  const std::vector<std::vector<std::string>> wrong = {
      {"zestawienie"},
      {"zestawienie", application, "-j", "0"},
      {"zestawienie", application, "-j"},
      {"zestawienie", application, "-o", dir.File("zestawienie.ods")},
      {"zestawienie", application, "--bez-naglowka", "-o", dir.File("z.xlsx")},
      {"nowy", dir.File("n.wzt"), "--json"},
  };
  for (const std::vector<std::string>& args : wrong) EXPECT_EQ(Run(args), kExitUnusableInput) << args.back();
  // The register never replaces one of the applications it reads.
  const std::string before = TempDir::Read(application);
  EXPECT_EQ(Run({"zestawienie", application, "-o", application + ".csv"}), kExitOk);
  fs::rename(application + ".csv", dir.File("kopia.csv"));
  fs::create_symlink(application, dir.File("link.csv"));
  EXPECT_EQ(Run({"zestawienie", application, "-o", dir.File("link.csv")}), kExitRefused);
  EXPECT_EQ(TempDir::Read(application), before);
}

TEST_F(RegisterCommand, JsonLinesOneObjectPerFile) {
  Application("a.wzt", "Fundacja „Ä” \"cytat\"\\");
  ASSERT_EQ(Run({"--json", "zestawienie", dir.Path().string()}), kExitOk) << err.str();
  const std::string json = out.str();
  EXPECT_EQ(json.find("\xEF\xBB\xBF"), std::string::npos);
  EXPECT_NE(json.find(R"("nazwa":"Fundacja „Ä” \"cytat\"\\")"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("liczba_zadan":1,"koszty_kwalifikowalne":0)"), std::string::npos) << json;
  EXPECT_EQ(std::count(json.begin(), json.end(), '\n'), 1);
}

// What the tool itself writes on a terminal (its standard error) and on its standard output.
struct OnTerminal {
  std::string terminal;
  std::string output;
};

OnTerminal RunOnTerminal(const std::vector<std::string>& args, const std::string& outputFile) {
  int terminal = -1;
  const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid == 0) {
    const int file = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, STDOUT_FILENO);
    std::vector<char*> argv{const_cast<char*>(WZT_TOOL)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(WZT_TOOL, argv.data());
    ::_exit(127);
  }
  OnTerminal seen;
  char block[4096];
  for (ssize_t got; (got = ::read(terminal, block, sizeof block)) > 0;)
    seen.terminal.append(block, static_cast<std::size_t>(got));
  ::close(terminal);
  ::waitpid(pid, nullptr, 0);
  seen.output = TempDir::Read(outputFile);
  return seen;
}

TEST_F(RegisterCommand, ProgressBarOnlyOnATerminal) {
  const std::string application = Application("a.wzt", "Fundacja A");
  const OnTerminal seen = RunOnTerminal({"zestawienie", application, application}, dir.File("wyjscie.csv"));
  EXPECT_NE(seen.terminal.find("\r[##############################] 1/1 plików"), std::string::npos) << seen.terminal;
  EXPECT_TRUE(seen.terminal.ends_with("\r\033[K")) << "the bar leaves a clean line";
  EXPECT_EQ(seen.output.find('['), std::string::npos) << seen.output;
  EXPECT_EQ(Rows(seen.output).size(), 1u);
  // In-process runs write to streams that are no terminal here: no bar among the words.
  ASSERT_EQ(Run({"zestawienie", application}), kExitOk);
  EXPECT_EQ(err.str(), "");
}

TEST(RegisterRowEncoding, ARowCrossesThePipeWhole) {
  RegisterRow row;
  row.File = "a;b\n:12:";
  row.FullName = std::string("z\0y", 3);
  row.Tasks = 20;
  row.VerificationErrors = 3;
  row.FirstError = "Pole „NIP” ...";
  row.EligibleCosts = *Decimal::Parse("-1234567890123456789,05", ',');
  row.ChecksumsAgree = true;
  RegisterRow back;
  ASSERT_TRUE(DecodeRegisterRow(EncodeRegisterRow(row), back));
  EXPECT_EQ(EncodeRegisterRow(back), EncodeRegisterRow(row));
  EXPECT_EQ(back.EligibleCosts, row.EligibleCosts);
  EXPECT_EQ(back.FullName, row.FullName);
  const std::string encoded = EncodeRegisterRow(row);
  for (std::size_t cut : {std::size_t{0}, std::size_t{5}, encoded.size() - 1})
    EXPECT_FALSE(DecodeRegisterRow(encoded.substr(0, cut), back)) << cut;
  EXPECT_FALSE(DecodeRegisterRow(encoded + "1:x", back));
}

TEST(JsonText, EveryByteComesOutAsValidJson) {
  const std::pair<std::string, std::string> cases[] = {
      {"zwykły tekst", "\"zwykły tekst\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\r\n\t\x01\x7F", "\"\\r\\n\\t\\u0001\\u007f\""},
      {"\xC2\x85", "\"\\u0085\""},                    // a C1 control
      {"\xFF\xC3", "\"\\\\xFF\\\\xC3\""},             // no UTF-8: the tool's \xNN as text
      {"\xED\xA0\x80", "\"\\\\xED\\\\xA0\\\\x80\""},  // a surrogate is no UTF-8 either
      {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
  };
  for (const auto& [text, json] : cases) EXPECT_EQ(JsonString(text), json);
  const std::pair<const char*, const char*> numbers[] = {
      {"0", "0"}, {"1234,5", "1234.5"}, {"-0,05", "-0.05"}, {"12e3", "12000"}, {"100", "100"}};
  for (const auto& [text, json] : numbers) EXPECT_EQ(JsonNumber(*Decimal::Parse(text, ',')), json) << text;
}

}  // namespace
}  // namespace wzt::cli
