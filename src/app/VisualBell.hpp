#pragma once

class QWidget;

namespace wzt::app {

// Refuses a key or an action with the default beep and a visible sign besides it, since the beep
// is often silent: the widget flashes briefly (a tinted layer over it for a fifth of a second).
// The status bar is left to the hints and the verification status.
void RefuseWithBell(QWidget& widget);

// Whether the flash is over the widget now.
bool BellShownOver(const QWidget& widget);

}  // namespace wzt::app
