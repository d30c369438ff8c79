// The print forms over a real application tree: header and footer, long texts flowing over
// pages, table rows with their repeated header, the periods a task plans, the statement's
// wording, sub-tasks, and a missing element.
#include "print/PrintForms.hpp"

#include "PageTexts.hpp"
#include "core/document/Configuration.hpp"
#include "core/document/Document.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/xml/XmlHelpers.hpp"

#include <gtest/gtest.h>

namespace wzt::print {
namespace {

class PrintFormsTest : public ::testing::Test {
 protected:
  // Set finds the element by its id anywhere in the tree; the ASSERT_TRUE returns only from Set,
  // so a test goes on after a missing id has already failed it.
  void Set(const char* id, const std::string& value) {
    pugi::xml_node node = FindNodeById(document.XmlDoc(), id);
    ASSERT_TRUE(node) << id;
    SetNodeValue(node, value);
  }
  // SetTable replaces everything under the holder with one table, whose header row gets one
  // "nagłówek" cell per cell of the first row; rows must not be empty, since front() is read.
  void SetTable(const char* id, const std::vector<std::vector<std::string>>& rows) {
    pugi::xml_node holder = FindNodeById(document.XmlDoc(), id);
    holder.remove_children();
    pugi::xml_node table = holder.append_child("table");
    pugi::xml_node header = table.append_child("tr");
    for (std::size_t c = 0; c < rows.front().size(); ++c) SetNodeValue(header.append_child("th"), "nagłówek");
    for (const auto& row : rows) {
      pugi::xml_node tr = table.append_child("tr");
      for (const std::string& cell : row) SetNodeValue(tr.append_child("td"), cell);
    }
  }
  // The text of every page.
  std::vector<QString> Print(bool compatibleRendering = false) {
    // The date and footerChecksum go to the print directly, so every footer shows them whatever
    // the tree's own "crc" element holds.
    PrintDocument printed(document.XmlDoc(), document.JobsCount(), "2025-06-15", footerChecksum);
    // A fresh manager for each call drops the pages of any earlier print; it stays a member so
    // tests can still read page orientation and title after Print returns.
    manager = std::make_unique<TPrintManager>();
    manager->SetCompatibleRendering(compatibleRendering);
    BuildPrintForms(*manager, printed);
    manager->PreparePages();
    std::vector<QString> pages;
    // Each page is reduced to its drawn texts joined by single spaces, in drawing order.
    for (int i = 0; i < manager->PageCount(); ++i) pages.push_back(testing::PageText(manager->Pages(i)));
    return pages;
  }
  // With no pages the result is an empty QString rather than a join of nothing.
  static QString All(const std::vector<QString>& pages) { return pages.empty() ? QString() : QStringList(pages.begin(), pages.end()).join(' '); }
  // A page counts once however many times it holds the text.
  static int PagesWith(const std::vector<QString>& pages, const QString& text) {
    return static_cast<int>(std::count_if(pages.begin(), pages.end(), [&](const QString& p) { return p.contains(text); }));
  }

