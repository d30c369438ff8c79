#include "core/grid/Contrast.hpp"

#include <gtest/gtest.h>

namespace wzt {
namespace {

struct KnownRatio {
  RgbColor first;
  RgbColor second;
  double ratio;
};

// Ratios as the WCAG's own examples and checkers give them.
TEST(Contrast, RatiosOfKnownPairs) {
  const KnownRatio cases[] = {
      {{0, 0, 0}, {255, 255, 255}, 21.0},
      {{255, 255, 255}, {0, 0, 0}, 21.0},         // either order
      {{119, 119, 119}, {119, 119, 119}, 1.0},    // the same colour
      {{118, 118, 118}, {255, 255, 255}, 4.54},   // the lightest grey that passes on white
      {{119, 119, 119}, {255, 255, 255}, 4.48},   // one step lighter fails
      {{0, 0, 255}, {255, 255, 255}, 8.59},
      {{255, 0, 0}, {255, 255, 255}, 4.0},
  };
  for (const KnownRatio& known : cases)
    EXPECT_NEAR(ContrastRatio(known.first, known.second), known.ratio, 0.01)
        << int(known.first.Red) << "," << int(known.first.Green) << "," << int(known.first.Blue);
}

TEST(Contrast, LuminanceRunsFromBlackToWhiteAndWeighsGreenMost) {
  EXPECT_DOUBLE_EQ(RelativeLuminance({0, 0, 0}), 0.0);
  EXPECT_DOUBLE_EQ(RelativeLuminance({255, 255, 255}), 1.0);
  EXPECT_GT(RelativeLuminance({0, 255, 0}), RelativeLuminance({255, 0, 0}));
  EXPECT_GT(RelativeLuminance({255, 0, 0}), RelativeLuminance({0, 0, 255}));
}

}  // namespace
}  // namespace wzt
