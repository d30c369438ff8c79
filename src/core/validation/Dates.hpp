#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace wzt {

// A day of the Gregorian calendar. "Today" is always passed in, so that every rule that depends
// on it can be tested for any day.
struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;
  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// The local date of the computer.
CalendarDate Today();

// Years 1 to 9999, months 1 to 12, the day within its month (leap years by the Gregorian rule).
bool IsRealDate(CalendarDate date);

// "yyyy-MM-dd", the year with at least four digits: "2009-11-30", "0009-01-05".
std::string FormatDate(CalendarDate date);

// The date a user typed, read as "year-month-day":
// - three numbers separated by "-"; spaces may stand before each number and each "-", and one
//   more "-" and spaces may follow the last number;
// - two numbers alone are month and day of today's year;
// - a year of one or two digits is the year with those final digits from 50 years before to 49
//   years after today's year ("09" in 2025 is 2009, "75" is 1975, "74" is 2074); longer years
//   are taken as written;
// - the result must be a real date.
// Nothing when the text is not such a date.
std::optional<CalendarDate> ReadDateText(std::string_view text, CalendarDate today);

}  // namespace wzt
