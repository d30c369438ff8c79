#pragma once
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace wzt {

enum TXmltMode { itAny = 0, itElement = 1, itNodeName = 2, itHasAttribute = 3, itAttributeValue = 4, itClass = 5 };

// The node after `node` in a pre-order walk of the subtree of `root` (root itself excluded), or
// an empty node at the end. Children are read afresh, so the walk tolerates changes below the
// node it stands on.
pugi::xml_node NextInPreOrder(pugi::xml_node node, pugi::xml_node root);

// Depth-first, document-order walk over the nodes below root (never root itself) that match a
// filter. Stands on the first match after construction.
class TXmlterator {
 public:
  TXmlterator(pugi::xml_node root, std::string_view matchText, std::string_view matchAttribute, TXmltMode mode);

  void Next();
  bool End() const { return !current_; }
  pugi::xml_node Current() const { return current_; }

 private:
  bool Matches(pugi::xml_node node) const;

  pugi::xml_node root_;
  pugi::xml_node current_;
  std::string matchText_;
  std::string matchAttribute_;
  TXmltMode mode_;
};

// Collect-and-remove: every node below root matching the filter is taken out, with everything
// below it (a match inside a match is taken out with its ancestor). Returns how many were removed.
std::size_t RemoveMatchingNodes(pugi::xml_node root, std::string_view matchText, std::string_view matchAttribute,
                                TXmltMode mode);

}  // namespace wzt
