// wzt drukuj: the PDF of a filled application read back with poppler's pdftotext and pdfinfo.
#include "cli/Commands.hpp"

#include "core/verification/VerificationItems.hpp"
#include "core/validation/Dates.hpp"
#include "support/DistinctApplication.hpp"
#include "support/FilledApplication.hpp"
#include "support/Shell.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <regex>
#include <set>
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
    // A skip in SetUpTestSuite skips every test of the suite.
    if (RunShell("pdftotext -v").status != 0) GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
  }
  // The arguments go to a shell as they stand, so every path must already be wrapped by Quoted.
  Ran Tool(const std::string& args) { return RunShell(std::string(WZT_TOOL) + " " + args); }

  // Saved as the program saves: every task settled, so that the paper's checksum is the file's.
  std::string SaveFilled(int tasks) {
    wzt::testing::FilledApplication filled(tasks);
    ConditionalFields conditionalFields;
    SettleEveryTask(filled.form, filled.document, ReadTaskList(), conditionalFields);
    // This collects the part A controls that have a condition, are not task-numbered, and whose
    // controlling checkbox is unticked. The value check later skips them.
    for (const ControlSpec& entry : FormControls())
      if (!entry.AppliesWhen.empty() && !IsTaskNumberedId(entry.Name) && !filled.form.Control(entry.AppliesWhen).Checked())
        notApplicable.insert(entry.Name);
    const std::string path = dir.File("wniosek.wzt");
    filled.document.SaveAs(path);
    // The checksum is read after SaveAs. Both the tool's output and every page must carry it.
    checksum = filled.document.GetCRC();
    return path;
  }
  // The text of each page as its lines stand, white space normalised.
  std::vector<std::string> Pages(const std::string& pdf) {
    // Without a page range, pdftotext ends each page with a form feed.
    const std::string text = RunShell("pdftotext -layout -enc UTF-8 " + Quoted(pdf) + " -").output;
    std::vector<std::string> pages;
    std::stringstream stream(text);
    for (std::string page; std::getline(stream, page, '\f');) pages.push_back(Normalised(page));
    // The text after the last form feed comes out as a blank piece and is dropped. For example,
    // "p1\fp2\f" gives "p1", "p2" and "", and only the first two are kept.
    if (!pages.empty() && pages.back().find_first_not_of(' ') == std::string::npos) pages.pop_back();
    return pages;
  }
  // "595 x 842" (portrait A4) or "842 x 595" for each page.
  std::vector<std::string> PageSizes(const std::string& pdf, int count) {
    const std::string info = RunShell("pdfinfo -f 1 -l " + std::to_string(count) + " " + Quoted(pdf)).output;
    std::vector<std::string> sizes;
    // Only pages that pdfinfo labels "(A4)" match. A page of any other size is simply missing from
    // the result, which makes the count check fail.
    const std::regex size("Page +[0-9]+ size: +([0-9.]+ x [0-9.]+) pts \\(A4\\)");
    for (auto it = std::sregex_iterator(info.begin(), info.end(), size); it != std::sregex_iterator(); ++it)
      sizes.push_back((*it)[1].str());
    return sizes;
  }

  wzt::testing::TempDir dir;
  std::string checksum;
  std::set<std::string> notApplicable;  // fields of part A whose answer rules them out
};

