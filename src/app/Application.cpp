#include "app/Application.hpp"

#include "app/MessageBoxes.hpp"

#include <exception>

namespace wzt::app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("Generator Wniosków WZT");
  setApplicationDisplayName("Generator Wniosków WZT");
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& failure) {
    ShowError(activeWindow(), FromCoreText(failure.what()));
  } catch (...) {
    ShowError(activeWindow(), "Wystąpił nieoczekiwany błąd programu.");
  }
  return false;
}

}  // namespace wzt::app
