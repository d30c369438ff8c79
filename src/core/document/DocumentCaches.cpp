#include "core/document/DocumentCaches.hpp"

#include "core/text/TextCase.hpp"
#include "core/xml/XmlHelpers.hpp"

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

void ElementIndex::BuildIfNeeded(const pugi::xml_document& doc) {
  if (valid_) return;
  exact_.clear();
  folded_.clear();
  // Children of each holder in document order: a stack of holders, each walked in full before
  // the next sibling of its parent, keeps first-in-document-order for duplicate ids.
  std::vector<pugi::xml_node> stack;
  if (pugi::xml_node root = ElementRoot(doc)) stack.push_back(root.first_child());
  while (!stack.empty()) {
    pugi::xml_node node = stack.back();
    if (!node) {
      stack.pop_back();
      continue;
    }
    stack.back() = node.next_sibling();
    if (node.type() != pugi::node_element) continue;
    if (pugi::xml_attribute id = node.attribute("id")) {
      exact_.try_emplace(id.value(), node);
      folded_.try_emplace(FoldAsciiCase(id.value()), node);
    }
    if (IsHolderElement(node)) stack.push_back(node.first_child());
  }
  valid_ = true;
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
