#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_node;
}

namespace wzt {

class NavigatorModel;
class TStringGridEx;
enum class Page;

// What the document needs to know of a control's kind to copy its state.
enum class ControlKind {
  Label,         // caption
  Edit,          // single-line text
  Memo,          // multi-line text, lines joined with CR LF
  List,          // drop-down list: the text of the chosen item
  CheckBox,      // checked flag and caption
  RadioButton,   // one answer of a radio panel: checked flag and caption
  RadioPanel,    // panel whose direct children include the radio buttons of one question
  StringGrid,    // plain grid of texts
  ExtendedGrid,  // grid that writes and reads itself as a table element
  Container,     // page, scroll box, panel without data
};

// Cell texts of a plain grid.
class PlainGridAccess {
 public:
  virtual ~PlainGridAccess() = default;
  virtual int ColCount() const = 0;
  virtual int RowCount() const = 0;
  virtual void SetRowCount(int rows) = 0;
  virtual int FixedRows() const = 0;
  virtual int FixedCols() const = 0;
  virtual std::string Cell(int col, int row) const = 0;
  virtual void SetCell(int col, int row, const std::string& text) = 0;
};

// A grid that keeps its own layout and stores itself as one table element inside a holder.
class ExtendedGridAccess {
 public:
  virtual ~ExtendedGridAccess() = default;
  // Replaces the holder's content by the grid's table.
  virtual void SaveToXHtml(pugi::xml_node holder) = 0;
  // Rebuilds the grid from the table inside the holder; a holder without a table leaves the grid.
  virtual void LoadFromXHtml(pugi::xml_node holder) = 0;
  // Empties the data rows: the fixed rows and one empty row remain.
  virtual void ClearDataRows() = 0;
  // Grows with every change of the grid's content, so that an unchanged grid need not be written.
  virtual std::uint64_t ChangeCount() const = 0;
  // Whether a cell outside the fixed rows and columns is filled in. A grid that only keeps the
  // table it read, without a cell model, has no rule that asks and answers false.
  virtual bool HoldsEntries() const { return false; }
  // The grid's cells, for a grid that keeps a cell model; null for one that only keeps its table.
  virtual TStringGridEx* Model() const { return nullptr; }
};

// One control of the form, as the document sees it. Kind-specific operations have harmless
// defaults, so a control only implements what its kind has.
class FormControl {
 public:
  virtual ~FormControl() = default;

  virtual ControlKind Kind() const = 0;
  virtual const std::string& Name() const = 0;
  virtual void Rename(const std::string& name) = 0;

  // Caption of a label, check box or radio button; text of an edit, memo or list.
  virtual std::string Text() const { return {}; }
  virtual void SetText(const std::string&) {}

  // Drop-down list.
  virtual std::vector<std::string> Items() const { return {}; }
  virtual void SetItems(std::vector<std::string>) {}
  virtual int ItemIndex() const { return -1; }
  virtual void SetItemIndex(int) {}

  // Whether the user can change it.
  virtual bool Enabled() const { return true; }
  virtual void SetEnabled(bool) {}

  // Whether it is shown at all (the sub-task boxes of a task type with fewer sub-tasks are not).
  virtual bool Visible() const { return true; }
  virtual void SetVisible(bool) {}

  // Check box and radio button.
  virtual bool Checked() const { return false; }
  virtual void SetChecked(bool) {}

  // Radio panel: its direct children that are radio buttons, in order.
  virtual std::vector<FormControl*> RadioButtons() { return {}; }

  virtual PlainGridAccess* PlainGrid() { return nullptr; }
  virtual ExtendedGridAccess* ExtendedGrid() { return nullptr; }

  // Containers: the child controls, in order; a scroll box scrolls back to its top-left corner.
  virtual std::vector<FormControl*> Children() { return {}; }
  virtual void ScrollToTopLeft() {}
};

// Empties a control the way a fresh application shows it: texts and list choice cleared, boxes
// and radio buttons unticked, a scroll box back at its top, grids down to their fixed rows and
// one empty row.
void ClearControl(FormControl& control);

// Every control below root (root excluded), depth first: each control, then its children.
std::vector<FormControl*> ControlsBelow(FormControl& root);

// Each root followed by every control below it, depth first.
template <typename Roots>
std::vector<FormControl*> ControlsWithin(const Roots& roots) {
  std::vector<FormControl*> all;
  for (const auto& root : roots) {
    all.push_back(&*root);
    for (FormControl* control : ControlsBelow(*root)) all.push_back(control);
  }
  return all;
}

enum class MessageKind { Plain, Information, Warning, Error };

// The window as the document sees it.
class FormHost {
 public:
  virtual ~FormHost() = default;

  // The control with this name, compared ignoring case; null when there is none.
  virtual FormControl* FindControl(std::string_view name) = 0;

  // Every control of the form, depth first (each control, then its children).
  virtual std::vector<FormControl*> Controls() = 0;

  // The scroll boxes of the task pages (sections B1 to B12, the task schedule, the task budget),
  // whose controls follow the current task.
  virtual std::vector<FormControl*> TaskContainers() = 0;

  // Every control of the notebook, emptied (ClearControl).
  virtual void ClearControls() = 0;

  virtual NavigatorModel& Navigator() = 0;

  virtual void ShowPage(Page page) = 0;
  virtual void PlayNavigationSound() = 0;

  // The task budget grid goes back to its initial layout (before a budget is read into it).
  virtual void RebuildBudgetGrid() = 0;
  // The task pages now show this task (1-based; 0: none), before its values are read into them.
  virtual void TaskShown(int taskNumber) { (void)taskNumber; }
  // The project schedule grid is to be rebuilt from the document when next shown.
  virtual void MarkProjectScheduleForRebuild() = 0;

  // A message box with one OK button.
  virtual void ShowMessage(MessageKind kind, const std::string& text) = 0;

  // A task was added or removed: what was concluded about the whole application (a finished
  // verification) no longer holds.
  virtual void TasksChanged() {}
};

}  // namespace wzt
