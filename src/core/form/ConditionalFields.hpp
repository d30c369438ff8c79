#pragma once
#include "core/form/FormControl.hpp"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace wzt {

// A field of part A that applies only under one answer of a question: it is enabled while
// the answer is ticked, and otherwise disabled showing "(Nie dotyczy)".
struct ApplicabilityRule {
  const char* Field;   // "A8_Opis"
  const char* Answer;  // the radio button that makes it apply: "A8_Prowadzi_Tak"
};

// A question whose answers count only under an answer of another question; otherwise its
// answers are disabled and "Nie dotyczy" is ticked.
struct DependentQuestionRule {
  const char* Question;       // the radio panel: "A4_Zalega"
  const char* Yes;            // "A4_Zalega_Tak"
  const char* No;             // "A4_Zalega_Nie"
  const char* NotApplicable;  // "A4_Zalega_NieDotyczy"
  const char* OpenedBy;       // the answer under which it counts: "A4_Zobowiazany_Tak"
};

// The rules, in the order they are applied (a later rule may depend on an earlier one's result).
const std::vector<ApplicabilityRule>& ApplicabilityRules();
const std::vector<DependentQuestionRule>& DependentQuestionRules();

// The answer (a radio button's name) under which a field or a dependent question applies;
// nothing for a field that always applies.
std::optional<std::string> AnswerMakingApply(std::string_view field);

// The fields of part A that apply only under an answer: each is enabled while it applies and
// otherwise disabled showing "(Nie dotyczy)"; dependent answers are enabled and ticked by the
// rules of their questions. The window runs this on every idle pass, and the command-line tool
// before saving, so both store the same application. Only what differs is set.
class ConditionalFields {
 public:
  // taskNumber (1-based, 0 without a task) names the controls of the task shown.
  void Apply(FormHost& host, int taskNumber);

 private:
  void SetApplicable(FormControl* field, bool applicable);

  // What the user had typed before a field stopped applying: it comes back when the field
  // applies again, instead of being lost.
  std::unordered_map<const FormControl*, std::string> typedBefore_;
};

}  // namespace wzt
