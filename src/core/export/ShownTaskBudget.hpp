#pragma once
#include "core/export/BudgetExport.hpp"

#include <string>
#include <string_view>

namespace wzt {

class FormHost;
class TDocument;

// The budget of the task the form shows, as the export reads it: the application's file name,
// the task's caption from its name and title fields, the period of the configuration and the
// two tables as they stand.
BudgetExportSource ShownTaskBudget(const TDocument& document, FormHost& host, const TStringGridEx& costs,
                                   const TStringGridEx& summary);

// The number (from 1) of the task the document shows.
int ShownTaskNumber(const TDocument& document);

// Where the workbook of a task's budget is proposed: beside the application file, named after it
// and the task ("/dane/wniosek.wzt", 2 -> "/dane/wniosek - budżet zadania 2.xlsx"); an application
// without a file gives the name alone ("Wniosek - budżet zadania 2.xlsx").
std::string ProposedWorkbookName(std::string_view applicationFile, int taskNumber);

}  // namespace wzt
