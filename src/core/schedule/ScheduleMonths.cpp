/*
 * Converts between grid columns and schedule months, and builds the schedule's months from the
 * configuration. Each year's comma-separated labels are appended in order, and the year records
 * the half-open range of columns its months take.
 */
#include "core/schedule/ScheduleMonths.hpp"

#include "core/document/Configuration.hpp"
#include "core/text/StringList.hpp"

namespace wzt {

int ProjectScheduleMonths::MonthOfColumn(int col) const {
  // Column 2 gives month 1; with 12 labels, column 13 gives 12 and column 14 gives 0.
  const int month = col - kFirstMonthColumn + 1;
  return month >= 1 && month <= Count() ? month : 0;
}

ProjectScheduleMonths ReadProjectScheduleMonths(TConfiguration& configuration) {
  ProjectScheduleMonths months;
  const int firstYear = configuration.GetItem("AZ4_PierwszyRok").AsInteger();
  auto addYear = [&](int year, const std::string& labels) {
    // The first column is taken before this year's labels are added and the end after, so a first
    // year of 12 months spans [2, 14).
    const int first = ProjectScheduleMonths::ColumnOfMonth(months.Count() + 1);
    for (const std::string& label : SplitString(',', labels)) months.Labels.push_back(label);
    months.Years.push_back({year, first, ProjectScheduleMonths::ColumnOfMonth(months.Count() + 1)});
  };
  addYear(firstYear, configuration.GetItem("AZ4_Rok1_Miesiace").Value);
  if (configuration.HasItem("AZ4_Rok2_Miesiace"))
    addYear(firstYear + 1, configuration.GetItem("AZ4_Rok2_Miesiace").Value);
  return months;
}

}  // namespace wzt
