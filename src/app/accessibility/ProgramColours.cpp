/*
 * Lists the program's named background and text colour pairs so their contrast can be checked, and
 * picks text colours at run time by comparing ContrastRatio against kMinimumTextContrast. Qt
 * colours are narrowed to RgbColor for the ratio.
 */
#include "app/accessibility/ProgramColours.hpp"

#include "core/budget/BudgetGrid.hpp"
#include "core/grid/Contrast.hpp"
#include "core/grid/GridGeometry.hpp"

#include <array>

namespace wzt::app {
namespace {

RgbColor ToRgb(const QColor& colour) {
  return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
          static_cast<std::uint8_t>(colour.blue())};
}

}  // namespace

std::span<const ColourPair> ProgramColourPairs() {
  // Built once on first call; gradients are listed at both ends and entries with links twice, so
  // each combination gets its own check.
  static const std::array pairs{
      ColourPair{"pole do wypełnienia", kEmptyFieldColour, kBlack},
      ColourPair{"pole z kursorem", kFocusedFieldColour, kBlack},
      ColourPair{"pasek powiadomień", kNotificationColour, kBlack},
      ColourPair{"wpis o błędzie, góra", ScaledColor(kErrorEntryColour, kFixedGradientTop), kBlack},
      ColourPair{"wpis o błędzie, dół", ScaledColor(kErrorEntryColour, kEntryGradientBottom), kBlack},
      ColourPair{"wpis o błędzie, odnośnik", ScaledColor(kErrorEntryColour, kEntryGradientBottom), kEntryLinkColour},
      ColourPair{"inny wpis, dół", ScaledColor(kOtherEntryColour, kEntryGradientBottom), kBlack},
      ColourPair{"inny wpis, odnośnik", ScaledColor(kOtherEntryColour, kEntryGradientBottom), kEntryLinkColour},
      ColourPair{"dymek", kBalloonColour, kBlack},
      ColourPair{"nagłówek sekcji, początek", kHeaderGradientStart, kWhite},
      ColourPair{"nagłówek sekcji, koniec", kHeaderGradientEnd, kWhite},
      ColourPair{"wiersz kategorii budżetu", kCategoryColor, kBlack},
      ColourPair{"wiersz podkategorii budżetu", kSubCategoryColor, kBlack},
      ColourPair{"wiersz sumy budżetu", kBudgetTotalColor, kBlack},
      ColourPair{"udział ponad limit", kShareAboveLimitColor, kBlack},
      ColourPair{"nagłówek tabeli, dół", ScaledColor(kButtonFaceColor, kFixedGradientBottom), kBlack},
  };
  return pairs;
}

QColor ToColour(RgbColor colour) { return QColor(colour.Red, colour.Green, colour.Blue); }

QColor ReadableTextOn(const QColor& background, const QColor& preferred) {
  const RgbColor behind = ToRgb(background);
  // The preferred colour is kept whenever it reaches the minimum contrast.
  if (ContrastRatio(behind, ToRgb(preferred)) >= kMinimumTextContrast) return preferred;
  // Otherwise the result is whichever of black and white contrasts more, with ties going to black.
  return ContrastRatio(behind, kBlack) >= ContrastRatio(behind, kWhite) ? QColor(Qt::black) : QColor(Qt::white);
}

QColor NoteColour(const QPalette& palette) {
  const QColor text = palette.color(QPalette::WindowText);
  const QColor window = palette.color(QPalette::Window);
  // Tries greys mixed 45%, 35% and 25% toward the window colour and returns the most faded one
  // that still meets the minimum. The 0.0 step is the text colour itself; black on white at 0.45
  // gives 115, 115, 115.
  for (double towardsWindow : {0.45, 0.35, 0.25, 0.0}) {
    auto mix = [&](int from, int to) { return static_cast<int>(from + (to - from) * towardsWindow + 0.5); };
    const QColor grey(mix(text.red(), window.red()), mix(text.green(), window.green()), mix(text.blue(), window.blue()));
    if (ContrastRatio(ToRgb(grey), ToRgb(window)) >= kMinimumTextContrast) return grey;
  }
  // Reached only when even the plain text colour falls short, and that colour is returned anyway.
  return text;
}

}  // namespace wzt::app
