/*
 * Maps a field's base name to the control name for the task shown, then reads or writes control
 * texts through FormHost. Missing controls are passed over, and a control whose text already
 * matches is left untouched.
 */
#include "core/form/FieldTexts.hpp"

#include "core/xml/TaskNumbering.hpp"

namespace wzt {

std::string FieldControlName(std::string_view field, int taskNumber) {
  // A taskNumber of 0 or below keeps the base name as it is.
  return taskNumber > 0 ? InsertTaskNumber(field, taskNumber) : std::string(field);
}

void WriteFieldTexts(FormHost& host, const FieldTexts& texts, int taskNumber) {
  for (const FieldText& text : texts) {
    FormControl* control = host.FindControl(FieldControlName(text.Field, taskNumber));
    if (control && control->Text() != text.Text) control->SetText(text.Text);
  }
}

std::string ReadFieldText(FormHost& host, std::string_view field, int taskNumber) {
  FormControl* control = host.FindControl(FieldControlName(field, taskNumber));
  return control ? control->Text() : std::string();
}

}  // namespace wzt
