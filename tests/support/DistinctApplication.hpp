#pragma once
// A two-task application in which every typed field, every list-table cell, every budget item
// and every schedule name holds a value of its own, so that a print can be searched for each
// of them: a value missing from the paper cannot hide behind another field's equal value.
// Every answer that a field hangs on is ticked, the tasks have three sub-tasks of which some are
// ticked, three periods, long budget calculations and long schedule names.
#include "core/budget/BudgetGrid.hpp"
#include "core/budget/BudgetRecompute.hpp"
#include "core/document/Configuration.hpp"
#include "core/document/Document.hpp"
#include "core/document/TaskList.hpp"
#include "core/form/ConditionalFields.hpp"
#include "core/form/FieldTexts.hpp"
#include "core/form/FormDescription.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/refresh/TaskRefresh.hpp"
#include "core/text/Format.hpp"
#include "core/xml/TaskNumbering.hpp"
#include "core/xml/XmlHelpers.hpp"

#include <string>
#include <vector>

namespace wzt::testing {

class DistinctApplication {
 public:
  static constexpr int kTasks = 2;
  static constexpr int kPeriods = 3;

  DistinctApplication() {
    for (int task = 0; task < kTasks; ++task) {
      if (task > 0) document.AddJob();
      document.SelectJob(task, false);
      FillFields(task + 1);
      FillTaskChoices(task + 1);
      FillBudget(task + 1);
      FillSchedule(task);
    }
    document.SelectJob(0, false);
    FillFields(0);
    FillListTables();
    // Stored as the program stores it: every task settled as its window would show it.
    ConditionalFields conditionalFields;
    SettleForPrinting(form, document, ReadTaskList(), conditionalFields);
    // A field whose answer another field's answer excludes says "(Nie dotyczy)" instead.
    for (const auto& [id, value] : typed)
      if (GetNodeValue(FindNodeById(document.XmlDoc(), id)) == value) printed.push_back(value);
  }

  HeadlessForm form;
  TDocument document{form, ""};
  std::vector<std::string> printed;     // every value the paper must show
  std::vector<std::string> notPrinted;  // the captions of sub-tasks left unticked
  std::vector<std::string> refused;     // cells that would not take the fixture's text: a fault of the fixture

 private:
  void Type(TStringGridEx& grid, int col, int row, const std::string& text) {
    if (!grid.GetCell(col, row).ValidateEdit(text, {2025, 6, 15})) refused.push_back(text);
  }

  HeadlessControl& C(std::string_view field) { return form.Control(FieldControlName(field, document.CurrentJob() + 1)); }

  // A date, an amount, a number or a text, each of them once in the application.
  std::string NextValue(const ControlSpec& entry, int taskNumber) {
    const int n = ++counter_;
    if (entry.ExitCheck == ValueKind::Date) return FormatText("2023-%2.2d-%2.2d", {1 + n / 28 % 12, 1 + n % 28});
    if (entry.ExitCheck == ValueKind::Cash) return FormatText("5 %3.3d,%2.2d zł", {n, n % 100});
    if (entry.Filter == KeyFilter::PositiveInteger) return FormatText("7%3.3d", {n});
    std::string token = FormatText("%s z%d w%3.3d", {entry.Name, taskNumber, n});
    // A field with a length limit keeps only what fits: the window's field takes no more.
    if (entry.MaxLength > 0 && static_cast<int>(token.size()) > entry.MaxLength) token = FormatText("w%3.3d", {n});
    if (entry.Kind != ControlKind::Memo) return token;
    // Two paragraphs, the second long enough to wrap over several lines.
    std::string text = token + " akapit pierwszy.\r\n" + token + " akapit drugi:";
    for (int word = 1; word <= 40; ++word) text += FormatText(" słowo%d", {word});
    return text;
  }

  static bool IsTypedField(const ControlSpec& entry) {
    return (entry.Kind == ControlKind::Edit || entry.Kind == ControlKind::Memo) && !entry.ReadOnly &&
           !entry.WindowOnly && entry.ComputedBy.empty() && entry.Items.empty();
  }

  // Fields of the competition's unused task schedule, and of periods beyond the three planned,
  // are never printed.
  static bool Printable(std::string_view name) {
    for (std::string_view unused : {"BZ4_", "B3R4_", "B3R5_", "B9R4_", "B9R5_"})
      if (name.rfind(unused, 0) == 0) return false;
    return true;
  }

  // taskNumber 0: the fields of the whole application, else those of the task shown.
  void FillFields(int taskNumber) {
    for (const ControlSpec& entry : FormControls()) {
      if (!IsTypedField(entry) || !Printable(entry.Name) || (taskNumber > 0) != IsTaskNumberedId(entry.Name)) continue;
      if (!entry.AppliesWhen.empty()) C(entry.AppliesWhen).SetChecked(true);
      if (!entry.EnabledWhen.empty()) C(entry.EnabledWhen).SetChecked(true);
      const std::string value = NextValue(entry, taskNumber);
      C(entry.Name).SetText(value);
      typed.emplace_back(FieldControlName(entry.Name, taskNumber), value);
    }
  }

