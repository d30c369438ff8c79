/*
 * Turns an exception escaping a slot's work into an error box: CatchAtSlotEdge catches it, and
 * ShowCaughtFailure rethrows it to tell its kind.
 */
#include "app/SlotEdge.hpp"

#include "app/MessageBoxes.hpp"

#include <exception>

namespace wzt::app {

void ShowCaughtFailure(QWidget* parent) noexcept {
  try {
    throw;
  } catch (const std::exception& failure) {
    ShowError(parent, FromCoreText(failure.what()));
  } catch (...) {
    ShowError(parent, "Wystąpił nieoczekiwany błąd programu.");
  }
}

bool CatchAtSlotEdge(QWidget* parent, const std::function<void()>& work) noexcept {
  try {
    work();
    return true;
  } catch (...) {
    ShowCaughtFailure(parent);
    return false;
  }
}

}  // namespace wzt::app
