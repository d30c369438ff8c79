/*
 * Lays out the rows of a page that share a place instead of standing one per form line.
 * `GroupedRows::Place` routes each control by name. A task-type detail goes into a panel that is
 * created on the first such row and added to the form at that point. A B3 or B9 control goes to
 * that section's `PeriodSheets`, created on the section's first row, whose tab widget enters the
 * form at that moment. The period prefix of the control's name picks the tab, and the rest of the
 * name picks the field's place. B3 sheets carry a fixed table of beneficiary counts, while other
 * sections' sheets grow one grid row per field.
 */
#include "app/GroupedRows.hpp"
#include "app/WrappedLabel.hpp"
#include "print/QtText.hpp"

#include "core/form/FormDescription.hpp"
#include "core/form/PeriodFields.hpp"
#include "core/refresh/TaskChoices.hpp"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace wzt::app {
namespace {


// The members of the task type's details panel under the type list: its description and the
// sub-task boxes.
bool IsTypeDetail(const std::string& name) {
  // Exact matches only: the description box or any entry of `kSubTaskBoxes`.
  return name == "B1_NazwaZadania_Opis" ||
         std::any_of(std::begin(kSubTaskBoxes), std::end(kSubTaskBoxes), [&](std::string_view box) { return name == box; });
}

// The per-period section a control belongs to ("B3", "B9"), or empty.
std::string PeriodSectionOf(const ControlSpec& entry) {
  // Decided by the section alone; any other section gives empty, which makes `Place` return false.
  if (entry.Section == "B_Chapter3") return "B3";
  if (entry.Section == "B_Chapter9") return "B9";
  return {};
}

// Bold is set on a copy of the label's own font, so the rest of its font stays as inherited.
QLabel* Text(const QString& text, QWidget* parent, bool bold = false) {
  auto* label = new WrappedLabel(text, parent);
  if (bold) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  return label;
}

QLabel* SmallGrey(const QString& text, QWidget* parent) {
  auto* label = new WrappedLabel(parent);
  label->setTextFormat(Qt::RichText);
  // The text is escaped before it goes into the span, so any markup in it shows literally.
  label->setText("<span style=\"color:#606060; font-size:small\">" + text.toHtmlEscaped() + "</span>");
  return label;
}

// The whole-number fields of B3 step with two small arrows between 0 and 32000; the arrows take
// no focus, so Tab goes from field to field.
QWidget* WithSpinner(QLineEdit* edit) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(edit, 1);
  auto* arrows = new QVBoxLayout;
  arrows->setSpacing(0);
  // Builds the up button first, then the down one; each takes the edit's object name plus "_Up" or
  // "_Down".
  for (int step : {1, -1}) {
    auto* button = new QToolButton(row);
    button->setObjectName(edit->objectName() + (step > 0 ? "_Up" : "_Down"));
    button->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
    button->setFixedSize(16, 11);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    // The edit is the connection's context, so the handler goes away with the field.
    QObject::connect(button, &QToolButton::clicked, edit, [edit, step] {
      bool whole = false;
      // Text that is not a whole number counts as 0: "abc" up gives 1, "32000" up stays 32000, "0"
      // down stays 0, "-5" up clamps to 0.
      const int value = edit->text().trimmed().toInt(&whole);
      edit->setText(QString::number(std::clamp((whole ? value : 0) + step, 0, 32000)));
    });
    arrows->addWidget(button);
  }
  layout->addLayout(arrows);
  return row;
}

// Cells of the beneficiaries' table by suffix: grid row and column of the sheet.
struct TableCell {
  const char* suffix;
  int row;
  int column;
};
// A suffix "r_c" lands on grid row `kTableTop` + r - 1 and column c; for example "2_3" goes to row
// 5, column 3, under "umiarkowany".
constexpr int kTableTop = 4;  // the first row of numbers, under two rows of column titles
constexpr TableCell kBeneficiaryCells[] = {
    {"1_1", kTableTop, 1},     {"1_2", kTableTop, 2},     {"1_3", kTableTop, 3},     {"1_4", kTableTop, 4},
    {"1_5", kTableTop, 5},     {"2_2", kTableTop + 1, 2}, {"2_3", kTableTop + 1, 3}, {"2_4", kTableTop + 1, 4},
    {"2_5", kTableTop + 1, 5}, {"3_2", kTableTop + 2, 2}, {"3_3", kTableTop + 2, 3}, {"3_4", kTableTop + 2, 4},
    {"3_5", kTableTop + 2, 5},
};

