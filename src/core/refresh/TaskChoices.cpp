/*
 * Derives section B1's choices for a task from the competition's task list and configuration, and
 * puts them into the form. FillTaskChoiceLists loads the type and period lists.
 * ShowDetailsOfChosenType reads the chosen type's name back from the form, looks it up with
 * DetailsOfTaskType, and passes the result to ShowTaskTypeDetails, which updates the description
 * label and sub-task boxes. The period helpers convert between a position in the period list and a
 * number of periods, offset by the configured count of skipped periods.
 */
#include "core/refresh/TaskChoices.hpp"

#include "core/document/Configuration.hpp"
#include "core/document/Document.hpp"
#include "core/form/FieldTexts.hpp"
#include "core/form/FormControl.hpp"
#include "core/form/PeriodFields.hpp"
#include "core/text/Format.hpp"
#include "core/text/TextCase.hpp"

namespace wzt {
namespace {

// Null controls are ignored, and a control is written only when its value changes, so a refresh
// that finds nothing new leaves the form untouched.
void SetTextIfDifferent(FormControl* control, const std::string& text) {
  if (control && control->Text() != text) control->SetText(text);
}
void SetVisibleIfDifferent(FormControl* control, bool visible) {
  if (control && control->Visible() != visible) control->SetVisible(visible);
}

int Skipped(TConfiguration& configuration) { return configuration.GetItem("SkipPeriodesCount").AsInteger(); }

}  // namespace

// The first case-insensitive match wins. Empty sub-task names are dropped so later ones move up,
// and an empty description keeps the default placeholder.
TaskTypeDetails DetailsOfTaskType(const std::vector<TTaskListEntry>& taskList, std::string_view name) {
  for (const TTaskListEntry& type : taskList)
    if (SameTextIgnoringCase(type.Name, name)) {
      TaskTypeDetails details;
      if (!type.Description.empty()) details.Description = type.Description;
      for (const std::string& subTask : type.SubTasks)
        if (!subTask.empty()) details.SubTasks.push_back(subTask);
      return details;
    }
  return {};
}

void ShowTaskTypeDetails(FormHost& host, int taskNumber, const TaskTypeDetails& details, bool userPickedType) {
  FormControl* description = host.FindControl(FieldControlName("B1_NazwaZadania_Opis", taskNumber));
  SetTextIfDifferent(description, details.Description);
  SetVisibleIfDifferent(description, details.Description != kNoDescription);
  for (std::size_t j = 0; j < std::size(kSubTaskBoxes); ++j) {
    FormControl* box = host.FindControl(FieldControlName(kSubTaskBoxes[j], taskNumber));
    if (!box) continue;
    const bool exists = j < details.SubTasks.size();
    SetVisibleIfDifferent(box, exists);
    // A hidden box keeps no caption of an earlier type, so the stored file does not depend on
    // which types were shown before.
    SetTextIfDifferent(box, exists ? details.SubTasks[j] : std::string());
    // Ticks are cleared only when the user has just picked the type; reopening a task passes false
    // and keeps them.
    if (userPickedType && box->Checked()) box->SetChecked(false);
  }
}

void ShowDetailsOfChosenType(FormHost& host, int taskNumber, const std::vector<TTaskListEntry>& taskList) {
  const std::string typeName = ReadFieldText(host, "B1_NazwaZadania", taskNumber);
  ShowTaskTypeDetails(host, taskNumber, DetailsOfTaskType(taskList, typeName), false);
}

std::vector<std::string> PeriodChoices(TConfiguration& configuration) {
  std::vector<std::string> choices;
  const int periods = configuration.GetItem("NumberOfPeriodes").AsInteger();
  // With NumberOfPeriodes 5 and SkipPeriodesCount 2, the list holds PeriodesSelectorPeriod3 to
  // PeriodesSelectorPeriod5, so choice 0 means three periods; a skip count at or above the total
  // gives an empty list.
  for (int count = Skipped(configuration) + 1; count <= periods; ++count)
    choices.push_back(configuration.GetItem(FormatText("PeriodesSelectorPeriod%d", {count})).Value);
  return choices;
}

int PlannedPeriods(TConfiguration& configuration, int chosenIndex) {
  const int configured = std::min(configuration.GetItem("NumberOfPeriodes").AsInteger(), kPeriodSheets);
  // Index -1 counts as 0. With 5 configured periods, 2 skipped and chosenIndex 1, this gives 1 + 2
  // + 1 = 4, capped by the form's sheets and raised to at least 1.
  return std::max(1, std::min(std::max(chosenIndex, 0) + Skipped(configuration) + 1, configured));
}

int PeriodChoiceIndex(TConfiguration& configuration, std::string_view chosenText) {
  const std::vector<std::string> choices = PeriodChoices(configuration);
  // Scanning from the end makes the last of several equal texts win.
  for (int index = static_cast<int>(choices.size()) - 1; index >= 0; --index)
    if (choices[static_cast<std::size_t>(index)] == chosenText) return index;
  return -1;
}

bool PeriodSheetShown(TConfiguration& configuration, int chosenIndex, int period) {
  return period <= PlannedPeriods(configuration, chosenIndex);
}

void FillTaskChoiceLists(FormHost& host, int taskNumber, const std::vector<TTaskListEntry>& taskList,
                         TConfiguration& configuration) {
  std::vector<std::string> names;
  for (const TTaskListEntry& type : taskList) names.push_back(type.Name);
  if (FormControl* types = host.FindControl(FieldControlName("B1_NazwaZadania", taskNumber))) types->SetItems(names);
  if (FormControl* periods = host.FindControl(FieldControlName("B1_IleLat", taskNumber)))
    periods->SetItems(PeriodChoices(configuration));
}

std::string AttachmentTaskCaption(const TDocument& document) {
  const int task = document.CurrentJob();
  return FormatText("Zadanie %d: %s\r\nzatytułowane: %s",
                    {task + 1, document.GetJobName(task), document.GetJobTitle(task)});
}

}  // namespace wzt
