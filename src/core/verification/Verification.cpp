/*
 * Checks an application through the fields of a form host and records one entry per verified item.
 * Run stores every control into the document once and runs the items of part A and the statements.
 * It then reads each task into the fields, shows the sub-task boxes its type needs and runs the
 * task items, each only when its condition applies. RunItem picks the caption that later entries
 * name, then passes the item to field, option, table, schedule or budget checks by its kind.
 * caption_ is shared between items: an item marked SameCaption keeps the caption of the item
 * before it. Every entry goes through Add, which stamps the selected and the verified task and
 * tells the observer.
 */
#include "core/verification/Verification.hpp"

#include "core/budget/BudgetRecompute.hpp"
#include "core/budget/BudgetTables.hpp"
#include "core/budget/BudgetRules.hpp"
#include "core/budget/PeriodSums.hpp"
#include "core/document/Configuration.hpp"
#include "core/document/Document.hpp"
#include "core/form/FieldTexts.hpp"
#include "core/form/FormControl.hpp"
#include "core/form/FormDescription.hpp"
#include "core/form/PeriodFields.hpp"
#include "core/grid/StringGridEx.hpp"
#include "core/refresh/TaskChoices.hpp"
#include "core/schedule/ScheduleMonths.hpp"
#include "core/text/Format.hpp"
#include "core/text/TextCase.hpp"
#include "core/validation/Amounts.hpp"
#include "core/validation/FieldChecks.hpp"
#include "core/validation/Identifiers.hpp"
#include "core/validation/Messages.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <pugixml.hpp>

