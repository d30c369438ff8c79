#pragma once
#include "core/document/TaskList.hpp"

#include <array>
#include <string>
#include <vector>

// What the form derives for a task from its values and from the competition, the same in the
// window's idle pass and in the tool before it saves, so both store the same application.
namespace wzt {

class ConditionalFields;
class FormHost;
class TDocument;

// One row of the task list: "Zadanie %d", the task's name and its title as the document reports
// them (with their placeholders while empty).
using TaskListRow = std::array<std::string, 3>;
std::vector<TaskListRow> TaskListRows(const TDocument& document);

// The task shown (or the bare form without a document): its conditional fields, the description
// and sub-task boxes of its type (ticks kept), the B3 and B9 sums of every period, and the caption
// above its attachments. Only what differs is set.
void SettleShownTask(FormHost& host, const TDocument* document, const std::vector<TTaskListEntry>& taskList,
                     ConditionalFields& conditionalFields);

// Every task settled in turn, the task shown before chosen again afterwards.
void SettleEveryTask(FormHost& host, TDocument& document, const std::vector<TTaskListEntry>& taskList,
                     ConditionalFields& conditionalFields);

// What the print forms read: every task settled as if shown (its sub-tasks captioned from its
// type among the rest) and the whole form taken into the document's tree. The window and the
// tool both print through this, so their papers say the same.
void SettleForPrinting(FormHost& host, TDocument& document, const std::vector<TTaskListEntry>& taskList,
                       ConditionalFields& conditionalFields);

}  // namespace wzt
