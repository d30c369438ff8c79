/*
 * Gathers what the budget export needs about the task the form shows: its number, its caption
 * built from two form fields, the configured period and the two tables. It also proposes where
 * that task's workbook is saved.
 */
#include "core/export/ShownTaskBudget.hpp"

#include "core/document/Configuration.hpp"
#include "core/document/Document.hpp"
#include "core/form/FormControl.hpp"
#include "core/text/Format.hpp"
#include "core/xml/TaskNumbering.hpp"

#include <algorithm>
#include <filesystem>

namespace wzt {
namespace {

std::string TaskFieldText(FormHost& host, std::string_view baseName, int taskNumber) {
  const FormControl* control = host.FindControl(InsertTaskNumber(baseName, taskNumber));
  // A missing control gives an empty text, and the caption is then built with an empty name or
  // title.
  return control ? control->Text() : std::string();
}

}  // namespace

// CurrentJob counts from 0, and a negative value is taken as 0, so the result is always 1 or more.
int ShownTaskNumber(const TDocument& document) { return std::max(document.CurrentJob(), 0) + 1; }

BudgetExportSource ShownTaskBudget(const TDocument& document, FormHost& host, const TStringGridEx& costs,
                                   const TStringGridEx& summary) {
  const int task = ShownTaskNumber(document);
  return {document.FileName(),
          BudgetTaskCaption(task, TaskFieldText(host, "B1_NazwaZadania", task),
                            TaskFieldText(host, "B1_TytulZadania", task)),
          ConfigValue("BZ5_Periode1"), costs, summary};
}

std::string ProposedWorkbookName(std::string_view applicationFile, int taskNumber) {
  const std::filesystem::path application{std::string(applicationFile)};
  // stem() drops only the last extension and the folder. An empty path falls back to "Wniosek".
  const std::string stem = application.empty() ? std::string("Wniosek") : application.stem().string();
  const std::string name = FormatText("%s - budżet zadania %d.xlsx", {stem, taskNumber});
  return application.has_parent_path() ? (application.parent_path() / name).string() : name;
}

}  // namespace wzt
