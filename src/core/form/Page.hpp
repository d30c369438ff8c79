#pragma once

namespace wzt {

// The pages of the main notebook, in the notebook's order.
enum class Page {
  Welcome,
  Introduction,
  PartA,
  Tasks,  // the task list
  Task,   // part B of the task shown
  AZ2,    // statement 2
  AZ3,    // statement 3
  AZ4,    // the project schedule
  BZ4,    // the task schedule
  BZ5,    // the task budget
  Verification,
};

constexpr int PageIndex(Page page) { return static_cast<int>(page); }

}  // namespace wzt