TEST_F(PrintCommand, AVerifiedApplicationPrintsEveryValueWithTheChecksumOnEveryA4Page) {
  const std::string file = SaveFilled(2);
  const std::string pdf = dir.File("wydruk.pdf");
  const Ran ran = Tool("drukuj " + Quoted(file) + " " + Quoted(pdf));
  ASSERT_EQ(ran.status, 0) << ran.output;
  EXPECT_NE(ran.output.find("suma kontrolna " + checksum), std::string::npos) << ran.output;

  const std::vector<std::string> pages = Pages(pdf);
  const int count = static_cast<int>(pages.size());
  // Two tasks with all their parts are expected to fill more than ten pages.
  ASSERT_GT(count, 10);
  const std::vector<std::string> sizes = PageSizes(pdf, count);
  // The two counts are equal only if every page is A4.
  ASSERT_EQ(static_cast<int>(sizes.size()), count) << "every page A4";
  std::string all;
  int landscape = 0;
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE("page " + std::to_string(i + 1));
    const std::string& page = pages[static_cast<std::size_t>(i)];
    EXPECT_NE(page.find("Suma kontrolna: " + checksum), std::string::npos);
    EXPECT_NE(page.find("Strona " + std::to_string(i + 1) + " z " + std::to_string(count)), std::string::npos);
    // A budget page is recognised by its heading. It must be landscape, while every other page
    // must be portrait.
    const bool budget = page.find("Załącznik nr 5 do Wniosku") != std::string::npos;
    EXPECT_EQ(sizes[static_cast<std::size_t>(i)], budget ? "842 x 595" : "595 x 842");
    // The bool adds as 0 or 1.
    landscape += budget;
    all += page + " ";
  }
  EXPECT_GE(landscape, 2) << "the budget of each task";

  const auto expectPrinted = [&](const std::vector<VerificationItem>& items, int task) {
    for (const VerificationItem& item : items) {
      // The task's schedule is not part of this competition; the project's schedule is one for all tasks.
      const bool perTask = item.Field.rfind("B", 0) == 0 && item.Field.rfind("BZ4", 0) != 0;
      if (item.Kind != ItemKind::Field || item.Field == "B1_IleLat" || item.Field == "B1_NazwaZadania") continue;
      // Task 0 checks every application item. Tasks 1 and 2 check only the per-task fields, each
      // with its own valid value.
      if ((task > 0 && !perTask) || notApplicable.count(item.Field)) continue;
      const std::string value = wzt::testing::ValidValue(item, task);
      EXPECT_NE(all.find(value), std::string::npos) << item.Field << ": " << value;
    }
  };
  expectPrinted(ApplicationItems(), 0);
  // The two tasks match SaveFilled(2).
  for (int task = 1; task <= 2; ++task) expectPrinted(TaskItems(), task);
  for (const char* value : {"Jan Kowalski Prezes", "Anna Nowak 22 123 45 67 anna@fundacja.pl",
                            "PL61 1090 1014 0000 0712 1981 2874 Bank Spółdzielczy brak obciążeń", "Warsztaty zadania 2"})
    EXPECT_NE(all.find(value), std::string::npos) << value;
  EXPECT_NE(all.find("AZ4_Podpis zadania 2"), std::string::npos);
  // The budget totals of each task: what the fund pays, the whole budget.
  EXPECT_NE(all.find("1 000,00 zł"), std::string::npos);
  EXPECT_NE(all.find("2 000,00 zł"), std::string::npos);
}

// A text as pdftotext gives it, without white space, so that wrapping cannot matter.
std::string Squeezed(const std::string& text) {
  std::string squeezed = std::regex_replace(text, std::regex("\xC2\xA0"), "");
  squeezed.erase(std::remove_if(squeezed.begin(), squeezed.end(), [](unsigned char c) { return std::isspace(c); }),
                 squeezed.end());
  return squeezed;
}

// Each page's text in the order it is drawn, its header and footer lines left out, white space
// removed. Drawing order keeps a table cell's lines together, where the reading order would merge
// the lines of cells side by side into one.
std::vector<std::string> PageBodies(const std::string& pdf) {
  const std::string text = RunShell("pdftotext -raw -enc UTF-8 " + Quoted(pdf) + " -").output;
  // The header's date and title and the footer's checksum may each stand on a line of their own.
  const std::regex headerOrFooter("Strona [0-9]+ z [0-9]+|Suma kontrolna:|^ *(" + FormatDate(Today()) +
                                  "|Wniosek WZT|Załącznik nr [0-9] do Wniosku) *$");
  std::vector<std::string> bodies;
  std::stringstream pages(text);
  for (std::string page; std::getline(pages, page, '\f');) {
    std::string body;
    std::stringstream lines(page);
    // Matching lines are dropped. The rest are joined without separators, since Squeezed removes
    // all white space anyway.
    for (std::string line; std::getline(lines, line);)
      if (!std::regex_search(line, headerOrFooter)) body += line;
    bodies.push_back(Squeezed(body));
  }
  return bodies;
}

