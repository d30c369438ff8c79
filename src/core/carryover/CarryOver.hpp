#pragma once
#include "core/validation/Dates.hpp"

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace wzt {

class FormHost;
class TDocument;
struct ControlSpec;

// An earlier application read only as a source of values: whatever version of the program wrote
// it, as long as it can be read as an application.
struct EarlierApplication {
  std::string FileName;
  pugi::xml_document Xml;
  int Tasks = 0;
  bool ChecksumHolds = true;  // the stored checksum matches the content
};

// Reads the file. A file that cannot be read, is no XML, no application or a damaged one fails
// with EFileError or EDocumentError, with a Polish message naming the file.
std::unique_ptr<EarlierApplication> ReadEarlierApplication(const std::string& path);

// Whether a new application takes a field's value from an earlier one: part A whole (the
// applicant, representatives, contact persons, status, activities); of the two statements the
// applicant's name, address, NIP and accounts, never their place, dates and signature; with
// the tasks, every field of each task, its schedules and budget, but not the place, dates and
// signatures of its statements and attachments. Computed fields and what only the window shows
// are never taken: the new application computes them again.
bool IsCarriedOver(const ControlSpec& entry, bool withTasks);

// A value of the earlier application that the new one did not take.
struct RefusedValue {
  std::string Field;    // the element id
  std::string Caption;  // the field as the verification names it
  std::string Value;    // as the earlier application held it
  std::string Reason;   // the check's message, or what the form made of the value
};

// Fills the new, empty application target (its controls on host) with the values of source, by
// control name, as if the user had typed them: each value passes the check the field runs when
// it is left (a refused one stays empty), then every task is settled as the window settles a
// task it shows (conditional fields, computed fields, the budget). With withTasks the new
// application gets as many tasks as the earlier one, with their fields, schedules and budgets.
// Gives the values not taken. The source is not changed.
std::vector<RefusedValue> CarryOver(const EarlierApplication& source, TDocument& target, FormHost& host, bool withTasks,
                                    CalendarDate today);

// What the user is told after the copy: the values not taken, one a line; empty when every value
// was taken.
std::string RefusedValuesMessage(const std::vector<RefusedValue>& refused);

}  // namespace wzt