// Lays out only the headings; the number fields are put into their cells later by
// `PlaceBeneficiaryField`.
void BuildBeneficiarySheet(QWidget& sheet) {
  auto* grid = new QGridLayout(&sheet);
  grid->addWidget(Text("Liczba beneficjentów ostatecznych, którzy zostaną objęci wsparciem", &sheet, true), 0, 0, 1, 6);
  auto* persons = new QHBoxLayout;
  // Named so that `PlaceBeneficiaryField` can find it with `findChild` and insert the two count
  // fields between its labels.
  persons->setObjectName("Persons");
  persons->addWidget(new QLabel("liczba osób ", &sheet));
  persons->addWidget(new QLabel(" i / lub instytucji ", &sheet));
  persons->addWidget(new QLabel(", w tym:", &sheet));
  persons->addStretch(1);
  grid->addLayout(persons, 1, 0, 1, 6);
  grid->addWidget(Text("Orzeczenie o niepełno- sprawności", &sheet), 2, 1, 2, 1);
  QLabel* degree = Text("Stopień niepełnosprawności", &sheet);
  degree->setAlignment(Qt::AlignCenter);
  grid->addWidget(degree, 2, 2, 1, 3);
  grid->addWidget(Text("znaczny", &sheet), 3, 2);
  grid->addWidget(Text("umiarkowany", &sheet), 3, 3);
  grid->addWidget(Text("lekki", &sheet), 3, 4);
  grid->addWidget(Text("Razem:", &sheet), 2, 5, 2, 1);
  grid->addWidget(Text("Dzieci i młodzież niepełnosprawna", &sheet), kTableTop, 0);
  grid->addWidget(Text("Dorosłe osoby niepełnosprawne", &sheet), kTableTop + 1, 0);
  grid->addWidget(Text("Razem:", &sheet, true), kTableTop + 2, 0);
  grid->setColumnStretch(0, 2);
  // The empty row under the table takes all spare height, keeping the table at the top of the
  // sheet.
  grid->setRowStretch(kTableTop + 3, 1);
}

// Lines that stand above a financing field: the two headings, the notes panel, "W tym:".
void AddLinesAbove(QGridLayout& grid, QWidget& sheet, std::string_view suffix) {
  // Each line goes into a new row at the bottom of the grid, across all three columns, so it
  // stands above the field placed next.
  auto line = [&](QWidget* widget) { grid.addWidget(widget, grid.rowCount(), 0, 1, 3); };
  if (suffix == kTotalCost) line(Text("I. Informacja o całkowitych kosztach zadania", &sheet, true));
  if (suffix == kEligibleCosts) {
    line(Text("II. Wartość kosztorysowa zadania w odniesieniu do kosztów kwalifikowalnych", &sheet, true));
    auto* notes = new QGroupBox(" Uwaga! ", &sheet);
    auto* column = new QVBoxLayout(notes);
    for (const char* text :
         {"Łączna wysokość kosztów kwalifikowalnych (A) = B + C", "Wkład własny Wnioskodawcy (B) = B1 + B2",
          "Wnioskowana kwota dofinansowania (C) = C1 + C2"})
      column->addWidget(Text(text, notes, true));
    for (const char* remark :
         {"Organizacja działająca krócej niż dwa lata może wnioskować o dofinansowanie nie wyższe niż określone w "
          "ogłoszeniu o konkursie.",
          "Wkład własny w formie finansowej jest wymagany, gdy ogłoszenie o konkursie tak stanowi.",
          "Wkład własny Wnioskodawcy nie może być niższy niż udział określony w ogłoszeniu o konkursie.",
          "Zadanie realizowane w kilku województwach wymaga podziału kosztów na województwa."})
      column->addWidget(SmallGrey(remark, notes));
    line(notes);
  }
  // These three fields each open a breakdown of the line above them.
  if (suffix == kFinancialContribution || suffix == kVolunteerWork || suffix == kCurrentCosts) line(Text("W tym:", &sheet));
}

}  // namespace

GroupedRows::GroupedRows() = default;
GroupedRows::~GroupedRows() = default;

bool GroupedRows::Place(const ControlSpec& entry, QWidget* row, QFormLayout& form) {
  if (IsTypeDetail(entry.Name)) {
    // The panel shrinks to its shown members: a type without sub-tasks takes no room for them.
    if (!detailsPanel_) {
      detailsPanel_ = new QWidget;
      detailsPanel_->setObjectName("B1_NazwaZadania_Details");
      auto* column = new QVBoxLayout(detailsPanel_);
      column->setContentsMargins(0, 0, 0, 0);
      // The panel enters the form where the first detail row would have stood; later members are
      // stacked inside it.
      form.addRow(detailsPanel_);
    }
    detailsPanel_->layout()->addWidget(row);
    return true;
  }
  const std::string section = PeriodSectionOf(entry);
  if (section.empty()) return false;
  auto sheets = sheets_.find(section);
  // One `PeriodSheets` per section, kept in `sheets_`; its tabs enter the form when the section's
  // first row arrives.
  if (sheets == sheets_.end()) sheets = sheets_.emplace(section, std::make_unique<PeriodSheets>(section, form)).first;
  // A name that carries none of the period prefixes returns false, even though the section's
  // sheets exist.
  for (int period = 1; period <= kPeriodSheets; ++period) {
    const std::string prefix = PeriodPrefix(section, period) + "_";
    if (entry.Name.starts_with(prefix)) {
      sheets->second->Place(period, entry.Name.substr(prefix.size()), entry, row);
      return true;
    }
  }
  return false;
}

