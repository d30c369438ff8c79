// Writes a filled application of two tasks, settled and saved as the program saves it, for the
// tests that start the program itself on a file.
// Usage: WriteFilledApplication FILE
#include "support/FilledApplication.hpp"

#include "core/form/ConditionalFields.hpp"
#include "core/refresh/TaskRefresh.hpp"
#include "core/document/TaskList.hpp"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Użycie: WriteFilledApplication PLIK\n");
    return 2;
  }
  try {
    wzt::testing::FilledApplication filled(2);
    wzt::ConditionalFields conditionalFields;
    wzt::SettleEveryTask(filled.form, filled.document, wzt::ReadTaskList(), conditionalFields);
    filled.document.SaveAs(argv[1]);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 1;
  }
  return 0;
}
