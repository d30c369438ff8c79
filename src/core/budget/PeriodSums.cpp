/*
 * Computes the derived fields of the per-period sheets as lists of sum steps run by SumInOrder,
 * which reads each operand from an earlier step's result or from the task's fields and returns the
 * new texts for the caller to write. The B3 steps use whole numbers, the B9 steps money amounts.
 * RecomputePeriodSums runs both for each period, leaving the B9 sheet of period 1 to the budget.
 * The last two functions decide the hint shown when the beneficiaries' payments exceed the
 * financial contribution.
 */
#include "core/budget/PeriodSums.hpp"

#include "core/form/PeriodFields.hpp"
#include "core/text/NumberText.hpp"
#include "core/validation/Amounts.hpp"
#include "core/validation/Messages.hpp"

#include <vector>

namespace wzt {
namespace {

// One computed field and the fields it adds up, by suffix.
struct SumStep {
  std::string_view Target;
  std::vector<std::string_view> Operands;
};

// How the fields of a section are read and written; sums are exact.
struct NumberFormat {
  Decimal (*Read)(std::string_view text);
  std::string (*Write)(const Decimal& value);
};

// Text that is not a whole number counts as 0.
Decimal WholeNumber(std::string_view text) { return Decimal::FromInteger(ReadLongIntegerText(text).value_or(0)); }
// Every digit of the whole number, however large the sum.
std::string WholeNumberText(const Decimal& value) {
  // Written as bare digits with a sign and no grouping, so 1 234 567 gives "1234567".
  const Decimal::Fixed whole = value.Rounded(0);
  return (whole.Negative ? "-" : "") + whole.IntegerDigits;
}
std::string MoneyText(const Decimal& value) { return FormatCash(value); }
constexpr NumberFormat kWholeNumbers{WholeNumber, WholeNumberText};
constexpr NumberFormat kAmounts{CashAmountDef, MoneyText};

// Computes the steps in order; a step reads what the steps before it wrote, as written.
FieldTexts SumInOrder(std::string_view section, int period, const std::vector<SumStep>& steps, NumberFormat format,
                      const FieldReader& read) {
  FieldTexts written;
  // An operand computed by an earlier step is read back from its written text, not from the exact
  // sum, so a later step adds it as rounded and written.
  auto valueOf = [&](std::string_view suffix) {
    const std::string field = PeriodField(section, period, suffix);
    for (const FieldText& earlier : written)
      if (earlier.Field == field) return format.Read(earlier.Text);
    return format.Read(read(field));
  };
  for (const SumStep& step : steps) {
    Decimal sum;
    for (std::string_view operand : step.Operands) sum += valueOf(operand);
    written.push_back({PeriodField(section, period, step.Target), format.Write(sum)});
  }
  return written;
}

}  // namespace

FieldTexts B3PeriodSums(int period, const FieldReader& read) {
  // The 3_5 step comes last because it adds 1_5 and 2_5, which the first two steps compute.
  static const std::vector<SumStep> steps = {
      {"1_5", {"1_1", "1_2", "1_3", "1_4"}},
      {"2_5", {"2_2", "2_3", "2_4"}},
      {"3_2", {"1_2", "2_2"}},
      {"3_3", {"1_3", "2_3"}},
      {"3_4", {"1_4", "2_4"}},
      {"3_5", {"1_5", "2_5"}},
  };
  return SumInOrder("B3", period, steps, kWholeNumbers, read);
}

FieldTexts B9PeriodTotals(int period, const FieldReader& read) {
  // Steps run top to bottom: B.2 is computed before B adds it, and B and C before A adds them.
  static const std::vector<SumStep> steps = {
      {kNonFinancialContribution, {kVolunteerWork, kInKindContribution}},
      {kOwnEligibleContribution, {kFinancialContribution, kNonFinancialContribution}},
      {kRequestedFunding, {kCurrentCosts, kInvestmentCosts}},
      {kEligibleCosts, {kOwnEligibleContribution, kRequestedFunding}},
  };
  return SumInOrder("B9", period, steps, kAmounts, read);
}

void RecomputePeriodSums(FormHost& host, int taskNumber) {
  const FieldReader read = [&](std::string_view field) { return ReadFieldText(host, field, taskNumber); };
  for (int period = 1; period <= kPeriodSheets; ++period) {
    WriteFieldTexts(host, B3PeriodSums(period, read), taskNumber);
    // Period 1's B9 totals come from RecomputeBudget, so only periods 2 and up are summed here;
    // the B3 sums run for every period.
    if (period > 1) WriteFieldTexts(host, B9PeriodTotals(period, read), taskNumber);
  }
}

bool PaymentsExceedContribution(std::string_view financialContribution, std::string_view beneficiaryPayments) {
  // Compared as exact amounts, so 100,00 against 100,00 passes and 100,00 against 100,01 does not.
  return CashAmountDef(financialContribution) < CashAmountDef(beneficiaryPayments);
}

std::optional<BalloonHint> BeneficiaryPaymentsHint(WatchedFinancingField changed, std::string_view financialContribution,
                                                   std::string_view beneficiaryPayments, bool balloonAtField) {
  // A balloon already at the field is left alone, so the hint is not shown twice.
  if (balloonAtField) return std::nullopt;
  if (!PaymentsExceedContribution(financialContribution, beneficiaryPayments)) return std::nullopt;
  // The wording follows the field that changed: at the payments it says they may not be higher, at
  // the contribution that it may not be lower.
  const std::string_view text =
      changed == WatchedFinancingField::BeneficiaryPayments
          ? "Suma w tym polu nie może być wyższa niż suma w polu \"B.1. Wysokość środków finansowych:\"."
          : "Suma w tym polu nie może być niższa niż suma w polu \"W tym wpłaty i opłaty beneficjentów ostatecznych "
            "zadania:\".";
  return BalloonHint{std::string(kHintTitle), HintIcon::Information, std::string(text)};
}

}  // namespace wzt