namespace wzt {
namespace {

// These templates are filled by FormatText in the order of their placeholders: the caption first,
// then the row, header or description.
constexpr std::string_view kFieldFailed = "Pole \"%s\" nie zostało zweryfikowane jako poprawne.\r\nOpis błędu: %s";
constexpr std::string_view kCellFailed =
    "Tabela \"%s\", wiersz %d, kolumna \"%s\": Zawartość komórki nie została zweryfikowana jako poprawna.\r\nOpis "
    "błędu: %s";
constexpr std::string_view kTableFailed = "Tabela \"%s\" nie została zweryfikowana jako poprawna.\r\nOpis błędu: %s";
constexpr std::string_view kFieldPassed = "Pole \"%s\" spełnia wszystkie warunki i zostało zweryfikowane jako poprawne.";
constexpr std::string_view kTablePassed =
    "Tabela \"%s\" spełnia wszystkie warunki i zostało zweryfikowane jako poprawne.";
constexpr std::string_view kOptionsPassed = "%s: Zweryfikowane poprawnie!";
constexpr std::string_view kNoOptionChosen = "%s: Żadna z opcji nie została wybrana!";
constexpr std::string_view kNotFilled = "Pole nie zostało wypełnione!";
constexpr std::string_view kNotApplicableRefused =
    "To pole musi być wypełnione poprawną wartością, czyli nie może zawierać \"(Nie dotyczy)\"!";
constexpr std::string_view kTableEmpty = "Ta tabela powinna zawierać co najmniej jeden wpis!";
constexpr std::string_view kNoSubTask = "Zadanie %s, zatytułowane: \"%s\": Nie zostało dodane żadne pod-zadanie!";
constexpr std::string_view kNoMonth = "Pod-zadanie \"%s\": Żaden miesiąc nie został zaznaczony!";
constexpr std::string_view kBudgetEmpty = "Budżet dla zadania Nr. %d nie został wypełniony!";
constexpr std::string_view kBudgetUnreadable =
    "Budżetu zadania Nr. %d nie można odczytać: %s. Kwoty tej tabeli nie zostały zsumowane.";
constexpr std::string_view kOverLimit = "Zadanie Nr. %d, sekcja %s \"%s\": Przekroczony limit kosztów!";
constexpr std::string_view kPaymentsOverContribution =
    "Suma w tym polu nie może być wyższa niż suma w polu \"B.1. Wysokość środków finansowych:\"!";

// The comparison ignores case, so "(nie dotyczy)" counts as the not-applicable value too.
bool IsNotApplicable(std::string_view text) { return SameTextIgnoringCase(text, kNieDotyczy); }

// The rule of a check: true when the text passes.
bool Passes(Check check, std::string_view text, CalendarDate today) {
  // Empty or not-applicable text passes every format check (D, M, R, N, DV). Only F and NA refuse
  // such text, so an item lists them before its format check. For example, {F, NA, D} on "" fails
  // at F and reports "not filled", not a date error.
  const bool blank = text.empty() || IsNotApplicable(text);
  switch (check) {
    case Check::F: return !text.empty();
    case Check::NA: return !IsNotApplicable(text);
    case Check::D: return blank || CheckValue(ValueKind::Date, text, today).valid;
    case Check::M: return blank || ReadCashAmount(text).has_value();
    case Check::R: return blank || CheckREGON(text);
    case Check::N: return blank || CheckNIP(text);
    case Check::DV: return blank || CheckDorvaNo(text);
    // One leading '+' is dropped, then only digits and spaces may remain. "+48 22 555" passes, a
    // lone "+" passes as empty, and "22-555" fails at the '-'.
    case Check::P: {
      std::string_view number = text;
      if (!number.empty() && number.front() == '+') number.remove_prefix(1);
      if (number.empty() || IsNotApplicable(number)) return true;
      return number.find_first_not_of("0123456789 ") == std::string_view::npos;
    }
  }
  // Reached only for a value outside the listed checks, which then fails.
  return false;
}

// Gives the text placed after "Opis błędu" in the failure entry of the check that failed.
std::string_view FailureDescription(Check check) {
  switch (check) {
    case Check::F: return kNotFilled;
    case Check::NA: return kNotApplicableRefused;
    case Check::D: return kDateMessage;
    case Check::M: return kCashMessage;
    case Check::R: return kRegonMessage;
    case Check::N: return kNipMessage;
    case Check::DV: return kDorvaNoMessage;
    case Check::P: return kPhoneMessage;
  }
  return {};
}

// With no control spec for the group the list is empty, and VerifyOptions then reports that no
// option was chosen.
std::vector<std::string> ButtonsOf(const std::string& group) {
  std::vector<std::string> names;
  if (const ControlSpec* entry = FindControlSpec(group))
    for (const RadioButtonSpec& button : entry->RadioButtons) names.push_back(button.Name);
  return names;
}

// Cells of a table as the verification reads them: a plain grid's texts, an extended grid's cell
// model, or, for a grid that keeps only its table, the grid read back from that table.
class TableCells {
 public:
  // A plain grid is read as it stands. An extended grid uses its cell model. Without a model, the
  // grid is saved as XHTML into a scratch div and loaded into a new grid owned by readBack_, so
  // grid_ stays valid as long as this object. A control with neither kind of grid gives zero rows
  // and columns.
  explicit TableCells(FormControl& control) {
    if (PlainGridAccess* plain = control.PlainGrid()) {
      plain_ = plain;
    } else if (ExtendedGridAccess* extended = control.ExtendedGrid()) {
      grid_ = extended->Model();
      if (grid_) return;
      pugi::xml_document scratch;
      pugi::xml_node holder = scratch.append_child("div");
      extended->SaveToXHtml(holder);
      readBack_ = std::make_unique<TStringGridEx>();
      readBack_->LoadFromXHtml(holder);
      grid_ = readBack_.get();
    }
  }
  int RowCount() const { return plain_ ? plain_->RowCount() : grid_ ? grid_->RowCount() : 0; }
  int FixedRows() const { return plain_ ? plain_->FixedRows() : grid_ ? grid_->FixedRows() : 0; }
  int ColCount() const { return plain_ ? plain_->ColCount() : grid_ ? grid_->ColCount() : 0; }
  std::string Cell(int col, int row) const {
    // A column or row past the end reads as an empty string, so a check F fails on it and others
    // pass.
    if (col >= ColCount() || row >= RowCount()) return {};
    return plain_ ? plain_->Cell(col, row) : grid_->Cells(col, row);
  }
  TStringGridEx* Grid() const { return grid_; }

