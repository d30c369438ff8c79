#pragma once
// What assistive technology (a screen reader, a magnifier) learns about the window beyond what Qt's
// widgets tell it themselves: the names and descriptions of the form's controls from their
// catalogue entries, section headers as headings, the extended grids as tables, and the balloon,
// the notes and refused keys announced as alerts. The window's parts call these hooks where they
// make or change the widgets; everything else lives here.
#include "core/grid/GridTypes.hpp"

#include <QString>
#include <string>
#include <vector>

class QWidget;

namespace wzt {
struct ControlSpec;
struct VerificationEntry;
}  // namespace wzt

namespace wzt::app {

class FieldReports;
class GridWidget;

// Names a control built from its catalogue entry: the widget the document sees, and the row it
// stands in (with its date button or its answers). A refused value marks the field invalid in its
// description until the field's text changes.
void DescribeControl(QWidget& widget, QWidget& row, const ControlSpec& entry, const FieldReports& reports);

// A page of the form is named after its own header, the first of its sections.
void NamePage(QWidget& page, const std::string& scrollBox);

// A section header is a heading.
void MarkAsHeading(QWidget& header);

// An alert: announced whenever it is shown, and again when its name changes while it is shown.
void MarkAsAlert(QWidget& alert);
// Sets an alert's name and description and tells assistive technology to read it out.
void Announce(QWidget& alert, const QString& title, const QString& text);

// A key the field's filter refused, said aloud (the beep alone tells nothing about why).
void AnnounceRefusedKey(QWidget& field);

// The grid's rows, columns or spans changed (no cells given), or the texts of these cells did;
// either may have moved the current cell.
void ReportGridChange(GridWidget& grid, const std::vector<GridPosition>* cells);

// The grid took the focus: its current cell is the one focused.
void ReportGridFocus(GridWidget& grid);

// How an entry of the verification list reads aloud: its outcome, its task, its title and text.
QString SpokenVerificationEntry(const VerificationEntry& entry, const QString& title, const QString& text);

}  // namespace wzt::app
