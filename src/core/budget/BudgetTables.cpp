#include "core/budget/BudgetTables.hpp"

#include "core/budget/BudgetGrid.hpp"
#include "core/budget/BudgetRecompute.hpp"
#include "core/form/FieldTexts.hpp"
#include "core/text/NumberText.hpp"
#include "core/text/StringList.hpp"

#include <utility>

namespace wzt {

BudgetTables::BudgetTables(TStringGridEx& costs, TStringGridEx& summary, FormHost& host,
                           std::function<std::string()> costsName)
    : costs_(costs),
      summary_(summary),
      host_(host),
      costsName_(std::move(costsName)),
      costsAccess_(*this, costs, false),
      summaryAccess_(*this, summary, true) {
  BuildBudgetGrid(costs_, summary_);
  ConnectBudget(costs_, summary_, [this](const FieldTexts& b9) {
    WriteFieldTexts(host_, b9, TaskNumberOfControlName(costsName_()));
  });
}

void BudgetTables::Rebuild() { BuildBudgetGrid(costs_, summary_); }

void BudgetTables::Recompute() {
  WriteFieldTexts(host_, RecomputeBudget(costs_, summary_), TaskNumberOfControlName(costsName_()));
}

void BudgetTables::TableAccess::LoadFromXHtml(pugi::xml_node holder) {
  grid_.LoadFromXHtml(holder);
  // The summary is stored after the cost table: both are read now.
  if (recomputesWhenRead_) owner_.Recompute();
}

int TaskNumberOfControlName(std::string_view name) {
  const StringList parts = SplitString('_', name);
  if (parts.size() < 3) return 0;
  return ReadIntegerText(parts[1]).value_or(0);
}

bool IsBudgetTableName(std::string_view baseName) {
  return baseName == kBudgetCostsName || baseName == kBudgetSummaryName;
}

}  // namespace wzt
