#pragma once
#include "core/form/FormControl.hpp"

#include <string>
#include <vector>

namespace wzt {

// One page of the main notebook and the scroll box that holds its fields.
struct PageSpec {
  int Index;
  std::string Name;
  std::string ScrollBox;  // empty for pages without one
};

struct RadioButtonSpec {
  std::string Name;
  std::string Caption;  // the stored answer, exactly
};

// One data control of the form: named after the element it edits.
struct ControlSpec {
  std::string Name;
  ControlKind Kind;
  std::string Container;  // the scroll box it sits in
  std::vector<RadioButtonSpec> RadioButtons;
  int Columns = 0;  // plain grids
};

// The pages of the main notebook, in index order.
const std::vector<PageSpec>& FormPages();

// Every data control of the form, in reading order. Per-task controls carry their base names.
const std::vector<ControlSpec>& FormControls();

// The scroll boxes whose controls follow the current task.
const std::vector<std::string>& TaskContainerNames();

}  // namespace wzt
