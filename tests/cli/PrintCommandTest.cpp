// wzt drukuj: the PDF of a filled application read back with poppler's pdftotext and pdfinfo.
#include "cli/Commands.hpp"

#include "core/verification/VerificationItems.hpp"
#include "support/FilledApplication.hpp"
#include "support/Shell.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace wzt::cli {
namespace {

using wzt::testing::Normalised;
using wzt::testing::Quoted;
using wzt::testing::Ran;
using wzt::testing::RunShell;

class PrintCommand : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (RunShell("pdftotext -v").status != 0) GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
  }
  Ran Tool(const std::string& args) { return RunShell(std::string(WZT_TOOL) + " " + args); }

  std::string SaveFilled(int tasks) {
    wzt::testing::FilledApplication filled(tasks);
    const std::string path = dir.File("wniosek.wzt");
    filled.document.SaveAs(path);
    checksum = filled.document.GetCRC();
    return path;
  }
  // The text of each page as its lines stand, white space normalised.
  std::vector<std::string> Pages(const std::string& pdf) {
    const std::string text = RunShell("pdftotext -layout -enc UTF-8 " + Quoted(pdf) + " -").output;
    std::vector<std::string> pages;
    std::stringstream stream(text);
    for (std::string page; std::getline(stream, page, '\f');) pages.push_back(Normalised(page));
    if (!pages.empty() && pages.back().find_first_not_of(' ') == std::string::npos) pages.pop_back();
    return pages;
  }
  // "595 x 842" (portrait A4) or "842 x 595" for each page.
  std::vector<std::string> PageSizes(const std::string& pdf, int count) {
    const std::string info = RunShell("pdfinfo -f 1 -l " + std::to_string(count) + " " + Quoted(pdf)).output;
    std::vector<std::string> sizes;
    const std::regex size("Page +[0-9]+ size: +([0-9.]+ x [0-9.]+) pts \\(A4\\)");
    for (auto it = std::sregex_iterator(info.begin(), info.end(), size); it != std::sregex_iterator(); ++it)
      sizes.push_back((*it)[1].str());
    return sizes;
  }

  wzt::testing::TempDir dir;
  std::string checksum;
};

TEST_F(PrintCommand, AVerifiedApplicationPrintsEveryValueWithTheChecksumOnEveryA4Page) {
  const std::string file = SaveFilled(2);
  const std::string pdf = dir.File("wydruk.pdf");
  const Ran ran = Tool("drukuj " + Quoted(file) + " " + Quoted(pdf));
  ASSERT_EQ(ran.status, 0) << ran.output;
  EXPECT_NE(ran.output.find("suma kontrolna " + checksum), std::string::npos) << ran.output;

  const std::vector<std::string> pages = Pages(pdf);
  const int count = static_cast<int>(pages.size());
  ASSERT_GT(count, 10);
  const std::vector<std::string> sizes = PageSizes(pdf, count);
  ASSERT_EQ(static_cast<int>(sizes.size()), count) << "every page A4";
  std::string all;
  int landscape = 0;
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE("page " + std::to_string(i + 1));
    const std::string& page = pages[static_cast<std::size_t>(i)];
    EXPECT_NE(page.find("Suma kontrolna: " + checksum), std::string::npos);
    EXPECT_NE(page.find("Strona " + std::to_string(i + 1) + " z " + std::to_string(count)), std::string::npos);
    const bool budget = page.find("Załącznik nr 5 do Wniosku") != std::string::npos;
    EXPECT_EQ(sizes[static_cast<std::size_t>(i)], budget ? "842 x 595" : "595 x 842");
    landscape += budget;
    all += page + " ";
  }
  EXPECT_GE(landscape, 2) << "the budget of each task";

  const auto expectPrinted = [&](const std::vector<VerificationItem>& items, int task) {
    for (const VerificationItem& item : items) {
      // The task's schedule is not part of this competition; the project's schedule is one for all tasks.
      const bool perTask = item.Field.rfind("B", 0) == 0 && item.Field.rfind("BZ4", 0) != 0;
      if (item.Kind != ItemKind::Field || item.Field == "B1_IleLat" || item.Field == "B1_NazwaZadania") continue;
      if (task > 0 && !perTask) continue;
      const std::string value = wzt::testing::ValidValue(item, task);
      EXPECT_NE(all.find(value), std::string::npos) << item.Field << ": " << value;
    }
  };
  expectPrinted(ApplicationItems(), 0);
  for (int task = 1; task <= 2; ++task) expectPrinted(TaskItems(), task);
  for (const char* value : {"Jan Kowalski Prezes", "Anna Nowak 22 123 45 67 anna@fundacja.pl",
                            "PL61 1090 1014 0000 0712 1981 2874 Bank Spółdzielczy brak obciążeń", "Warsztaty zadania 2"})
    EXPECT_NE(all.find(value), std::string::npos) << value;
  EXPECT_NE(all.find("AZ4_Podpis zadania 2"), std::string::npos);
  // The budget totals of each task: what the fund pays, the whole budget.
  EXPECT_NE(all.find("1 000,00 zł"), std::string::npos);
  EXPECT_NE(all.find("2 000,00 zł"), std::string::npos);
}

TEST_F(PrintCommand, ATestPrintSaysSoOnEveryPageAndTakesItsPageRange) {
  const std::string file = dir.File("nowy.wzt");
  ASSERT_EQ(Tool("nowy " + Quoted(file)).status, 0);
  const std::string pdf = dir.File("proba.pdf");
  const Ran ran = Tool("drukuj " + Quoted(file) + " " + Quoted(pdf) + " --proba --strony 2-3");
  ASSERT_EQ(ran.status, 0) << ran.output;
  const std::vector<std::string> pages = Pages(pdf);
  ASSERT_EQ(pages.size(), 2u);
  for (const std::string& page : pages) EXPECT_NE(page.find("Suma kontrolna: PRÓBA"), std::string::npos) << page;
  EXPECT_NE(pages[0].find("Strona 2 z"), std::string::npos);
}

TEST_F(PrintCommand, AFinalPrintOfAnUnverifiedOrChangedFileIsRefusedAndWritesNothing) {
  const std::string file = dir.File("nowy.wzt");
  ASSERT_EQ(Tool("nowy " + Quoted(file)).status, 0);
  const std::string pdf = dir.File("wydruk.pdf");
  Ran ran = Tool("drukuj " + Quoted(file) + " " + Quoted(pdf));
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.output.find("BŁĄD\t-\tPole \"Pełna nazwa Wnioskodawcy\""), std::string::npos) << ran.output;
  EXPECT_FALSE(std::filesystem::exists(pdf));

  std::string bytes = wzt::testing::TempDir::Read(file);
  // The competition's number changed outside the program: 4 ("NA==") becomes 5 ("NQ==").
  const std::size_t number = bytes.find(">NA==<");
  ASSERT_NE(number, std::string::npos);
  bytes.replace(number, 6, ">NQ==<");
  dir.Write("nowy.wzt", bytes);
  ran = Tool("drukuj " + Quoted(file) + " " + Quoted(pdf) + " --proba");
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.output.find("--przyjmij-sume"), std::string::npos) << ran.output;
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_EQ(Tool("drukuj " + Quoted(file) + " " + Quoted(pdf) + " --proba --przyjmij-sume").status, 0);
  EXPECT_EQ(Tool("drukuj " + Quoted(file) + " " + Quoted(pdf) + " --strony 1-2").status, 2);
}

}  // namespace
}  // namespace wzt::cli
