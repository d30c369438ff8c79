/*
 * Gathers the misspellings of the whole application through the Speller. The part-wide controls
 * come first. Then the document selects each task in turn, and that task's controls and sub-task
 * names are read. MisspellingList routes each control by kind: an extended grid cell by cell, a
 * plain grid by its first column, any other control by the value of its XML element. Each misspelt
 * word is recorded with a field label and its suggestions. IsSpellChecked and IsSpellCheckedCell
 * decide what is looked at.
 */
#include "core/spelling/ApplicationSpelling.hpp"

#include "core/document/Document.hpp"
#include "core/form/FormDescription.hpp"
#include "core/grid/StringGridEx.hpp"
#include "core/text/Format.hpp"
#include "core/xml/TaskNumbering.hpp"
#include "core/xml/XmlHelpers.hpp"

#include <unordered_set>

namespace wzt {
namespace {

class MisspellingList {
 public:
  MisspellingList(Speller& speller, std::vector<FieldMisspelling>& found) : speller_(speller), found_(found) {}

  void Text(const std::string& field, const std::string& text) {
    for (const TextWord& word : speller_.Misspellings(text)) {
      // Each occurrence is recorded separately, and suggestions are asked for each one, so a word
      // misspelt three times gives three entries.
      const std::string misspelt(word.In(text));
      found_.push_back({field, misspelt, speller_.Suggestions(misspelt)});
    }
  }

  void Grid(const std::string& field, TStringGridEx& grid) {
    std::unordered_set<const TCell*> read;  // a cell spanning several columns or rows is read once
    for (int row = 0; row < grid.RowCount(); ++row)
      for (int col = 0; col < grid.ColCount(); ++col) {
        const TCell& cell = grid.GetCell(col, row);
        // insert(...).second is false for a cell already met, so a spanning cell is checked only
        // at the first position reached in row-major order, and labelled with that position.
        if (read.insert(&cell).second && IsSpellCheckedCell(cell))
          Text(CellField(field, row, col), cell.GetCellText());
      }
  }

  void PlainGrid(const std::string& field, PlainGridAccess& grid) {
    // The first column holds the names; the others the months' ticks.
    for (int row = grid.FixedRows(); row < grid.RowCount(); ++row) Text(CellField(field, row, 0), grid.Cell(0, row));
  }

 private:
  static std::string CellField(const std::string& field, int row, int col) {
    // Counted from 1: field "T" at row 3, column 0 gives "T[4,1]".
    return FormatText("%s[%d,%d]", {field, row + 1, col + 1});
  }

  Speller& speller_;
  std::vector<FieldMisspelling>& found_;
};

std::string IdInTask(const std::string& name, int task) {
  // Task 0 inserts number 1; ids without a task number are used as they stand.
  return IsTaskNumberedId(name) ? InsertTaskNumber(name, task + 1) : name;
}

// The controls of one part: those of the whole application (perTask false) or of the task shown.
void ListControls(TDocument& document, FormHost& host, MisspellingList& list, bool perTask) {
  // The task the caller has just selected.
  const int task = document.CurrentJob();
  for (const ControlSpec& entry : FormControls()) {
    // The project schedule, shown only, is read from the sub-tasks below.
    if (!IsSpellChecked(entry) || entry.WindowOnly || IsTaskNumberedId(entry.Name) != perTask) continue;
    const std::string id = perTask ? IdInTask(entry.Name, task) : entry.Name;
    FormControl* control = host.FindControl(id);
    if (!control) continue;
    // An extended grid without a model falls through to the plain-grid and XML checks.
    if (ExtendedGridAccess* grid = control->ExtendedGrid(); grid && grid->Model())
      list.Grid(id, *grid->Model());
    else if (PlainGridAccess* plain = control->PlainGrid())
      list.PlainGrid(id, *plain);
    else if (pugi::xml_node element = FindNodeById(document.XmlDoc(), id))
      list.Text(id, GetNodeValue(element));
  }
  if (!perTask) return;
  // The sub-task names come from the document itself, labelled with task and sub-task counted from
  // 1.
  for (int subTask = 0; subTask < document.GetAZ4SubJobsCount(task); ++subTask)
    list.Text(FormatText("AZ4_Grid[zadanie %d, podzadanie %d]", {task + 1, subTask + 1}),
              document.GetAZ4SubJobName(task, subTask));
}

}  // namespace

bool IsSpellChecked(const ControlSpec& entry) {
  if (entry.ReadOnly || !entry.ComputedBy.empty()) return false;
  switch (entry.Kind) {
    case ControlKind::Edit:
    case ControlKind::Memo:
      return !entry.ExitCheck && entry.Filter == KeyFilter::AnyText;
    case ControlKind::StringGrid:
    case ControlKind::ExtendedGrid:
      return true;
    default:
      return false;
  }
}

bool IsSpellCheckedCell(const TCell& cell) {
  return cell.Kind() == CellKind::Text && !cell.Fixed() && !cell.ReadOnly();
}

std::vector<FieldMisspelling> ApplicationMisspellings(TDocument& document, FormHost& host, Speller& speller) {
  std::vector<FieldMisspelling> found;
  // Without a dictionary the document is left as it is: no sync and no change of the task shown.
  if (!speller.HasDictionary()) return found;
  MisspellingList list(speller, found);
  // Writes the controls to the XML first, so the element values read by ListControls hold what was
  // typed.
  document.SyncAllControlsToXml();
  ListControls(document, host, list, false);
  // Remembered before the loop changes the selection. It is restored only when a task was shown,
  // since a negative value selects none.
  const int shown = document.CurrentJob();
  for (int task = 0; task < document.JobsCount(); ++task) {
    document.SelectJob(task, false);
    ListControls(document, host, list, true);
  }
  if (shown >= 0) document.SelectJob(shown, false);
  return found;
}

}  // namespace wzt
