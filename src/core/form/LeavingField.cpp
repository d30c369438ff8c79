/*
 * Runs the field's exit check. A field with no check, or a read-only field, gets a default
 * FieldExitCheck.
 */
#include "core/form/LeavingField.hpp"

#include "core/form/FormDescription.hpp"

namespace wzt {

FieldExitCheck LeaveField(const ControlSpec& entry, std::string_view text, CalendarDate today) {
  if (!entry.ExitCheck || entry.ReadOnly) return {};
  return CheckFieldOnExit(*entry.ExitCheck, text, today);
}

}  // namespace wzt
