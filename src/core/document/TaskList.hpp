#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wzt {

// One task type an applicant may choose, from the built-in LISTAZADAN document.
struct TTaskListEntry {
  std::string Name;                  // what the task choice list shows and the document stores
  std::string Description;
  std::vector<std::string> SubTasks;  // at most kMaxSubTasks
};

inline constexpr std::size_t kMaxSubTasks = 3;  // the window has three sub-task check boxes

// Every zadanie element in document order: the text of its first nazwa, its first opis and its
// first kMaxSubTasks podzadanie children; a missing child gives the empty text.
// Throws EXmlParseError when the bytes are not XML.
std::vector<TTaskListEntry> ReadTaskList(std::string_view xmlBytes);

// The built-in task list.
std::vector<TTaskListEntry> ReadTaskList();

}  // namespace wzt
