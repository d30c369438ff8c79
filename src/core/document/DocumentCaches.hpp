#pragma once
#include "core/document/Crc.hpp"

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace wzt {

// Holders give an application its structure and never hold a value: the task container, the
// chapters and the attachments. Everything the program looks up by id stands directly below the
// root element or below a holder.
bool IsHolderElement(pugi::xml_node node);

// Whether an element below the node (not the node itself) has an id.
bool HasIdBelow(pugi::xml_node node);

// The elements of an application by id, so that lookups do not walk the whole tree: every
// element of the tree, the first one in document order for each id (as FindNodeById finds it).
// Must be invalidated whenever elements are removed or renamed; an added subtree is reported.
// The ids are not copied: the keys are the id attributes' own texts in the tree, which is why
// renaming must invalidate.
class ElementIndex {
 public:
  void Invalidate() { valid_ = false; }
  // A subtree was added to the tree: its ids join the index, unless one of them is already
  // there (which of the two comes first then needs a new walk).
  void Added(pugi::xml_node subtree);
  pugi::xml_node Find(const pugi::xml_document& doc, std::string_view id);
  pugi::xml_node FindIgnoringCase(const pugi::xml_document& doc, std::string_view id);
  // An element with an id standing inside an element that stores a value (any element with an
  // id that is not a holder): writing the outer value would remove the inner element. Null when
  // none; otherwise the first in document order, whose nearest ancestor with an id is the outer
  // one. Found by the walk that builds the index, which meets every id anyway.
  pugi::xml_node FirstIdInsideValue(const pugi::xml_document& doc);

 private:
  void BuildIfNeeded(const pugi::xml_document& doc);
  // The first element of each id is kept. A full build also notes the first id inside a value.
  void Insert(pugi::xml_node subtree, bool noteIdsInsideValues = false);
  void InsertBelow(pugi::xml_node parent, bool insideValue, bool noteIdsInsideValues);
  void InsertElement(pugi::xml_node element, std::string_view id);
  bool KnowsAnyIdOf(pugi::xml_node subtree) const;

  // An open-addressing table of the elements by id ignoring case (A to Z as a to z): one slot
  // per id, the hash kept beside the element, so that an application of thousands of tasks
  // (hundreds of thousands of ids) costs the same per id as a small one.
  class FoldedIds {
   public:
    void Clear();
    void Reserve(std::size_t ids);
    // The element already there for this id ignoring case, or null after adding this one.
    pugi::xml_node InsertFirst(std::string_view id, pugi::xml_node element);
    pugi::xml_node Find(std::string_view id) const;
    std::size_t Size() const { return used_; }

   private:
    struct Slot {
      std::uint64_t Hash = 0;
      pugi::xml_node Element;  // null: free
    };
    void Grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
  };

  bool valid_ = false;
  // Whether firstIdInsideValue_ answers for the tree: a subtree added since the build was not
  // looked at for it.
  bool insideValuesKnown_ = false;
  pugi::xml_node firstIdInsideValue_;
  std::size_t lastIds_ = 0;
  // The first element of every id ignoring case; ids that differ from an earlier one only in
  // case (never in a real application) are kept apart, exactly.
  FoldedIds folded_;
  std::unordered_map<std::string_view, pugi::xml_node> caseVariants_;
};

// The application as text in pieces, whose concatenation is the whole tree (compact, without the
// XML declaration): a snapshot taken on one thread and joined and written on another. The pieces
// never change once made, so a snapshot shares them with the cache instead of copying megabytes.
using ApplicationText = std::vector<std::shared_ptr<const std::string>>;
std::string JoinApplicationText(const ApplicationText& text);
// Whether two snapshots hold the same text (shared pieces are not read).
bool SameApplicationText(const ApplicationText& a, const ApplicationText& b);

// The tree kept in units, one per top-level element and one per task chapter, each with its
// checksum and its text, so that after a few fields change only their units are read again.
// Every change of the tree must be reported (Changed) or the whole cache dropped (Invalidate).
class UnitCache {
 public:
  void Invalidate() { units_.clear(); }
  void Changed(pugi::xml_node node);
  std::string Compute(const pugi::xml_document& doc);
  ApplicationText Snapshot(const pugi::xml_document& doc);

 private:
  struct Unit {
    std::optional<CrcPiece> Crc;
    std::shared_ptr<const std::string> Text;
  };
  // What a walk below the root element meets, in document order: the units, the start and end
  // of each container of chapters, and other nodes (comments) between them.
  enum class Part { Unit, ContainerStart, ContainerEnd, Other };
  template <typename Visit>
  static void ForEachPart(const pugi::xml_document& doc, Visit visit);
  const CrcPiece& PieceOf(pugi::xml_node unit);
  const std::shared_ptr<const std::string>& TextOf(pugi::xml_node unit);

  std::unordered_map<const void*, Unit> units_;
};

}  // namespace wzt
