#pragma once
#include <string>
#include <vector>

namespace wzt {

class TConfiguration;

// One year of the project schedule and the grid columns of its months, [FirstColumn, EndColumn).
struct ScheduleYear {
  int Year = 0;
  int FirstColumn = 0;
  int EndColumn = 0;
};

// The months of the project schedule as the competition's configuration lists them: the first
// year's months, then the second year's when the configuration names any. Month m (from 1) is
// shown in grid column m + 1.
struct ProjectScheduleMonths {
  static constexpr int kFirstMonthColumn = 2;
  std::vector<std::string> Labels;
  std::vector<ScheduleYear> Years;

  int Count() const { return static_cast<int>(Labels.size()); }
  // The month shown in a grid column; 0 for a column that shows none.
  int MonthOfColumn(int col) const;
  static int ColumnOfMonth(int month) { return month + kFirstMonthColumn - 1; }
};

ProjectScheduleMonths ReadProjectScheduleMonths(TConfiguration& configuration);

// A month's tick as a grid cell shows it.
inline constexpr const char* kTickedMonth = "X";

}  // namespace wzt
