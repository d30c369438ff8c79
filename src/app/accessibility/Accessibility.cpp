#include "app/accessibility/Accessibility.hpp"
#include "print/QtText.hpp"

#include "app/FieldGuard.hpp"
#include "app/GridWidget.hpp"
#include "app/accessibility/AccessibleGrid.hpp"
#include "core/form/FormDescription.hpp"
#include "core/verification/VerificationEntry.hpp"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

namespace wzt::app {
namespace {

// The role a widget of ours plays, for widgets whose class says less (a label that is a heading).
constexpr const char* kRoleProperty = "wztAccessibleRole";
// A field's description without the refusal that may have been added to it.
constexpr const char* kDescriptionProperty = "wztAccessibleDescription";

QAccessibleInterface* InterfaceFor(const QString& className, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  if (className == QLatin1String(GridWidget::staticMetaObject.className()))
    return new GridAccessible(static_cast<GridWidget*>(widget));
  const QVariant role = widget->property(kRoleProperty);
  if (role.isValid()) return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
  return nullptr;
}

// Installed once the application runs, after Qt's own widget factory, so that it is asked first.
void EnsureFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(InterfaceFor);
    return true;
  }();
  (void)installed;
}

void SetRole(QWidget& widget, QAccessible::Role role) {
  EnsureFactory();
  widget.setProperty(kRoleProperty, static_cast<int>(role));
  // An interface made before the role was known (a label announces its text as it gets it) gives
  // way to one in the role.
  QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget);
  if (made && made->role() != role) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

QString JoinSentences(const QStringList& parts) {
  QStringList sentences;
  for (QString part : parts) {
    part = part.simplified();
    if (part.isEmpty()) continue;
    if (!part.endsWith('.') && !part.endsWith('!') && !part.endsWith('?')) part += '.';
    sentences << part;
  }
  return sentences.join(' ');
}

bool EditsText(ControlKind kind) { return kind == ControlKind::Edit || kind == ControlKind::Memo || kind == ControlKind::List; }

// The note under the caption, what fills the field in when the program does, and whether the
// person must fill it in.
QString DescriptionOf(const ControlSpec& entry) {
  QStringList parts{ToQt(entry.Note)};
  if (!entry.ComputedBy.empty())
    parts << "Pole wyliczane przez program: " + ToQt(entry.ComputedBy);
  else if (entry.ReadOnly)
    parts << "Pole wypełniane przez program";
  else if (EditsText(entry.Kind) && entry.AppliesWhen.empty())
    parts << "Pole wymagane";
  if (entry.DatePicker) parts << "Data w postaci rrrr-mm-dd";
  return JoinSentences(parts);
}

void SetDescription(QWidget& widget, const QString& description) {
  widget.setProperty(kDescriptionProperty, description);
  widget.setAccessibleDescription(description);
}

// A refused value stays in the description until the text changes.
void FollowRefusals(QWidget& field, const FieldReports& reports) {
  QObject::connect(&reports, &FieldReports::CheckFailed, &field, [&field](QWidget* refused, const QString& message) {
    if (refused != &field) return;
    const QString base = field.property(kDescriptionProperty).toString();
    field.setAccessibleDescription(JoinSentences({"Wartość odrzucona: " + message, base}));
  });
  auto restore = [&field] { field.setAccessibleDescription(field.property(kDescriptionProperty).toString()); };
  if (auto* edit = qobject_cast<QLineEdit*>(&field)) QObject::connect(edit, &QLineEdit::textEdited, &field, restore);
  if (auto* memo = qobject_cast<QPlainTextEdit*>(&field))
    QObject::connect(memo, &QPlainTextEdit::textChanged, &field, restore);
}

// A question's answers: each says its question and its answer.
void DescribeAnswers(QWidget& panel, const QString& question, const QString& description) {
  panel.setAccessibleName(question);
  SetRole(panel, QAccessible::Grouping);
  for (QRadioButton* answer : panel.findChildren<QRadioButton*>()) {
    answer->setAccessibleName(question + ": " + answer->text());
    SetDescription(*answer, description);
  }
}

