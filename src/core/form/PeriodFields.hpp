#pragma once
#include <string>
#include <string_view>

// Names of the per-period fields of sections B3 (beneficiaries) and B9 (financing). Period 1's
// fields carry the prefix "B3_" and "B9_", periods 2 to 5 "B3R2_" ... "B9R5_".
namespace wzt {

inline constexpr int kPeriodSheets = 5;

// "B9" for period 1, "B9R3" for period 3; likewise for "B3".
std::string PeriodPrefix(std::string_view section, int period);

// The prefix, "_" and the suffix: PeriodField("B9", 3, "KosztyInwest") is "B9R3_KosztyInwest".
std::string PeriodField(std::string_view section, int period, std::string_view suffix);

// The twelve money fields of a B9 sheet.
inline constexpr std::string_view kTotalCost = "CalkowityKoszt";
inline constexpr std::string_view kOwnContribution = "WkladWlasny";
inline constexpr std::string_view kEligibleCosts = "LaczneKoszty";            // A = B + C
inline constexpr std::string_view kOwnEligibleContribution = "WkladWlasny2";  // B = B.1 + B.2
inline constexpr std::string_view kFinancialContribution = "WysSrotFinans";   // B.1
inline constexpr std::string_view kBeneficiaryPayments = "WysSrotFinansBenefi";
inline constexpr std::string_view kNonFinancialContribution = "WartWkladuNiefinans";  // B.2
inline constexpr std::string_view kVolunteerWork = "WartWkladuNiefinansWolont";
inline constexpr std::string_view kInKindContribution = "WartWkladuRzecz";
inline constexpr std::string_view kRequestedFunding = "WnioskowanaKwota";  // C = C.1 + C.2
inline constexpr std::string_view kCurrentCosts = "KosztyBiezace";        // C.1
inline constexpr std::string_view kInvestmentCosts = "KosztyInwest";      // C.2

}  // namespace wzt
