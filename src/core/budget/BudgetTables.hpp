#pragma once
#include "core/form/FormControl.hpp"
#include "core/grid/StringGridEx.hpp"

#include <string>
#include <string_view>

namespace wzt {

// The task budget's two tables as the document sees them, over grids that the window's widgets
// and the headless form each keep. The cost table is laid out anew before a task's budget is read
// into it; once the summary table (stored after it) has been read, and after every change of a
// cell of either table, the budget is recomputed and the totals go into the period-1 fields of
// section B9 of the task shown, so that a file read by the window or by the tool carries the same
// totals.
class BudgetTables {
 public:
  // The grids outlive this object or drop their change handler first (the window's grid widgets
  // do).
  BudgetTables(TStringGridEx& costs, TStringGridEx& summary, FormHost& host);
  BudgetTables(const BudgetTables&) = delete;
  BudgetTables& operator=(const BudgetTables&) = delete;

  // Both tables back to a new task's layout, every amount 0 (nothing is recomputed).
  void Rebuild();
  // Recomputes the budget and writes the B9 totals.
  void Recompute();
  // The task (1-based; 0: none) whose budget the tables hold and whose B9 fields take the totals.
  void ShowTask(int taskNumber) { taskNumber_ = taskNumber; }
  int Task() const { return taskNumber_; }

  ExtendedGridAccess& CostsAccess() { return costsAccess_; }
  ExtendedGridAccess& SummaryAccess() { return summaryAccess_; }
  TStringGridEx& Costs() const { return costs_; }
  TStringGridEx& Summary() const { return summary_; }

 private:
  // One of the two tables: stored as its table element; emptying either lays out both.
  class TableAccess : public ExtendedGridAccess {
   public:
    TableAccess(BudgetTables& owner, TStringGridEx& grid, bool recomputesWhenRead)
        : owner_(owner), grid_(grid), recomputesWhenRead_(recomputesWhenRead) {}
    void SaveToXHtml(pugi::xml_node holder) override { grid_.SaveToXHtml(holder); }
    void LoadFromXHtml(pugi::xml_node holder) override;
    void ClearDataRows() override { owner_.Rebuild(); }
    std::uint64_t ChangeCount() const override { return grid_.ChangeCount(); }
    TStringGridEx* Model() const override { return &grid_; }

   private:
    BudgetTables& owner_;
    TStringGridEx& grid_;
    bool recomputesWhenRead_;
  };

  TStringGridEx& costs_;
  TStringGridEx& summary_;
  FormHost& host_;
  int taskNumber_ = 0;
  TableAccess costsAccess_;
  TableAccess summaryAccess_;
};

// Whether a base name is one of the budget's two tables.
bool IsBudgetTableName(std::string_view baseName);
inline constexpr std::string_view kBudgetCostsName = "BZ5_Grid";
inline constexpr std::string_view kBudgetSummaryName = "BZ5_GridSmall";

}  // namespace wzt