TEST_F(PrintCommand, EveryValueOfAFilledApplicationIsOnItsPaperWholeAndUncut) {
  wzt::testing::DistinctApplication filled;
  // front() is only evaluated when the expectation fails, that is, when refused is not empty.
  EXPECT_TRUE(filled.refused.empty()) << filled.refused.front();
  const std::string file = dir.File("rozne.wzt");
  filled.document.SaveAs(file);
  const std::string pdf = dir.File("rozne.pdf");
  const Ran ran = Tool("drukuj " + Quoted(file) + " " + Quoted(pdf) + " --proba");
  ASSERT_EQ(ran.status, 0) << ran.output;

  std::string paper;
  // The page bodies are joined, so a value that runs from one page onto the next is still found.
  for (const std::string& body : PageBodies(pdf)) paper += body;
  int missing = 0;
  for (const std::string& value : filled.printed)
    if (paper.find(Squeezed(value)) == std::string::npos) {
      ADD_FAILURE() << "not on paper: " << value;
      ++missing;
    }
  EXPECT_EQ(missing, 0) << "of " << filled.printed.size() << " values";
  for (const std::string& caption : filled.notPrinted)
    EXPECT_EQ(paper.find(Squeezed(caption)), std::string::npos) << "an unticked sub-task printed: " << caption;

  // Only a page header cuts its title; the fund's box says "w dniu…" of itself.
  const std::string layout = RunShell("pdftotext -layout -enc UTF-8 " + Quoted(pdf) + " -").output;
  std::stringstream pages(layout);
  int pageNumber = 0;
  for (std::string page; std::getline(pages, page, '\f');) {
    ++pageNumber;
    std::stringstream lines(page);
    // Only the first non-blank line of each page counts as its header. It is the only line allowed
    // to end in an ellipsis.
    bool header = true;
    for (std::string line; std::getline(lines, line);) {
      if (line.find_first_not_of(' ') == std::string::npos) continue;
      // "w dniu…" is excluded because the fund's box prints it with its own ellipsis.
      const bool cut = line.find("…") != std::string::npos && line.find("w dniu…") == std::string::npos;
      EXPECT_FALSE(cut && !header) << "page " << pageNumber << ": " << line;
      header = false;
    }
  }
}

TEST_F(PrintCommand, ThePdfIsArchivalWithEveryFontEmbeddedAndNamesTheApplicationAndItsAuthor) {
  const std::string file = dir.File("nowy.wzt");
  ASSERT_EQ(Tool("nowy " + Quoted(file)).status, 0);
  // The single quotes keep the shell from splitting or interpreting the quotes, diacritics and
  // parentheses.
  ASSERT_EQ(Tool("ustaw " + Quoted(file) + " 'A1_PelnaNazwa=Fundacja „Żółw” (Kraków)'").status, 0);
  const std::string pdf = dir.File("archiwum.pdf");
  ASSERT_EQ(Tool("drukuj " + Quoted(file) + " " + Quoted(pdf) + " --proba").status, 0);

  const std::string info = RunShell("pdfinfo " + Quoted(pdf)).output;
  // pdfinfo pads each label to a fixed column, so the spaces are part of the match.
  EXPECT_NE(info.find("Title:           Wniosek WZT – Fundacja „Żółw” (Kraków)\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Author:          Fundacja „Żółw” (Kraków)\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Creator:         Generator Wniosków WZT 1.2.4.6\n"), std::string::npos) << info;
  const std::string metadata = RunShell("pdfinfo -meta " + Quoted(pdf)).output;
  // Part 1 with conformance B marks the file as claiming PDF/A-1b.
  EXPECT_NE(metadata.find("pdfaid:part=\"1\""), std::string::npos) << metadata;
  EXPECT_NE(metadata.find("pdfaid:conformance=\"B\""), std::string::npos) << metadata;
  EXPECT_NE(metadata.find("<rdf:li>Fundacja „Żółw” (Kraków)</rdf:li>"), std::string::npos) << metadata;

  // pdffonts: two header lines, then a font a line whose "emb" column says yes.
  std::stringstream fonts(RunShell("pdffonts " + Quoted(pdf)).output);
  std::string line;
  int listed = 0;
  // The two header lines are skipped.
  for (int header = 0; header < 2 && std::getline(fonts, line); ++header) {}
  while (std::getline(fonts, line)) {
    ++listed;
    // The regex reads the last five columns: emb must be yes, then sub and uni are yes or no, then
    // the object number and generation.
    EXPECT_TRUE(std::regex_search(line, std::regex(" yes +(yes|no) +(yes|no) +[0-9]+ +[0-9]+ *$"))) << line;
  }
  // At least two fonts are required.
  EXPECT_GE(listed, 2);
}

