#include "core/validation/Dates.hpp"

#include "core/text/Format.hpp"
#include "core/text/CharSets.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace wzt {
namespace {

// Reads the parts of a typed date from left to right; spaces before each part are skipped.
class DateScanner {
 public:
  explicit DateScanner(std::string_view text) : text_(text) {}

  // A run of digits; its value stops growing beyond any year so that no run can overflow.
  bool Number(int& value, std::size_t& digitCount) {
    constexpr int kBeyondAnyYear = 100'000;
    SkipSpaces();
    const std::size_t start = pos_;
    value = 0;
    for (; pos_ < text_.size() && IsDigit(text_[pos_]); ++pos_)
      value = std::min(value * 10 + (text_[pos_] - '0'), kBeyondAnyYear);
    digitCount = pos_ - start;
    return digitCount > 0;
  }

  bool Separator() {
    SkipSpaces();
    if (pos_ == text_.size() || text_[pos_] != '-') return false;
    ++pos_;
    return true;
  }

  bool AtEndAfterSpaces() {
    SkipSpaces();
    return pos_ == text_.size();
  }

 private:
  void SkipSpaces() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// A year of one or two digits lies from 50 years before to 49 years after the current year.
int WindowedYear(int year, std::size_t digitCount, int currentYear) {
  if (digitCount > 2) return year;
  const int centuryBase = currentYear - 50;
  const int windowed = year + centuryBase / 100 * 100;
  return windowed < centuryBase ? windowed + 100 : windowed;
}

}  // namespace

CalendarDate Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool IsRealDate(CalendarDate date) {
  if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1) return false;
  const std::chrono::year_month_day checked{std::chrono::year{date.year},
                                            std::chrono::month{static_cast<unsigned>(date.month)},
                                            std::chrono::day{static_cast<unsigned>(std::min(date.day, 32))}};
  return checked.ok();
}

std::string FormatDate(CalendarDate date) { return FormatText("%4.4d-%2.2d-%2.2d", {date.year, date.month, date.day}); }

std::optional<CalendarDate> ReadDateText(std::string_view text, CalendarDate today) {
  DateScanner scanner(text);
  int first = 0, second = 0;
  std::size_t firstDigits = 0, secondDigits = 0;
  if (!scanner.Number(first, firstDigits) || !scanner.Separator() || !scanner.Number(second, secondDigits))
    return std::nullopt;
  CalendarDate date{today.year, first, second};
  if (scanner.Separator()) {
    int third = 0;
    std::size_t thirdDigits = 0;
    if (!scanner.Number(third, thirdDigits)) return std::nullopt;
    date = {WindowedYear(first, firstDigits, today.year), second, third};
    scanner.Separator();  // one more "-" may follow the day
  }
  if (!scanner.AtEndAfterSpaces() || !IsRealDate(date)) return std::nullopt;
  return date;
}

}  // namespace wzt
