#pragma once
#include "core/form/FormControl.hpp"
#include "core/form/KeptTable.hpp"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QLabel;
class QComboBox;
class QCheckBox;
class QRadioButton;
class QScrollArea;
class QTableWidget;

namespace wzt::app {

class QtFormHost;

// The document's view of one widget of the window. The adapter keeps the control's current name
// (which follows the shown task) and tells the host when it changes.
class QtControl : public FormControl {
 public:
  QtControl(QtFormHost& host, ControlKind kind, std::string name, QWidget* widget);
  ControlKind Kind() const override { return kind_; }
  const std::string& Name() const override { return name_; }
  void Rename(const std::string& name) override;
  bool Enabled() const override { return widget_ && widget_->isEnabled(); }
  // A field's companion (its date button) is enabled with it.
  void SetEnabled(bool enabled) override;
  // Hidden or shown with its whole row (the field with its companions).
  bool Visible() const override;
  void SetVisible(bool visible) override;
  void SetRow(QWidget* row) { row_ = row; }
  void SetCompanion(QWidget* companion) { companion_ = companion; }
  std::vector<FormControl*> Children() override;
  QWidget* Widget() const { return widget_; }
  void AddChild(std::unique_ptr<QtControl> child);
  const std::vector<std::unique_ptr<QtControl>>& OwnChildren() const { return children_; }

 protected:
  QtFormHost& host_;

 private:
  ControlKind kind_;
  std::string name_;
  QPointer<QWidget> widget_;
  QPointer<QWidget> companion_;
  QPointer<QWidget> row_;
  std::vector<std::unique_ptr<QtControl>> children_;
};

class QtLineEditControl : public QtControl {
 public:
  QtLineEditControl(QtFormHost& host, std::string name, QLineEdit* edit);
  std::string Text() const override;
  void SetText(const std::string& text) override;

 private:
  QLineEdit* edit_;
  int typedLimit_;  // the field's own length limit, for what a person types
};

// Memo texts keep CR LF line breaks in the document; the widget uses plain ones.
class QtMemoControl : public QtControl {
 public:
  QtMemoControl(QtFormHost& host, std::string name, QPlainTextEdit* memo);
  std::string Text() const override;
  void SetText(const std::string& text) override;

 private:
  QPlainTextEdit* memo_;
};

class QtLabelControl : public QtControl {
 public:
  QtLabelControl(QtFormHost& host, std::string name, QLabel* label);
  std::string Text() const override;
  void SetText(const std::string& text) override;

 private:
  QLabel* label_;
};

// A choice list. A stored value that is none of its items is kept and written back unchanged,
// so that opening and saving a file never loses it, though the list shows no choice.
class QtListControl : public QtControl {
 public:
  QtListControl(QtFormHost& host, std::string name, QComboBox* box);
  std::string Text() const override;
  void SetText(const std::string& text) override;
  std::vector<std::string> Items() const override;
  void SetItems(std::vector<std::string> items) override;
  int ItemIndex() const override;
  void SetItemIndex(int index) override;

 private:
  QComboBox* box_;
  std::string foreignValue_;
};

class QtCheckBoxControl : public QtControl {
 public:
  QtCheckBoxControl(QtFormHost& host, std::string name, QCheckBox* box);
  std::string Text() const override;
  void SetText(const std::string& text) override;
  bool Checked() const override;
  void SetChecked(bool checked) override;

 private:
  QCheckBox* box_;
};

// A check box whose long caption wraps: the box without text and a word-wrapped label beside it
// that ticks the box when clicked.
class QtWrappedCheckBoxControl : public QtCheckBoxControl {
 public:
  QtWrappedCheckBoxControl(QtFormHost& host, std::string name, QCheckBox* box, QLabel* caption);
  std::string Text() const override;
  void SetText(const std::string& text) override;

 private:
  QLabel* caption_;
};

class QtRadioButtonControl : public QtControl {
 public:
  QtRadioButtonControl(QtFormHost& host, std::string name, QRadioButton* button);
  std::string Text() const override;
  bool Checked() const override;
  void SetChecked(bool checked) override;

 private:
  QRadioButton* button_;
};

class QtRadioPanelControl : public QtControl {
 public:
  QtRadioPanelControl(QtFormHost& host, std::string name, QWidget* panel);
  std::vector<FormControl*> RadioButtons() override { return Children(); }
};

// A plain grid: one fixed title row.
class QtPlainGridControl : public QtControl, private PlainGridAccess {
 public:
  QtPlainGridControl(QtFormHost& host, std::string name, QTableWidget* table);
  PlainGridAccess* PlainGrid() override { return this; }

 private:
  int ColCount() const override;
  int RowCount() const override;
  void SetRowCount(int rows) override;
  int FixedRows() const override { return 1; }
  int FixedCols() const override { return 0; }
  std::string Cell(int col, int row) const override;
  void SetCell(int col, int row, const std::string& text) override;

  QTableWidget* table_;
};

// An extended grid whose cell model is not shown yet: it keeps the table it read.
class QtKeptGridControl : public QtControl, private ExtendedGridAccess {
 public:
  QtKeptGridControl(QtFormHost& host, std::string name, QWidget* placeholder);
  ExtendedGridAccess* ExtendedGrid() override { return this; }

 private:
  void SaveToXHtml(pugi::xml_node holder) override;
  void LoadFromXHtml(pugi::xml_node holder) override;
  void ClearDataRows() override { table_.Clear(); }
  std::uint64_t ChangeCount() const override { return table_.ChangeCount(); }

  KeptTable table_;
};

class QtScrollBoxControl : public QtControl {
 public:
  QtScrollBoxControl(QtFormHost& host, std::string name, QScrollArea* area);
  void ScrollToTopLeft() override;

 private:
  QScrollArea* area_;
};

}  // namespace wzt::app
