#pragma once
#include "core/form/FieldTexts.hpp"
#include "core/form/FormControl.hpp"
#include "core/validation/BalloonHint.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The sums the idle pass keeps on the per-period sheets of a task: the B3 table of beneficiaries
// of every period and the totals of the B9 financing of periods 2 to 5 (period 1 follows the
// budget). Malformed inputs never stop them: they count as 0.
namespace wzt {

// The text of a field of the current task, by its base name ("B9R2_KosztyInwest").
using FieldReader = std::function<std::string(std::string_view field)>;

// The computed cells of the B3 table of a period (1 to 5): the row sums P_1_5 and P_2_5, the
// column sums P_3_2 to P_3_4 and P_3_5; inputs are whole numbers, sums plain decimals.
FieldTexts B3PeriodSums(int period, const FieldReader& read);

// The totals of a B9 sheet of period 2 to 5, in the order they are computed: B.2 = volunteers +
// in kind, B = B.1 + B.2, C = C.1 + C.2, A = B + C. Operands are amounts, results in the money
// format; B and A add the results above them as written (rounded to grosze).
FieldTexts B9PeriodTotals(int period, const FieldReader& read);

// Both, for every period, read from and written into the fields of the current task (taskNumber
// 1-based); a field is touched only when its text changes.
void RecomputePeriodSums(FormHost& host, int taskNumber);

// Whether the beneficiaries' payments (a part of B.1) exceed the financial contribution B.1 of
// their sheet, on the exact amounts; a text that is no amount counts as 0, equal amounts pass.
bool PaymentsExceedContribution(std::string_view financialContribution, std::string_view beneficiaryPayments);

// The two watched fields of a B9 sheet: the beneficiaries' payments are part of B.1 and may not
// exceed it.
enum class WatchedFinancingField { BeneficiaryPayments, FinancialContribution };

// The hint shown at the changed field, without moving the focus, when B.1 is less than the
// payments (equal amounts pass); nothing while a balloon already points at that field.
std::optional<BalloonHint> BeneficiaryPaymentsHint(WatchedFinancingField changed, std::string_view financialContribution,
                                                   std::string_view beneficiaryPayments, bool balloonAtField);

}  // namespace wzt
