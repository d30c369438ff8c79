#include "core/form/ConditionalFields.hpp"

#include "core/validation/FieldChecks.hpp"

namespace wzt {
namespace {

bool Ticked(FormHost& host, const char* name) {
  FormControl* answer = host.FindControl(name);
  return answer && answer->Checked();
}

// Two answers that count only under another answer; when neither can be chosen, "Nie dotyczy".
void DependentQuestion(FormHost& host, bool open, const char* yes, const char* no, const char* notApplicable) {
  for (const char* name : {yes, no}) {
    FormControl* answer = host.FindControl(name);
    if (!answer) continue;
    if (answer->Enabled() != open) answer->SetEnabled(open);
    if (!open && answer->Checked()) answer->SetChecked(false);
  }
  if (FormControl* answer = host.FindControl(notApplicable); answer && !open && !answer->Checked())
    answer->SetChecked(true);
}

// One step of the rules: a field, or a dependent question.
struct RuleStep {
  const ApplicabilityRule* Field = nullptr;
  const DependentQuestionRule* Question = nullptr;
};

const std::vector<RuleStep>& Steps() {
  static const std::vector<RuleStep> steps = [] {
    const auto& fields = ApplicabilityRules();
    const auto& questions = DependentQuestionRules();
    // A4: the number, then the arrears question it opens, then the amount under that question;
    // A5 likewise; A8 has fields only.
    return std::vector<RuleStep>{{&fields[0], nullptr}, {nullptr, &questions[0]}, {&fields[1], nullptr},
                                 {&fields[2], nullptr}, {nullptr, &questions[1]}, {&fields[3], nullptr},
                                 {&fields[4], nullptr}, {&fields[5], nullptr}};
  }();
  return steps;
}

}  // namespace

const std::vector<ApplicabilityRule>& ApplicabilityRules() {
  static const std::vector<ApplicabilityRule> rules = {
      {"A4_IdDorva", "A4_Zobowiazany_Tak"},      {"A4_Kwota", "A4_Zalega_Tak"},
      {"A5_PodstawaZw", "A5_JestPodatnikiem_Nie"}, {"A5_PodstawaNieObniz", "A5_JestNieupraw_Tak"},
      {"A8_Data", "A8_Prowadzi_Tak"},            {"A8_Opis", "A8_Prowadzi_Tak"},
  };
  return rules;
}

const std::vector<DependentQuestionRule>& DependentQuestionRules() {
  static const std::vector<DependentQuestionRule> rules = {
      {"A4_Zalega", "A4_Zalega_Tak", "A4_Zalega_Nie", "A4_Zalega_NieDotyczy", "A4_Zobowiazany_Tak"},
      {"A5_JestNieupraw", "A5_JestNieupraw_Tak", "A5_JestNieupraw_Nie", "A5_JestNieupraw_NieDotyczy",
       "A5_JestPodatnikiem_Tak"},
  };
  return rules;
}

std::optional<std::string> AnswerMakingApply(std::string_view field) {
  for (const ApplicabilityRule& rule : ApplicabilityRules())
    if (field == rule.Field) return rule.Answer;
  for (const DependentQuestionRule& rule : DependentQuestionRules())
    if (field == rule.Question) return rule.OpenedBy;
  return std::nullopt;
}

void ConditionalFields::SetApplicable(FormHost& host, const char* name, bool applicable) {
  FormControl* field = host.FindControl(name);
  if (!field) return;
  std::string text = field->Text();
  EditApplicability state = EditApplicableState(applicable, text);
  if (state.text != text) {
    if (!applicable) {
      typedBefore_[field] = text;
    } else {
      auto typed = typedBefore_.find(field);
      if (typed != typedBefore_.end()) {
        state.text = typed->second;
        typedBefore_.erase(typed);
      }
    }
    field->SetText(state.text);
  }
  if (field->Enabled() != state.enabled) field->SetEnabled(state.enabled);
}

void ConditionalFields::Apply(FormHost& host) {
  for (const RuleStep& step : Steps()) {
    if (step.Field) {
      SetApplicable(host, step.Field->Field, Ticked(host, step.Field->Answer));
    } else {
      const DependentQuestionRule& rule = *step.Question;
      DependentQuestion(host, Ticked(host, rule.OpenedBy), rule.Yes, rule.No, rule.NotApplicable);
    }
  }
}

}  // namespace wzt
