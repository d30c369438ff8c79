#pragma once

#include <QWidget>
#include <string>

class QScrollArea;
class QStackedWidget;

namespace wzt::app {

// The nearest widget above `widget` of the given kind (its page, its notebook), or null.
template <typename Ancestor>
Ancestor* EnclosingWidget(const QWidget& widget) {
  for (QWidget* parent = widget.parentWidget(); parent; parent = parent->parentWidget())
    if (auto* found = qobject_cast<Ancestor*>(parent)) return found;
  return nullptr;
}

// A field a user types into or chooses in: single- and multi-line text, drop-down lists.
bool IsTextField(QWidget* widget);

// The scroll area of the notebook page that holds a widget, or null when the widget is on no
// page or on one without a scroll area.
QScrollArea* NotebookPageOf(const QStackedWidget& notebook, QWidget* widget);

// Scrolls a page fully left and brings a section header to its top in visible steps.
void ScrollPanelIntoView(QScrollArea& page, QWidget& header);

// The notebook's shown page at its sizes, scrolled fully left and to the section header named
// (to its top without one).
void ScrollShownPage(QStackedWidget& notebook, const std::string& header);

// The notebook's shown page at its sizes, scrolled fully left where it stands vertically.
void ScrollShownPageLeft(QStackedWidget& notebook);

// Scrolls a page by one wheel movement (120 per notch, positive away from the user) in three
// visible steps.
void SmoothWheelScroll(QScrollArea& page, int wheelAmount);

// Sizes the free-text fields inside `container` to their text and colours every field by its
// state (focused, empty, filled, disabled). With `animate` each pass moves a field's height a
// sixth of the way; returns whether some field still has further to go. A focused field keeps
// its place on screen while the fields above it change height.
bool LayoutPass(QWidget& container, bool animate);

}  // namespace wzt::app
