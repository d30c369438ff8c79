#include "core/form/ConditionalFields.hpp"

#include "core/form/FieldTexts.hpp"
#include "core/form/FormDescription.hpp"
#include "core/validation/FieldChecks.hpp"

namespace wzt {
namespace {

// The control of a field of the form as it is named while the task is shown.
class TaskFields {
 public:
  TaskFields(FormHost& host, int taskNumber) : host_(host), taskNumber_(taskNumber) {}
  FormControl* Find(std::string_view field) const { return host_.FindControl(FieldControlName(field, taskNumber_)); }
  bool Ticked(std::string_view button) const {
    FormControl* answer = Find(button);
    return answer && answer->Checked();
  }

 private:
  FormHost& host_;
  int taskNumber_;
};

void SetEnabled(FormControl* control, bool enabled) {
  if (control && control->Enabled() != enabled) control->SetEnabled(enabled);
}

void SetTicked(FormControl* control, bool ticked) {
  if (control && control->Checked() != ticked) control->SetChecked(ticked);
}

// Answers that count only under another answer; when they cannot be chosen, "Nie dotyczy" (the
// question's last button) is ticked.
void DependentQuestion(const TaskFields& fields, bool open, const ControlSpec& question) {
  const std::vector<RadioButtonSpec>& buttons = question.RadioButtons;
  for (std::size_t i = 0; i + 1 < buttons.size(); ++i) {
    FormControl* answer = fields.Find(buttons[i].Name);
    SetEnabled(answer, open);
    if (!open) SetTicked(answer, false);
  }
  if (!open) SetTicked(fields.Find(buttons.back().Name), true);
}

// A choice that is always the same: its button ticked, the others disabled.
void FixedChoice(const TaskFields& fields, const ControlSpec& question) {
  for (const RadioButtonSpec& button : question.RadioButtons) {
    FormControl* answer = fields.Find(button.Name);
    const bool chosen = button.Name == question.AlwaysTicked;
    SetEnabled(answer, chosen);
    SetTicked(answer, chosen);
  }
}

bool HoldsEntries(FormControl* grid) {
  ExtendedGridAccess* access = grid ? grid->ExtendedGrid() : nullptr;
  return access && access->HoldsEntries();
}

}  // namespace

void ConditionalFields::SetApplicable(FormControl* field, bool applicable) {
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
  SetEnabled(field, state.enabled);
}

void ConditionalFields::Apply(FormHost& host, int taskNumber) {
  // The questions first: a field may hang on an answer that its question's rule just cleared.
  static const auto rules = [] {
    std::vector<const ControlSpec*> questions, fields;
    for (const ControlSpec& entry : FormControls()) {
      if (!entry.AnswerableWhen.empty() || !entry.AlwaysTicked.empty()) questions.push_back(&entry);
      if (!entry.AppliesWhen.empty() || !entry.EnabledUnless.empty() || !entry.EnabledWhen.empty())
        fields.push_back(&entry);
    }
    questions.insert(questions.end(), fields.begin(), fields.end());
    return questions;
  }();
  const TaskFields fields(host, taskNumber);
  for (const ControlSpec* entry : rules) {
    if (!entry->AlwaysTicked.empty()) {
      FixedChoice(fields, *entry);
    } else if (!entry->AnswerableWhen.empty()) {
      DependentQuestion(fields, fields.Ticked(entry->AnswerableWhen), *entry);
    } else if (!entry->AppliesWhen.empty()) {
      SetApplicable(fields.Find(entry->Name), fields.Ticked(entry->AppliesWhen));
    } else {
      FormControl* control = fields.Find(entry->Name);
      const bool enabled = entry->EnabledWhen.empty() ? !fields.Ticked(entry->EnabledUnless)
                                                      : fields.Ticked(entry->EnabledWhen);
      SetEnabled(control, enabled);
      // An answer that would deny what the table lists cannot be chosen while it lists anything.
      if (!entry->BlocksWhileFilled.empty()) SetEnabled(fields.Find(entry->BlocksWhileFilled), !HoldsEntries(control));
    }
  }
}

}  // namespace wzt
