#pragma once
#include <functional>

class QWidget;

namespace wzt::app {

// Qt's event loop cannot carry an exception, so a slot that can throw ends here: what work threw
// is shown in the program's error box over parent. True when work ended normally.
bool CatchAtSlotEdge(QWidget* parent, const std::function<void()>& work) noexcept;

// Shows the exception being handled in the program's error box (inside a catch block only).
void ShowCaughtFailure(QWidget* parent) noexcept;

}  // namespace wzt::app
