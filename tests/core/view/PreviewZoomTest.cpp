// The preview's zoom list: fit modes, the nearest fixed step, zooming in and out at the ends,
// and the page centred or scrolled in the view.
#include "core/view/PreviewZoom.hpp"

#include <gtest/gtest.h>

namespace wzt {
namespace {

// A view in which the whole-page mode shows a page of 800 x 1120 at 37.5 % (420 of 1120 high).
PreviewGeometry ViewAtThreeEighths() {
  PreviewGeometry geometry;
  geometry.pageWidth = 800;
  geometry.pageHeight = 1120;
  geometry.clientWidth = 2000;
  geometry.clientHeight = 420 + kPageFrame;
  geometry.scrollBarWidth = 17;
  return geometry;
}

TEST(PreviewZoom, AFitModeSnapsToTheNearestStepTheSmallerOfTwoThenSteps) {
  const PreviewGeometry view = ViewAtThreeEighths();
  EXPECT_EQ(ZoomOfIndex(kWholePageIndex, view), 3750);
  EXPECT_EQ(NearestStepIndex(3750), kFirstStepIndex);  // 25 % and 50 % equally near
  EXPECT_EQ(ZoomInIndex(kWholePageIndex, view), kFirstStepIndex + 1);  // 50 %
  EXPECT_EQ(ZoomOutIndex(kWholePageIndex, view), kFirstStepIndex);     // 25 %: no step below
  EXPECT_EQ(NearestStepIndex(11200), kHundredPercentIndex);
  EXPECT_EQ(NearestStepIndex(11300), kHundredPercentIndex + 1);
  EXPECT_EQ(NearestStepIndex(99999), kLastStepIndex);
}

TEST(PreviewZoom, NothingBeyondTheEndsAndEveryOtherIndexIsAHundredPercent) {
  const PreviewGeometry view = ViewAtThreeEighths();
  EXPECT_EQ(ZoomInIndex(kLastStepIndex, view), kLastStepIndex);
  EXPECT_EQ(ZoomOutIndex(kFirstStepIndex, view), kFirstStepIndex);
  EXPECT_EQ(ZoomInIndex(kHundredPercentIndex, view), kHundredPercentIndex + 1);
  EXPECT_EQ(ZoomOfIndex(kLastStepIndex, view), 40000);
  EXPECT_EQ(ZoomOfIndex(-1, view), 10000);
  EXPECT_EQ(ZoomOfIndex(13, view), 10000);
  EXPECT_EQ(ZoomOfIndex(kFitWidthIndex, view), 24463);  // (2000 - 17 - 26) x 10000 / 800, rounded
}

TEST(PreviewZoom, ASmallPageIsCentredALargeOneScrolls) {
  PreviewGeometry view;
  view.pageWidth = 794;
  view.pageHeight = 1123;
  view.clientWidth = 900;
  view.clientHeight = 600;
  const PagePlacement placed = PlacePage(view, 10000, 30, 40);
  EXPECT_EQ(placed.width, 794);
  EXPECT_EQ(placed.left, (900 - 820) / 2 + 11);
  EXPECT_EQ(placed.top, 11 - 40);
  EXPECT_EQ(placed.verticalRange, 1123 + kPageFrame);
}

}  // namespace
}  // namespace wzt
