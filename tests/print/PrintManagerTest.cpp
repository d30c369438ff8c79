// The page flow: units placed down the pages, a new page for a unit that does not fit, the
// limits, orientation and binding side per page, and the page range of a print.
#include "print/PrintManager.hpp"

#include "PageTexts.hpp"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>

namespace wzt::print {
namespace {

// A unit of a fixed height that writes its name where it is placed and remembers where.
class FixedUnit : public PrintUnit {
 public:
  // onPrepare lets a test act on the print context during preparation, such as turning the page.
  FixedUnit(std::string name, int height, std::function<void(PrintContext&)> onPrepare = {})
      : PrintUnit(std::move(name)), height_(height), onPrepare_(std::move(onPrepare)) {}
  void Prepare(PrintContext& context, bool&) override {
    if (onPrepare_) onPrepare_(context);
  }
  int Height() const override { return height_; }
  // Paint is const, so placedAt is mutable; each call appends the unit's top-left and draws its
  // name 12 units lower.
  void Paint(QPainter& painter, QPoint at) const override {
    placedAt.push_back(at);
    painter.drawText(at + QPoint(0, 12), QString::fromStdString(Name()));
  }
  mutable std::vector<QPoint> placedAt;

 private:
  int height_;
  std::function<void(PrintContext&)> onPrepare_;
};

// A4 portrait as a PDF has it: 793 x 1122 page units, so 1102 of content height without a
// header or footer.
constexpr int kContentHeight = 1122 - 2 * TPrintManager::kMargin;

// The manager owns the units; units keeps raw pointers to them, valid as long as the Flow lives,
// named U1, U2 and on in the given order.
struct Flow {
  TPrintManager manager;
  std::vector<FixedUnit*> units;
  explicit Flow(std::initializer_list<int> heights, MetricsSource metrics = {}) : manager(std::move(metrics)) {
    int n = 0;
    for (int height : heights) Add("U" + std::to_string(++n), height);
  }
  FixedUnit& Add(std::string name, int height, std::function<void(PrintContext&)> onPrepare = {}) {
    auto unit = std::make_unique<FixedUnit>(std::move(name), height, std::move(onPrepare));
    units.push_back(unit.get());
    manager.AddPrintUnit(std::move(unit));
    return *units.back();
  }
};

TEST(PageFlow, AUnitThatFillsTheRestExactlyStaysAndTheNextStartsAPage) {
  // 600 plus kContentHeight minus 600 is exactly 1102, the full content height, so U2 stays on
  // page one and the one-unit U3 opens page two.
  Flow flow{600, kContentHeight - 600, 1};
  flow.manager.PreparePages();
  ASSERT_EQ(flow.manager.PageCount(), 2);
  // Content starts one unit below the top margin, and the first page's left edge includes the
  // gutter.
  const int top = TPrintManager::kMargin + 1;
  const int left = TPrintManager::kMargin + flow.manager.Gutter();
  EXPECT_EQ(flow.units[0]->placedAt, (std::vector<QPoint>{{left, top}}));
  EXPECT_EQ(flow.units[1]->placedAt, (std::vector<QPoint>{{left, top + 600}}));
  EXPECT_EQ(flow.units[2]->placedAt, (std::vector<QPoint>{{left, top}}));
  EXPECT_EQ(testing::PageText(flow.manager.Pages(0)), "U1 U2");
  EXPECT_EQ(testing::PageText(flow.manager.Pages(1)), "U3");
}

TEST(PageFlow, AUnitTallerThanAWholePageStopsThePreparation) {
  // 1103 is one more than a whole page's content height.
  Flow flow{10, kContentHeight + 1};
  try {
    flow.manager.PreparePages();
    FAIL() << "prepared";
  } catch (const EPrintError& e) {
    EXPECT_STREQ(e.what(),
                 "Wysokość jednostki drukowania jest większa niż dostępna wysokiość strony! Opracja została przerwana.");
  }
  // A failed preparation leaves the manager unprepared.
  EXPECT_FALSE(flow.manager.Prepared());
}

TEST(PageFlow, NoUnitsFailsAndUnitsWithoutHeightGiveOneEmptyPage) {
  Flow none{};
  // The inner catch checks the message and rethrows, so EXPECT_THROW still sees the type.
  EXPECT_THROW(
      {
        try {
          none.manager.PreparePages();
        } catch (const EPrintError& e) {
          EXPECT_STREQ(e.what(), "Brak danych do wydruku.");
          throw;
        }
      },
      EPrintError);
  // Zero-height units give one page, and Paint is never called for them.
  Flow empty{0, 0};
  empty.manager.PreparePages();
  EXPECT_EQ(empty.manager.PageCount(), 1);
  EXPECT_TRUE(empty.units[0]->placedAt.empty());
}

TEST(PageFlow, APageTurnedToLandscapeTakesTheRotatedSheetAndTheNextPageKeepsIt) {
  Flow flow{100};
  // Preparing this unit turns the page to landscape, so it begins a second page.
  flow.Add("Budget", 100, [](PrintContext& context) { context.StartNewPage(PageOrientation::Landscape); });
  flow.Add("More", 700);  // wider than tall pages allow below the first: a third page, still landscape
  flow.manager.PreparePages();
  ASSERT_EQ(flow.manager.PageCount(), 3);
  EXPECT_EQ(flow.manager.Pages(0).Orientation(), PageOrientation::Portrait);
  EXPECT_EQ(flow.manager.Pages(1).Orientation(), PageOrientation::Landscape);
  EXPECT_EQ(flow.manager.Pages(2).Orientation(), PageOrientation::Landscape);
  EXPECT_EQ(flow.manager.Pages(0).Size(), QSize(794, 1123));
  // The landscape page swaps the portrait width and height.
  EXPECT_EQ(flow.manager.Pages(1).Size(), QSize(1123, 794));
}

TEST(PageFlow, OnADuplexPrinterEvenPagesAreBoundOnTheRight) {
  // The metrics source is called per orientation; only the duplex flag differs from the plain A4
  // metrics.
  const auto duplex = [](PageOrientation orientation) {
    PrinterMetrics metrics = A4PdfMetrics(orientation);
    metrics.duplexLongEdge = true;
    return metrics;
  };
  // Each unit fills a whole page, so the three land one per page.
  Flow flow({kContentHeight, kContentHeight, kContentHeight}, duplex);
  flow.manager.PreparePages();
  ASSERT_EQ(flow.manager.PageCount(), 3);
  const int bound = TPrintManager::kMargin + flow.manager.Gutter();
  EXPECT_EQ(flow.units[0]->placedAt.at(0).x(), bound);
  // The second page, an even one, starts at the bare margin with no gutter on its left.
  EXPECT_EQ(flow.units[1]->placedAt.at(0).x(), TPrintManager::kMargin);
  EXPECT_EQ(flow.units[2]->placedAt.at(0).x(), bound);
}

TEST(PageFlow, APrintRangeIsClampedToThePagesAndPutInOrder) {
  Flow flow{kContentHeight, kContentHeight, kContentHeight};
  flow.manager.PreparePages();
  struct Case {
    int first, last, expectedFirst, expectedLast;
  };
  // (5,2) clamps both to the last index 2; (-4,-1) gives all pages 0..2; (2,0) is swapped into
  // 0..2; (1,1) stays.
  for (const Case& c : {Case{5, 2, 2, 2}, Case{-4, -1, 0, 2}, Case{2, 0, 0, 2}, Case{1, 1, 1, 1}}) {
    EXPECT_EQ(flow.manager.PageRange(c.first, c.last), std::make_pair(c.expectedFirst, c.expectedLast))
        << c.first << ".." << c.last;
  }
  Flow unprepared{10};
  // Asking for a range before PreparePages throws.
  EXPECT_THROW(unprepared.manager.PageRange(0, -1), EPrintError);
}

TEST(Page, APageDrawsInItsOwnColoursWhateverThePainterHeld) {
  TPage page(200, PageOrientation::Portrait, "", 100);
  page.GetCanvas().setFont(QFont("Liberation Sans", 40));
  page.GetCanvas().drawText(QPoint(10, 60), "Tekst");
  page.Finalize();
  QImage image(200, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(Qt::red);  // as the preview leaves it after drawing the page's shadow
  // The page replays in its own colours, ignoring the red pen the painter holds.
  page.Play(painter, QRectF(0, 0, 200, 100));
  painter.end();
  int dark = 0, red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // Pixels are counted as dark or as strong red by their red and green channels.
      dark += pixel.red() < 80 && pixel.green() < 80;
      red += pixel.red() > 200 && pixel.green() < 80;
    }
  EXPECT_GT(dark, 50);
  // Not one red pixel: none of the text took the painter's pen.
  EXPECT_EQ(red, 0);
}

TEST(Page, AFinalisedPageRefusesItsCanvas) {
  TPage page(100, PageOrientation::Portrait, "", 100);
  page.GetCanvas().drawText(QPoint(0, 10), "x");
  page.Finalize();
  try {
    // After Finalize the canvas is refused with an error instead of being handed out.
    page.GetCanvas();
    FAIL() << "canvas given";
  } catch (const EPrintError& e) {
    EXPECT_STREQ(e.what(), "TPage.GetCanvas() >> Page already finalized!");
  }
}

}  // namespace
}  // namespace wzt::print
