/*
 * Maps the preview's zoom list to zooms and places the scaled page in the view. ZoomOfIndex turns
 * a list entry into a zoom, and NearestStepIndex goes the other way. ZoomInIndex and ZoomOutIndex
 * snap a fit mode to its nearest step before moving one step. PlacePage scales the page by a zoom
 * and positions it on each axis.
 */
#include "core/view/PreviewZoom.hpp"

#include <cmath>
#include <cstdlib>

namespace wzt {
namespace {

// Rounds to the nearest integer rather than truncating, and gives 0 on a zero denominator instead
// of dividing.
int MulDiv(long long value, long long numerator, long long denominator) {
  if (denominator == 0) return 0;
  return static_cast<int>(std::llround(static_cast<double>(value) * static_cast<double>(numerator) /
                                       static_cast<double>(denominator)));
}

// Along one axis: centred when the page is smaller than the view, else scrolled.
int PageStart(int client, int scaled, int scroll) {
  const int framed = scaled + kPageFrame;
  // A page wider than the view scrolls: scroll 0 puts it at 11. A smaller page is centred: client
  // 500, scaled 400 gives (500 - 426) / 2 + 11 = 48.
  return client < framed ? 11 - scroll : (client - framed) / 2 + 11;
}

}  // namespace

int ZoomOfIndex(int index, const PreviewGeometry& geometry) {
  // Fit width leaves room for the scroll bar. With client 1000, bar 17 and page 2100, the zoom is
  // 957 × 10000 / 2100, rounded to 4557.
  if (index == kFitWidthIndex)
    return MulDiv(geometry.clientWidth - geometry.scrollBarWidth - kPageFrame, 10000, geometry.pageWidth);
  if (index == kWholePageIndex) {
    const int byWidth = MulDiv(geometry.clientWidth - kPageFrame, 10000, geometry.pageWidth);
    const int byHeight = MulDiv(geometry.clientHeight - kPageFrame, 10000, geometry.pageHeight);
    // Whole page takes the smaller zoom, so both width and height fit.
    return byWidth < byHeight ? byWidth : byHeight;
  }
  if (index >= kFirstStepIndex && index <= kLastStepIndex) return kZoomSteps[static_cast<std::size_t>(index - kFirstStepIndex)];
  return 10000;
}

int NearestStepIndex(int zoom) {
  int nearest = kFirstStepIndex;
  // Step zooms ignore geometry, so an empty one serves. The steps ascend and a tie does not
  // replace, so the smaller of two equal candidates stays.
  for (int index = kFirstStepIndex; index <= kLastStepIndex; ++index)
    if (std::abs(ZoomOfIndex(index, {}) - zoom) < std::abs(ZoomOfIndex(nearest, {}) - zoom)) nearest = index;
  return nearest;
}

static int Snapped(int index, const PreviewGeometry& geometry) {
  return index == kFitWidthIndex || index == kWholePageIndex ? NearestStepIndex(ZoomOfIndex(index, geometry)) : index;
}

int ZoomInIndex(int index, const PreviewGeometry& geometry) {
  const int step = Snapped(index, geometry);
  return step < kLastStepIndex ? step + 1 : step;
}

int ZoomOutIndex(int index, const PreviewGeometry& geometry) {
  const int step = Snapped(index, geometry);
  return step > kFirstStepIndex ? step - 1 : step;
}

PagePlacement PlacePage(const PreviewGeometry& geometry, int zoom, int horizontalScroll, int verticalScroll) {
  PagePlacement placement;
  placement.width = MulDiv(geometry.pageWidth, zoom, 10000);
  placement.height = MulDiv(geometry.pageHeight, zoom, 10000);
  placement.horizontalRange = placement.width + kPageFrame;
  placement.verticalRange = placement.height + kPageFrame;
  placement.left = PageStart(geometry.clientWidth, placement.width, horizontalScroll);
  placement.top = PageStart(geometry.clientHeight, placement.height, verticalScroll);
  return placement;
}

}  // namespace wzt
