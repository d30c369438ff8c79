/*
 * Two caches over a pugixml document. ElementIndex maps id attributes to elements by a lazy walk
 * in document order, keeping the first element of each id. Lookups ignoring ASCII case go through
 * an open-addressing table of hashes folded to lower case, while exact-case lookups also consult a
 * map of later elements whose id differs only in case. The index stays valid through Added while
 * new subtrees bring no known id, and otherwise rebuilds on the next lookup. UnitCache keeps, per
 * top-level element or chapter inside a container, a lazily computed CRC piece and compact text.
 * It combines them into a checksum (Compute) or a list of shared text pieces (Snapshot), and
 * Changed drops the cached unit holding a node.
 */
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
  // Holder elements are the three structural kinds: container, template and attachment.
  if (node.type() != pugi::node_element) return false;
  const char* name = node.name();
  return std::strcmp(name, "container") == 0 || std::strcmp(name, "template") == 0 ||
         std::strcmp(name, "attachment") == 0;
}

bool HasIdBelow(pugi::xml_node node) {
  // The walk starts below the node, so the node's own id does not count.
  for (pugi::xml_node below = node.first_child(); below; below = NextInPreOrder(below, node))
    if (below.type() == pugi::node_element && AttributeNamed(below, "id")) return true;
  return false;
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

std::string_view IdOf(pugi::xml_node element) { return AttributeNamed(element, "id").value(); }

}  // namespace

void ElementIndex::FoldedIds::Clear() {
  std::fill(slots_.begin(), slots_.end(), Slot{});
  used_ = 0;
}

void ElementIndex::FoldedIds::Reserve(std::size_t ids) {
  // The slot count is a power of two of at least 16 and at least twice the ids, so the table is at
  // most half full. For 20 ids, 16 doubles to 32 and then to 64.
  std::size_t wanted = 16;
  while (wanted < 2 * ids) wanted *= 2;
  if (wanted <= slots_.size()) return;
  // Existing slots are reinserted with linear probing. Their stored hashes are reused, so no id is
  // hashed again.
  std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(wanted));
  for (const Slot& slot : old) {
    if (!slot.Element) continue;
    std::size_t i = slot.Hash & (slots_.size() - 1);
    while (slots_[i].Element) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = slot;
  }
}

// Asking for as many ids as there are slots doubles the table. An empty table gets 16 slots.
void ElementIndex::FoldedIds::Grow() { Reserve(slots_.empty() ? 8 : slots_.size()); }

pugi::xml_node ElementIndex::FoldedIds::InsertFirst(std::string_view id, pugi::xml_node element) {
  // Growing before the insert keeps used slots at no more than half, so every probe sequence
  // reaches an empty slot.
  if (2 * (used_ + 1) > slots_.size()) Grow();
  std::uint64_t hash = FoldedHash(id);
  std::size_t i = hash & (slots_.size() - 1);
  // An id already present in any case returns its earlier element and the table is not changed, so
  // the first element stays.
  for (; slots_[i].Element; i = (i + 1) & (slots_.size() - 1))
    if (slots_[i].Hash == hash && SameIgnoringAsciiCase(IdOf(slots_[i].Element), id)) return slots_[i].Element;
  slots_[i] = {hash, element};
  ++used_;
  return {};
}

pugi::xml_node ElementIndex::FoldedIds::Find(std::string_view id) const {
  if (slots_.empty()) return {};
  std::uint64_t hash = FoldedHash(id);
  // The loop ends because the table always has an empty slot. Equal hashes are confirmed by
  // comparing the stored element's id.
  for (std::size_t i = hash & (slots_.size() - 1); slots_[i].Element; i = (i + 1) & (slots_.size() - 1))
    if (slots_[i].Hash == hash && SameIgnoringAsciiCase(IdOf(slots_[i].Element), id)) return slots_[i].Element;
  return {};
}

void ElementIndex::InsertElement(pugi::xml_node element, std::string_view id) {
  pugi::xml_node earlier = folded_.InsertFirst(id, element);
  // A later element whose id differs from the first only in case is kept under its exact spelling,
  // first one only. With "Name" then "NAME" twice, the second element answers exact "NAME".
  if (earlier && IdOf(earlier) != id) caseVariants_.try_emplace(id, element);
}

