/*
 * Adapters that let the form model work with Qt widgets. Each QtControl keeps a control's kind,
 * its current name and a guarded pointer to its widget. Subclasses map Text, SetText, Checked,
 * item lists and grid cells onto the matching widget calls. A rename goes through the host first,
 * so the host's name index follows. Children are owned by their parent control, which is how a
 * radio panel lists its buttons. The line edit and the list also keep values the widget alone
 * would cut or refuse.
 */
#include "app/QtControls.hpp"
#include "print/QtText.hpp"

#include "app/QtFormHost.hpp"

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>

namespace wzt::app {
namespace {

std::string FromQt(const QString& text) { return text.toStdString(); }

}  // namespace

QtControl::QtControl(QtFormHost& host, ControlKind kind, std::string name, QWidget* widget)
    : host_(host), kind_(kind), name_(std::move(name)), widget_(widget) {
  // The widget's object name carries the control's current name.
  if (widget_) widget_->setObjectName(ToQt(name_));
}

void QtControl::Rename(const std::string& name) {
  // The host is told before name_ changes, because it removes this control's entry under the old
  // name.
  host_.ControlRenamed(*this, name_, name);
  name_ = name;
  if (widget_) widget_->setObjectName(ToQt(name_));
}

void QtControl::SetEnabled(bool enabled) {
  // The enabled state is written only when it differs, and the companion widget follows the field.
  if (widget_ && widget_->isEnabled() != enabled) widget_->setEnabled(enabled);
  if (companion_ && companion_->isEnabled() != enabled) companion_->setEnabled(enabled);
}

bool QtControl::Visible() const {
  // When a row is set, the row's state counts. isHidden reads the widget's own hidden flag, not
  // whether its page is on screen.
  const QWidget* shown = row_ ? row_.data() : widget_.data();
  return shown && !shown->isHidden();
}

void QtControl::SetVisible(bool visible) {
  QWidget* shown = row_ ? row_.data() : widget_.data();
  // Acts only when the hidden flag disagrees with the request: isHidden() == visible means the
  // widget is in the wrong state.
  if (shown && shown->isHidden() == visible) shown->setVisible(visible);
}

std::vector<FormControl*> QtControl::Children() {
  std::vector<FormControl*> children;
  for (const auto& child : children_) children.push_back(child.get());
  return children;
}

// The parent takes ownership; the host then indexes the children under their own names.
void QtControl::AddChild(std::unique_ptr<QtControl> child) { children_.push_back(std::move(child)); }

QtLineEditControl::QtLineEditControl(QtFormHost& host, std::string name, QLineEdit* edit)
    : QtControl(host, ControlKind::Edit, std::move(name), edit), edit_(edit), typedLimit_(edit->maxLength()) {}
std::string QtLineEditControl::Text() const { return FromQt(edit_->text()); }
// A value that is already shown is not set again: binding another task rewrites hundreds of
// fields, most of which hold what they held, and laying out a text anew is what costs.
// The length limit holds what a person types; a longer value from a file is shown whole (the
// widget would cut it, and the next save would lose the rest without a word).
void QtLineEditControl::SetText(const std::string& text) {
  const QString value = ToQt(text);
  if (edit_->text() == value) return;
  // A limit of 50 with an 80-character value raises the limit to 80. A later 20-character value
  // brings it back to 50.
  edit_->setMaxLength(std::max(typedLimit_, static_cast<int>(value.size())));
  edit_->setText(value);
}

QtMemoControl::QtMemoControl(QtFormHost& host, std::string name, QPlainTextEdit* memo)
    : QtControl(host, ControlKind::Memo, std::move(name), memo), memo_(memo) {}
// Widget line breaks become CR LF on the way out: "a\nb" reads as "a\r\nb".
std::string QtMemoControl::Text() const { return FromQt(memo_->toPlainText().replace('\n', "\r\n")); }
void QtMemoControl::SetText(const std::string& text) {
  // CR LF is replaced first and a lone CR second, so "a\r\nb\rc" becomes "a\nb\nc" without
  // doubling any break.
  const QString value = ToQt(text).replace("\r\n", "\n").replace('\r', '\n');
  if (memo_->toPlainText() != value) memo_->setPlainText(value);
}

QtLabelControl::QtLabelControl(QtFormHost& host, std::string name, QLabel* label)
    : QtControl(host, ControlKind::Label, std::move(name), label), label_(label) {}
std::string QtLabelControl::Text() const { return FromQt(label_->text()); }
void QtLabelControl::SetText(const std::string& text) { label_->setText(ToQt(text)); }

QtListControl::QtListControl(QtFormHost& host, std::string name, QComboBox* box)
    : QtControl(host, ControlKind::List, std::move(name), box), box_(box) {
  // Any real selection drops the kept foreign value. Index -1 (nothing chosen) leaves it in place.
  QObject::connect(box_, &QComboBox::currentIndexChanged, box_, [this](int index) {
    if (index >= 0) foreignValue_.clear();
  });
}
std::string QtListControl::Text() const {
  // With no item chosen, the kept foreign value is returned instead. It is empty unless SetText
  // was given a text that is not in the list.
  return box_->currentIndex() >= 0 ? FromQt(box_->currentText()) : foreignValue_;
}
void QtListControl::SetText(const std::string& text) {
  // An unknown text gives index -1, which clears the shown choice. The slot leaves foreignValue_
  // alone for -1, and the next line stores the text there.
  int index = box_->findText(ToQt(text), Qt::MatchExactly);
  box_->setCurrentIndex(index);
  foreignValue_ = index >= 0 ? std::string() : text;
}
std::vector<std::string> QtListControl::Items() const {
  std::vector<std::string> items;
  for (int i = 0; i < box_->count(); ++i) items.push_back(FromQt(box_->itemText(i)));
  return items;
}
void QtListControl::SetItems(std::vector<std::string> items) {
  // The current value is read before the list is cleared. It is chosen again by its text
  // afterwards, or kept as a foreign value when the new list lacks it.
  const std::string chosen = Text();
  // With signals blocked, listeners never see the interim index changes, such as the first addItem
  // selecting item 0.
  QSignalBlocker quiet(box_);
  box_->clear();
  for (const std::string& item : items) box_->addItem(ToQt(item));
  SetText(chosen);
}
int QtListControl::ItemIndex() const { return box_->currentIndex(); }
void QtListControl::SetItemIndex(int index) {
  box_->setCurrentIndex(index);
  // An index set directly is a choice from the list, so any foreign value is dropped, even for -1.
  foreignValue_.clear();
}

QtCheckBoxControl::QtCheckBoxControl(QtFormHost& host, std::string name, QCheckBox* box)
    : QtControl(host, ControlKind::CheckBox, std::move(name), box), box_(box) {}
std::string QtCheckBoxControl::Text() const { return FromQt(box_->text()); }
void QtCheckBoxControl::SetText(const std::string& text) { box_->setText(ToQt(text)); }
bool QtCheckBoxControl::Checked() const { return box_->isChecked(); }
void QtCheckBoxControl::SetChecked(bool checked) { box_->setChecked(checked); }

QtWrappedCheckBoxControl::QtWrappedCheckBoxControl(QtFormHost& host, std::string name, QCheckBox* box, QLabel* caption)
    : QtCheckBoxControl(host, std::move(name), box), caption_(caption) {}
std::string QtWrappedCheckBoxControl::Text() const { return FromQt(caption_->text()); }
void QtWrappedCheckBoxControl::SetText(const std::string& text) { caption_->setText(ToQt(text)); }

QtRadioButtonControl::QtRadioButtonControl(QtFormHost& host, std::string name, QRadioButton* button)
    : QtControl(host, ControlKind::RadioButton, std::move(name), button), button_(button) {}
// The value is the button's "answer" property, not its caption.
std::string QtRadioButtonControl::Text() const { return FromQt(button_->property("answer").toString()); }
bool QtRadioButtonControl::Checked() const { return button_->isChecked(); }
void QtRadioButtonControl::SetChecked(bool checked) {
  // An exclusive button refuses to be unticked directly; emptying a question must still work.
  bool exclusive = button_->autoExclusive();
  button_->setAutoExclusive(false);
  button_->setChecked(checked);
  button_->setAutoExclusive(exclusive);
}

QtRadioPanelControl::QtRadioPanelControl(QtFormHost& host, std::string name, QWidget* panel)
    : QtControl(host, ControlKind::RadioPanel, std::move(name), panel) {}

QtPlainGridControl::QtPlainGridControl(QtFormHost& host, std::string name, QTableWidget* table)
    : QtControl(host, ControlKind::StringGrid, std::move(name), table), table_(table) {}
int QtPlainGridControl::ColCount() const { return table_->columnCount(); }
// The title row counts as row 0: a table with 3 data rows reports 4.
int QtPlainGridControl::RowCount() const { return table_->rowCount() + 1; }  // + the title row
// Rows from 1 up are data rows, so asking for 0 or 1 row leaves the table empty.
void QtPlainGridControl::SetRowCount(int rows) { table_->setRowCount(std::max(rows - 1, 0)); }
std::string QtPlainGridControl::Cell(int col, int row) const {
  // Row 0 reads the column's header text, or an empty string when the column has no header item.
  if (row == 0) return FromQt(table_->horizontalHeaderItem(col) ? table_->horizontalHeaderItem(col)->text() : QString());
  QTableWidgetItem* item = table_->item(row - 1, col);
  return item ? FromQt(item->text()) : std::string();
}
void QtPlainGridControl::SetCell(int col, int row, const std::string& text) {
  // Writes to the title row or outside the table are ignored. Row 1 maps to the table's first data
  // row.
  if (row <= 0 || row > table_->rowCount() || col < 0 || col >= table_->columnCount()) return;
  table_->setItem(row - 1, col, new QTableWidgetItem(ToQt(text)));
}

QtKeptGridControl::QtKeptGridControl(QtFormHost& host, std::string name, QWidget* placeholder)
    : QtControl(host, ControlKind::ExtendedGrid, std::move(name), placeholder) {}

QtScrollBoxControl::QtScrollBoxControl(QtFormHost& host, std::string name, QScrollArea* area)
    : QtControl(host, ControlKind::Container, std::move(name), area), area_(area) {}
void QtScrollBoxControl::ScrollToTopLeft() {
  area_->horizontalScrollBar()->setValue(0);
  area_->verticalScrollBar()->setValue(0);
}

// Saving and loading are passed straight to the kept table.
void QtKeptGridControl::SaveToXHtml(pugi::xml_node holder) { table_.SaveToXHtml(holder); }
void QtKeptGridControl::LoadFromXHtml(pugi::xml_node holder) { table_.LoadFromXHtml(holder); }

}  // namespace wzt::app
