/*
 * Builds the widget and adapter for each kind of form description entry, and keeps the ordered
 * table that decides which builder takes an entry. FactoryFor walks the table in order and returns
 * the first factory of the entry's kind whose Takes is null or accepts the entry, so narrower
 * factories must stay before the catch-all of their kind. Each builder creates its widget without
 * a parent, wraps it in a QtControl adapter bound to the host, and returns the row widget the page
 * lays out. Field guards, date buttons and choice notices are attached here and report back
 * through the host's signals.
 */
#include "app/ControlFactories.hpp"
#include "print/QtText.hpp"

#include "app/BudgetPage.hpp"
#include "app/FieldGuard.hpp"
#include "app/GridWidget.hpp"
#include "app/MemoField.hpp"
#include "app/QtExtendedGrid.hpp"
#include "app/QtFormHost.hpp"
#include "app/ScheduleGrid.hpp"
#include "app/WrappedLabel.hpp"
#include "core/form/FormDescription.hpp"
#include "core/form/ListTableAccess.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <stdexcept>

namespace wzt::app {
namespace {


// A word-wrapped caption that ticks and unticks its check box when clicked.
class ClickableCaption : public WrappedLabel {
 public:
  ClickableCaption(QCheckBox* box, QWidget* parent) : WrappedLabel(parent), box_(box) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // A disabled box keeps its state; the base handler still runs after the toggle.
    if (event->button() == Qt::LeftButton && box_->isEnabled()) box_->toggle();
    QLabel::mouseReleaseEvent(event);
  }

 private:
  QCheckBox* box_;
};

// A date field with its calendar button "<Name>_Btn" beside it, enabled with the field.
QWidget* WithDateButton(QtFormHost& host, QtControl& control, QLineEdit* edit) {
  // The page lays out this row, not the bare edit: the edit takes the spare width through its
  // stretch of 1, and the button keeps its own size.
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(edit, 1);
  auto* button = new QToolButton(row);
  button->setObjectName(ToQt(control.Name() + "_Btn"));
  button->setText("...");
  button->setToolTip("Wybierz datę z kalendarza");
  layout->addWidget(button);
  control.SetCompanion(button);
  // A read-only field starts with its button disabled, so no date can be picked into it.
  if (edit->isReadOnly()) button->setEnabled(false);
  // The click only emits the host's signal with the edit and the button; the receiver opens the
  // picker and writes the date.
  QObject::connect(button, &QToolButton::clicked, button, [&host, edit, button] {
    emit host.DateButtonClicked(edit, button);
  });
  return row;
}

// A single-line field: its length limit, its guard, and a calendar button for a date.
BuiltControl BuildEdit(const ControlSpec& entry, QtFormHost& host) {
  auto* edit = new QLineEdit;
  if (entry.MaxLength > 0) edit->setMaxLength(entry.MaxLength);
  if (entry.ReadOnly) {
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);  // Tab passes over what the program fills in
  } else {
    // Only editable fields get a guard; it is parented to the edit, so it is destroyed with it.
    new FieldGuard(*edit, entry, host.Reports);
  }
  auto control = std::make_unique<QtLineEditControl>(host, entry.Name, edit);
  // For a date entry the row holds both edit and button, while the adapter still wraps the bare
  // edit.
  QWidget* row = entry.DatePicker ? WithDateButton(host, *control, edit) : edit;
  return {std::move(control), row};
}

BuiltControl BuildMemo(const ControlSpec& entry, QtFormHost& host) {
  auto* memo = new MemoField;
  // Tab moves to the next field instead of inserting a tab character.
  memo->setTabChangesFocus(true);
  if (entry.ReadOnly)
    memo->setReadOnly(true);
  else
    new FieldGuard(*memo, entry.Filter, host.Reports);
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  if (entry.LargeMemo) memo->setProperty("largeMemo", true);
  return {std::make_unique<QtMemoControl>(host, entry.Name, memo), memo};
}

BuiltControl BuildLabel(const ControlSpec& entry, QtFormHost& host) {
  auto* label = new WrappedLabel;
  return {std::make_unique<QtLabelControl>(host, entry.Name, label), label};
}

BuiltControl BuildList(const ControlSpec& entry, QtFormHost& host) {
  auto* box = new QComboBox;
  for (const std::string& item : entry.Items) box->addItem(ToQt(item));
  // Index -1 starts the list with nothing chosen rather than its first item.
  box->setCurrentIndex(-1);
  return {std::make_unique<QtListControl>(host, entry.Name, box), box};
}

// A choice the user makes settles the fields that hang on it at once, before the next key.
void TellChoices(QAbstractButton* button, QtFormHost& host) {
  // The button is the context, so the connection ends with the button; the host emits after every
  // click, including one that unticks.
  QObject::connect(button, &QAbstractButton::clicked, button, [&host] {
    emit host.AnswerChosen();
  });
}

BuiltControl BuildCheckBox(const ControlSpec& entry, QtFormHost& host) {
  auto* box = new QCheckBox(CaptionOf(entry));
  TellChoices(box, host);
  return {std::make_unique<QtCheckBoxControl>(host, entry.Name, box), box};
}