void ElementIndex::Insert(pugi::xml_node subtree, bool noteIdsInsideValues) {
  if (subtree.type() != pugi::node_element) return;
  // Only element nodes are indexed. A subtree root without an id still has its descendants walked.
  if (pugi::xml_attribute id = AttributeNamed(subtree, "id")) InsertElement(subtree, id.value());
  // The root's own id holds no value: what stands directly below it is no value's inside.
  InsertBelow(subtree, false, noteIdsInsideValues);
}

// Depth first in document order; insideValue: the nearest ancestor with an id (below the root
// of the walk) stores a value.
void ElementIndex::InsertBelow(pugi::xml_node parent, bool insideValue, bool noteIdsInsideValues) {
  for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
    if (node.type() != pugi::node_element) continue;
    bool childrenInsideValue = insideValue;
    if (pugi::xml_attribute id = AttributeNamed(node, "id")) {
      InsertElement(node, id.value());
      // Records the first id whose nearest id-bearing ancestor is not a holder element. This is
      // only done during a full build, where noteIdsInsideValues is true.
      if (insideValue && noteIdsInsideValues && !firstIdInsideValue_) firstIdInsideValue_ = node;
      // Below an id-bearing element, the descendants count as inside a value unless that element
      // is a holder.
      childrenInsideValue = !IsHolderElement(node);
    }
    if (node.first_child()) InsertBelow(node, childrenInsideValue, noteIdsInsideValues);
  }
}

bool ElementIndex::KnowsAnyIdOf(pugi::xml_node subtree) const {
  // The walk includes the subtree root itself.
  for (pugi::xml_node node = subtree; node; node = NextInPreOrder(node, subtree))
    if (pugi::xml_attribute id = AttributeNamed(node, "id"); id && node.type() == pugi::node_element)
      if (folded_.Find(id.value())) return true;
  return false;
}

void ElementIndex::BuildIfNeeded(const pugi::xml_document& doc) {
  if (valid_) return;
  folded_.Clear();
  caseVariants_.clear();
  pugi::xml_node root = ElementRoot(doc);
  // Room for as many ids as the last build found: the table doubles when it needs more (each
  // entry moved with its hash kept), which costs less than a walk to count them first.
  folded_.Reserve(lastIds_);
  // One walk in document order; the first element of each id is kept.
  firstIdInsideValue_ = {};
  if (root) Insert(root, true);
  // Only a full build can vouch for firstIdInsideValue_. Inserts from Added clear this flag again.
  insideValuesKnown_ = true;
  lastIds_ = folded_.Size();
  valid_ = true;
}

pugi::xml_node ElementIndex::FirstIdInsideValue(const pugi::xml_document& doc) {
  // After incremental inserts the recorded element may no longer be the first, so a full rebuild
  // is forced.
  if (!insideValuesKnown_) valid_ = false;
  BuildIfNeeded(doc);
  return firstIdInsideValue_;
}

void ElementIndex::Added(pugi::xml_node subtree) {
  if (!valid_) return;
  // An id known before may now have its first element in the new subtree: a new walk decides.
  if (KnowsAnyIdOf(subtree)) {
    valid_ = false;
  } else {
    Insert(subtree);
    insideValuesKnown_ = false;
  }
}

pugi::xml_node ElementIndex::Find(const pugi::xml_document& doc, std::string_view id) {
  BuildIfNeeded(doc);
  pugi::xml_node found = folded_.Find(id);
  // A folded match whose exact id differs falls back to the case variants. With neither, the exact
  // lookup finds nothing even though a case-folded one would.
  if (found && IdOf(found) == id) return found;
  auto variant = caseVariants_.find(id);
  return variant == caseVariants_.end() ? pugi::xml_node() : variant->second;
}

pugi::xml_node ElementIndex::FindIgnoringCase(const pugi::xml_document& doc, std::string_view id) {
  BuildIfNeeded(doc);
  return folded_.Find(id);
}

namespace {

// pugixml's text appended to a string: a stream would copy it once more.
class StringWriter : public pugi::xml_writer {
 public:
  explicit StringWriter(std::string& out) : out_(out) {}
  void write(const void* data, std::size_t size) override { out_.append(static_cast<const char*>(data), size); }

