/*
 * Rewrites the task number inside element ids. Only ids that IsTaskNumberedId accepts are split on
 * "_" and changed. NumberTaskSubtree inserts the number into a copied subtree. RenumberTaskSubtree
 * replaces the number already there.
 */
#include "core/xml/TaskNumbering.hpp"

#include "core/text/StringList.hpp"
#include "core/xml/XmlIterator.hpp"

#include <string>

namespace wzt {
namespace {

template <typename ChangeParts>
std::string ChangeTaskPart(std::string_view id, ChangeParts change) {
  if (!IsTaskNumberedId(id)) return std::string(id);
  StringList parts = SplitString('_', id);
  change(parts);
  return JoinStrings('_', parts);
}

template <typename ChangeId>
void ChangeSubtreeIds(pugi::xml_node root, ChangeId change) {
  // The pre-order walk starts at the root, so the root's own id changes too.
  for (pugi::xml_node node = root; node; node = NextInPreOrder(node, root)) {
    pugi::xml_attribute id = node.attribute("id");
    if (id) id.set_value(change(id.value()).c_str());
  }
}

}  // namespace

bool IsTaskNumberedId(std::string_view id) {
  return !id.empty() && id.front() == 'B' && id.find('_') != std::string_view::npos;
}

std::string InsertTaskNumber(std::string_view id, int taskNumber) {
  return ChangeTaskPart(id, [&](StringList& parts) { parts.insert(parts.begin() + 1, std::to_string(taskNumber)); });
}

std::string ReplaceTaskNumber(std::string_view id, int taskNumber) {
  return ChangeTaskPart(id, [&](StringList& parts) { parts[1] = std::to_string(taskNumber); });
}

void NumberTaskSubtree(pugi::xml_node root, int taskNumber) {
  pugi::xml_attribute rootId = root.attribute("id");
  // The rename runs before the numbering, so the new id is itself numbered: for task 3,
  // "ChapterB_Template" ends as "B_3_Chapter".
  if (rootId && std::string_view(rootId.value()) == "ChapterB_Template") rootId.set_value("B_Chapter");
  ChangeSubtreeIds(root, [&](std::string_view id) { return InsertTaskNumber(id, taskNumber); });
}

void RenumberTaskSubtree(pugi::xml_node root, int taskNumber) {
  ChangeSubtreeIds(root, [&](std::string_view id) { return ReplaceTaskNumber(id, taskNumber); });
}

}  // namespace wzt
