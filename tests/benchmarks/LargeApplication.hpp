#pragma once
#include "core/grid/StringGridEx.hpp"

#include <pugixml.hpp>
#include <string>

namespace wzt::samples {

// Fills a task budget laid out by BuildBudgetGrid with the given number of items, spread over every
// group of every category, revenue included, and recomputes it.
void FillBudgetItems(TStringGridEx& costs, TStringGridEx& summary, int items);

struct LargeApplicationShape {
  int tasks = 20;
  int budgetRows = 200;   // rows of every task budget table
  int listRows = 30;      // rows of each list table of part A
  int subJobsPerTask = 5;
};

// Builds, from the built-in template, an application with every value field filled, every
// check box checked, sub-tasks with months, and grid tables of the given sizes.
void BuildLargeApplication(pugi::xml_document& doc, const LargeApplicationShape& shape = {});

// The same application as this program saves it: its version and checksum stored, as file bytes.
std::string SavedLargeApplication(const LargeApplicationShape& shape = {});

}  // namespace wzt::samples