PeriodSheets::PeriodSheets(std::string section, QFormLayout& form) : section_(std::move(section)) {
  tabs_ = new QTabWidget;
  tabs_->setObjectName(ToQt(section_ + "_PageControl"));
  tabs_->setAccessibleName("Okresy realizacji zadania");
  for (int period = 1; period <= kPeriodSheets; ++period) {
    auto* sheet = new QWidget;
    sheet->setObjectName(ToQt(section_ + "_Sheet" + std::to_string(period)));
    // Only B3 gets the beneficiary table; the other sections start with an empty grid that
    // `PlaceFinancingField` fills row by row.
    if (section_ == "B3")
      BuildBeneficiarySheet(*sheet);
    else
      new QGridLayout(sheet);
    tabs_->addTab(sheet, QString("Okres %1").arg(period));
  }
  form.addRow(tabs_);
}

void PeriodSheets::Place(int period, const std::string& suffix, const ControlSpec& entry, QWidget* row) {
  // Periods are 1-based, tabs 0-based: period 1 is tab 0.
  QWidget& sheet = *tabs_->widget(period - 1);
  if (section_ == "B3")
    PlaceBeneficiaryField(sheet, suffix, entry, row);
  else
    PlaceFinancingField(sheet, suffix, entry, row);
}

void PeriodSheets::PlaceBeneficiaryField(QWidget& sheet, const std::string& suffix, const ControlSpec& entry,
                                         QWidget* row) {
  auto* edit = qobject_cast<QLineEdit*>(row);
  // Read-only edits get no arrows; every edit is capped at 70 pixels, wrapped or not.
  if (edit && !entry.ReadOnly) row = WithSpinner(edit);
  if (edit) edit->setMaximumWidth(70);
  // Every sheet's layout is a `QGridLayout`, as the constructor builds it.
  auto* grid = static_cast<QGridLayout*>(sheet.layout());
  if (suffix == "LiczbaOsob" || suffix == "LiczbaInstytucji") {
    auto* persons = sheet.findChild<QHBoxLayout*>("Persons");
    // With the persons field placed first, the line reads: label, persons, label, institutions,
    // label.
    persons->insertWidget(suffix == "LiczbaOsob" ? 1 : 3, row);
    return;
  }
  // A suffix found in neither place leaves the row out of the sheet.
  for (const TableCell& cell : kBeneficiaryCells)
    if (suffix == cell.suffix) return grid->addWidget(row, cell.row, cell.column);
}

void PeriodSheets::PlaceFinancingField(QWidget& sheet, const std::string& suffix, const ControlSpec& entry,
                                       QWidget* row) {
  auto* grid = static_cast<QGridLayout*>(sheet.layout());
  AddLinesAbove(*grid, sheet, suffix);
  // The remark of a field stands under its caption; the mark telling how it is filled, beside it.
  const std::size_t mark = entry.Note.rfind('(');
  const std::string remark = mark == std::string::npos ? std::string() : entry.Note.substr(0, mark);
  QString caption = ToQt(entry.Caption).toHtmlEscaped();
  if (!remark.empty())
    caption += "<br><span style=\"color:#606060; font-size:small\">" + ToQt(remark).toHtmlEscaped() + "</span>";
  QLabel* label = Text(caption, &sheet);
  label->setTextFormat(Qt::RichText);
  // Taken after `AddLinesAbove`, so the field stands below any heading that was just added.
  const int line = grid->rowCount();
  grid->addWidget(label, line, 0);
  row->setFixedWidth(133);
  grid->addWidget(row, line, 1, Qt::AlignTop);
  grid->addWidget(SmallGrey(ToQt(mark == std::string::npos ? entry.Note : entry.Note.substr(mark)), &sheet), line, 2,
                  Qt::AlignTop);
  // Column 0 takes three times the spare width given to column 2.
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(2, 1);
}

// Found by the object name the `PeriodSheets` constructor sets; null when the section's sheets
// were never created in this widget.
QTabWidget* PeriodPageControl(QWidget& within, const char* section) {
  return within.findChild<QTabWidget*>(QString(section) + "_PageControl");
}

}  // namespace wzt::app
