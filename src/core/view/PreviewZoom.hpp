#pragma once
#include <array>

// The arithmetic of the print preview: the zoom of each entry of its zoom list (two fit modes,
// then fixed steps), the step nearest to a zoom, zooming in and out, and where the page lies in
// the view. Zooms are in ten-thousandths: 10000 is 100 %.
namespace wzt {

inline constexpr int kFitWidthIndex = 0;
inline constexpr int kWholePageIndex = 1;
inline constexpr int kFirstStepIndex = 2;  // 25 %
inline constexpr int kHundredPercentIndex = 5;
inline constexpr int kLastStepIndex = 12;  // 400 %
inline constexpr std::array<int, 11> kZoomSteps = {2500, 5000, 7500, 10000, 12500, 15000,
                                                   17500, 20000, 25000, 30000, 40000};
// The frame around the page in the view: its border, shadow and gap.
inline constexpr int kPageFrame = 26;

// The view's room and the page's size in page units.
struct PreviewGeometry {
  int clientWidth = 0;
  int clientHeight = 0;
  int scrollBarWidth = 0;
  int pageWidth = 1;
  int pageHeight = 1;
};

// The zoom an entry of the list stands for; any other index counts as 100 %.
int ZoomOfIndex(int index, const PreviewGeometry& geometry);

// The fixed step (index 2 to 12) nearest to a zoom; of two equally near the smaller.
int NearestStepIndex(int zoom);

// One step in or out from an entry: a fit mode first snaps to the step nearest to its zoom;
// nothing beyond 400 % or below 25 %.
int ZoomInIndex(int index, const PreviewGeometry& geometry);
int ZoomOutIndex(int index, const PreviewGeometry& geometry);

// Where the scaled page lies in the view, its frame included, and the scroll ranges.
struct PagePlacement {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int horizontalRange = 0;  // scaled width plus the frame
  int verticalRange = 0;
};
PagePlacement PlacePage(const PreviewGeometry& geometry, int zoom, int horizontalScroll, int verticalScroll);

}  // namespace wzt
