/*
 * Builds the whole form as plain objects without a window. Each page scroll box becomes a
 * container control, and each described control becomes its child. Every control is entered in the
 * form's map, keyed by its ASCII-case-folded name, and HeadlessControl keeps that map current
 * through Index and Unindex when a control is created or renamed. A control only stores text,
 * items, flags and grid cells. An extended grid answers through a list table, a table the form
 * shares, or the control's own KeptTable. Lookups return non-owning pointers into the unique_ptr
 * trees owned by the form and its controls.
 */
#include "core/headless/HeadlessForm.hpp"

#include "core/text/TextCase.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "core/document/Configuration.hpp"
#include "core/document/TaskList.hpp"
#include "core/form/FormDescription.hpp"
#include "core/refresh/TaskChoices.hpp"

#include <algorithm>
#include <stdexcept>

namespace wzt {
namespace {

template <typename Owned>
std::vector<FormControl*> Pointers(const std::vector<std::unique_ptr<Owned>>& owned) {
  std::vector<FormControl*> pointers;
  for (const auto& control : owned) pointers.push_back(control.get());
  return pointers;
}

}  // namespace

HeadlessControl::HeadlessControl(HeadlessForm& form, ControlKind kind, std::string name)
    : form_(form), kind_(kind), name_(std::move(name)) {
  // A plain grid starts with two rows, the first being the fixed title row, and has no cells until
  // SetColumnCount.
  if (kind_ == ControlKind::StringGrid) cells_.resize(2);
}

void HeadlessControl::Rename(const std::string& name) {
  // The control is unindexed under its old name first, because the map key is the folded name.
  form_.Unindex(*this);
  name_ = name;
  form_.Index(*this);
}

std::string HeadlessControl::Text() const {
  // A list with a selection reports its selected item, not the stored text.
  if (kind_ == ControlKind::List && itemIndex_ >= 0) return items_[static_cast<std::size_t>(itemIndex_)];
  return text_;
}

void HeadlessControl::SetItemIndex(int index) {
  // An out-of-range index clears the selection without touching text_: with 3 items, index 5 gives
  // -1.
  itemIndex_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
  if (itemIndex_ >= 0) text_ = items_[static_cast<std::size_t>(itemIndex_)];
}

std::vector<FormControl*> HeadlessControl::RadioButtons() {
  std::vector<FormControl*> buttons;
  for (const auto& child : children_)
    if (child->Kind() == ControlKind::RadioButton) buttons.push_back(child.get());
  return buttons;
}

ExtendedGridAccess* HeadlessControl::ExtendedGrid() {
  if (kind_ != ControlKind::ExtendedGrid) return nullptr;
  // A list table comes before a shared table, and either one comes before the control's own
  // KeptTable.
  if (listTable_) return listTable_.get();
  if (sharedTable_) return sharedTable_;
  return this;
}

void HeadlessControl::MakeListTable() {
  // The grid is made first because the table access keeps it. listGrid_ is declared before
  // listTable_, so the grid is destroyed after the table.
  listGrid_ = std::make_unique<TStringGridEx>();
  listTable_ = std::make_unique<ListTableAccess>(*listGrid_, name_, &form_);
}

std::vector<FormControl*> HeadlessControl::Children() { return Pointers(children_); }

HeadlessControl& HeadlessControl::AddChild(ControlKind kind, std::string name) {
  children_.push_back(std::make_unique<HeadlessControl>(form_, kind, std::move(name)));
  form_.Index(*children_.back());
  return *children_.back();
}

void HeadlessControl::SetColumnCount(int columns) {
  columns_ = columns;
  for (auto& row : cells_) row.resize(static_cast<std::size_t>(columns));
}

void HeadlessControl::SetRowCount(int rows) {
  // A negative count becomes 0; added rows get columns_ empty cells.
  cells_.resize(static_cast<std::size_t>(std::max(rows, 0)), std::vector<std::string>(static_cast<std::size_t>(columns_)));
}

std::string HeadlessControl::Cell(int col, int row) const {
  // Out-of-range cells read as empty, and writes to them are ignored.
  if (row < 0 || row >= RowCount() || col < 0 || col >= columns_) return {};
  return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void HeadlessControl::SetCell(int col, int row, const std::string& text) {
  if (row < 0 || row >= RowCount() || col < 0 || col >= columns_) return;
  cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = text;
}

HeadlessForm::HeadlessForm() {
  std::map<std::string, HeadlessControl*, std::less<>> containers;
  for (const PageSpec& page : FormPages()) {
    if (page.ScrollBox.empty()) continue;
    pages_.push_back(std::make_unique<HeadlessControl>(*this, ControlKind::Container, page.ScrollBox));
    Index(*pages_.back());
    containers[page.ScrollBox] = pages_.back().get();
  }
  for (const ControlSpec& entry : FormControls()) {
    // at throws std::out_of_range when a control names a container that is not a page scroll box.
    HeadlessControl& control = containers.at(entry.Container)->AddChild(entry.Kind, entry.Name);
    for (const RadioButtonSpec& button : entry.RadioButtons)
      control.AddChild(ControlKind::RadioButton, button.Name).SetText(button.Caption);
    if (entry.Kind == ControlKind::StringGrid) control.SetColumnCount(entry.Columns);
    if (entry.Kind == ControlKind::ExtendedGrid && IsListTable(entry.Name)) control.MakeListTable();
    if (!entry.Items.empty()) control.SetItems(entry.Items);
    // A check box stores its caption; the window's box carries the same one.
    if (entry.Kind == ControlKind::CheckBox) control.SetText(entry.Caption.empty() ? entry.Name : entry.Caption);
  }
  HeadlessControl& costs = Control(kBudgetCostsName);
  budget_ = std::make_unique<BudgetTables>(budgetCosts_, budgetSummary_, *this);
  costs.UseTable(budget_->CostsAccess());
  Control(kBudgetSummaryName).UseTable(budget_->SummaryAccess());
  // The lists the window fills at start-up.
  FillTaskChoiceLists(*this, 0, ReadTaskList(), Configuration());
}

// A later control with the same folded name replaces the earlier entry.
void HeadlessForm::Index(HeadlessControl& control) { byFoldedName_[FoldAsciiCase(control.Name())] = &control; }

void HeadlessForm::Unindex(const HeadlessControl& control) {
  auto found = byFoldedName_.find(FoldAsciiCase(control.Name()));
  // Only an entry pointing at this control is erased, so a different control indexed under that
  // name keeps its entry.
  if (found != byFoldedName_.end() && found->second == &control) byFoldedName_.erase(found);
}

FormControl* HeadlessForm::FindControl(std::string_view name) {
  auto found = byFoldedName_.find(FoldAsciiCase(name));
  return found == byFoldedName_.end() ? nullptr : found->second;
}

HeadlessControl& HeadlessForm::Control(std::string_view name) {
  auto found = byFoldedName_.find(FoldAsciiCase(name));
  if (found == byFoldedName_.end()) throw std::out_of_range("HeadlessForm: no control " + std::string(name));
  return *found->second;
}

std::vector<FormControl*> HeadlessForm::Controls() {
  return ControlsWithin(pages_);
}

std::vector<FormControl*> HeadlessForm::TaskContainers() { return FindTaskContainers(*this); }

void HeadlessForm::ClearControls() {
  for (FormControl* control : Controls()) ClearControl(*control);
}

}  // namespace wzt
