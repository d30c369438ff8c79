/*
 * Reads the task list XML into entries: ReadTaskList parses the bytes, walks every zadanie element
 * under the root and EntryOf collects its name, description and sub-task texts. The overload
 * without arguments reads the built-in LISTAZADAN resource.
 */
#include "core/document/TaskList.hpp"

#include "core/Resources.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "core/xml/XmlIterator.hpp"

namespace wzt {
namespace {

std::vector<std::string> SubTasksOf(pugi::xml_node task) {
  std::vector<std::string> subTasks;
  // The loop stops once kMaxSubTasks texts are collected, so a fourth podzadanie and any after it
  // are dropped.
  for (pugi::xml_node subTask = task.child("podzadanie"); subTask && subTasks.size() < kMaxSubTasks;
       subTask = subTask.next_sibling("podzadanie"))
    subTasks.push_back(CollectText(subTask));
  return subTasks;
}

TTaskListEntry EntryOf(pugi::xml_node task) {
  return {CollectText(task.child("nazwa")), CollectText(task.child("opis")), SubTasksOf(task)};
}

}  // namespace

std::vector<TTaskListEntry> ReadTaskList(std::string_view xmlBytes) {
  pugi::xml_document document;
  LoadXmlFromBytes(document, xmlBytes);
  std::vector<TTaskListEntry> entries;
  for (TXmlterator it(document.document_element(), "zadanie", "", itNodeName); !it.End(); it.Next())
    entries.push_back(EntryOf(it.Current()));
  return entries;
}

std::vector<TTaskListEntry> ReadTaskList() { return ReadTaskList(GetResource("LISTAZADAN")); }

}  // namespace wzt
