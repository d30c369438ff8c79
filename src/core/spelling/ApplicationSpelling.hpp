#pragma once
#include "core/spelling/Speller.hpp"

#include <string>
#include <vector>

namespace wzt {

class FormHost;
class TCell;
class TDocument;
struct ControlSpec;

// Whether the spell-checker looks at a control: a memo or a text field the user types into, with
// no check of a format (not a number, date, NIP, e-mail, ...), and the tables (the project
// schedule's sub-task names among them).
bool IsSpellChecked(const ControlSpec& entry);
// Whether it looks at a cell of a table: a text cell the user types into.
bool IsSpellCheckedCell(const TCell& cell);

// A misspelt word of an application: where it stands (an element id; "ID[wiersz,kolumna]" for a
// table's cell, counted from 1 as the table shows them, header rows included), the word and the
// dictionary's proposals.
struct FieldMisspelling {
  std::string Field;
  std::string Word;
  std::vector<std::string> Suggestions;
};

// Every misspelling of the open application, part A first, then task by task, in the order of
// the form. The tasks are shown in turn as the window shows them; the task shown before is
// shown again at the end.
std::vector<FieldMisspelling> ApplicationMisspellings(TDocument& document, FormHost& host, Speller& speller);

}  // namespace wzt