 private:
  PlainGridAccess* plain_ = nullptr;
  TStringGridEx* grid_ = nullptr;
  std::unique_ptr<TStringGridEx> readBack_;
};

}  // namespace

// Counts the months that ReadProjectScheduleMonths finds in the configuration.
int ProjectScheduleMonthCount(TConfiguration& configuration) {
  return ReadProjectScheduleMonths(configuration).Count();
}

Verification::Verification(TDocument& document, FormHost& host, TConfiguration& configuration, CalendarDate today,
                           VerificationObserver& observer)
    : document_(document), host_(host), configuration_(configuration), today_(today), observer_(observer) {}

// The number of steps is an estimate from the task count and the periods chosen in the task shown.
// Take 2 tasks, chosen index 1 and SkipPeriodesCount 0: periods = 2 and maximum = 2 * (18 + 40) +
// 60 = 176. UseAZ4 makes it 180, then UseBZ4 makes it (180 + 5) * 2 = 370.
int Verification::MaximumSteps() const {
  const int tasks = document_.JobsCount();
  const int periods = std::max(ChosenPeriodIndex(), 0) + 1 + configuration_.GetItem("SkipPeriodesCount").AsInteger();
  int maximum = tasks * (9 * periods + 40) + 60;
  if (configuration_.GetItem("UseAZ4").AsBoolean()) maximum += 4;
  if (configuration_.GetItem("UseBZ4").AsBoolean()) maximum = (maximum + 5) * tasks;
  return maximum;
}

// Clearing the entries and verifiedTask_ lets the same object run more than once without mixing
// runs.
VerificationStatus Verification::Run() {
  entries_.clear();
  verifiedTask_ = -1;
  observer_.Started(MaximumSteps());
  document_.SyncAllControlsToXml();
  RunItems(ApplicationItems());
  // The task list is read once and serves every task's sub-task boxes.
  const std::vector<TTaskListEntry> taskList = ReadTaskList();
  for (int task = 0; task < document_.JobsCount(); ++task) {
    // Every control was stored above and none is changed: the task is read without storing the
    // one before again, which took more than a third of the time over a form without widgets.
    document_.ReadJob(task);
    // The sub-task boxes that count are those the task's type shows.
    ShowDetailsOfChosenType(host_, task + 1, taskList);
    verifiedTask_ = task;
    observer_.TaskSelected(task);
    RunItems(TaskItems());
  }
  // A single error entry from any item fails the whole run.
  return ErrorCount() == 0 ? VerificationStatus::Passed : VerificationStatus::Failed;
}

int Verification::ErrorCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [](const VerificationEntry& e) { return e.Kind == EntryKind::Error; }));
}

int Verification::CorrectCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [](const VerificationEntry& e) { return e.Kind == EntryKind::Information; }));
}

void Verification::RunItems(const std::vector<VerificationItem>& items) {
  for (const VerificationItem& item : items)
    if (Applies(item.Condition)) RunItem(item);
}

// The VAT part two applies unless its "B12_NieDotyczy" box exists and is checked, so a missing box
// keeps those items. The schedule conditions follow the configuration flags and not the fields.
bool Verification::Applies(ItemCondition condition) {
  switch (condition) {
    case ItemCondition::Always: return true;
    case ItemCondition::PastGrantsUsed: return Ticked("A9_CzyKorzystal_Tak");
    case ItemCondition::VatStatementPartTwo: {
      FormControl* box = host_.FindControl(FieldControlName("B12_NieDotyczy", TaskNumber()));
      return !(box && box->Checked());
    }
    case ItemCondition::UsesProjectSchedule: return configuration_.GetItem("UseAZ4").AsBoolean();
    case ItemCondition::UsesTaskSchedule: return configuration_.GetItem("UseBZ4").AsBoolean();
  }
  return false;
}

