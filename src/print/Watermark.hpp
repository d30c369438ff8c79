#pragma once
#include <QPainterPath>
#include <QRect>

namespace wzt::print {

// The width of the pen that outlines the watermark, in device pixels.
inline constexpr int kWatermarkPenWidth = 5;

// The outlines of "WYDRUK" over "PRÓBNY" centred on the rectangle, each line a quarter of the
// rectangle's width high. Where the typeface would run the words (and the pen around them) closer
// than a twentieth of the width to the rectangle's sides, they are narrowed about its centre, so a
// test print never loses letters.
QPainterPath TestPrintWatermarkPath(const QRect& area);

}  // namespace wzt::print
