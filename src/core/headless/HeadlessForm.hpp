#pragma once
#include "core/budget/BudgetTables.hpp"
#include "core/form/FormControl.hpp"
#include "core/form/KeptTable.hpp"
#include "core/form/Navigator.hpp"
#include "core/form/ListTableAccess.hpp"
#include "core/grid/StringGridEx.hpp"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace wzt {

class HeadlessForm;

// A control without a window: it only keeps the state the document copies.
class HeadlessControl : public FormControl, private PlainGridAccess, private ExtendedGridAccess {
 public:
  HeadlessControl(HeadlessForm& form, ControlKind kind, std::string name);

  ControlKind Kind() const override { return kind_; }
  const std::string& Name() const override { return name_; }
  void Rename(const std::string& name) override;

  std::string Text() const override;
  void SetText(const std::string& text) override { text_ = text; }
  std::vector<std::string> Items() const override { return items_; }
  int ItemIndex() const override { return itemIndex_; }
  void SetItemIndex(int index) override;
  void SetItems(std::vector<std::string> items) override { items_ = std::move(items); }
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  bool Visible() const override { return visible_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  bool Checked() const override { return checked_; }
  void SetChecked(bool checked) override { checked_ = checked; }
  std::vector<FormControl*> RadioButtons() override;
  PlainGridAccess* PlainGrid() override { return kind_ == ControlKind::StringGrid ? this : nullptr; }
  ExtendedGridAccess* ExtendedGrid() override;
  std::vector<FormControl*> Children() override;
  void ScrollToTopLeft() override { ++scrolledToTop_; }

  HeadlessControl& AddChild(ControlKind kind, std::string name);
  void SetColumnCount(int columns);
  // An extended grid that is a list table keeps a real grid with the table's layout and rule.
  void MakeListTable();
  // An extended grid whose table the form keeps elsewhere (the task budget's two tables).
  void UseTable(ExtendedGridAccess& table) { sharedTable_ = &table; }
  TStringGridEx* ListGrid() const { return listGrid_.get(); }
  int ScrolledToTopCount() const { return scrolledToTop_; }

  // Plain grid: one fixed title row, no fixed column.
  int ColCount() const override { return columns_; }
  int RowCount() const override { return static_cast<int>(cells_.size()); }
  void SetRowCount(int rows) override;
  int FixedRows() const override { return 1; }
  int FixedCols() const override { return 0; }
  std::string Cell(int col, int row) const override;
  void SetCell(int col, int row, const std::string& text) override;

  // Any other extended grid: the table it read, kept (KeptTable).
  void SaveToXHtml(pugi::xml_node holder) override { table_.SaveToXHtml(holder); }
  void LoadFromXHtml(pugi::xml_node holder) override { table_.LoadFromXHtml(holder); }
  void ClearDataRows() override { table_.Clear(); }
  std::uint64_t ChangeCount() const override { return table_.ChangeCount(); }

 private:
  HeadlessForm& form_;
  ControlKind kind_;
  std::string name_;
  std::string text_;
  std::vector<std::string> items_;
  int itemIndex_ = -1;
  bool checked_ = false;
  bool enabled_ = true;
  bool visible_ = true;
  int scrolledToTop_ = 0;
  int columns_ = 0;
  std::vector<std::vector<std::string>> cells_;
  KeptTable table_;
  std::unique_ptr<TStringGridEx> listGrid_;
  std::unique_ptr<ListTableAccess> listTable_;
  ExtendedGridAccess* sharedTable_ = nullptr;
  std::vector<std::unique_ptr<HeadlessControl>> children_;
};

// The whole form without a window, built from the form description: every page's scroll box
// with its data controls. Serves the command-line tool and the tests, so the document works the
// same with and without a window.
class HeadlessForm : public FormHost {
 public:
  HeadlessForm();

  FormControl* FindControl(std::string_view name) override;
  std::vector<FormControl*> Controls() override;
  std::vector<FormControl*> TaskContainers() override;
  void ClearControls() override;
  NavigatorModel& Navigator() override { return navigator_; }
  // Without a window there is no page to show, no sound to play and nothing drawn to rebuild.
  void ShowPage(Page) override {}
  void PlayNavigationSound() override {}
  void RebuildBudgetGrid() override { budget_->Rebuild(); }
  void TaskShown(int taskNumber) override { budget_->ShowTask(taskNumber); }
  void MarkProjectScheduleForRebuild() override {}
  void ShowMessage(MessageKind kind, const std::string& text) override { messages_.emplace_back(kind, text); }

  HeadlessControl& Control(std::string_view name);  // throws std::out_of_range for an unknown name
  const std::vector<std::pair<MessageKind, std::string>>& Messages() const { return messages_; }
  // The task budget shown, as the window's budget page holds it.
  BudgetTables& Budget() { return *budget_; }
  void ClearMessages() { messages_.clear(); }

 private:
  friend class HeadlessControl;
  void Index(HeadlessControl& control);
  void Unindex(const HeadlessControl& control);

  std::vector<std::unique_ptr<HeadlessControl>> pages_;
  std::map<std::string, HeadlessControl*, std::less<>> byFoldedName_;
  NavigatorModel navigator_;
  std::vector<std::pair<MessageKind, std::string>> messages_;
  TStringGridEx budgetCosts_;
  TStringGridEx budgetSummary_;
  std::unique_ptr<BudgetTables> budget_;
};

}  // namespace wzt