// The observer is stepped even for a SameCaption item. The caption comes from the item itself,
// otherwise from the control spec's VerificationCaption. When neither exists, the previous caption
// stays.
void Verification::BeginEntry(const VerificationItem& item) {
  observer_.ItemBegins();
  if (item.SameCaption) return;
  if (!item.Caption.empty()) {
    caption_ = item.Caption;
  } else if (const ControlSpec* entry = FindControlSpec(item.Field)) {
    caption_ = entry->VerificationCaption;
  }
}

void Verification::RunItem(const VerificationItem& item) {
  // Further years skip BeginEntry: they have no caption of their own, and each of their items
  // begins its own entry through RunItems.
  if (item.Kind == ItemKind::FurtherYears) return RunFurtherYears();
  BeginEntry(item);
  switch (item.Kind) {
    case ItemKind::Field: return VerifyField(item);
    case ItemKind::Table: return VerifyTable(item);
    case ItemKind::Options: return VerifyOptions(item.Field, ButtonsOf(item.Field));
    case ItemKind::SubTaskBoxes: return VerifySubTaskBoxes(item);
    case ItemKind::ProjectSchedule: return VerifySchedule(item);
    case ItemKind::Budget: return VerifyBudget(item);
    case ItemKind::BeneficiaryPayments: return VerifyBeneficiaryPayments(item);
    case ItemKind::FurtherYears: return;
  }
}

// ---- Fields ------------------------------------------------------------------------------------

std::string Verification::Text(const std::string& field) {
  // Names are resolved with the number of the task shown. A missing control reads as empty text,
  // which fails F and passes the format checks.
  FormControl* control = host_.FindControl(FieldControlName(field, TaskNumber()));
  return control ? control->Text() : std::string();
}

bool Verification::Ticked(const std::string& button) {
  FormControl* control = host_.FindControl(FieldControlName(button, TaskNumber()));
  return control && control->Checked();
}

// CurrentJob is 0-based; field names and details use 1-based task numbers.
int Verification::TaskNumber() const { return document_.CurrentJob() + 1; }

int Verification::ChosenPeriodIndex() const {
  // ItemIndex of the period list in the task shown; a missing control gives -1, as does no choice.
  FormControl* list = host_.FindControl(FieldControlName("B1_IleLat", TaskNumber()));
  return list ? list->ItemIndex() : -1;
}

// Checks run in the order listed and stop at the first failure, so a field gets at most one error
// entry.
bool Verification::PassesChecks(const std::string& field, const std::vector<Check>& checks) {
  const std::string text = Text(field);
  for (Check check : checks)
    if (!Passes(check, text, today_)) {
      AddError(field, std::string(FailureDescription(check)));
      return false;
    }
  return true;
}

void Verification::VerifyField(const VerificationItem& item) {
  // A correct entry is written only when every check passed; a failure already added its error.
  if (PassesChecks(item.Field, item.Checks)) AddCorrect(FormatText(kFieldPassed, {caption_}));
}

// The sheet is the part of the name before the first '_'. For "B9_WysSrotFinansBenefi" it is "B9",
// so the payments are compared with "B9_" plus kFinancialContribution. On B9 the error leads to
// the payments field, on other sheets to the contribution. Within the limit, the usual checks F
// and M follow.
void Verification::VerifyBeneficiaryPayments(const VerificationItem& item) {
  // The payments of the beneficiaries are a part of the financial contribution of their sheet.
  const std::string sheet = item.Field.substr(0, item.Field.find('_'));
  const std::string contribution = sheet + "_" + std::string(kFinancialContribution);
  if (PaymentsExceedContribution(Text(contribution), Text(item.Field))) {
    AddError(sheet == "B9" ? item.Field : contribution, std::string(kPaymentsOverContribution));
    return;
  }
  VerifyField(item);
}

