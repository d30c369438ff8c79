// Texts on paper are printed whole: the budget's long item texts, category names and summary
// captions wrap in rows that grow to them, a row taller than a page goes on over the next pages,
// a header breaks between words, a long text without spaces prints in linear time, a unit that
// cannot fit a page names the field to shorten, and the test print's watermark stays on the page.
#include "print/PrintForms.hpp"
#include "print/Watermark.hpp"

#include "PageTexts.hpp"
#include "core/budget/BudgetGrid.hpp"
#include "core/budget/BudgetRecompute.hpp"
#include "core/document/Document.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/text/Format.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "print/TextBlocks.hpp"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <chrono>

namespace wzt::print {
namespace {

// Below the page header, whose title alone may end in an ellipsis.
constexpr qreal kBelowHeader = 45;
const QString kEllipsis = QString(QChar(0x2026));

QString WithoutSpaces(QString text) { return text.remove(QRegularExpression("\\s")); }

std::string Words(const std::string& stem, int count) {
  std::string words;
  for (int i = 1; i <= count; ++i) words += (i > 1 ? " " : "") + stem + std::to_string(i);
  return words;
}

class PrintedTextsTest : public ::testing::Test {
 protected:
  // Types the texts into the first empty item of the group and stores the task's budget as the
  // tool would, its rows measured in the core's stand-in font.
  void TypeBudgetItem(const std::string& group, const std::vector<std::pair<int, std::string>>& cells) {
    for (int row = costs.FixedRows(); row < costs.RowCount(); ++row)
      if (costs.Cells(kNumberColumn, row) == group) {
        for (const auto& [col, text] : cells) costs.GetCell(col, row).ValidateEdit(text, CalendarDate{2025, 6, 15});
        return;
      }
    FAIL() << group;
  }
  void StoreBudget() {
    costs.SaveToXHtml(FindNodeById(document.XmlDoc(), "BZ5_1_Grid"));
    summary.SaveToXHtml(FindNodeById(document.XmlDoc(), "BZ5_1_GridSmall"));
  }
  std::vector<QString> Print() {
    PrintDocument printed(document.XmlDoc(), document.JobsCount(), "2025-06-15", "PRÓBA");
    manager = std::make_unique<TPrintManager>();
    BuildPrintForms(*manager, printed);
    manager->PreparePages();
    std::vector<QString> pages;
    for (int i = 0; i < manager->PageCount(); ++i) pages.push_back(testing::PageText(manager->Pages(i), kBelowHeader));
    return pages;
  }
  std::vector<QString> LandscapePages(const std::vector<QString>& pages) const {
    std::vector<QString> landscape;
    for (std::size_t i = 0; i < pages.size(); ++i)
      if (manager->Pages(static_cast<int>(i)).Orientation() == PageOrientation::Landscape) landscape.push_back(pages[i]);
    return landscape;
  }
  static void ExpectNoEllipsis(const std::vector<QString>& pages) {
    for (std::size_t i = 0; i < pages.size(); ++i) EXPECT_FALSE(pages[i].contains(kEllipsis)) << "page " << i + 1;
  }

  HeadlessForm form;
  TDocument document{form, ""};
  TStringGridEx costs;
  TStringGridEx summary;
  std::unique_ptr<TPrintManager> manager;

