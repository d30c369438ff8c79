// The budget tables on paper come from their one owner: the form's own tables for the task it
// shows, the tree for every other task; either way the pages are the ones the tree alone gives.
#include "print/PrintForms.hpp"

#include "PageTexts.hpp"
#include "core/document/TaskList.hpp"
#include "core/form/ConditionalFields.hpp"
#include "core/refresh/TaskRefresh.hpp"
#include "support/BudgetCells.hpp"
#include "support/FilledApplication.hpp"

#include <gtest/gtest.h>

#include <QPicture>

namespace wzt::print {
namespace {

class PrintedBudgetTest : public ::testing::Test {
 protected:
  PrintedBudgetTest() {
    ConditionalFields conditionalFields;
    SettleForPrinting(app.form, app.document, ReadTaskList(), conditionalFields);
  }

  // The pages, each as the picture its replay records; with the form, or from the tree alone.
  std::vector<QByteArray> Pages(FormHost* form) {
    PrintDocument printed(app.document.XmlDoc(), app.document.JobsCount(), "2025-06-15", "PRÓBA", form);
    manager = std::make_unique<TPrintManager>();
    BuildPrintForms(*manager, printed);
    manager->PreparePages();
    std::vector<QByteArray> pages;
    for (int i = 0; i < manager->PageCount(); ++i) {
      const TPage& page = manager->Pages(i);
      QPicture replay;
      QPainter painter(&replay);
      page.Play(painter, QRectF(QPointF(0, 0), page.Size()));
      painter.end();
      pages.emplace_back(replay.data(), static_cast<qsizetype>(replay.size()));
    }
    return pages;
  }
  QString AllText() const {
    QString all;
    for (int i = 0; i < manager->PageCount(); ++i) all += testing::PageText(manager->Pages(i)) + ' ';
    return all;
  }

  wzt::testing::FilledApplication app{2};
  std::unique_ptr<TPrintManager> manager;
};

TEST_F(PrintedBudgetTest, TheFormsOwnTablesPrintTheSamePagesAsTheTreeGives) {
  ASSERT_EQ(app.document.CurrentJob(), 0);
  wzt::testing::TypeIntoBudget(app.form.Budget().Costs(), "1.1.1", kCostNameColumn, "Koordynator zadania, pół etatu");
  app.document.SyncAllControlsToXml();
  const std::vector<QByteArray> fromTheTree = Pages(nullptr);
  const std::vector<QByteArray> withTheForm = Pages(&app.form);
  ASSERT_EQ(withTheForm.size(), fromTheTree.size());
  for (std::size_t i = 0; i < fromTheTree.size(); ++i) EXPECT_EQ(withTheForm[i], fromTheTree[i]) << "page " << i + 1;
  EXPECT_TRUE(AllText().contains("Koordynator zadania, pół etatu"));
}

TEST_F(PrintedBudgetTest, TheShownTasksTablesAreTheFormsAndAnotherTasksTheTrees) {
  // Typed into the form only: the tree still holds the tables as they were taken in.
  wzt::testing::TypeIntoBudget(app.form.Budget().Costs(), "1.1.1", kCostNameColumn, "Tylko w tabeli formularza");
  const std::vector<QByteArray> withTheForm = Pages(&app.form);
  EXPECT_TRUE(AllText().contains("Tylko w tabeli formularza"));
  const std::vector<QByteArray> fromTheTree = Pages(nullptr);
  EXPECT_FALSE(AllText().contains("Tylko w tabeli formularza"));
  EXPECT_NE(withTheForm, fromTheTree);
}

}  // namespace
}  // namespace wzt::print