// The sub-task boxes of a task type carry the type's long sub-task texts as their captions.
bool TakesWrappedCaption(const ControlSpec& entry) { return entry.Name.starts_with("B1_NazwaZadania_Podzadanie"); }

BuiltControl BuildWrappedCheckBox(const ControlSpec& entry, QtFormHost& host) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* box = new QCheckBox(row);
  auto* caption = new ClickableCaption(box, row);
  caption->setText(CaptionOf(entry));
  // The box aligns with the caption's first line; the caption takes the spare width, so a long
  // text wraps instead of widening the page.
  layout->addWidget(box, 0, Qt::AlignTop);
  layout->addWidget(caption, 1);
  auto control = std::make_unique<QtWrappedCheckBoxControl>(host, entry.Name, box, caption);
  control->SetRow(row);
  return {std::move(control), row};
}

// A question: its answers side by side, each an adapter of its own inside the panel's.
BuiltControl BuildRadioPanel(const ControlSpec& entry, QtFormHost& host) {
  auto* panel = new QWidget;
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  auto group = std::make_unique<QtRadioPanelControl>(host, entry.Name, panel);
  for (const RadioButtonSpec& answer : entry.RadioButtons) {
    // The visible text is trimmed, while the untrimmed caption stays in the "answer" property.
    auto* button = new QRadioButton(ToQt(answer.Caption).trimmed(), panel);
    button->setProperty("answer", ToQt(answer.Caption));
    TellChoices(button, host);
    row->addWidget(button);
    // Each answer gets its own adapter under its own name, nested in the panel's adapter.
    group->AddChild(std::make_unique<QtRadioButtonControl>(host, answer.Name, button));
  }
  // The stretch keeps the answers packed at the left of the row.
  row->addStretch(1);
  return {std::move(group), panel};
}

BuiltControl BuildPlainGrid(const ControlSpec& entry, QtFormHost& host) {
  // The plain grid starts with a single row and the entry's number of columns.
  auto* table = new QTableWidget(1, entry.Columns);
  table->setMinimumHeight(120);
  return {std::make_unique<QtPlainGridControl>(host, entry.Name, table), table};
}

bool TakesListTable(const ControlSpec& entry) { return IsListTable(entry.Name); }

BuiltControl BuildListTable(const ControlSpec& entry, QtFormHost& host) {
  auto* grid = new GridWidget;
  grid->SetFillsWidth(true);
  return {std::make_unique<QtExtendedGridControl>(host, entry.Name, grid), grid};
}

// An extended grid the window does not edit yet keeps the table it read.
BuiltControl BuildKeptGrid(const ControlSpec& entry, QtFormHost& host) {
  auto* placeholder = new QLabel("Tabela (edycja w przygotowaniu)");
  placeholder->setEnabled(false);
  return {std::make_unique<QtKeptGridControl>(host, entry.Name, placeholder), placeholder};
}

}  // namespace

const std::vector<ControlFactory>& ControlFactories() {
  // Built once on first use. Order decides ties: a check box named for a sub-task takes the
  // wrapped form before the plain one, and an extended grid is offered to the list, budget and
  // schedule builders before BuildKeptGrid takes every remaining one.
  static const std::vector<ControlFactory> factories = {
      {ControlKind::Edit, nullptr, RowPlacement::BesideCaption, BuildEdit},
      {ControlKind::Memo, nullptr, RowPlacement::BesideCaption, BuildMemo},
      {ControlKind::Label, nullptr, RowPlacement::BesideCaption, BuildLabel},
      {ControlKind::List, nullptr, RowPlacement::BesideCaption, BuildList},
      {ControlKind::CheckBox, TakesWrappedCaption, RowPlacement::Alone, BuildWrappedCheckBox},
      {ControlKind::CheckBox, nullptr, RowPlacement::Alone, BuildCheckBox},
      {ControlKind::RadioPanel, nullptr, RowPlacement::BesideCaption, BuildRadioPanel},
      {ControlKind::StringGrid, TakesTaskSchedule, RowPlacement::UnderCaption, BuildTaskSchedule},
      {ControlKind::StringGrid, nullptr, RowPlacement::UnderCaption, BuildPlainGrid},
      {ControlKind::ExtendedGrid, TakesListTable, RowPlacement::UnderCaption, BuildListTable},
      {ControlKind::ExtendedGrid, TakesBudgetTable, RowPlacement::UnderCaption, BuildBudgetTable},
      {ControlKind::ExtendedGrid, TakesProjectSchedule, RowPlacement::UnderCaption, BuildProjectSchedule},
      {ControlKind::ExtendedGrid, nullptr, RowPlacement::UnderCaption, BuildKeptGrid},
  };
  return factories;
}

const ControlFactory& FactoryFor(const ControlSpec& entry) {
  for (const ControlFactory& factory : ControlFactories())
    if (factory.Kind == entry.Kind && (!factory.Takes || factory.Takes(entry))) return factory;
  // Reached only for a kind with no factory at all, since each kind in the table ends with a
  // factory whose Takes is null.
  throw std::logic_error("The window has no control for the kind of \"" + entry.Name + "\"");
}

// An entry with an empty caption shows its name instead.
QString CaptionOf(const ControlSpec& entry) { return ToQt(entry.Caption.empty() ? entry.Name : entry.Caption); }

}  // namespace wzt::app