  void FillTaskChoices(int taskNumber) {
    const std::vector<TTaskListEntry> types = ReadTaskList();
    // Tasks of two types with three sub-tasks each: the first ticks 1 and 3, the second 2.
    const TTaskListEntry& type = types.at(taskNumber == 1 ? 4 : 5);
    C("B1_NazwaZadania").SetItems({type.Name});
    C("B1_NazwaZadania").SetItemIndex(0);
    printed.push_back(type.Name);
    for (int sub = 1; sub <= 3; ++sub) {
      const bool ticked = taskNumber == 1 ? sub != 2 : sub == 2;
      C(FormatText("B1_NazwaZadania_Podzadanie%d", {sub})).SetChecked(ticked);
      (ticked ? printed : notPrinted).push_back(type.SubTasks.at(static_cast<std::size_t>(sub - 1)));
    }
    const std::string threePeriods = ConfigValue(FormatText("PeriodesSelectorPeriod%d", {kPeriods}));
    C("B1_IleLat").SetItems({threePeriods});
    C("B1_IleLat").SetItemIndex(0);
    printed.push_back(threePeriods);
  }

  void FillListTables() {
    C("A9_CzyKorzystal_Tak").SetChecked(true);
    for (const char* table : {"A2_Reprezentanci", "A3_OsobyUpowaznione", "A9_InfoOKorzystaniu", "AZ3_Rachunki"}) {
      const ControlSpec& entry = *FindControlSpec(table);
      TStringGridEx& grid = *C(table).ListGrid();
      const int rows = entry.Name == "AZ3_Rachunki" ? 1 : 2;
      for (int row = 1; row <= rows; ++row)
        for (std::size_t col = 0; col < entry.ListColumns.size(); ++col) {
          const int n = ++counter_;
          std::string text;
          switch (entry.ListColumns[col].Kind) {
            case CellKind::Date: text = FormatText("2022-%2.2d-%2.2d", {1 + n / 28 % 12, 1 + n % 28}); break;
            case CellKind::Cash: text = FormatText("6 %3.3d,%2.2d", {n, n % 100}); break;
            case CellKind::Phone: text = FormatText("22 555 %2.2d %2.2d", {n / 100, n % 100}); break;
            case CellKind::Email: text = FormatText("osoba%d@fundacja.pl", {n}); break;
            case CellKind::IBAN: text = "PL61109010140000071219812874"; break;
            default: text = FormatText("%s k%d w%3.3d", {table, static_cast<int>(col) + 1, n});
          }
          Type(grid, static_cast<int>(col), row, text);
          printed.push_back(grid.Cells(static_cast<int>(col), row));
        }
    }
  }

  // Items of four categories, each with a long calculation and its own amounts.
  void FillBudget(int taskNumber) {
    TStringGridEx costs, summary;
    BuildBudgetGrid(costs, summary);
    ConnectBudget(costs, summary, [](const FieldTexts&) {});
    for (const char* item : {"1.1.1", "2.1.1", "3.2.1", "7.1.1"}) {
      int row = costs.FixedRows();
      while (row < costs.RowCount() && costs.Cells(kNumberColumn, row) != item) ++row;
      if (row == costs.RowCount()) {
        refused.push_back(std::string("no budget item ") + item);
        continue;
      }
      const int n = ++counter_;
      const std::string texts[] = {
          FormatText("Wynagrodzenie koordynatora zadania %d pozycji %s w%3.3d wraz z kosztami pracodawcy", {taskNumber, item, n}),
          FormatText("%d mies. x %d,00 zł x 1 etat w%3.3d, łącznie z rezerwą na nadgodziny i dodatki", {6 + n % 6, 2000 + n, n}),
          FormatText("umowa o pracę w%3.3d", {n})};
      for (int col = kCostNameColumn; col <= 3; ++col) {
        Type(costs, col, row, texts[col - kCostNameColumn]);
        printed.push_back(costs.Cells(col, row));
      }
      for (int col : {kFundColumn, kOwnFinancialColumn, kOwnNonFinancialColumn}) {
        Type(costs, col, row, FormatText("%d%3.3d,%2.2d", {col, n, col}));
        printed.push_back(costs.Cells(col, row));
      }
    }
    pugi::xml_document scratch;
    pugi::xml_node holder = scratch.append_child("div");
    costs.SaveToXHtml(holder);
    C("BZ5_Grid").ExtendedGrid()->LoadFromXHtml(holder);
  }

  // Sub-tasks with long names; the last one planned in the months of the second year.
  void FillSchedule(int task) {
    for (int sub = 0; sub < 3; ++sub) {
      document.AddAZ4SubJob(task);
      const std::string name = FormatText(
          "Podzadanie harmonogramu %d.%d w%3.3d: warsztaty, konsultacje indywidualne i spotkania grupowe dla "
          "uczestników", {task + 1, sub + 1, ++counter_});
      document.SetAZ4SubJobName(task, sub, name);
      printed.push_back(name);
      for (int month = 1 + sub * 6; month <= 3 + sub * 6; ++month)
        document.SetAZ4SubJobMonthChecked(task, sub, std::min(month, 15), true);
    }
  }

  std::vector<std::pair<std::string, std::string>> typed;  // element id and value of every typed field
  int counter_ = 0;
};

}  // namespace wzt::testing
