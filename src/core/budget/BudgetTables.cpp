/*
 * Ties the two budget grids to the form: the constructor lays both out and connects the recompute,
 * whose totals go to the B9 fields of whichever task is shown when each change happens.
 */
#include "core/budget/BudgetTables.hpp"

#include "core/budget/BudgetGrid.hpp"
#include "core/budget/BudgetRecompute.hpp"
#include "core/form/FieldTexts.hpp"


namespace wzt {

BudgetTables::BudgetTables(TStringGridEx& costs, TStringGridEx& summary, FormHost& host)
    : costs_(costs),
      summary_(summary),
      host_(host),
      costsAccess_(*this, costs, false),
      summaryAccess_(*this, summary, true) {
  BuildBudgetGrid(costs_, summary_);
  // taskNumber_ is read when the sink runs, so a later ShowTask redirects the totals without
  // reconnecting.
  ConnectBudget(costs_, summary_, [this](const FieldTexts& b9) {
    WriteFieldTexts(host_, b9, taskNumber_);
  });
}

void BudgetTables::Rebuild() { BuildBudgetGrid(costs_, summary_); }

void BudgetTables::Recompute() {
  WriteFieldTexts(host_, RecomputeBudget(costs_, summary_), taskNumber_);
}

void BudgetTables::TableAccess::LoadFromXHtml(pugi::xml_node holder) {
  grid_.LoadFromXHtml(holder);
  // The summary is stored after the cost table: both are read now.
  if (recomputesWhenRead_) owner_.Recompute();
}

bool IsBudgetTableName(std::string_view baseName) {
  return baseName == kBudgetCostsName || baseName == kBudgetSummaryName;
}

}  // namespace wzt
