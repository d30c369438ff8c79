#include "core/form/ConditionalFields.hpp"

#include "core/form/FormDescription.hpp"
#include "core/validation/FieldChecks.hpp"

namespace wzt {
namespace {

bool Ticked(FormHost& host, const std::string& name) {
  FormControl* answer = host.FindControl(name);
  return answer && answer->Checked();
}

// Answers that count only under another answer; when they cannot be chosen, "Nie dotyczy" (the
// question's last button) is ticked.
void DependentQuestion(FormHost& host, bool open, const ControlSpec& question) {
  const std::vector<RadioButtonSpec>& buttons = question.RadioButtons;
  for (std::size_t i = 0; i + 1 < buttons.size(); ++i) {
    FormControl* answer = host.FindControl(buttons[i].Name);
    if (!answer) continue;
    if (answer->Enabled() != open) answer->SetEnabled(open);
    if (!open && answer->Checked()) answer->SetChecked(false);
  }
  if (FormControl* answer = host.FindControl(buttons.back().Name); answer && !open && !answer->Checked())
    answer->SetChecked(true);
}

}  // namespace

void ConditionalFields::SetApplicable(FormHost& host, const std::string& name, bool applicable) {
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
  // The questions first: a field may hang on an answer that its question's rule just cleared.
  static const auto rules = [] {
    std::vector<const ControlSpec*> questions, fields;
    for (const ControlSpec& entry : FormControls()) {
      if (!entry.AnswerableWhen.empty()) questions.push_back(&entry);
      if (!entry.AppliesWhen.empty()) fields.push_back(&entry);
    }
    questions.insert(questions.end(), fields.begin(), fields.end());
    return questions;
  }();
  for (const ControlSpec* entry : rules) {
    if (!entry->AnswerableWhen.empty())
      DependentQuestion(host, Ticked(host, entry->AnswerableWhen), *entry);
    else
      SetApplicable(host, entry->Name, Ticked(host, entry->AppliesWhen));
  }
}

}  // namespace wzt
