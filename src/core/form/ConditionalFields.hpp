#pragma once
#include "core/form/FormControl.hpp"

#include <string>
#include <unordered_map>

namespace wzt {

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
