/*
 * Walks the subtree of a pugixml node in pre-order and keeps only the nodes that pass the mode's
 * filter. RemoveMatchingNodes uses that walk to collect matches, emptying each one as it is found
 * so the walk never visits its descendants, and detaches the matches only after the walk ends.
 */
#include "core/xml/XmlIterator.hpp"

#include "core/xml/XmlHelpers.hpp"

#include <cstring>

namespace wzt {

pugi::xml_node NextInPreOrder(pugi::xml_node node, pugi::xml_node root) {
  if (pugi::xml_node child = node.first_child()) return child;
  // Climbing stops at root, so the walk never leaves root's subtree; a childless root yields an
  // empty node at once.
  while (node && node != root) {
    if (pugi::xml_node sibling = node.next_sibling()) return sibling;
    node = node.parent();
  }
  return {};
}

TXmlterator::TXmlterator(pugi::xml_node root, std::string_view matchText, std::string_view matchAttribute,
                         TXmltMode mode)
    : root_(root), current_(root), matchText_(matchText), matchAttribute_(matchAttribute), mode_(mode) {
  // With an empty root, current_ stays empty and End() is true from the start.
  if (root_) Next();
}

void TXmlterator::Next() {
  do {
    current_ = NextInPreOrder(current_, root_);
  } while (current_ && !Matches(current_));
}

bool TXmlterator::Matches(pugi::xml_node node) const {
  switch (mode_) {
    case itAny:
      return true;
    case itElement:
      return node.type() == pugi::node_element;
    case itNodeName:
      return node.type() == pugi::node_element && matchText_ == node.name();
    case itHasAttribute:
      return static_cast<bool>(node.attribute(matchAttribute_.c_str()));
    case itAttributeValue: {
      pugi::xml_attribute attribute = node.attribute(matchAttribute_.c_str());
      return attribute && matchText_ == attribute.value();
    }
    case itClass:
      return HasClass(node, matchText_);
  }
  // Reached only for a mode value outside the enum.
  return false;
}

std::size_t RemoveMatchingNodes(pugi::xml_node root, std::string_view matchText, std::string_view matchAttribute,
                                TXmltMode mode) {
  std::vector<pugi::xml_node> found;
  for (TXmlterator it(root, matchText, matchAttribute, mode); !it.End(); it.Next()) {
    pugi::xml_node node = it.Current();
    // Emptying the match keeps the walk from descending into it.
    RemoveChildren(node);
    found.push_back(node);
  }
  // Detaching waits until the walk is over, because Next() steps from the current node through its
  // sibling and parent links.
  for (pugi::xml_node node : found) RemoveNode(node);
  return found.size();
}

}  // namespace wzt
