#pragma once
#include <string>
#include <vector>

// The printed application as data over the names of the form's controls: one print form per
// section, each a list of units placed whole on the pages, each unit a list of items. This file
// needs no Qt, so that the catalogue test holds every name against the form description.
namespace wzt::print {

enum class PrintItemKind {
  Title,       // Text, a part's title, centred
  Heading,     // Text, bold
  Text,        // Text, running text
  Note,        // Text, in small type
  Box,         // Text (lines parted by "\n") in a frame at the right of the page
  Caption,     // the caption of control Name, as the form gives it, above its value
  Field,       // the value of control Name beside its caption (Text, else the form's caption)
  Fixed,       // Text as the value beside control Name's caption: answers the form always gives
  LongText,    // the value of Name, paragraph by paragraph, as much as fits each placement
  SubTask,     // the text of check box Name when ticked; nothing otherwise
  Table,       // one row of list table Name per placement, the column header repeated per page
  Sentence,    // Text with each "%s" replaced by the values of Names in turn
  Wording,     // Text "before|positive|negative|after": the words chosen by the answer Name
  TaskNumber,  // Text with "%d" replaced by the task number and the task count
  TaskCount,   // Text with "%d" replaced by the task count
  Config,      // the value of configuration item Name, after Text
  VatSignature,  // the second signature of a task's statement, or its "(Nie dotyczy...)" text
  Budget,        // the task's cost table, a page's worth of rows per placement
  BudgetSummary, // the summary of the task's budget
  ProjectSchedule,  // the project's schedule, a row per placement
  HeaderRow,   // the cells Names side by side as a table's column header
  ValueRow,    // Text, then the values of Names side by side (an empty name: an empty cell)
  Rule,
};

struct TableColumn {
  std::string Header;
  int Column;    // the cell of the stored row
  int Share;     // relative width
};

struct PrintItem {
  PrintItemKind Kind;
  std::string Name;
  std::string Text;
  std::vector<std::string> Names;      // Sentence
  std::vector<TableColumn> Columns;    // Table
  // Table: only rows with every column filled in, "(Nie dotyczy)" when there is none; otherwise
  // every row but the empty one a list keeps at its end.
  bool OnlyFilledRows = false;
  // Field: the caption's share of the width, for a caption long enough to take most of it; 0: the usual.
  double CaptionShare = 0;
};

// Where a unit starts.
enum class UnitStart { Flow, NewPage, NewPortraitPage, NewLandscapePage, NewPageButForFirstTask };

struct PrintUnitSpec {
  std::string Name;
  std::vector<PrintItem> Items;
  UnitStart Start = UnitStart::Flow;
  std::string PageTitle;  // set before the unit starts its page, when not empty
  int Period = 1;         // printed only for a task planned for at least this many periods
};

struct PrintFormSpec {
  std::string Name;
  bool PerTask = false;
  std::vector<PrintUnitSpec> Units;
};

// The forms in print order: those before the tasks, the forms of each task, those after the
// tasks, then the attachments of each task. Forms that the competition does not use (the
// project or task schedule) are left out here already.
struct PrintFormPlan {
  std::vector<PrintFormSpec> BeforeTasks;
  std::vector<PrintFormSpec> PerTask;
  std::vector<PrintFormSpec> AfterTasks;
  std::vector<PrintFormSpec> TaskAttachments;
};
const PrintFormPlan& PrintForms();

// Every control name an item reads (per-task names as written, without the task number).
std::vector<std::string> PrintedControlNames();

inline constexpr const char* kNotApplicable = "(Nie dotyczy)";

}  // namespace wzt::print