// The caption without the colon and spaces the form puts after some of them.
QString SpokenCaption(const ControlSpec& entry) {
  QString caption = ToQt(entry.Caption.empty() ? entry.Name : entry.Caption).simplified();
  while (caption.endsWith(':')) caption.chop(1);
  return caption.trimmed();
}

QWidget* AlertOf(QWidget& near) {
  QWidget* window = near.window();
  auto* alert = window->findChild<QLabel*>("Announcement", Qt::FindDirectChildrenOnly);
  if (alert) return alert;
  alert = new QLabel(window);
  alert->setObjectName("Announcement");
  alert->setGeometry(0, 0, 1, 1);  // read aloud, never seen
  MarkAsAlert(*alert);
  alert->setAccessibleName("Komunikaty");
  alert->show();
  alert->lower();
  return alert;
}

}  // namespace

void DescribeControl(QWidget& widget, QWidget& row, const ControlSpec& entry, const FieldReports& reports) {
  EnsureFactory();
  const QString caption = SpokenCaption(entry);
  const QString description = DescriptionOf(entry);
  if (entry.Kind == ControlKind::RadioPanel) return DescribeAnswers(widget, caption, description);
  if (auto* label = qobject_cast<QLabel*>(&widget)) {
    // A value the program shows: its caption says what it is, the text is read as it stands.
    label->setAccessibleDescription(JoinSentences({caption, description}));
    return;
  }
  widget.setAccessibleName(caption);
  SetDescription(widget, description);
  if (EditsText(entry.Kind)) FollowRefusals(widget, reports);
  if (auto* list = qobject_cast<QComboBox*>(&widget)) list->view()->setAccessibleName(caption);
  if (auto* button = row.findChild<QToolButton*>(ToQt(entry.Name + "_Btn"))) {
    button->setAccessibleName("Wybierz datę z kalendarza: " + caption);
    button->setAccessibleDescription(button->toolTip());
  }
  // A table that comes with others (the budget's two) names those that have no name yet.
  for (GridWidget* grid : widget.findChildren<GridWidget*>())
    if (grid->accessibleName().isEmpty()) grid->setAccessibleName(caption);
}

void NamePage(QWidget& page, const std::string& scrollBox) {
  for (const SectionSpec& section : FormSections())
    if (section.Container == scrollBox) return page.setAccessibleName(ToQt(section.Title).simplified());
}

void MarkAsHeading(QWidget& header) {
  SetRole(header, QAccessible::Heading);
  if (auto* label = qobject_cast<QLabel*>(&header)) header.setAccessibleName(label->text().simplified());
}

void MarkAsAlert(QWidget& alert) { SetRole(alert, QAccessible::AlertMessage); }

void Announce(QWidget& alert, const QString& title, const QString& text) {
  alert.setAccessibleName(title.trimmed().isEmpty() ? text.simplified() : title.simplified());
  alert.setAccessibleDescription(text);
  if (!alert.isVisible()) return;  // showing it announces it
  QAccessibleEvent shown(&alert, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

void AnnounceRefusedKey(QWidget& field) {
  const QString name = field.accessibleName().isEmpty() ? QString("tym polu") : "polu „" + field.accessibleName() + "”";
  Announce(*AlertOf(field), "Znak odrzucony", "Ten znak nie jest przyjmowany w " + name + ".");
}

void ReportGridChange(GridWidget& grid, const std::vector<GridPosition>* cells) {
  EnsureFactory();
  GridAccessible* table = GridAccessible::Of(grid);
  if (!table) return;  // nobody reads this grid
  if (cells)
    table->CellsChanged(*cells);
  else
    table->StructureMayHaveChanged();
  table->FollowCurrentCell();
}

void ReportGridFocus(GridWidget& grid) {
  if (GridAccessible* table = GridAccessible::Of(grid)) table->ReportCurrentCell(true);
}

QString SpokenVerificationEntry(const VerificationEntry& entry, const QString& title, const QString& text) {
  QStringList parts{entry.Kind == EntryKind::Error ? "Błąd" : "Poprawne"};
  parts << (entry.VerifiedTask >= 0 ? "Zadanie " + QString::number(entry.VerifiedTask + 1) : "Część A i oświadczenia");
  if (!title.isEmpty()) parts << title;
  parts << text;
  return JoinSentences(parts);
}

}  // namespace wzt::app