  HeadlessForm form;
  TDocument document{form, ""};
  std::unique_ptr<TPrintManager> manager;
  // The checksum every footer is expected to print.
  std::string footerChecksum = "--------";
};

TEST_F(PrintFormsTest, EveryPageCarriesDateChecksumAndItsNumberOfTheFinalCount) {
  Set("crc", "ABCD1234");  // the footer says what the print is given, not what the tree holds
  const auto pages = Print();
  const int count = static_cast<int>(pages.size());
  // More than five pages, so the numbering is checked well past the first page.
  ASSERT_GT(count, 5);
  for (int i = 0; i < count; ++i) {
    // The total is the final page count: with seven pages the third reads "Strona 3 z 7", so
    // numbers are written only after every page is laid out.
    EXPECT_TRUE(pages[i].contains(QString("Strona %1 z %2").arg(i + 1).arg(count))) << i;
    EXPECT_TRUE(pages[i].contains("2025-06-15 Suma kontrolna: --------")) << i;
  }
  // The first page is started before the application's title is set; the later ones carry it.
  EXPECT_FALSE(pages[0].contains("Wniosek WZT"));
  EXPECT_TRUE(pages[1].contains("Wniosek WZT"));
  // The title stored on the first page is empty as well as absent from its text.
  EXPECT_EQ(manager->Pages(0).Title(), "");
}

TEST_F(PrintFormsTest, ALongTextPrintsEachParagraphAndFlowsOnToTheNextPages) {
  // An empty aim prints as "(Nie dotyczy)" next to its caption.
  Set("B1_1_CelZadania", "");
  std::string words;
  for (int i = 1; i <= 1500; ++i) words += "słowo" + std::to_string(i) + " ";
  // The blank line between "\r\n" pairs splits the text into two paragraphs.
  Set("B1_1_OpisZadania", "Pierwszy akapit\r\n\r\n" + words + "koniec");
  const auto pages = Print();
  const QString all = All(pages);
  EXPECT_TRUE(all.contains("Cel zadania (Nie dotyczy)"));
  EXPECT_TRUE(all.contains("Pierwszy akapit"));
  // Exactly one of each word means none is lost or repeated at a page break; the trailing space
  // keeps "słowo1 " from also matching "słowo10 ".
  for (int i = 1; i <= 1500; ++i) ASSERT_EQ(all.count(QString("słowo%1 ").arg(i)), 1) << i;
  const auto pageOf = [&](const QString& word) {
    for (std::size_t p = 0; p < pages.size(); ++p)
      if (pages[p].contains(word)) return static_cast<int>(p);
    return -1;
  };
  // The last word lies at least two pages after the first, so the text covers three pages or more.
  EXPECT_GT(pageOf("słowo1500 "), pageOf("słowo1 ") + 1);
}

TEST_F(PrintFormsTest, TableRowsRepeatTheirHeaderOnEveryPageAndBlankTablesPrintNotApplicable) {
  // Cells holding only spaces count as blank, so this table prints "(Nie dotyczy)" in its cells.
  SetTable("A2_Reprezentanci", {{"  ", ""}, {"", " "}});
  std::vector<std::vector<std::string>> people;
  // Ninety people are more than one page holds, forcing the rows over a page break.
  for (int i = 1; i <= 90; ++i) people.push_back({"Osoba " + std::to_string(i), "22 100 00 00", "o@fundacja.pl"});
  SetTable("A3_OsobyUpowaznione", people);
  const auto pages = Print();
  const QString all = All(pages);
  EXPECT_TRUE(all.contains("Imię i Nazwisko Funkcja (Nie dotyczy) (Nie dotyczy)"));
  for (int i = 1; i <= 90; ++i) ASSERT_TRUE(all.contains(QString("Osoba %1 22 100").arg(i))) << i;
  const int pagesWithRows = PagesWith(pages, "22 100 00 00");
  EXPECT_GE(pagesWithRows, 2);
  // The phone column's caption appears on exactly as many pages as carry rows, so each of those
  // pages repeats the header.
  EXPECT_EQ(PagesWith(pages, "Nr. Telefonu"), pagesWithRows);
}

TEST_F(PrintFormsTest, ATaskPrintsTheFinancingOfEachPeriodItPlans) {
  for (int planned : {3, 4}) {
    // The task's period count is set through the configured selector value for that count.
    Set("B1_1_IleLat", ConfigValue("PeriodesSelectorPeriod" + std::to_string(planned)));
    const QString all = All(Print());
    // With three planned, the tab names of periods 1 to 3 are printed and those of 4 and 5 are
    // not.
    for (int period = 1; period <= 5; ++period)
      EXPECT_EQ(all.contains(QString::fromStdString(ConfigValue("Period" + std::to_string(period) + "TabName"))),
                period <= planned)
          << planned << " " << period;
    // One financing section, with its beneficiaries caption, per planned period.
    EXPECT_EQ(all.count("Liczba beneficjentów ostatecznych"), planned);
  }
}

TEST_F(PrintFormsTest, TheStatementSaysWhatTheAnswerChose) {
  struct Case {
    const char* answer;
    const char* printed;
  };
  // An empty answer prints both wordings side by side with a slash, the choice left to the reader.
  for (const Case& c : {Case{"Tak", "4. planowane jest pobieranie opłat"}, Case{"Nie", "4. nie jest planowane pobieranie opłat"},
                        Case{"", "4. planowane jest pobieranie  / nie jest planowane pobieranie opłat"}}) {
    Set("B12_1_Pt4", c.answer);
    EXPECT_TRUE(All(Print()).contains(c.printed)) << c.answer;
  }
}

TEST_F(PrintFormsTest, OnlyTickedSubTasksArePrinted) {
  Set("B1_1_NazwaZadania_Podzadanie1", "Warsztaty dla rodziców");
  Set("B1_1_NazwaZadania_Podzadanie2", "Obozy rehabilitacyjne");
  // Only the sub-task carrying the "checked" attribute is printed; a name alone is not enough.
  FindNodeById(document.XmlDoc(), "B1_1_NazwaZadania_Podzadanie2").append_attribute("checked") = "checked";
  const QString all = All(Print());
  EXPECT_FALSE(all.contains("Warsztaty dla rodziców"));
  EXPECT_TRUE(all.contains("Obozy rehabilitacyjne"));
}

// The project's schedule heads its pages with the years over their months and the whole
// project's row, and marks months of the second year under that year.
TEST_F(PrintFormsTest, TheProjectScheduleHeadsEveryPageWithItsYearsMonthsAndTheProjectsRow) {
  // Months 13 to 15 of task 0 are the first three months of the second year, printed as "I II III"
  // after XII.
  document.AddAZ4SubJob(0);
  document.SetAZ4SubJobName(0, 0, "Obóz w drugim roku");
  for (int month = 13; month <= 15; ++month) document.SetAZ4SubJobMonthChecked(0, 0, month, true);
  // The header reads: the year captions, fifteen month captions, then the whole project's row with
  // its three marks.
  const QString header = "Rok 2010 2011 Miesiąc I II III IV V VI VII VIII IX X XI XII I II III "
                         "Czas trwania całego projektu: X X X";
  auto pages = Print();
  const auto schedulePage = std::find_if(pages.begin(), pages.end(), [&](const QString& p) { return p.contains(header); });
  ASSERT_NE(schedulePage, pages.end()) << All(pages).toStdString();
  EXPECT_TRUE(schedulePage->contains("1.1   Obóz w drugim roku X X X"));

  // Every mark of the sub-task stands right of where the second year's caption begins.
  const auto items = testing::TextItemsOf(manager->Pages(static_cast<int>(schedulePage - pages.begin())));
  // texts and positions are parallel lists, so an index found in one gives the drawing position in
  // the other.
  const qsizetype secondYear = items.texts.indexOf("2011");
  const qsizetype subTask = items.texts.indexOf("1.1   Obóz w drugim roku");
  ASSERT_GE(secondYear, 0);
  ASSERT_GE(subTask, 0);
  // The sub-task's three marks are the texts drawn right after its name.
  for (qsizetype mark = subTask + 1; mark <= subTask + 3; ++mark) {
    ASSERT_EQ(items.texts[mark], "X");
    // A tolerance of 30 units to the left of where the year caption starts.
    EXPECT_GT(items.positions[mark].x(), items.positions[secondYear].x() - 30) << mark;
  }

  // A schedule longer than a page repeats the whole header above its rows on every page.
  for (int sub = 1; sub <= 60; ++sub) {
    document.AddAZ4SubJob(0);
    document.SetAZ4SubJobName(0, sub, "Podzadanie o długiej nazwie, która zajmuje w harmonogramie więcej niż jeden "
                                      "wiersz, numer " + std::to_string(sub));
  }
  pages = Print();
  const int withRows = PagesWith(pages, "która zajmuje");
  EXPECT_GE(withRows, 2);
  // Every page with schedule rows carries the full header, years, months and project row included.
  EXPECT_EQ(PagesWith(pages, header), withRows);
}

TEST_F(PrintFormsTest, TheBudgetPrintsOnLandscapePagesAsTextOrInCompatibleModeAsAPicture) {
  // Writes the budget controls into the tree, so the print has budget tables to lay out.
  document.SyncAllControlsToXml();  // the budget's tables, as the form lays them out
  const auto budgetPages = [](const TPrintManager& printed, const std::vector<QString>& pages) {
    int landscape = 0, withCosts = 0;
    for (std::size_t i = 0; i < pages.size(); ++i)
      if (printed.Pages(static_cast<int>(i)).Orientation() == PageOrientation::Landscape) {
        ++landscape;
        // The bool adds as 0 or 1.
        withCosts += pages[i].contains("Koszty osobowe merytoryczne");
      }
    return std::make_pair(landscape, withCosts);
  };
  const auto fast = Print(false);
  const auto [landscape, withCosts] = budgetPages(*manager, fast);
  EXPECT_GE(landscape, 1);
  // In text mode the cost category's row is printed once across all landscape pages.
  EXPECT_EQ(withCosts, 1);  // the category's row, once
  const auto compatible = Print(true);
  // Compatible mode gives as many landscape pages, but none has the category as text: the text
  // collector ignores pixmaps, so a budget drawn as a picture yields no text.
  EXPECT_EQ(budgetPages(*manager, compatible), std::make_pair(landscape, 0));
}

TEST_F(PrintFormsTest, AMissingElementStopsThePrintNamingIt) {
  pugi::xml_node street = FindNodeById(document.XmlDoc(), "A1_Ulica");
  // Removes the street element from its parent so the print cannot find it.
  street.parent().remove_child(street);
  try {
    Print();
    FAIL() << "printed";
  } catch (const EPrintError& e) {
    // The message carries the missing id in quotes.
    EXPECT_STREQ(e.what(), "Printing >> Node \"A1_Ulica\" not found!");
  }
}

}  // namespace
}  // namespace wzt::print
