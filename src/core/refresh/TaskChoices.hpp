#pragma once
#include "core/document/TaskList.hpp"

#include <string>
#include <string_view>
#include <vector>

// What a task's section B1 derives from the competition: the task types to choose from with
// their descriptions and sub-tasks, and the periods a task may cover with their sheets.
namespace wzt {

class FormHost;
class TConfiguration;
class TDocument;

inline constexpr std::string_view kNoDescription = "<brak opisu>";

// The boxes of section B1 that show the sub-tasks of the task's type, in order.
inline constexpr std::string_view kSubTaskBoxes[] = {"B1_NazwaZadania_Podzadanie1", "B1_NazwaZadania_Podzadanie2",
                                                     "B1_NazwaZadania_Podzadanie3"};

struct TaskTypeDetails {
  std::string Description = std::string(kNoDescription);
  std::vector<std::string> SubTasks;  // at most three
};

// The type whose name equals the name given, ignoring letter case; "<brak opisu>" and no
// sub-tasks for a name the list does not hold.
TaskTypeDetails DetailsOfTaskType(const std::vector<TTaskListEntry>& taskList, std::string_view name);

// The description label and the sub-task boxes of the task shown (taskNumber 1-based): the label
// hidden while there is no description, box j shown exactly when sub-task j exists and captioned
// with it. A type the user has just picked unticks the boxes; reopening a task keeps its ticks.
void ShowTaskTypeDetails(FormHost& host, int taskNumber, const TaskTypeDetails& details, bool userPickedType);
// The same for the type the task's name field holds, its ticks kept.
void ShowDetailsOfChosenType(FormHost& host, int taskNumber, const std::vector<TTaskListEntry>& taskList);

// The choices of the period list: "PeriodesSelectorPeriod%d" for S + 1 to N periods.
std::vector<std::string> PeriodChoices(TConfiguration& configuration);
// How many periods a task plans, with chosenIndex the choice in its period list (-1 for none):
// the periods skipped by the competition ("SkipPeriodesCount") and the chosen ones, at least 1 and
// at most the configured "NumberOfPeriodes" and the sheets the form has.
int PlannedPeriods(TConfiguration& configuration, int chosenIndex);
// The index in the period list of a choice as stored (its text); -1 when the list has none such.
int PeriodChoiceIndex(TConfiguration& configuration, std::string_view chosenText);
// Whether the sheets of period k (1 to 5) of B3 and B9 are shown: k is within PlannedPeriods.
bool PeriodSheetShown(TConfiguration& configuration, int chosenIndex, int period);

// The two lists of section B1 filled as the form shows them from start-up: the task types and
// the periods. The lists keep their items while their names follow the task shown.
void FillTaskChoiceLists(FormHost& host, int taskNumber, const std::vector<TTaskListEntry>& taskList,
                         TConfiguration& configuration);

// "Zadanie %d: %s\r\nzatytułowane: %s" of the task shown: the caption above its schedule and budget.
std::string AttachmentTaskCaption(const TDocument& document);

}  // namespace wzt
