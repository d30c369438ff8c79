#pragma once
#include <functional>

namespace wzt {

// Moves a scroll box to `position` and returns the position it took (its range may be shorter).
// The window repaints the box before it returns, so each step is seen.
using ScrollSetter = std::function<int(int position)>;

// Brings a section header to the top of a scroll box's visible area: a jump to within 450
// pixels, then steps of a third of what is left (at least 2 pixels, never past the header).
// `headerTop` is the header's distance from the visible top (negative: above it). Stops at the
// header or where the box cannot scroll further. Returns the final position.
int ScrollHeaderIntoView(int position, int headerTop, const ScrollSetter& scrollTo);

// One wheel movement in three equal steps; `wheelAmount` is positive away from the user (a
// notch is 120: three steps of 40 pixels up). Stops early at the end of the range.
int SmoothWheelScroll(int position, int wheelAmount, const ScrollSetter& scrollTo);

// One step of a size growing or shrinking towards its target: at once without animation,
// otherwise a sixth of the difference and at least one pixel.
int SizeStepTowards(int current, int target, bool animate);

// How tall a free-text field should be inside its frame, by its number of (wrapped) lines.
enum class MemoSizing { Ordinary, Large, HorizontalScroll };
int MemoTargetHeight(MemoSizing sizing, int lines, int lineHeight, int scrollBarHeight);

}  // namespace wzt
