#pragma once
#include "core/export/ExportProgress.hpp"
#include "core/export/Sheet.hpp"
#include "core/grid/StringGridEx.hpp"

#include <string>
#include <string_view>

// The budget of one task as a printable spreadsheet: the cost table with live formulas for the
// subtotals, the grand total and the fund's shares, the revenue, and the summary table.
namespace wzt {

inline constexpr std::string_view kExportProgressText = "Eksportowanie do Excela...";

struct BudgetExportSource {
  std::string FileName;     // of the application, empty while it has none
  std::string TaskCaption;  // BudgetTaskCaption
  std::string Period;       // the configuration's "BZ5_Periode1"
  const TStringGridEx& Costs;  // the task's budget as BuildBudgetGrid and RecomputeBudget leave it
  const TStringGridEx& Summary;
};

// "Zadanie 2: <name>\nzatytułowane: <title>" for the task numbered from 1.
std::string BudgetTaskCaption(int taskNumber, std::string_view name, std::string_view title);

// The steps the export reports: one per row of either table and three more.
int BudgetExportSteps(const TStringGridEx& costs, const TStringGridEx& summary);

// The sheet of the budget. Throws EExportError when the cost table has no total row.
Sheet BuildBudgetSheet(const BudgetExportSource& source, ExportProgress& progress);

// Builds the sheet and writes it as a workbook at path (XlsxFile.hpp); the progress is started,
// stepped through every row and finished, also when the export fails.
void ExportBudgetToExcel(const BudgetExportSource& source, const std::string& path, ExportProgress& progress);

}  // namespace wzt
