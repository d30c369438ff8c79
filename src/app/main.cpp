#include "app/Application.hpp"
#include "app/MainWindow.hpp"

int main(int argc, char** argv) {
  wzt::app::Application application(argc, argv);
  wzt::app::TMain window;
  window.show();
  // A file named on the command line is opened as "Otwórz wniosek" would open it.
  const QStringList arguments = application.arguments();
  if (arguments.size() > 1) window.OpenFile(arguments.at(1));
  return application.exec();
}
