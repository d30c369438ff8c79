/*
 * Computes the sRGB relative luminance of a colour and, from two luminances, their contrast ratio.
 */
#include "core/grid/Contrast.hpp"

#include <algorithm>
#include <cmath>

namespace wzt {
namespace {

double LinearChannel(std::uint8_t channel) {
  const double value = channel / 255.0;
  // Undoes the sRGB curve: values up to 0.04045 of full scale are linear.
  return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(RgbColor color) {
  return 0.2126 * LinearChannel(color.Red) + 0.7152 * LinearChannel(color.Green) + 0.0722 * LinearChannel(color.Blue);
}

double ContrastRatio(RgbColor first, RgbColor second) {
  const double a = RelativeLuminance(first);
  const double b = RelativeLuminance(second);
  // The 0.05 offsets keep black finite: white on black gives 1.05 / 0.05 = 21.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace wzt
