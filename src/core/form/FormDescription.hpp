#pragma once
#include "core/form/FormControl.hpp"
#include "core/form/Page.hpp"
#include "core/grid/Cell.hpp"
#include "core/validation/FieldChecks.hpp"
#include "core/validation/KeyFilters.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wzt {

// What an attachment page edits: the attachment's caption (its node under "Załączniki") and the
// template element its values are copied from.
struct AttachmentSpec {
  std::string Caption;
  std::string TemplateId;
};

// One page of the main notebook and the scroll box that holds its fields.
struct PageSpec {
  Page Id;
  std::string Name;
  std::string ScrollBox;      // empty for pages without one
  AttachmentSpec Attachment;  // pages of attachments only
};

struct RadioButtonSpec {
  std::string Name;
  std::string Caption;  // the stored answer, exactly
};

// A column of a list table: a header row, one entry per row, an empty row at the end.
struct ListTableColumn {
  std::string_view Title;
  int Width;
  CellKind Kind;
  bool Multiline;
};

// One data control of the form: named after the element it edits.
struct ControlSpec {
  std::string Name;
  ControlKind Kind;
  std::string Container;  // the scroll box it sits in
  std::vector<RadioButtonSpec> RadioButtons;
  int Columns = 0;  // plain grids

  // How the window shows and checks it.
  std::string Section;                 // name of the section header it stands under ("A_Chapter1")
  std::string Caption;                 // the label beside or above it (a check box: its own caption)
  std::string VerificationCaption;     // how the verification list names it; the caption unless told
  std::string Note;                    // an explanation in smaller type under the caption, if any
  std::optional<ValueKind> ExitCheck;  // the check run when the field is left
  KeyFilter Filter = KeyFilter::AnyText;
  int MaxLength = 0;        // 0: no limit
  bool DatePicker = false;  // a calendar button "<Name>_Btn" beside the field
  bool ReadOnly = false;    // filled by the program; not reached with Tab
  bool LargeMemo = false;   // a free-text field that may grow tallest
  bool WindowOnly = false;  // shown and checked by the window but never stored
  // A field that applies only while this answer (a radio button) is ticked; otherwise it is
  // disabled and shows "(Nie dotyczy)".
  std::string AppliesWhen;
  // A question that can be answered only while this answer is ticked; otherwise its "Nie dotyczy"
  // button is ticked and the others are disabled.
  std::string AnswerableWhen;
  // A field that can be changed only while this box or answer is ticked, or only while it is not;
  // its text stays.
  std::string EnabledWhen;
  std::string EnabledUnless;
  // A table whose entries rule out this answer: it is disabled while the table lists anything.
  std::string BlocksWhileFilled;
  std::span<const ListTableColumn> ListColumns;  // a list table's columns
  // A window-only choice that is always the same: this button is ticked and the others disabled.
  std::string AlwaysTicked;
  // Fixed choices of a list. Empty for the lists the window fills at start-up: the task names
  // (`B1_NazwaZadania`, from the task list) and the periods (`B1_IleLat`, from the configuration).
  std::vector<std::string> Items;
  // What fills in a field the user does not type (a sum, a total, a value from the budget or
  // the configuration), as the tool names it when refusing a value; empty for a typed field.
  std::string ComputedBy;
};

// A section header of a page.
struct SectionSpec {
  std::string Name;       // "A_Chapter4"
  std::string Container;  // the scroll box of its page
  std::string Title;      // "4. Informacje o realizacji obowiązku wpłat na rzecz DORVA"
  std::string Text;       // explanations shown under the header, if any; paragraphs end in "\n"
};

// A row that leads to an attachment: the caption of its question and a link "patrz "Załączniki""
// beside the answer that opens the attachment's page, after asking.
struct AttachmentLinkSpec {
  std::string Name;         // the link: "A10_Oswiadczenie4"
  std::string Row;          // the question whose row carries the link
  std::string RowLabel;     // "4. Oświadczenie o nieposiadaniu wymagalnych zobowiązań "
  std::string CaptionName;  // the row's caption: "A10_Oswiadczenie4_Label1"
  Page Target;              // the attachment's page (its node under "Załączniki" is the page's
                            // attachment caption); for the task's own attachments, the current task's
  bool Schedule = false;    // leads to whichever schedule the competition asks for, if any
};

// The pages of the main notebook, in the notebook's order.
const std::vector<PageSpec>& FormPages();
const PageSpec& PageOf(Page page);

// Every data control of the form, in reading order. Per-task controls carry their base names.
const std::vector<ControlSpec>& FormControls();
// The entry of a control by its base name, exactly as written; null for a name the form lacks.
const ControlSpec* FindControlSpec(std::string_view name);

// The section headers of pages 1 to 9, in reading order: each page's own header first ("A_Chapter"),
// then its numbered sections; on the introduction the competition block "W_Chapter0" as well.
const std::vector<SectionSpec>& FormSections();

// The links of part A to its statements and of part B to the task's attachments, in reading order.
const std::vector<AttachmentLinkSpec>& AttachmentLinks();

// Panels of the window that group controls and that a message may lead to.
const std::vector<std::string>& WindowPanels();

// The scroll boxes whose controls follow the current task.
const std::vector<std::string>& TaskContainerNames();

// Those scroll boxes as a host has them.
std::vector<FormControl*> FindTaskContainers(FormHost& host);

}  // namespace wzt
