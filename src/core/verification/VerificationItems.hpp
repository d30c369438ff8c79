#pragma once
#include <string>
#include <string_view>
#include <vector>

// The items of the full verification, written once as data over the names of the form's controls.
namespace wzt {

// The checks of a field, run left to right until the first that fails.
enum class Check {
  F,   // filled
  NA,  // not "(Nie dotyczy)"
  D,   // empty, "(Nie dotyczy)" or a date
  M,   // the same, or an amount of money
  R,   // the same, or a REGON
  N,   // the same, or a NIP
  DV,  // the same, or a DORVA registry number
  P,   // the same (after one leading "+"), or spaces and digits
};

struct ColumnChecks {
  int Column;
  std::vector<Check> Checks;  // of F, NA and P
};

enum class ItemKind {
  Field,                // a field's checks
  Table,                // a table's columns, and at least one entry
  Options,              // at least one answer of a group chosen (every button of the group)
  SubTaskBoxes,         // at least one of the visible sub-task boxes ticked
  ProjectSchedule,      // every task has sub-tasks, every sub-task a month
  Budget,               // a budget filled in, no section over its limit
  BeneficiaryPayments,  // not above the financial contribution of its sheet, then F and M
  FurtherYears,         // the items of every later period that the task plans
};

// When an item runs at all.
enum class ItemCondition { Always, PastGrantsUsed, VatStatementPartTwo, UsesProjectSchedule, UsesTaskSchedule };

struct VerificationItem {
  ItemKind Kind;
  std::string Field;  // the field, table, group or grid, by its base name
  std::vector<Check> Checks;  // Field, and F and M after the limit of BeneficiaryPayments
  std::vector<ColumnChecks> Columns;  // Table
  // The caption the entries name; empty: the field's verification caption in the form description.
  std::string_view Caption = {};
  bool SameCaption = false;  // runs under the caption of the item before it
  ItemCondition Condition = ItemCondition::Always;
};

// Part A and the statements of attachments 2 and 3, in order.
const std::vector<VerificationItem>& ApplicationItems();
// The items of one task, in order; FurtherYears stands for the items of the later periods.
const std::vector<VerificationItem>& TaskItems();
// The nine items of a later period's financing sheet (period 2 to 5).
std::vector<VerificationItem> FurtherYearItems(int period);

}  // namespace wzt
