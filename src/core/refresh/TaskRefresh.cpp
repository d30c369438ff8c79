/*
 * Brings the form up to date with a task's derived values. SettleShownTask settles the current
 * task. SettleEveryTask makes each task current in turn and settles it. SettleForPrinting then
 * copies the controls into the document's XML.
 */
#include "core/refresh/TaskRefresh.hpp"

#include "core/budget/PeriodSums.hpp"
#include "core/document/Document.hpp"
#include "core/form/ConditionalFields.hpp"
#include "core/form/FieldTexts.hpp"
#include "core/refresh/TaskChoices.hpp"
#include "core/text/Format.hpp"

namespace wzt {

std::vector<TaskListRow> TaskListRows(const TDocument& document) {
  std::vector<TaskListRow> rows;
  for (int task = 0; task < document.JobsCount(); ++task)
    rows.push_back({FormatText("Zadanie %d", {task + 1}), document.GetJobName(task), document.GetJobTitle(task)});
  return rows;
}

void SettleShownTask(FormHost& host, const TDocument* document, const std::vector<TTaskListEntry>& taskList,
                     ConditionalFields& conditionalFields) {
  // Without a document the bare form is settled as task 0, and the attachment caption is left
  // alone.
  const int taskNumber = document ? document->CurrentJob() + 1 : 0;
  conditionalFields.Apply(host, taskNumber);
  ShowDetailsOfChosenType(host, taskNumber, taskList);
  RecomputePeriodSums(host, taskNumber);
  if (!document) return;
  const std::string caption = AttachmentTaskCaption(*document);
  WriteFieldTexts(host, {{"BZ4_NazwaZadania", caption}, {"BZ5_NazwaZadania", caption}}, taskNumber);
}

void SettleEveryTask(FormHost& host, TDocument& document, const std::vector<TTaskListEntry>& taskList,
                     ConditionalFields& conditionalFields) {
  const int shown = document.CurrentJob();
  for (int task = 0; task < document.JobsCount(); ++task) {
    document.SelectJob(task, false);
    SettleShownTask(host, &document, taskList, conditionalFields);
  }
  // The loop leaves the last task current, so the original task is selected and settled again to
  // leave the form showing it.
  document.SelectJob(shown, false);
  SettleShownTask(host, &document, taskList, conditionalFields);
}

void SettleForPrinting(FormHost& host, TDocument& document, const std::vector<TTaskListEntry>& taskList,
                       ConditionalFields& conditionalFields) {
  SettleEveryTask(host, document, taskList, conditionalFields);
  // Done last, after the shown task was settled again, so the synced controls hold settled values.
  document.SyncAllControlsToXml();
}

}  // namespace wzt