void Verification::RunFurtherYears() {
  // Periods start at 2. With 3 planned periods, the items of periods 2 and 3 run; with 1 or fewer,
  // none run.
  const int periods = PlannedPeriods(configuration_, ChosenPeriodIndex());
  for (int period = 2; period <= periods; ++period) RunItems(FurtherYearItems(period));
}

// ---- Groups ------------------------------------------------------------------------------------

void Verification::VerifyOptions(const std::string& group, const std::vector<std::string>& buttons) {
  // One ticked button is enough. Otherwise the error leads to the group so the list can take the
  // user there.
  for (const std::string& button : buttons)
    if (Ticked(button)) {
      Add(EntryKind::Information, kVerificationPassedTitle, FormatText(kOptionsPassed, {caption_}), "");
      return;
    }
  Add(EntryKind::Error, kVerificationErrorTitle, FormatText(kNoOptionChosen, {caption_}), group);
}

// Boxes are taken in order until the first missing or hidden one; boxes after that gap are not
// counted even when visible.
void Verification::VerifySubTaskBoxes(const VerificationItem& item) {
  std::vector<std::string> visible;
  for (std::string_view box : kSubTaskBoxes) {
    FormControl* control = host_.FindControl(FieldControlName(box, TaskNumber()));
    if (!control || !control->Visible()) break;
    visible.emplace_back(box);
  }
  // The check runs only when two or more boxes are shown; with fewer the item makes no entry at
  // all.
  if (visible.size() >= 2) VerifyOptions(item.Field, visible);
}

// ---- Tables ------------------------------------------------------------------------------------

void Verification::VerifyTable(const VerificationItem& item) {
  // The flag is reset for each table, so one table's failure does not hide another's result.
  tableFailed_ = false;
  FormControl* control = host_.FindControl(FieldControlName(item.Field, TaskNumber()));
  // A table with no control is reported as empty, with the field error template.
  if (!control) return AddError(item.Field, std::string(kTableEmpty));
  TableCells cells(*control);
  for (const ColumnChecks& column : item.Columns) {
    // Row 0 holds the column headers, which the cell error names.
    const std::string header = cells.Cell(column.Column, 0);
    // Rows run from the first non-fixed row up to the row before the last; the last row is never
    // checked. With FixedRows 1 and RowCount 4, only rows 1 and 2 are read.
    for (int row = cells.FixedRows(); row < cells.RowCount() - 1; ++row) {
      const std::string text = cells.Cell(column.Column, row);
      auto failed = std::find_if(column.Checks.begin(), column.Checks.end(),
                                 [&](Check check) { return !Passes(check, text, today_); });
      if (failed == column.Checks.end()) continue;
      tableFailed_ = true;
      Add(EntryKind::Error, kVerificationErrorTitle,
          FormatText(kCellFailed, {caption_, static_cast<std::int64_t>(row), header, FailureDescription(*failed)}), item.Field,
          row, column.Column);
      // Only the first failing row of a column is reported; the other columns are still checked.
      break;
    }
  }
  if (tableFailed_) return;
  // With no row between the fixed rows and the last one, the table counts as empty. For example,
  // FixedRows 1 and RowCount 2 gives 1 + 1 >= 2. This is checked only when no cell failed.
  if (cells.FixedRows() + 1 >= cells.RowCount()) return AddError(item.Field, std::string(kTableEmpty));
  AddCorrect(FormatText(kTablePassed, {caption_}));
}

