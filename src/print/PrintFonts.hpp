#pragma once
#include <QFont>
#include <QString>
#include <string_view>

namespace wzt::print {

// The printed forms name the typefaces of the official form; each is drawn in its
// metric-compatible Liberation font, so that lines and pages break alike on every machine.
QString PrintFamily(std::string_view namedFamily);

// A font of the printed forms: sizes are in page units (pixels at 96 per inch), hinting off so
// that measuring on the screen and drawing on paper agree.
QFont PrintFont(std::string_view namedFamily, int pixelSize, bool bold = false, bool italic = false);

inline constexpr std::string_view kBodyFamily = "Times New Roman";
inline constexpr std::string_view kSansFamily = "Arial";
inline constexpr int kBodyPixelSize = 15;

}  // namespace wzt::print
