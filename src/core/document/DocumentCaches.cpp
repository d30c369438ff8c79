#include "core/document/DocumentCaches.hpp"

#include "core/text/TextCase.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "core/xml/XmlIterator.hpp"

#include <algorithm>
#include <cstring>
#include <utility>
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

bool HasIdBelow(pugi::xml_node node) {
  for (pugi::xml_node below = node.first_child(); below; below = NextInPreOrder(below, node))
    if (below.type() == pugi::node_element && below.attribute("id")) return true;
  return false;
}

pugi::xml_node FirstIdInsideValue(const pugi::xml_document& doc) {
  const pugi::xml_node root = ElementRoot(doc);
  for (pugi::xml_node node = root; node; node = NextInPreOrder(node, root)) {
    if (node == root || node.type() != pugi::node_element || !node.attribute("id")) continue;
    pugi::xml_node outer = node.parent();
    while (outer != root && !outer.attribute("id")) outer = outer.parent();
    if (outer != root && !IsHolderElement(outer)) return node;
  }
  return {};
}

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::uint64_t FoldedHash(std::string_view id) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (char c : id) {
    hash ^= static_cast<unsigned char>(LowerAscii(c));
    hash *= 1099511628211ull;
  }
  return hash | 1;  // never 0
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

std::string_view IdOf(pugi::xml_node element) { return element.attribute("id").value(); }

}  // namespace

void ElementIndex::FoldedIds::Clear() {
  std::fill(slots_.begin(), slots_.end(), Slot{});
  used_ = 0;
}

void ElementIndex::FoldedIds::Reserve(std::size_t ids) {
  std::size_t wanted = 16;
  while (wanted < 2 * ids) wanted *= 2;
  if (wanted <= slots_.size()) return;
  std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(wanted));
  for (const Slot& slot : old) {
    if (!slot.Element) continue;
    std::size_t i = slot.Hash & (slots_.size() - 1);
    while (slots_[i].Element) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = slot;
  }
}

void ElementIndex::FoldedIds::Grow() { Reserve(slots_.empty() ? 8 : slots_.size()); }

pugi::xml_node ElementIndex::FoldedIds::InsertFirst(std::string_view id, pugi::xml_node element) {
  if (2 * (used_ + 1) > slots_.size()) Grow();
  std::uint64_t hash = FoldedHash(id);
  std::size_t i = hash & (slots_.size() - 1);
  for (; slots_[i].Element; i = (i + 1) & (slots_.size() - 1))
    if (slots_[i].Hash == hash && SameIgnoringAsciiCase(IdOf(slots_[i].Element), id)) return slots_[i].Element;
  slots_[i] = {hash, element};
  ++used_;
  return {};
}

pugi::xml_node ElementIndex::FoldedIds::Find(std::string_view id) const {
  if (slots_.empty()) return {};
  std::uint64_t hash = FoldedHash(id);
  for (std::size_t i = hash & (slots_.size() - 1); slots_[i].Element; i = (i + 1) & (slots_.size() - 1))
    if (slots_[i].Hash == hash && SameIgnoringAsciiCase(IdOf(slots_[i].Element), id)) return slots_[i].Element;
  return {};
}

void ElementIndex::Insert(pugi::xml_node subtree) {
  for (pugi::xml_node node = subtree; node; node = NextInPreOrder(node, subtree)) {
    if (node.type() != pugi::node_element) continue;
    if (pugi::xml_attribute id = node.attribute("id")) {
      std::string_view text = id.value();
      pugi::xml_node earlier = folded_.InsertFirst(text, node);
      if (earlier && IdOf(earlier) != text) caseVariants_.try_emplace(text, node);
    }
  }
}

bool ElementIndex::KnowsAnyIdOf(pugi::xml_node subtree) const {
  for (pugi::xml_node node = subtree; node; node = NextInPreOrder(node, subtree))
    if (pugi::xml_attribute id = node.attribute("id"); id && node.type() == pugi::node_element)
      if (folded_.Find(id.value())) return true;
  return false;
}

void ElementIndex::BuildIfNeeded(const pugi::xml_document& doc) {
  if (valid_) return;
  folded_.Clear();
  caseVariants_.clear();
  pugi::xml_node root = ElementRoot(doc);
  // Room for every id at once: growing the table step by step moves every entry again and again.
  std::size_t ids = 0;
  for (pugi::xml_node node = root; node; node = NextInPreOrder(node, root)) ids += node.attribute("id") ? 1 : 0;
  folded_.Reserve(ids);
  // One walk in document order; the first element of each id is kept.
  if (root) Insert(root);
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
  pugi::xml_node found = folded_.Find(id);
  if (found && IdOf(found) == id) return found;
  auto variant = caseVariants_.find(id);
  return variant == caseVariants_.end() ? pugi::xml_node() : variant->second;
}

pugi::xml_node ElementIndex::FindIgnoringCase(const pugi::xml_document& doc, std::string_view id) {
  BuildIfNeeded(doc);
  return folded_.Find(id);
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
