#pragma once
#include "core/validation/Dates.hpp"
#include "core/verification/VerificationEntry.hpp"
#include "core/verification/VerificationItems.hpp"

#include <string>
#include <vector>

namespace wzt {

class FormHost;
class TDocument;
class TConfiguration;
class TStringGridEx;

// What the verification tells the one who runs it: the window maps it to its progress bar, its
// list and its event loop; the tool collects the entries.
class VerificationObserver {
 public:
  virtual ~VerificationObserver() = default;
  virtual void Started(int maximumSteps) { (void)maximumSteps; }
  // Before every item: a window processes its pending events and steps its progress bar.
  virtual void ItemBegins() {}
  // After a task was selected and its type's sub-task boxes shown.
  virtual void TaskSelected(int task) { (void)task; }
  virtual void EntryAdded(const VerificationEntry& entry) { (void)entry; }
};

// The full verification of an application: every item of part A and the statements, then every
// task's items with the task read into the fields. It never changes a value; it reads the fields
// of the host after storing them into the document once. The last task stays selected.
class Verification {
 public:
  Verification(TDocument& document, FormHost& host, TConfiguration& configuration, CalendarDate today,
               VerificationObserver& observer);

  // Runs every item; Passed when no error entry was made.
  VerificationStatus Run();

  const std::vector<VerificationEntry>& Entries() const { return entries_; }
  int ErrorCount() const;
  int CorrectCount() const;
  // The number of progress steps announced at the start.
  int MaximumSteps() const;

 private:
  void RunItems(const std::vector<VerificationItem>& items);
  void RunItem(const VerificationItem& item);
  void BeginEntry(const VerificationItem& item);
  bool Applies(ItemCondition condition);

  void VerifyField(const VerificationItem& item);
  bool PassesChecks(const std::string& field, const std::vector<Check>& checks);
  void VerifyTable(const VerificationItem& item);
  void VerifyOptions(const std::string& group, const std::vector<std::string>& buttons);
  void VerifySubTaskBoxes(const VerificationItem& item);
  void VerifyBeneficiaryPayments(const VerificationItem& item);
  void VerifySchedule(const VerificationItem& item);
  void VerifyBudget(const VerificationItem& item);
  void RunFurtherYears();

  std::string Text(const std::string& field);
  bool Ticked(const std::string& button);
  int ChosenPeriodIndex() const;  // of B1_IleLat in the task shown; -1 when none is chosen
  int TaskNumber() const;   // 1-based, 0 without a task selected

  void AddError(const std::string& field, const std::string& description);
  void AddTableError(const std::string& table, const std::string& description);
  void AddCorrect(const std::string& text);
  // An entry about one cell of a table names the cell's row and column; other entries none (-1).
  void Add(EntryKind kind, std::string_view title, std::string text, const std::string& field, int row = -1,
           int column = -1);

  TDocument& document_;
  FormHost& host_;
  TConfiguration& configuration_;
  CalendarDate today_;
  VerificationObserver& observer_;
  std::string caption_;
  int verifiedTask_ = -1;
  bool tableFailed_ = false;
  std::vector<VerificationEntry> entries_;
};

// The months of the project schedule: those of the first year, then those of the second, when
// the configuration names them.
int ProjectScheduleMonthCount(TConfiguration& configuration);

}  // namespace wzt
