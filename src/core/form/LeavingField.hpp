#pragma once
#include "core/validation/FieldChecks.hpp"

#include <string_view>

namespace wzt {

struct ControlSpec;

// The step of leaving a field of the form: its check on leaving, if it has one, over the text as
// it stands. A money amount comes back in the money format ("1250" becomes "1 250,00 zł"); a text
// the check refuses stays as typed, with the message the window shows. The window runs it when a
// field loses the focus and the tool on every value it sets, so one text is stored one way.
FieldExitCheck LeaveField(const ControlSpec& entry, std::string_view text, CalendarDate today);

}  // namespace wzt
