#pragma once
// The colours the program paints itself, beside those of the desktop's palette, and the text each
// carries. Every pair keeps a contrast of at least 4.5:1 (the window test holds the table), and
// text on a colour of the program is dark whatever the palette, so that a dark desktop palette
// does not put light text on a light field.
#include "core/grid/GridTypes.hpp"

#include <QColor>
#include <QPalette>
#include <span>
#include <string_view>

namespace wzt::app {

inline constexpr RgbColor kBlack{0, 0, 0};
inline constexpr RgbColor kWhite{255, 255, 255};

inline constexpr RgbColor kEmptyFieldColour{255, 214, 214};    // a field still to fill in
inline constexpr RgbColor kFocusedFieldColour{255, 255, 204};  // the field being typed into
inline constexpr RgbColor kNotificationColour{255, 255, 204};  // the notification bar and its notes
inline constexpr RgbColor kErrorEntryColour{255, 204, 204};    // a verification entry about an error
inline constexpr RgbColor kOtherEntryColour{255, 255, 204};    // any other verification entry
inline constexpr RgbColor kEntryLinkColour{0, 0, 160};         // its line that leads to the field
inline constexpr RgbColor kBalloonColour{255, 255, 225};
// A section header: white title on a blue gradient from the first colour to the second.
inline constexpr RgbColor kHeaderGradientStart{0x1f, 0x4e, 0x8c};
inline constexpr RgbColor kHeaderGradientEnd{0x3a, 0x6c, 0xb0};
// The verification entries darken towards their bottom edge by this factor.
inline constexpr double kEntryGradientBottom = 0.85;

struct ColourPair {
  std::string_view What;
  RgbColor Background;
  RgbColor Text;
};

// Every background of the program with the text painted on it (each end of a gradient).
std::span<const ColourPair> ProgramColourPairs();

QColor ToColour(RgbColor colour);

// The preferred text colour where it reads on the background; otherwise black or white, whichever
// stands out more.
QColor ReadableTextOn(const QColor& background, const QColor& preferred);

// The smaller grey type of a note under a caption: between the palette's text and its window
// colour, as far towards the window as still reads.
QColor NoteColour(const QPalette& palette);

}  // namespace wzt::app