 private:
  std::string& out_;
};

std::shared_ptr<const std::string> CompactText(pugi::xml_node node) {
  std::string text;
  StringWriter writer(text);
  // Raw format, with no indentation or line breaks, in UTF-8.
  node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
  return std::make_shared<const std::string>(std::move(text));
}

// "<name attributes>": the element without its children printed by pugixml (so that the
// attributes are escaped as in the rest of the text), its empty-element end "/>" made ">".
std::shared_ptr<const std::string> OpeningTag(pugi::xml_node element) {
  pugi::xml_document shallow;
  pugi::xml_node copy = shallow.append_child(element.name());
  for (pugi::xml_attribute attribute : element.attributes()) copy.append_copy(attribute);
  std::string text = *CompactText(copy);
  // The copy has no children, so pugixml prints it as an empty element ending in "/>". Those two
  // characters are replaced.
  text.replace(text.size() - 2, 2, ">");
  return std::make_shared<const std::string>(std::move(text));
}

std::shared_ptr<const std::string> ClosingTag(pugi::xml_node element) {
  return std::make_shared<const std::string>("</" + std::string(element.name()) + ">");
}

}  // namespace

std::string JoinApplicationText(const ApplicationText& text) {
  std::size_t size = 0;
  // Summing sizes first lets one reservation hold the whole text.
  for (const auto& piece : text) size += piece->size();
  std::string joined;
  joined.reserve(size);
  for (const auto& piece : text) joined += *piece;
  return joined;
}

bool SameApplicationText(const ApplicationText& a, const ApplicationText& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const auto& x, const auto& y) { return x == y || *x == *y; });
}

void UnitCache::Changed(pugi::xml_node node) {
  // The unit is the top-level element or the chapter holding the node.
  for (pugi::xml_node parent = node.parent(); parent; node = parent, parent = parent.parent()) {
    if (parent.parent().type() == pugi::node_document || IsContainer(parent)) {
      units_.erase(node.internal_object());
      return;
    }
  }
}

template <typename Visit>
void UnitCache::ForEachPart(const pugi::xml_document& doc, Visit visit) {
  for (pugi::xml_node top = ElementRoot(doc).first_child(); top; top = top.next_sibling()) {
    // Top-level children that are not containers are units when they are elements, and "Other"
    // otherwise. Containers are opened one level, and their children are visited between a start
    // and an end.
    if (!IsContainer(top)) {
      visit(top.type() == pugi::node_element ? Part::Unit : Part::Other, top);
      continue;
    }
    visit(Part::ContainerStart, top);
    for (pugi::xml_node chapter = top.first_child(); chapter; chapter = chapter.next_sibling())
      visit(chapter.type() == pugi::node_element ? Part::Unit : Part::Other, chapter);
    visit(Part::ContainerEnd, top);
  }
}

const CrcPiece& UnitCache::PieceOf(pugi::xml_node unit) {
  // Keyed by the node's internal pointer. operator[] creates the entry, and the CRC is computed
  // only on first use.
  std::optional<CrcPiece>& crc = units_[unit.internal_object()].Crc;
  if (!crc) crc = CrcOfSubtree(unit);
  return *crc;
}

const std::shared_ptr<const std::string>& UnitCache::TextOf(pugi::xml_node unit) {
  std::shared_ptr<const std::string>& text = units_[unit.internal_object()].Text;
  if (!text) text = CompactText(unit);
  return text;
}

std::string UnitCache::Compute(const pugi::xml_document& doc) {
  CrcPiece whole;
  ForEachPart(doc, [&](Part part, pugi::xml_node node) {
    // Only units and each container's own node feed the checksum. Other parts and container ends
    // are left out.
    if (part == Part::Unit) whole.Append(PieceOf(node));
    if (part == Part::ContainerStart) whole.Append(CrcOfNode(node));
  });
  return FormatCrc(whole.State);
}

ApplicationText UnitCache::Snapshot(const pugi::xml_document& doc) {
  const pugi::xml_node root = ElementRoot(doc);
  ApplicationText text{OpeningTag(root)};
  ForEachPart(doc, [&](Part part, pugi::xml_node node) {
    switch (part) {
      case Part::Unit: text.push_back(TextOf(node)); break;
      case Part::ContainerStart: text.push_back(OpeningTag(node)); break;
      case Part::ContainerEnd: text.push_back(ClosingTag(node)); break;
      // Non-element parts are printed again on each snapshot rather than cached.
      case Part::Other: text.push_back(CompactText(node)); break;
    }
  });
  text.push_back(ClosingTag(root));
  return text;
}

}  // namespace wzt
