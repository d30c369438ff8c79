// Copying between the controls of the form and the elements of the working tree.
#include "core/document/Document.hpp"

#include "core/text/Format.hpp"
#include "core/text/StringList.hpp"
#include "core/xml/TaskNumbering.hpp"
#include "core/text/TextCase.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "core/xml/XmlIterator.hpp"

#include <cctype>

namespace wzt {
namespace {

// True for ids split by '_' into at least two parts whose first part is "BZ5" and last part is
// "Grid", such as "BZ5_Grid" or "BZ5_3_Grid".
bool IsBudgetGridId(std::string_view id) {
  StringList parts = SplitString('_', id);
  return parts.size() >= 2 && parts.front() == "BZ5" && parts.back() == "Grid";
}

// The element is emptied first, so it ends up holding only the caption text (when there is one)
// and a checked="true" attribute only while the box is ticked.
void SaveCheckBox(FormControl& box, pugi::xml_node element) {
  RemoveChildren(element);
  std::string caption = box.Text();
  if (!caption.empty()) element.append_child(pugi::node_pcdata).set_value(caption.c_str());
  if (box.Checked()) {
    pugi::xml_attribute checked = element.attribute("checked");
    (checked ? checked : element.append_attribute("checked")) = "true";
  } else {
    element.remove_attribute("checked");
  }
}

// The text of each checked button is written in turn, so with several checked the last one wins.
// With none checked the element keeps its old value.
void SavePanelWithRadio(FormControl& panel, pugi::xml_node element) {
  for (FormControl* button : panel.RadioButtons())
    if (button->Checked()) SetNodeValue(element, button->Text());
}

// Each button is checked exactly when its text equals the stored value. So a value that matches no
// button leaves all of them unchecked.
void LoadPanelWithRadio(FormControl& panel, pugi::xml_node element) {
  std::vector<FormControl*> buttons = panel.RadioButtons();
  if (buttons.empty())
    throw EDocumentError("TDocument.SyncSingleControlGuiToXml() >> LoadPanelWithRadio() >> Radio buttons not found!");
  std::string value = GetNodeValue(element);
  for (FormControl* button : buttons) button->SetChecked(button->Text() == value);
}

// The first item equal to the value, ignoring case, is selected. If none matches, the selection is
// cleared and the value is shown as free text, so a value not in the list still round-trips.
void LoadList(FormControl& list, const std::string& value) {
  std::vector<std::string> items = list.Items();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (SameTextIgnoringCase(items[i], value)) {
      list.SetItemIndex(static_cast<int>(i));
      return;
    }
  list.SetItemIndex(-1);
  list.SetText(value);
}

// Fixed columns are skipped, so a row counts as empty when all its data cells are empty, whatever
// its header cells hold.
bool IsRowEmpty(const PlainGridAccess& grid, int row) {
  for (int col = grid.FixedCols(); col < grid.ColCount(); ++col)
    if (!grid.Cell(col, row).empty()) return false;
  return true;
}

// A plain grid's rows are written from the pattern row of its table in the template. A task's
// grid ("BZ4_2_Grid") has its pattern under the base name ("BZ4_Grid").
pugi::xml_node PatternTable(const pugi::xml_document& templateDoc, const std::string& id) {
  auto digit = [&](std::size_t i) { return i < id.size() && std::isdigit(static_cast<unsigned char>(id[i])); };
  auto at = [&](std::size_t i, char c) { return i < id.size() && id[i] == c; };
  // Matches ids starting "B<digit>_", "B<digit><digit>_" or "BZ<digit>_", longer than four
  // characters. For example "BZ4_2_Grid" passes via the third form.
  bool numbered = id.size() > 4 && id[0] == 'B' &&
                  ((digit(1) && at(2, '_')) || (digit(1) && digit(2) && at(3, '_')) || (at(1, 'Z') && digit(2) && at(3, '_')));
  if (numbered) {
    StringList parts = SplitString('_', id);
    // Drops the second part, the task number: {"BZ4","2","Grid"} becomes "BZ4_Grid". If the
    // template has no such table, the full id is tried below.
    if (parts.size() > 1) parts.erase(parts.begin() + 1);
    if (pugi::xml_node table = FindNodeById(templateDoc, JoinStrings('_', parts))) return table;
  }
  return FindNodeById(templateDoc, id);
}

// Rows below the fixed ones are cleared and the grid shrinks to one data row before the element's
// rows are read in. Columns start at 0, so fixed columns are filled too.
void LoadStringGrid(PlainGridAccess& grid, pugi::xml_node element) {
  for (int row = grid.FixedRows(); row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColCount(); ++col) grid.SetCell(col, row, "");
  grid.SetRowCount(grid.FixedRows() + 1);
  int row = grid.FixedRows();
  for (TXmlterator tr(element, "tr", "", itNodeName); !tr.End(); tr.Next()) {
    int col = 0;
    for (TXmlterator td(tr.Current(), "td", "", itNodeName); !td.End(); td.Next(), ++col) {
      // Cells beyond the grid's columns, and td elements that hold no value, are skipped, but they
      // still advance the column count.
      if (col < grid.ColCount() && IsValueNode(td.Current())) {
        if (row >= grid.RowCount()) grid.SetRowCount(row + 1);
        grid.SetCell(col, row, GetNodeValue(td.Current()));
      }
    }
    // A tr without any td does not take a grid row. After each tr the grid keeps one spare row, so
    // two data rows with one fixed row end with a row count of 4.
    if (col > 0) ++row;
    grid.SetRowCount(row + 1);
  }
}

// Everything of a control that its element stores, as one text: equal texts mean the control
// would write the same again.
std::string ControlState(FormControl& control) {
  switch (control.Kind()) {
    case ControlKind::CheckBox:
      // The "1"/"0" prefix keeps a ticked and an unticked box with the same caption apart.
      return (control.Checked() ? "1" : "0") + control.Text();
    case ControlKind::RadioPanel: {
      std::string state;
      // Only checked buttons contribute, which matches what SavePanelWithRadio writes.
      for (FormControl* button : control.RadioButtons())
        if (button->Checked()) state += button->Text() + '\n';
      return state;
    }
    case ControlKind::StringGrid: {
      PlainGridAccess* grid = control.PlainGrid();
      if (!grid) return {};
      // The row count plus every cell, each prefixed by the unit separator, so moving text between
      // neighbouring cells also changes the state.
      std::string state = std::to_string(grid->RowCount());
      for (int row = 0; row < grid->RowCount(); ++row)
        for (int col = 0; col < grid->ColCount(); ++col) state += '\x1f' + grid->Cell(col, row);
      return state;
    }
    case ControlKind::ExtendedGrid:
      // Only the grid's change count is compared, so the grid is rewritten whenever that count
      // differs from the last sync.
      return control.ExtendedGrid() ? std::to_string(control.ExtendedGrid()->ChangeCount()) : std::string();
    default:
      return control.Text();
  }
}

}  // namespace

template <typename Sync>
void TDocument::ForEachBoundElement(const std::vector<FormControl*>& controls, Sync sync) {
  // Holders only give structure: a control named like one is never bound to it.
  for (FormControl* control : controls) {
    // Controls are matched to elements by name, ignoring case. Controls with no element are left
    // out.
    pugi::xml_node element = index_.FindIgnoringCase(xmlDoc_, control->Name());
    if (element && !IsHolderElement(element)) sync(*control, element);
  }
}

void TDocument::SyncAllControlsToXml() {
  ForEachBoundElement(host_.Controls(), [this](FormControl& control, pugi::xml_node element) {
    std::string state = ControlState(control);
    // A control seen for the first time is always written. Afterwards it is written only when its
    // state differs from the one recorded at its last write.
    auto [synced, first] = syncedStates_.try_emplace(&control);
    if (!first && synced->second == state) return;
    Rewrite(element, [&] { SyncControlToXml(control, element); });
    synced->second = std::move(state);
  });
}

void TDocument::RememberControlsAsStored() {
  // Records the current states without writing, so the next SyncAllControlsToXml writes only
  // controls changed after this call.
  ForEachBoundElement(host_.Controls(),
                      [this](FormControl& control, pugi::xml_node) { syncedStates_[&control] = ControlState(control); });
}

void TDocument::SyncAllControlsFromXml() { SyncControlsFromXml(host_.Controls()); }

void TDocument::SyncControlsFromXml(const std::vector<FormControl*>& controls) {
  ForEachBoundElement(controls, [this](FormControl& control, pugi::xml_node element) {
    SyncControlFromXml(control, element);
    // Written once more on the next sync, which stores every value in its canonical form.
    syncedStates_.erase(&control);
  });
}

// Controls of kinds not listed here are never written, though their state is still recorded.
void TDocument::SyncControlToXml(FormControl& control, pugi::xml_node element) {
  switch (control.Kind()) {
    case ControlKind::Label:
    case ControlKind::Edit:
    case ControlKind::Memo:
    case ControlKind::List:
      SetNodeValue(element, control.Text());
      break;
    case ControlKind::CheckBox:
      SaveCheckBox(control, element);
      break;
    case ControlKind::ExtendedGrid:
      if (ExtendedGridAccess* grid = control.ExtendedGrid()) grid->SaveToXHtml(element);
      break;
    case ControlKind::StringGrid:
      // Only elements with class "TEMPL_grid" take grid rows. The element's id picks the template
      // pattern.
      if (PlainGridAccess* grid = control.PlainGrid(); grid && HasClass(element, "TEMPL_grid"))
        SaveStringGrid(*grid, element, element.attribute("id").value());
      break;
    case ControlKind::RadioPanel:
      if (HasClass(element, "TEMPL_Radio")) SavePanelWithRadio(control, element);
      break;
    default:
      break;
  }
}

void TDocument::SyncControlFromXml(FormControl& control, pugi::xml_node element) {
  switch (control.Kind()) {
    case ControlKind::Label:
    case ControlKind::Edit:
    case ControlKind::Memo:
      control.SetText(GetNodeValue(element));
      break;
    case ControlKind::List:
      LoadList(control, GetNodeValue(element));
      break;
    case ControlKind::CheckBox:
      // Ticked when a "checked" attribute is present, whatever its value. The caption is not read
      // back.
      control.SetChecked(static_cast<bool>(element.attribute("checked")));
      break;
    case ControlKind::ExtendedGrid:
      // A budget grid is rebuilt before its rows are loaded.
      if (IsBudgetGridId(element.attribute("id").value())) host_.RebuildBudgetGrid();
      if (ExtendedGridAccess* grid = control.ExtendedGrid()) grid->LoadFromXHtml(element);
      break;
    case ControlKind::StringGrid:
      if (PlainGridAccess* grid = control.PlainGrid(); grid && HasClass(element, "TEMPL_grid"))
        LoadStringGrid(*grid, element);
      break;
    case ControlKind::RadioPanel:
      if (HasClass(element, "TEMPL_Radio")) LoadPanelWithRadio(control, element);
      break;
    default:
      break;
  }
}

void TDocument::SaveStringGrid(PlainGridAccess& grid, pugi::xml_node element, const std::string& id) {
  // The old repeatable rows go first. When every data row is empty the function returns here,
  // leaving the element with no repeatable rows.
  RemoveMatchingNodes(element, "TEMPL_repeatable", "", itClass);
  int filled = 0;
  for (int row = grid.FixedRows(); row < grid.RowCount(); ++row) filled += !IsRowEmpty(grid, row);
  if (filled == 0) return;
  pugi::xml_node table = PatternTable(templateDoc_, id);
  if (!table) throw EDocumentError("TDocument.SyncSingleControlXmlToGui() >> SaveStringGrid() >> template node not found!");
  // The first element with class "TEMPL_repeatable" in the template table is copied once per
  // non-empty row.
  TXmlterator pattern(table, "TEMPL_repeatable", "", itClass);
  if (pattern.End())
    throw EDocumentError(
        "TDocument.SyncSingleControlXmlToGui() >> SaveStringGrid() >> repetable element in template node not found!");
  for (int i = 0; i < filled; ++i) CopyNode(element, pattern.Current(), true);
  int row = grid.FixedRows();
  // Each tr is paired with the next non-empty grid row. With fixed rows 1 and rows 1 to 4 where
  // row 2 is empty, three copies are made and they receive rows 1, 3 and 4.
  for (TXmlterator tr(element, "tr", "", itNodeName); !tr.End() && row < grid.RowCount(); tr.Next()) {
    while (row < grid.RowCount() && IsRowEmpty(grid, row)) ++row;
    if (row >= grid.RowCount()) break;
    int col = 0;
    // Columns are counted from 0, including fixed columns, and the number of td elements in the
    // pattern sets how many cells are written.
    for (TXmlterator td(tr.Current(), "td", "", itNodeName); !td.End(); td.Next(), ++col)
      SetNodeValue(td.Current(), grid.Cell(col, row));
    ++row;
  }
}

void TDocument::RenameTaskControls(int newIndex) {
  // Task numbers in names are one-based, while currentJob_ is zero-based or negative when no task
  // is bound.
  const std::string current = std::to_string(currentJob_ + 1);
  for (FormControl* container : host_.TaskContainers()) {
    if (!container) continue;
    for (FormControl* control : ControlsBelow(*container)) {
      const std::string& name = control->Name();
      if (name.empty() || name.front() != 'B') continue;
      StringList parts = SplitString('_', name);
      // With a task bound, only names whose second part is that task's number are renamed, and the
      // number is removed. With none bound, every name of two or more parts is taken as it is.
      if (currentJob_ >= 0) {
        if (parts.size() <= 2 || parts[1] != current) continue;
        parts.erase(parts.begin() + 1);
      } else if (parts.size() == 1) {
        continue;
      }
      // With currentJob_ 1 and newIndex 2, "BZ4_2_Grid" becomes "BZ4_3_Grid". A negative newIndex
      // leaves the name unnumbered, "BZ4_Grid".
      if (newIndex >= 0) parts.insert(parts.begin() + 1, std::to_string(newIndex + 1));
      control->Rename(JoinStrings('_', parts));
    }
  }
}

void TDocument::BindJobControls(int newIndex, bool syncFirst) {
  // The values must be stored before renaming, while the names still bind the controls to the old
  // task's elements.
  if (syncFirst) SyncAllControlsToXml();
  RenameToJob(newIndex);
  if (!syncFirst) return SyncAllControlsFromXml();
  // Just synced, the controls outside the task pages show what the file holds already: only the
  // task's controls, now bound to another task, read their values.
  ReadTaskControls();
}

void TDocument::RenameToJob(int newIndex) {
  // Renaming must come before currentJob_ changes, because RenameTaskControls finds the old
  // numbers through currentJob_.
  RenameTaskControls(newIndex);
  currentJob_ = newIndex;
  host_.TaskShown(newIndex + 1);
}

void TDocument::ReadTaskControls() {
  std::vector<FormControl*> containers = host_.TaskContainers();
  // Task containers can be null: they are dropped before their controls are collected.
  std::erase(containers, nullptr);
  SyncControlsFromXml(ControlsWithin(containers));
}

void TDocument::ReadJob(int index) {
  // Switching tasks here does not write the current values first. Reading the task that is already
  // bound changes nothing.
  if (index == currentJob_) return;
  if (index < 0 || index >= jobsCount_) throw EDocumentError("TDocument.ReadJob() >> JobNo out of range");
  RenameToJob(index);
  ReadTaskControls();
}

}  // namespace wzt
