// wzt eksport: a task's budget from an application file written as a workbook, the file given
// replaced whole, and a workbook that cannot be written reported without a trace left behind.
#include "cli/Commands.hpp"

#include "core/budget/BudgetGrid.hpp"
#include "core/budget/BudgetTables.hpp"
#include "core/document/Document.hpp"
#include "core/export/XlsxPackage.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "support/BudgetCells.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace wzt::cli {
namespace {

using wzt::testing::TempDir;

class ExportCommand : public ::testing::Test {
 protected:
  // An application of two tasks whose second has a named, titled task with two cost items.
  ExportCommand() {
    HeadlessForm form;
    TDocument document(form, "");
    // AddJobImpl adds the second task. Selecting index 1 then shows that task, so the costs typed
    // into the budget grid below belong to task 2, as the exports of task 2 expect.
    document.AddJobImpl(true, true);
    document.SelectJob(1, false);
    form.Control("B1_2_NazwaZadania").SetText("Sport dla wszystkich");
    form.Control("B1_2_TytulZadania").SetText("Lato nad Wartą");
    TStringGridEx& costs = form.Budget().Costs();
    wzt::testing::TypeIntoBudget(costs, "1.1.1", kCostNameColumn, "Trener");
    wzt::testing::TypeIntoBudget(costs, "1.1.1", kFundColumn, "1000");
    wzt::testing::TypeIntoBudget(costs, "1.1.1", kOwnFinancialColumn, "200");
    wzt::testing::TypeIntoBudget(costs, "5.1.1", kCostNameColumn, "Laptop");
    wzt::testing::TypeIntoBudget(costs, "5.1.1", kFundColumn, "4000");
    document.SaveAs(application);
  }

  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return RunWzt(args, out, err);
  }

  // dir is declared before application, and members are initialised in declaration order:
  // application's dir.File call needs the temporary folder to exist already.
  TempDir dir;
  const std::string application = dir.File("wniosek.wzt");
  std::ostringstream out, err;
};

TEST_F(ExportCommand, WritesTheTasksBudgetWithItsFormulasAndValues) {
  const std::string workbook = dir.File("budżet.xlsx");
  ASSERT_EQ(Run({"eksport", application, "2", workbook}), kExitOk) << err.str();
  EXPECT_EQ(out.str(), "Budżet zadania 2 zapisano w pliku „" + workbook + "”.\n");
  const wzt::testing::XlsxSheet sheet(workbook);
  EXPECT_EQ(sheet.Text("A1"), "Załącznik nr 5 do wniosku: " + application);
  EXPECT_EQ(sheet.Text("A4"), "Zadanie 2: Sport dla wszystkich\nzatytułowane: Lato nad Wartą");
  EXPECT_EQ(sheet.Text("B11"), "Trener");
  // F11 sums the fund and own-funds columns of item 1.1.1: 1000 + 200 = 1200.
  EXPECT_EQ(sheet.Formula("F11"), "SUM(G11:I11)");
  EXPECT_EQ(sheet.Number("F11"), 1200);
  // 1. / 1.1 / 1.1.1, then the categories without items down to the total.
  const std::string total = "Razem (całkowite koszty kwalifikowalne zadania)";
  int totalsRow = 0;
  // The rows from 9 to 59 are searched, because the row of the total depends on how many category
  // rows come before it.
  for (int row = 9; row < 60 && !totalsRow; ++row)
    if (sheet.Text("A" + std::to_string(row)) == total) totalsRow = row;
  ASSERT_GT(totalsRow, 0);
  // 1200 for the trainer plus 4000 for the laptop gives 5200 in all, 1000 + 4000 = 5000 of it from
  // the fund.
  EXPECT_EQ(sheet.Number("F" + std::to_string(totalsRow)), 5200);
  EXPECT_EQ(sheet.Number("G" + std::to_string(totalsRow)), 5000);
  EXPECT_NEAR(sheet.Number("E9"), 0.2, 1e-9) << "the fund's share of category 1";

  // Task 1 has no items: its total is 0.
  ASSERT_EQ(Run({"export", application, "1", workbook}), kExitOk) << err.str();
  EXPECT_EQ(wzt::testing::XlsxSheet(workbook).Text("A4"), "Zadanie 1: \nzatytułowane: ");
}

TEST_F(ExportCommand, RefusesWrongArgumentsAndAnUnwritableWorkbookWithoutLeavingFiles) {
  // With three arguments, a missing task number of 3 and a missing application file, each case is
  // unusable input.
  EXPECT_EQ(Run({"eksport", application, "2"}), kExitUnusableInput);
  EXPECT_NE(err.str().find("Podaj plik wniosku, numer zadania i nazwę pliku arkusza"), std::string::npos) << err.str();
  EXPECT_EQ(Run({"eksport", application, "3", dir.File("b.xlsx")}), kExitUnusableInput);
  EXPECT_EQ(Run({"eksport", dir.File("brak.wzt"), "1", dir.File("b.xlsx")}), kExitUnusableInput);

  const std::string unwritable = dir.File("brak/budżet.xlsx");
  // A target in a folder that does not exist is refused with kExitRefused and exactly this
  // one-line message.
  EXPECT_EQ(Run({"eksport", application, "2", unwritable}), kExitRefused);
  EXPECT_EQ(err.str(), "Nie udało się zapisać pliku „" + unwritable + "”: folder nie istnieje.\n");
  // Listing the folder afterwards shows that only the application is left, with no partial
  // workbook and no temporary file.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"wniosek.wzt"}) << "no workbook and no temporary file";
}

}  // namespace
}  // namespace wzt::cli