  void SetUp() override {
    BuildBudgetGrid(costs, summary);
    ConnectBudget(costs, summary, [](const FieldTexts&) {});
    document.SyncAllControlsToXml();
  }
};

TEST_F(PrintedTextsTest, LongBudgetTextsCategoryNamesAndSummaryCaptionsPrintWhole) {
  const std::string name = "Wynagrodzenie koordynatora projektu w wymiarze połowy etatu przez cały okres realizacji "
                           "zadania wraz z pochodnymi od wynagrodzeń i ewidencją czasu pracy";
  const std::string calculation = "6 mies. x 200,00 zł x 3 osoby x 1,5 etatu";
  const std::string document_ = "Umowa zlecenia, rachunek, lista płac i potwierdzenie przelewu wynagrodzenia";
  TypeBudgetItem("7.1.1", {{1, name}, {2, calculation}, {3, document_}, {kFundColumn, "1200"}});
  StoreBudget();
  const auto budget = LandscapePages(Print());
  ASSERT_FALSE(budget.empty());
  const QString all = WithoutSpaces(QStringList(budget.begin(), budget.end()).join(""));
  for (const std::string& text :
       {name, calculation, document_, std::string("Koszty podróży służbowych osób zaangażowanych w realizację zadania"),
        std::string("Nakłady na nabycie środków trwałych, wartości niematerialnych i prawnych oraz wyposażenia a "
                    "także koszty najmu (leasingu, itp.) ww. składników majątkowych"),
        std::string("Koszty kwalifikowalne w okresie od")})
    EXPECT_TRUE(all.contains(WithoutSpaces(QString::fromStdString(text)))) << text;
  ExpectNoEllipsis(budget);
}

TEST_F(PrintedTextsTest, ARowTallerThanAPageGoesOnOverTheNextPagesAndOtherRowsStayWhole) {
  std::string tall;  // far more lines than a landscape page holds
  for (int i = 1; i <= 900; ++i) tall += "kalk" + std::to_string(i) + "; ";
  TypeBudgetItem("1.1.1", {{1, "Pierwsza pozycja"}, {2, tall}, {kFundColumn, "100"}});
  TypeBudgetItem("2.1.1", {{1, "Druga pozycja"}, {2, "12 godz. x 50 zł"}, {kFundColumn, "600"}});
  StoreBudget();
  const auto budget = LandscapePages(Print());
  ASSERT_GE(budget.size(), 3u);
  const QString all = WithoutSpaces(QStringList(budget.begin(), budget.end()).join(""));
  for (int i = 1; i <= 900; ++i) ASSERT_EQ(all.count(QString("kalk%1;").arg(i)), 1) << i;
  // The row that fits prints its name and amounts together on one page.
  const auto withSecond = std::count_if(budget.begin(), budget.end(), [](const QString& page) {
    return page.contains("Druga pozycja") && page.contains("12 godz. x 50 zł") && page.contains("600,00 zł");
  });
  EXPECT_EQ(withSecond, 1);
  ExpectNoEllipsis(budget);
}

TEST_F(PrintedTextsTest, AUnitTallerThanAPageNamesTheFieldAndTaskToShorten) {
  document.AddJob();
  document.SyncAllControlsToXml();
  SetNodeValue(FindNodeById(document.XmlDoc(), "B1_2_TytulZadania"), Words("tytuł", 6000));
  try {
    Print();
    FAIL() << "printed";
  } catch (const EPrintError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Wysokość jednostki drukowania jest większa niż dostępna wysokiość strony! Opracja została przerwana.\n"
              "Tekst do skrócenia: pole „Tytuł zadania, ustalony (nadany) przez Wnioskodawcę” (B1_TytulZadania), "
              "zadanie nr 2.");
  }
}

TEST_F(PrintedTextsTest, AMegabyteOfTextWithoutSpacesPrintsInLinearTime) {
  SetNodeValue(FindNodeById(document.XmlDoc(), "B1_1_OpisZadania"), std::string(1'000'000, 'x'));
  const auto start = std::chrono::steady_clock::now();
  const auto pages = Print();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Broken into lines once, not once per page: well under a minute where it took several.
  EXPECT_LT(seconds, 40.0);
  qsizetype printed = 0;
  for (const QString& page : pages) printed += page.count('x');
  EXPECT_EQ(printed, 1'000'000);
}

TEST(TextLines, BreakBetweenWordsAndInsideAWordOnlyWhenItIsLongerThanTheLine) {
  const QFont font = StyleFont(TextStyle::TableHeader);
  const int wordWidth = QFontMetrics(font).horizontalAdvance("niepełnosprawności");
  struct Case {
    QString text;
    int width;
    QStringList lines;
  };
  const Case cases[] = {
      {"orzeczenie o niepełnosprawności", wordWidth + 2, {"orzeczenie o", "niepełnosprawności"}},
      {"a b", 1000, {"a b"}},
      {"pierwszy\r\ndrugi", 1000, {"pierwszy", "drugi"}},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapLines(font, c.text, c.width), c.lines) << c.text.toStdString();
  // A word longer than the line is the only one broken inside.
  const QStringList broken = WrapLines(font, "o niepełnosprawności", wordWidth / 2);
  EXPECT_EQ(broken.front(), "o");
  EXPECT_EQ(broken.join(""), "oniepełnosprawności");
  EXPECT_GT(broken.size(), 2);
}

TEST_F(PrintedTextsTest, TheDisabilityTableHeaderBreaksBetweenItsWords) {
  const auto pages = Print();
  const auto withHeader = std::find_if(pages.begin(), pages.end(), [](const QString& page) {
    return page.contains("znaczny") && page.contains("umiarkowany");
  });
  ASSERT_NE(withHeader, pages.end());
  const QStringList words = withHeader->split(' ', Qt::SkipEmptyParts);
  for (const char* word : {"Orzeczenie", "niepełno-", "sprawności", "umiarkowany", "Razem:"})
    EXPECT_TRUE(words.contains(QString::fromUtf8(word))) << word;
}

TEST(Watermark, StaysInsideThePortraitAndTheLandscapePage) {
  for (const QRect area : {QRect(0, 0, 9921, 14031), QRect(0, 0, 14031, 9921), QRect(0, 0, 794, 1123)}) {
    const QRectF inked = TestPrintWatermarkPath(area).boundingRect().adjusted(
        -kWatermarkPenWidth / 2.0, -kWatermarkPenWidth / 2.0, kWatermarkPenWidth / 2.0, kWatermarkPenWidth / 2.0);
    EXPECT_TRUE(QRectF(area).contains(inked)) << area.width() << "x" << area.height();
    // Still the two big lines: each a quarter of the width high, wide across the page.
    EXPECT_GT(inked.height(), area.width() / 4.0);
    EXPECT_GT(inked.width(), area.width() * 0.7);
    EXPECT_NEAR(inked.center().x(), area.center().x(), area.width() * 0.01);
  }
}

}  // namespace
}  // namespace wzt::print
