/*
 * Two helpers over the FormControl interface. One empties a control according to its kind. The
 * other walks a control tree depth first without recursion, putting each control before its
 * children.
 */
#include "core/form/FormControl.hpp"

#include <algorithm>

namespace wzt {

void ClearControl(FormControl& control) {
  switch (control.Kind()) {
    case ControlKind::Edit:
    case ControlKind::Memo:
      control.SetText("");
      break;
    case ControlKind::List:
      control.SetItemIndex(-1);
      control.SetText("");
      break;
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
      control.SetChecked(false);
      break;
    case ControlKind::StringGrid:
      if (PlainGridAccess* grid = control.PlainGrid()) {
        // The fixed rows keep their headings. In every data row each column, fixed columns
        // included, is emptied before the grid shrinks to one data row.
        for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
          for (int col = 0; col < grid->ColCount(); ++col) grid->SetCell(col, row, "");
        grid->SetRowCount(grid->FixedRows() + 1);
      }
      break;
    case ControlKind::ExtendedGrid:
      if (ExtendedGridAccess* grid = control.ExtendedGrid()) grid->ClearDataRows();
      break;
    case ControlKind::Container:
      control.ScrollToTopLeft();
      break;
    case ControlKind::Label:
    case ControlKind::RadioPanel:
      break;
  }
}

std::vector<FormControl*> ControlsBelow(FormControl& root) {
  std::vector<FormControl*> found;
  std::vector<FormControl*> pending = root.Children();
  // pending is a stack read from its back, so reversing the children puts the first child on top.
  // Example: children A and B, with A holding A1 and A2, come out as A, A1, A2, B.
  std::reverse(pending.begin(), pending.end());
  while (!pending.empty()) {
    FormControl* control = pending.back();
    pending.pop_back();
    found.push_back(control);
    std::vector<FormControl*> children = control->Children();
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return found;
}

}  // namespace wzt
