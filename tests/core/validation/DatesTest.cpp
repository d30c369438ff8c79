// The date rule: what a user may type as a date, read against an injected "today".
#include "core/validation/Dates.hpp"

#include <gtest/gtest.h>

namespace wzt {
namespace {

// Today is fixed so the readings that depend on it stay the same. A month-day text such as "01-05"
// takes this year and becomes 2025-01-05, and two-digit years are placed around 2025.
constexpr CalendarDate kToday{2025, 6, 15};

// Accepted forms are years of one to four digits, also behind leading zeros, a month and day of
// one or two digits, spaces around the hyphens, leading spaces and one trailing hyphen. Refused
// are slashes, impossible days such as 1900-02-29, year 0 or 10000, doubled hyphens and any
// trailing text.
TEST(ReadDateText, ReadsYearMonthDayInTheFormsUsersType) {
  const struct {
    const char* text;
    std::optional<CalendarDate> date;
  } cases[] = {
      {"2009-11-30", CalendarDate{2009, 11, 30}},
      {"2009-1-5", CalendarDate{2009, 1, 5}},
      {"09-01-05", CalendarDate{2009, 1, 5}},
      {"9-1-5", CalendarDate{2009, 1, 5}},
      {"2009 - 01 - 05", CalendarDate{2009, 1, 5}},
      {"2009-01-05-", CalendarDate{2009, 1, 5}},
      {"2009-01-05 - ", CalendarDate{2009, 1, 5}},
      {"  2009-01-05", CalendarDate{2009, 1, 5}},
      {"0009-01-05", CalendarDate{9, 1, 5}},
      {"02009-01-05", CalendarDate{2009, 1, 5}},
      {"01-05", CalendarDate{2025, 1, 5}},
      {"2024-02-29", CalendarDate{2024, 2, 29}},
      {"2000-02-29", CalendarDate{2000, 2, 29}},
      {"9999-12-31", CalendarDate{9999, 12, 31}},
      {"2009-02-30", std::nullopt},
      {"1900-02-29", std::nullopt},
      {"2023-02-29", std::nullopt},
      {"2009/01/05", std::nullopt},
      {"2009-13-01", std::nullopt},
      {"2009-00-10", std::nullopt},
      {"2009-01-00", std::nullopt},
      {"0000-01-05", std::nullopt},
      {"10000-01-05", std::nullopt},
      {"2009-01-05--", std::nullopt},
      {"2009-01-05x", std::nullopt},
      {"01-05-", std::nullopt},
      {"2009", std::nullopt},
      {"2009-", std::nullopt},
      {"-2009-01-05", std::nullopt},
      {"2009--01-05", std::nullopt},
      {"2009-01-99999999999999999999", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto date = ReadDateText(c.text, kToday);
    EXPECT_EQ(date.has_value(), c.date.has_value()) << c.text;
    // A case that expects no date checks only that none came back, and dates are compared through
    // their formatted text.
    if (date && c.date) {
      EXPECT_EQ(FormatDate(*date), FormatDate(*c.date)) << c.text;
    }
  }
}

// With today in 2025, "75" becomes 1975 because 2075 would lie fifty years ahead, while "74"
// becomes 2074. Three or more digits are read as the year itself, so "075" is year 75.
TEST(ReadDateText, TwoDigitYearsLieFromFiftyYearsBeforeToFortyNineAfterToday) {
  const struct {
    const char* yearText;
    int currentYear;
    int year;
  } cases[] = {
      {"75", 2025, 1975}, {"74", 2025, 2074}, {"00", 2025, 2000}, {"99", 2025, 1999},
      {"50", 2000, 1950}, {"49", 2000, 2049}, {"0", 2049, 2000},  {"99", 2049, 1999},
      {"98", 2049, 2098}, {"100", 2025, 100}, {"075", 2025, 75},
  };
  for (const auto& c : cases) {
    const auto date = ReadDateText(std::string(c.yearText) + "-03-04", {c.currentYear, 1, 1});
    ASSERT_TRUE(date.has_value()) << c.yearText;
    EXPECT_EQ(date->year, c.year) << c.yearText << " in " << c.currentYear;
  }
}

TEST(FormatDate, WritesFourDigitYearAndTwoDigitMonthAndDay) {
  EXPECT_EQ(FormatDate({2009, 11, 30}), "2009-11-30");
  // Years below 1000 are padded with zeros to four digits.
  EXPECT_EQ(FormatDate({9, 1, 5}), "0009-01-05");
}

TEST(IsRealDate, KnowsMonthLengthsAndLimits) {
  EXPECT_TRUE(IsRealDate({1, 1, 1}));
  EXPECT_TRUE(IsRealDate({2024, 4, 30}));
  EXPECT_FALSE(IsRealDate({2024, 4, 31}));
  EXPECT_FALSE(IsRealDate({2024, -1, 1}));
  EXPECT_FALSE(IsRealDate({2024, 1, 300}));
  EXPECT_FALSE(IsRealDate({-5, 1, 1}));
  // Only checks that the clock's date is a real one, so the result does not depend on the day the
  // test runs.
  EXPECT_TRUE(IsRealDate(Today()));
}

}  // namespace
}  // namespace wzt
