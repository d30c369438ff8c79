#pragma once

namespace wzt {

// What a schedule grid draws in a cell instead of its text.
struct TickBoxMark {
  bool Shown = false;    // a tick box at all; otherwise the cell's text
  bool Ticked = false;
  bool Enabled = false;  // a box the user ticks (drawn hot under the pointer), not one that sums others
};

}  // namespace wzt