void Verification::VerifySchedule(const VerificationItem& item) {
  // Reads the document's stored tasks, not the fields, so every task is checked whichever one is
  // shown.
  const int months = ProjectScheduleMonthCount(configuration_);
  bool failed = false;
  for (int task = 0; task < document_.JobsCount(); ++task) {
    // A task with no sub-task is one error. Each sub-task with none of months 1..months checked is
    // another, so a run can add several entries for this one item.
    const int subTasks = document_.GetAZ4SubJobsCount(task);
    if (subTasks == 0) {
      AddTableError(item.Field, FormatText(kNoSubTask, {document_.GetJobName(task), document_.GetJobTitle(task)}));
      failed = true;
    }
    for (int subTask = 0; subTask < subTasks; ++subTask) {
      bool anyMonth = false;
      for (int month = 1; month <= months && !anyMonth; ++month)
        anyMonth = document_.GetAZ4SubJobMonthChecked(task, subTask, month);
      if (anyMonth) continue;
      AddTableError(item.Field, FormatText(kNoMonth, {document_.GetAZ4SubJobName(task, subTask)}));
      failed = true;
    }
  }
  if (!failed) AddCorrect(FormatText(kTablePassed, {caption_}));
}

// The budget needs an extended grid model. A plain grid or a missing control leaves costs null and
// is reported as an empty budget.
void Verification::VerifyBudget(const VerificationItem& item) {
  FormControl* control = host_.FindControl(FieldControlName(item.Field, TaskNumber()));
  std::optional<TableCells> cells;
  if (control) cells.emplace(*control);
  TStringGridEx* costs = cells ? cells->Grid() : nullptr;
  if (costs) {
    FormControl* summary = host_.FindControl(FieldControlName(kBudgetSummaryName, TaskNumber()));
    std::optional<TableCells> summaryCells;
    if (summary) summaryCells.emplace(*summary);
    TStringGridEx* summaryGrid = summaryCells ? summaryCells->Grid() : nullptr;
    // Without a summary grid the readability check is skipped. Any unreadable cells end the item
    // before the sums are checked.
    const std::string unreadable = summaryGrid ? UnreadableBudgetCells(*costs, *summaryGrid) : std::string();
    if (!unreadable.empty())
      return AddTableError(item.Field, FormatText(kBudgetUnreadable, {static_cast<std::int64_t>(TaskNumber()), unreadable}));
  }
  // A zero requested funding counts as an empty budget, even when other cells hold amounts.
  if (!costs || RequestedFunding(*costs).IsZero())
    return AddTableError(item.Field, FormatText(kBudgetEmpty, {static_cast<std::int64_t>(TaskNumber())}));
  bool failed = false;
  // Each category above its limit adds its own error, naming its number and name.
  for (const CategoryShare& share : CategoryShares(*costs, configuration_)) {
    if (!share.AboveLimit) continue;
    AddTableError(item.Field, FormatText(kOverLimit, {static_cast<std::int64_t>(TaskNumber()), share.Number, share.Name}));
    failed = true;
  }
  if (!failed) AddCorrect(FormatText(kTablePassed, {caption_}));
}

// ---- Entries -----------------------------------------------------------------------------------

void Verification::AddError(const std::string& field, const std::string& description) {
  // The field is stored with the entry so the list can lead the user back to it.
  Add(EntryKind::Error, kVerificationErrorTitle, FormatText(kFieldFailed, {caption_, description}), field);
}

void Verification::AddTableError(const std::string& table, const std::string& description) {
  Add(EntryKind::Error, kVerificationErrorTitle, FormatText(kTableFailed, {caption_, description}), table);
}

void Verification::AddCorrect(const std::string& text) { Add(EntryKind::Information, kVerificationPassedTitle, text, ""); }

void Verification::Add(EntryKind kind, std::string_view title, std::string text, const std::string& field, int row,
                       int column) {
  // Task is the selection at the time of the entry, so part A entries carry whichever task is
  // shown. VerifiedTask stays -1 until the task loop begins.
  entries_.push_back({kind, std::string(title), std::move(text), field, document_.CurrentJob(), verifiedTask_, row, column});
  observer_.EntryAdded(entries_.back());
}

}  // namespace wzt
