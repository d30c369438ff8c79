#pragma once
#include <string>
#include <string_view>

namespace wzt {

// The icon in the title line of a balloon; the values are those of the platform's tooltips.
enum class HintIcon { Information = 1, Warning = 2, Error = 3 };

// A short message for the balloon at a field. The core only says what to show; the window
// places it at the field without moving the focus.
struct BalloonHint {
  std::string title;
  HintIcon icon = HintIcon::Information;
  std::string text;
  friend bool operator==(const BalloonHint&, const BalloonHint&) = default;
};

}  // namespace wzt
