#pragma once
#include "core/document/Crc.hpp"

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

namespace wzt {

// Holders give an application its structure and never hold a value: the task container, the
// chapters and the attachments. Everything the program looks up by id stands directly below the
// root element or below a holder.
bool IsHolderElement(pugi::xml_node node);

// The elements of an application by id, so that lookups do not walk the whole tree: every
// element of the tree, the first one in document order for each id (as FindNodeById finds it).
// Must be invalidated whenever elements are removed or renamed; an added subtree is reported.
class ElementIndex {
 public:
  void Invalidate() { valid_ = false; }
  // A subtree was added to the tree: its ids join the index, unless one of them is already
  // there (which of the two comes first then needs a new walk).
  void Added(pugi::xml_node subtree);
  pugi::xml_node Find(const pugi::xml_document& doc, std::string_view id);
  pugi::xml_node FindIgnoringCase(const pugi::xml_document& doc, std::string_view id);

 private:
  void BuildIfNeeded(const pugi::xml_document& doc);
  void Insert(pugi::xml_node subtree);  // the first element of each id is kept
  bool KnowsAnyIdOf(pugi::xml_node subtree) const;

  bool valid_ = false;
  std::unordered_map<std::string, pugi::xml_node> exact_;
  std::unordered_map<std::string, pugi::xml_node> folded_;
};

// The checksum kept in pieces, one per top-level element and one per task chapter, so that after
// a few fields change only their pieces are read again. Every change of the tree must be reported
// (Changed) or the whole cache dropped (Invalidate).
class ChecksumCache {
 public:
  void Invalidate() { pieces_.clear(); }
  void Changed(pugi::xml_node node);
  std::string Compute(const pugi::xml_document& doc);

 private:
  const CrcPiece& PieceOf(pugi::xml_node unit);

  std::unordered_map<const void*, CrcPiece> pieces_;
};

}  // namespace wzt
