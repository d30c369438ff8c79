#pragma once
#include "core/grid/GridTypes.hpp"

namespace wzt {

// Text must stand out from what is behind it by at least this ratio to be read comfortably with
// weak sight (WCAG 2.1, level AA, for ordinary text).
inline constexpr double kMinimumTextContrast = 4.5;

// The relative luminance of a colour of the sRGB space: 0 for black, 1 for white.
double RelativeLuminance(RgbColor color);

// The contrast ratio of two colours, from 1 (the same) to 21 (black and white), either order.
double ContrastRatio(RgbColor first, RgbColor second);

}  // namespace wzt
