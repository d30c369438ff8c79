#pragma once
#include "core/form/FormControl.hpp"
#include "core/validation/FieldChecks.hpp"
#include "core/validation/KeyFilters.hpp"

#include <optional>

#include <string>
#include <vector>

namespace wzt {

// One page of the main notebook and the scroll box that holds its fields.
struct PageSpec {
  int Index;
  std::string Name;
  std::string ScrollBox;  // empty for pages without one
};

struct RadioButtonSpec {
  std::string Name;
  std::string Caption;  // the stored answer, exactly
};

// One data control of the form: named after the element it edits.
struct ControlSpec {
  std::string Name;
  ControlKind Kind;
  std::string Container;  // the scroll box it sits in
  std::vector<RadioButtonSpec> RadioButtons;
  int Columns = 0;  // plain grids

  // How the window shows and checks it.
  std::string Section;                // name of the section header it stands under ("A_Chapter1")
  std::string Caption;                // the label beside or above it (a check box: its own caption)
  std::string Note;                   // an explanation in smaller type under the caption, if any
  std::optional<ValueKind> ExitCheck; // the check run when the field is left
  KeyFilter Filter = KeyFilter::AnyText;
  int MaxLength = 0;                  // 0: no limit
  bool DatePicker = false;            // a calendar button "<Name>_Btn" beside the field
  bool ReadOnly = false;              // filled by the program; not reached with Tab
  bool LargeMemo = false;             // a free-text field that may grow tallest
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

// A row that leads to an attachment: its label and a link "patrz "Załączniki"" that opens the
// attachment's page, after asking.
struct AttachmentLinkSpec {
  std::string Name;        // the link: "A10_Oswiadczenie4"
  std::string After;       // the control the row follows
  std::string RowLabel;    // "4. Oświadczenie o nieposiadaniu wymagalnych zobowiązań "
  int PageIndex;           // the attachment's page
  std::string Attachment;  // its node under "Załączniki"
};

// The pages of the main notebook, in index order.
const std::vector<PageSpec>& FormPages();

// Every data control of the form, in reading order. Per-task controls carry their base names.
const std::vector<ControlSpec>& FormControls();

// The section headers of pages 1 to 9, in reading order: each page's own header first ("A_Chapter"),
// then its numbered sections; on the introduction the competition block "W_Chapter0" as well.
const std::vector<SectionSpec>& FormSections();

// The links of part A to its statements, in reading order.
const std::vector<AttachmentLinkSpec>& AttachmentLinks();

// The scroll boxes whose controls follow the current task.
const std::vector<std::string>& TaskContainerNames();

// Those scroll boxes as a host has them.
std::vector<FormControl*> FindTaskContainers(FormHost& host);

}  // namespace wzt
