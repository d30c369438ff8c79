/*
 * Checks the scroll helpers through a setter callback that clamps each wanted position to the
 * box's range and records it, so the positions a motion asks for can be compared one by one.
 * ScrollHeaderIntoView jumps and then eases towards a target, and SmoothWheelScroll splits a wheel
 * turn into three moves. SizeStepTowards and MemoTargetHeight give the sizes a memo moves towards.
 */
#include "core/view/ScrollMotion.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace wzt {
namespace {

// A scroll box whose range ends at `last`, remembering every position it was asked to take.
struct ScrollBox {
  int last;
  std::vector<int> taken;
  // The lambda captures this, so the ScrollBox must outlive every call of the returned setter. It
  // answers with the clamped position, which is where the box really went.
  ScrollSetter Setter() {
    return [this](int wanted) {
      taken.push_back(std::clamp(wanted, 0, last));
      return taken.back();
    };
  }
};

TEST(ScrollHeaderIntoView, JumpsToWithin450PixelsThenApproachesInThirds) {
  ScrollBox box{5000, {}};
  EXPECT_EQ(ScrollHeaderIntoView(0, 1000, box.Setter()), 1000);
  // From 0 towards a header at 1000, the first jump lands 450 short at 550. After that each step
  // covers a third of what is left, truncated: 550 + 150 = 700, 700 + 100 = 800, 800 + 66 = 866.
  const std::vector<int> expectedStart = {550, 700, 800, 866, 910, 940, 960, 973, 982, 988, 992};
  ASSERT_GT(box.taken.size(), expectedStart.size());
  EXPECT_TRUE(std::equal(expectedStart.begin(), expectedStart.end(), box.taken.begin()));
  // The last steps are the 2-pixel minimum, and no step passes the header.
  EXPECT_EQ(box.taken.back() - box.taken[box.taken.size() - 2], 2);
  EXPECT_TRUE(std::is_sorted(box.taken.begin(), box.taken.end()));
}

TEST(ScrollHeaderIntoView, HeaderAboveIsApproachedUpwards) {
  ScrollBox box{5000, {}};
  EXPECT_EQ(ScrollHeaderIntoView(1000, -900, box.Setter()), 100);
  EXPECT_EQ(box.taken.front(), 550);
  EXPECT_EQ(box.taken[1], 400);
  EXPECT_TRUE(std::is_sorted(box.taken.rbegin(), box.taken.rend()));
}

TEST(ScrollHeaderIntoView, StopsWhereAShortPageEnds) {
  ScrollBox box{300, {}};
  // The jump wants 350 and the next step wants 450. Both clamp to 300, and the returned 300 is
  // where the box stopped, not where the header is.
  EXPECT_EQ(ScrollHeaderIntoView(0, 800, box.Setter()), 300);
  EXPECT_EQ(box.taken, (std::vector<int>{300, 300}));
}

TEST(ScrollHeaderIntoView, HeaderAlreadyAtTheTopDoesNotMove) {
  ScrollBox box{300, {}};
  EXPECT_EQ(ScrollHeaderIntoView(120, 0, box.Setter()), 120);
  EXPECT_TRUE(box.taken.empty());
}

TEST(SmoothWheelScroll, ANotchIsThreeStepsOfForty) {
  struct Case {
    int start, amount;
    std::vector<int> taken;
  };
  const Case cases[] = {
      {500, 120, {460, 420, 380}},  // away from the user: up
      {500, -120, {540, 580, 620}},
      {500, 100, {467, 433, 400}},  // thirds rounded to the nearest pixel
      {20, 120, {0}},               // the top of the range ends the movement
      {4990, -120, {5000}},
  };
  for (const Case& c : cases) {
    ScrollBox box{5000, {}};
    SmoothWheelScroll(c.start, c.amount, box.Setter());
    EXPECT_EQ(box.taken, c.taken) << c.start << " " << c.amount;
  }
}

TEST(SizeStepTowards, MovesASixthAndAtLeastOnePixel) {
  EXPECT_EQ(SizeStepTowards(100, 160, true), 110);
  EXPECT_EQ(SizeStepTowards(160, 100, true), 150);
  EXPECT_EQ(SizeStepTowards(100, 103, true), 101);
  EXPECT_EQ(SizeStepTowards(100, 97, true), 99);
  EXPECT_EQ(SizeStepTowards(100, 100, true), 100);
  EXPECT_EQ(SizeStepTowards(100, 160, false), 160);
}

TEST(MemoTargetHeight, LinesWithLimitsByKind) {
  const int line = 15, bar = 17;
  EXPECT_EQ(MemoTargetHeight(MemoSizing::Ordinary, 0, line, bar), 19);
  EXPECT_EQ(MemoTargetHeight(MemoSizing::Ordinary, 4, line, bar), 64);
  EXPECT_EQ(MemoTargetHeight(MemoSizing::Ordinary, 40, line, bar), 150);
  EXPECT_EQ(MemoTargetHeight(MemoSizing::Large, 0, line, bar), 53);  // an empty large memo: three lines
  EXPECT_EQ(MemoTargetHeight(MemoSizing::Large, 5, line, bar), 98);
  EXPECT_EQ(MemoTargetHeight(MemoSizing::Large, 100, line, bar), 550);
  EXPECT_EQ(MemoTargetHeight(MemoSizing::HorizontalScroll, 2, line, bar), 57);
  EXPECT_EQ(MemoTargetHeight(MemoSizing::HorizontalScroll, 100, line, bar), 350);
}

}  // namespace
}  // namespace wzt
