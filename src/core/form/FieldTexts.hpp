#pragma once
#include "core/form/FormControl.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace wzt {

// A value the core computed for a field of the form, by the field's base name ("B9_LaczneKoszty").
struct FieldText {
  std::string Field;
  std::string Text;
  friend bool operator==(const FieldText&, const FieldText&) = default;
};
using FieldTexts = std::vector<FieldText>;

// The name of a field's control: per-task fields carry the task number (1-based) as their second
// part while their task is shown; taskNumber 0 leaves the name as it is.
std::string FieldControlName(std::string_view field, int taskNumber);

// Writes each text into its control, touching a control only when its text differs; a field
// without a control is skipped.
void WriteFieldTexts(FormHost& host, const FieldTexts& texts, int taskNumber = 0);

// The text of a field's control; empty when there is none.
std::string ReadFieldText(FormHost& host, std::string_view field, int taskNumber = 0);

}  // namespace wzt
