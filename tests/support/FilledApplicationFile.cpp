// Saves a filled application that passes the verification, with as many tasks as asked: the
// starting point of the generated sets of applications (scripts/make-applications.py). Every
// task settles as the window settles it before the file is written, so its financing follows
// its budget.
#include "core/document/TaskList.hpp"
#include "core/form/ConditionalFields.hpp"
#include "core/refresh/TaskRefresh.hpp"
#include "support/FilledApplication.hpp"

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  const int tasks = argc == 3 ? std::atoi(argv[2]) : 1;
  if (argc < 2 || argc > 3 || tasks < 1 || tasks > 200) {
    std::cerr << "Użycie: wzt_filled_application PLIK.wzt [LICZBA_ZADAŃ (1-200)]\n";
    return 2;
  }
  try {
    wzt::testing::FilledApplication application(tasks);
    wzt::ConditionalFields conditionalFields;
    wzt::SettleEveryTask(application.form, application.document, wzt::ReadTaskList(), conditionalFields);
    application.document.SaveAs(argv[1]);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
