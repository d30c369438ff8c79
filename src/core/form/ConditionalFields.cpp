#include "core/form/ConditionalFields.hpp"

#include "core/form/ListTables.hpp"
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

void SetEnabled(FormHost& host, std::string_view name, bool enabled) {
  FormControl* control = host.FindControl(name);
  if (control && control->Enabled() != enabled) control->SetEnabled(enabled);
}

bool HoldsEntries(FormHost& host, std::string_view gridName) {
  FormControl* grid = host.FindControl(gridName);
  ExtendedGridAccess* access = grid ? grid->ExtendedGrid() : nullptr;
  return access && access->HoldsEntries();
}

}  // namespace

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
  SetApplicable(host, "A4_IdDorva", Ticked(host, "A4_Zobowiazany_Tak"));
  DependentQuestion(host, Ticked(host, "A4_Zobowiazany_Tak"), "A4_Zalega_Tak", "A4_Zalega_Nie", "A4_Zalega_NieDotyczy");
  SetApplicable(host, "A4_Kwota", Ticked(host, "A4_Zalega_Tak"));
  SetApplicable(host, "A5_PodstawaZw", Ticked(host, "A5_JestPodatnikiem_Nie"));
  DependentQuestion(host, Ticked(host, "A5_JestPodatnikiem_Tak"), "A5_JestNieupraw_Tak", "A5_JestNieupraw_Nie",
                    "A5_JestNieupraw_NieDotyczy");
  SetApplicable(host, "A5_PodstawaNieObniz", Ticked(host, "A5_JestNieupraw_Tak"));
  SetApplicable(host, "A8_Data", Ticked(host, "A8_Prowadzi_Tak"));
  SetApplicable(host, "A8_Opis", Ticked(host, "A8_Prowadzi_Tak"));
  // Past grants are listed only after answering that there were some, and "Nie" cannot be the
  // answer while the list holds any.
  SetEnabled(host, "A9_CzyKorzystal_Nie", !HoldsEntries(host, kPastGrantsGrid));
  SetEnabled(host, kPastGrantsGrid, Ticked(host, "A9_CzyKorzystal_Tak"));
}

}  // namespace wzt