TEST_F(PrintCommand, ATestPrintSaysSoOnEveryPageAndTakesItsPageRange) {
  const std::string file = dir.File("nowy.wzt");
  ASSERT_EQ(Tool("nowy " + Quoted(file)).status, 0);
  const std::string pdf = dir.File("proba.pdf");
  // A range of 2-3 gives two pages, and the first of them must number itself as page 2.
  const Ran ran = Tool("drukuj " + Quoted(file) + " " + Quoted(pdf) + " --proba --strony 2-3");
  ASSERT_EQ(ran.status, 0) << ran.output;
  const std::vector<std::string> pages = Pages(pdf);
  ASSERT_EQ(pages.size(), 2u);
  // In a test print, the checksum on every page is replaced by PRÓBA.
  for (const std::string& page : pages) EXPECT_NE(page.find("Suma kontrolna: PRÓBA"), std::string::npos) << page;
  EXPECT_NE(pages[0].find("Strona 2 z"), std::string::npos);
}

TEST_F(PrintCommand, AFinalPrintOfAnUnverifiedOrChangedFileIsRefusedAndWritesNothing) {
  const std::string file = dir.File("nowy.wzt");
  ASSERT_EQ(Tool("nowy " + Quoted(file)).status, 0);
  const std::string pdf = dir.File("wydruk.pdf");
  Ran ran = Tool("drukuj " + Quoted(file) + " " + Quoted(pdf));
  EXPECT_EQ(ran.status, 1);
  // The refusal lists the verification error for the empty applicant name.
  EXPECT_NE(ran.output.find("BŁĄD\t-\tPole \"Pełna nazwa Wnioskodawcy\""), std::string::npos) << ran.output;
  // A refused print must not leave even an empty PDF behind.
  EXPECT_FALSE(std::filesystem::exists(pdf));

  std::string bytes = wzt::testing::TempDir::Read(file);
  // The competition's number changed outside the program: 4 ("NA==") becomes 5 ("NQ==").
  const std::size_t number = bytes.find(">NA==<");
  ASSERT_NE(number, std::string::npos);
  // Six bytes are replaced, which is the length of ">NA==<". The stored checksum is left as it
  // was, so it no longer matches the content.
  bytes.replace(number, 6, ">NQ==<");
  dir.Write("nowy.wzt", bytes);
  // Even a test print is refused while the checksums disagree, and the refusal names
  // --przyjmij-sume.
  ran = Tool("drukuj " + Quoted(file) + " " + Quoted(pdf) + " --proba");
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.output.find("--przyjmij-sume"), std::string::npos) << ran.output;
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_EQ(Tool("drukuj " + Quoted(file) + " " + Quoted(pdf) + " --proba --przyjmij-sume").status, 0);
  // Without --proba, a page range ends with status 2, distinct from the status 1 of the refusals
  // above.
  EXPECT_EQ(Tool("drukuj " + Quoted(file) + " " + Quoted(pdf) + " --strony 1-2").status, 2);
}

}  // namespace
}  // namespace wzt::cli
