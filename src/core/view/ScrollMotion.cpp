/*
 * Computes scroll and size animations as sequences of positions. Each step goes through a
 * ScrollSetter, which reports the position actually taken. A shortfall stops the motion at the
 * range's end.
 */
#include "core/view/ScrollMotion.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace wzt {
namespace {

constexpr int kHeaderJumpDistance = 450;

// Where a step of a third brings a header `distance` pixels away.
int ThirdOf(int distance) {
  // A third of the distance, at least 2, but never beyond it: 10 gives 3, and 1 gives 1.
  if (distance > 0) return std::min(distance, std::max(distance / 3, 2));
  return std::max(distance, -std::max(std::abs(distance) / 3, 2));
}

}  // namespace

int ScrollHeaderIntoView(int position, int headerTop, const ScrollSetter& scrollTo) {
  auto moveBy = [&](int step) {
    const int taken = scrollTo(position + step);
    // The header moves by what the box really scrolled, not by the step asked for.
    headerTop -= taken - position;
    const bool moved = taken != position;
    position = taken;
    return moved;
  };
  if (headerTop > kHeaderJumpDistance) moveBy(headerTop - kHeaderJumpDistance);
  if (headerTop < -kHeaderJumpDistance) moveBy(headerTop + kHeaderJumpDistance);
  // Stops when the header arrives or the box no longer moves, so a header beyond the range cannot
  // loop forever.
  while (headerTop != 0 && moveBy(ThirdOf(headerTop))) {
  }
  return position;
}

int SmoothWheelScroll(int position, int wheelAmount, const ScrollSetter& scrollTo) {
  const int start = position;
  for (int i = 1; i <= 3; ++i) {
    // For a wheel amount of 120 the targets are start − 40, −80 and −120, each rounded from the
    // whole amount so the steps sum exactly.
    const int wanted = start - static_cast<int>(std::nearbyint(i * wheelAmount / 3.0));  // halves to even
    position = scrollTo(wanted);
    if (position != wanted) break;
  }
  return position;
}

int SizeStepTowards(int current, int target, bool animate) {
  if (!animate || current == target) return target;
  const int step = (target - current) / 6;
  if (step != 0) return current + step;
  // Below six pixels the sixth rounds to zero: 100 towards 103 moves one pixel.
  return current + (target > current ? 1 : -1);
}

int MemoTargetHeight(MemoSizing sizing, int lines, int lineHeight, int scrollBarHeight) {
  switch (sizing) {
    case MemoSizing::HorizontalScroll: return std::min(std::max(lines, 1) * lineHeight + scrollBarHeight + 10, 350);
    case MemoSizing::Large: return std::min(std::max(lines + 1, 3) * lineHeight + 8, 550);
    case MemoSizing::Ordinary: break;
  }
  return std::min(std::max(lines, 1) * lineHeight + 4, 150);
}

}  // namespace wzt
