/*
 * Builds a complete application in a headless form and its document. The constructor fills the
 * application-wide items and list tables, then adds and selects each task in turn to fill its
 * items, one ticked sub-task, one schedule entry and one budget amount, and ends with the first
 * task selected again. Every control is reached through C, which names the field for the task
 * currently selected, so SelectJob must come before each task is filled. Each budget is typed into
 * a grid of its own and moved into the form's grid as XHTML.
 */
#pragma once
// An application with every field of part A, the statements and each task filled correctly, so
// that it passes the full verification; every task's texts carry its number.
#include "core/budget/BudgetGrid.hpp"
#include "core/budget/BudgetRecompute.hpp"
#include "core/document/Document.hpp"
#include "core/form/FieldTexts.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/validation/Dates.hpp"
#include "core/verification/VerificationItems.hpp"

#include <algorithm>
#include <string>

namespace wzt::testing {

inline constexpr CalendarDate kFilledOn{2025, 6, 15};

// A value that passes every check of a field; plain texts name the field and the task.
inline std::string ValidValue(const VerificationItem& item, int taskNumber) {
  // The first check among item.Checks that has a fixed value decides the value; for example,
  // checks {D, M} give the date.
  for (Check check : item.Checks) {
    switch (check) {
      case Check::D: return "2024-01-31";
      case Check::M: return "100,00 zł";
      case Check::R: return "123456785";
      case Check::N: return "1234563218";
      case Check::DV: return "22Q1234A8";
      case Check::P: return "+48 22 123 45 67";
      default: break;
    }
  }
  // Only a field with none of those checks gets text, e.g. item.Field followed by " zadania 2" for
  // task 2, or " wnioskodawcy" when taskNumber is 0.
  return taskNumber > 0 ? item.Field + " zadania " + std::to_string(taskNumber) : item.Field + " wnioskodawcy";
}

class FilledApplication {
 public:
  explicit FilledApplication(int tasks) {
    FillItems(ApplicationItems(), 0);
    FillTables();
    for (int task = 0; task < tasks; ++task) {
      if (task > 0) document.AddJob();
      document.SelectJob(task, false);
      FillTask(task + 1);
    }
    document.SelectJob(0, false);
  }

  // Uses CurrentJob() + 1, so the same field name reaches a different control after each
  // SelectJob.
  HeadlessControl& C(std::string_view field) { return form.Control(FieldControlName(field, document.CurrentJob() + 1)); }

  HeadlessForm form;
  // Declared after form so that it is built with a form that already exists; swapping the two
  // members would break that.
  TDocument document{form, ""};

 private:
  void FillItems(const std::vector<VerificationItem>& items, int taskNumber) {
    for (const VerificationItem& item : items) {
      if (item.Kind == ItemKind::BeneficiaryPayments) {
        // Never above the financial contribution, which the budget sets (nothing here).
        C(item.Field).SetText("0,00 zł");
      } else if (item.Kind == ItemKind::Field) {
        // These two lists are set by item index in FillTask, not by typed text.
        if (item.Field != "B1_IleLat" && item.Field != "B1_NazwaZadania") C(item.Field).SetText(ValidValue(item, taskNumber));
      } else if (item.Kind == ItemKind::Options) {
        auto buttons = C(item.Field).RadioButtons();
        // A button is ticked only when none is checked yet, so an earlier choice is kept.
        if (std::none_of(buttons.begin(), buttons.end(), [](FormControl* b) { return b->Checked(); }))
          buttons.front()->SetChecked(true);
      }
    }
  }

  void FillTables() {
    C("A9_CzyKorzystal_Nie").SetChecked(true);
    const std::pair<const char*, std::vector<const char*>> tables[] = {
        {"A2_Reprezentanci", {"Jan Kowalski", "Prezes"}},
        {"A3_OsobyUpowaznione", {"Anna Nowak", "22 123 45 67", "anna@fundacja.pl"}},
        {"AZ3_Rachunki", {"Bank Spółdzielczy", "PL61109010140000071219812874", "brak obciążeń"}},
    };
    for (const auto& [table, cells] : tables)
      for (std::size_t col = 0; col < cells.size(); ++col)
        C(table).ListGrid()->GetCell(static_cast<int>(col), 1).ValidateEdit(cells[col], kFilledOn);
  }

  void FillTask(int taskNumber) {
    C("B1_IleLat").SetItems({"1 rok"});
    C("B1_IleLat").SetItemIndex(0);
    std::vector<VerificationItem> items = TaskItems();
    // The items of periods 2 to 5 are filled as well, although only "1 rok" is chosen above.
    for (int period = 2; period <= 5; ++period) {
      const auto later = FurtherYearItems(period);
      items.insert(items.end(), later.begin(), later.end());
    }
    FillItems(items, taskNumber);
    C("B1_NazwaZadania").SetItemIndex(4);
    C("B1_NazwaZadania_Podzadanie1").SetChecked(true);
    C("B9_WysSrotFinans").SetText("100,00 zł");
    // Schedule calls take a zero-based task index: taskNumber 2 gives task 1 and the budget amount
    // "2000".
    const int task = taskNumber - 1;
    document.AddAZ4SubJob(task);
    document.SetAZ4SubJobName(task, 0, "Warsztaty zadania " + std::to_string(taskNumber));
    document.SetAZ4SubJobMonthChecked(task, 0, 1, true);
    TypeBudget(std::to_string(taskNumber * 1000));
  }

  // One item of the task's budget: the fund pays the amount.
  void TypeBudget(const std::string& amount) {
    TStringGridEx costs, summary;
    BuildBudgetGrid(costs, summary);
    ConnectBudget(costs, summary, [](const FieldTexts&) {});
    // Only the first row reading "2.1.1" is typed into; without such a row the empty budget is
    // still loaded.
    for (int row = costs.FixedRows(); row < costs.RowCount(); ++row)
      if (costs.Cells(kNumberColumn, row) == "2.1.1") {
        costs.GetCell(kFundColumn, row).ValidateEdit(amount, kFilledOn);
        break;
      }
    pugi::xml_document scratch;
    pugi::xml_node holder = scratch.append_child("div");
    costs.SaveToXHtml(holder);
    C("BZ5_Grid").ExtendedGrid()->LoadFromXHtml(holder);
  }
};

}  // namespace wzt::testing
