#include "core/document/DocumentCaches.hpp"

#include "core/text/TextCase.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "core/xml/XmlIterator.hpp"

#include <cstring>
#include <vector>

namespace wzt {
namespace {

bool IsContainer(pugi::xml_node node) {
  return node.type() == pugi::node_element && std::strcmp(node.name(), "container") == 0;
}

}  // namespace

bool IsHolderElement(pugi::xml_node node) {
  if (node.type() != pugi::node_element) return false;
  const char* name = node.name();
  return std::strcmp(name, "container") == 0 || std::strcmp(name, "template") == 0 ||
         std::strcmp(name, "attachment") == 0;
}

void ElementIndex::Insert(pugi::xml_node subtree) {
  for (pugi::xml_node node = subtree; node; node = NextInPreOrder(node, subtree)) {
    if (node.type() != pugi::node_element) continue;
    if (pugi::xml_attribute id = node.attribute("id")) {
      exact_.try_emplace(id.value(), node);
      folded_.try_emplace(FoldAsciiCase(id.value()), node);
    }
  }
}

bool ElementIndex::KnowsAnyIdOf(pugi::xml_node subtree) const {
  for (pugi::xml_node node = subtree; node; node = NextInPreOrder(node, subtree))
    if (pugi::xml_attribute id = node.attribute("id"); id && node.type() == pugi::node_element)
      if (exact_.count(id.value()) || folded_.count(FoldAsciiCase(id.value()))) return true;
  return false;
}

void ElementIndex::BuildIfNeeded(const pugi::xml_document& doc) {
  if (valid_) return;
  exact_.clear();
  folded_.clear();
  // One walk in document order; the first element of each id is kept.
  if (pugi::xml_node root = ElementRoot(doc)) Insert(root);
  valid_ = true;
}

void ElementIndex::Added(pugi::xml_node subtree) {
  if (!valid_) return;
  // An id known before may now have its first element in the new subtree: a new walk decides.
  if (KnowsAnyIdOf(subtree))
    valid_ = false;
  else
    Insert(subtree);
}

pugi::xml_node ElementIndex::Find(const pugi::xml_document& doc, std::string_view id) {
  BuildIfNeeded(doc);
  auto found = exact_.find(std::string(id));
  return found == exact_.end() ? pugi::xml_node() : found->second;
}

pugi::xml_node ElementIndex::FindIgnoringCase(const pugi::xml_document& doc, std::string_view id) {
  BuildIfNeeded(doc);
  auto found = folded_.find(FoldAsciiCase(id));
  return found == folded_.end() ? pugi::xml_node() : found->second;
}

void ChecksumCache::Changed(pugi::xml_node node) {
  // The piece is the one of the top-level element or the chapter holding the node.
  for (pugi::xml_node parent = node.parent(); parent; node = parent, parent = parent.parent()) {
    if (parent.parent().type() == pugi::node_document || IsContainer(parent)) {
      pieces_.erase(node.internal_object());
      return;
    }
  }
}

const CrcPiece& ChecksumCache::PieceOf(pugi::xml_node unit) {
  auto found = pieces_.find(unit.internal_object());
  if (found != pieces_.end()) return found->second;
  return pieces_.emplace(unit.internal_object(), CrcOfSubtree(unit)).first->second;
}

std::string ChecksumCache::Compute(const pugi::xml_document& doc) {
  CrcPiece whole;
  for (pugi::xml_node top = ElementRoot(doc).first_child(); top; top = top.next_sibling()) {
    if (top.type() != pugi::node_element) continue;
    if (!IsContainer(top)) {
      whole.Append(PieceOf(top));
      continue;
    }
    whole.Append(CrcOfNode(top));
    for (pugi::xml_node chapter = top.first_child(); chapter; chapter = chapter.next_sibling())
      if (chapter.type() == pugi::node_element) whole.Append(PieceOf(chapter));
  }
  return FormatCrc(whole.State);
}

}  // namespace wzt
