/*
 * Maps the typefaces that the forms name onto Liberation families, and builds the print QFont
 * through that mapping. Any name that is not in the table falls back to Liberation Serif, so
 * "Verdana", for example, prints as a serif face.
 */
#include "print/PrintFonts.hpp"

#include <array>
#include <utility>

namespace wzt::print {

QString PrintFamily(std::string_view namedFamily) {
  static constexpr std::array<std::pair<std::string_view, const char*>, 5> kLiberation = {{
      {"Times New Roman", "Liberation Serif"},
      {"Arial", "Liberation Sans"},
      {"Tahoma", "Liberation Sans"},
      {"MS Sans Serif", "Liberation Sans"},
      {"Courier New", "Liberation Mono"},
  }};
  for (const auto& [named, liberation] : kLiberation)
    if (named == namedFamily) return QString::fromLatin1(liberation);
  return QString::fromLatin1("Liberation Serif");
}

QFont PrintFont(std::string_view namedFamily, int pixelSize, bool bold, bool italic) {
  QFont font(PrintFamily(namedFamily));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setItalic(italic);
  font.setHintingPreference(QFont::PreferNoHinting);
  // PreferOutline asks for scalable outline glyphs rather than bitmap ones.
  font.setStyleStrategy(QFont::PreferOutline);
  return font;
}

}  // namespace wzt::print
