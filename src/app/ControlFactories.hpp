#pragma once
#include "app/QtControls.hpp"

#include <QString>
#include <memory>
#include <vector>

namespace wzt {
struct ControlSpec;
}

namespace wzt::app {

class QtFormHost;

// How a control's row stands on its page.
enum class RowPlacement {
  BesideCaption,  // in the column of fields, its caption to the left
  Alone,          // across the row, carrying its own caption (a check box)
  UnderCaption,   // across the whole width of the page, under its caption (tables)
};

// What a factory builds from a description entry: the control's adapter over its widget, and the
// widget that stands in the page's row (the field itself, or the field with its companions).
struct BuiltControl {
  std::unique_ptr<QtControl> Control;
  QWidget* Row = nullptr;
};

// Everything the window knows about one kind of control: which description entries it takes, how
// it builds one (its widget, the adapter the document sees, the guard of a field) and how its row
// stands on the page. A new widget for the form is one more factory in the table.
struct ControlFactory {
  ControlKind Kind;
  // Only some entries of the kind (the list tables among the extended grids); null: all of them.
  bool (*Takes)(const ControlSpec& entry) = nullptr;
  RowPlacement Placement = RowPlacement::BesideCaption;
  BuiltControl (*Build)(const ControlSpec& entry, QtFormHost& host) = nullptr;
};

// The factories, narrower ones before the general one of their kind.
const std::vector<ControlFactory>& ControlFactories();

// The first factory that takes the entry; std::logic_error for a kind the window cannot show.
const ControlFactory& FactoryFor(const ControlSpec& entry);

// The caption of an entry: its own, or its name without one.
QString CaptionOf(const ControlSpec& entry);

}  // namespace wzt::app
