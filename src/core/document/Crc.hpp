#pragma once
#include <cstdint>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace wzt {

// The application checksum: reflected CRC-32 (polynomial 0xEDB88320), started at 0xFFFFFFFF and
// never inverted at the end, so it is the complement of the usual CRC-32 of the same bytes.
using CrcState = std::uint32_t;
inline constexpr CrcState kCrcStart = 0xFFFFFFFFu;

CrcState CrcUpdate(CrcState state, std::string_view bytes);

// Eight lower-case hexadecimal digits.
std::string FormatCrc(CrcState state);

// The checksum of a run of contributing texts and its length in bytes. Pieces of consecutive
// parts of a tree append into the checksum of the whole, so parts that did not change need not
// be read again.
struct CrcPiece {
  CrcState State = kCrcStart;
  std::uint64_t Length = 0;

  void Add(std::string_view bytes);
  CrcPiece& Append(const CrcPiece& later);
};

// A contributing element that cannot be read as one raw value.
class ECrcError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether the stored value of a node can be read raw: an input with a value attribute, an
// element without children, or an element whose only child is a text or such a node.
bool IsCrcValueNode(pugi::xml_node node);

// The stored text of a node, never decoded.
std::string GetRawNodeValue(pugi::xml_node node);

// The checksum of every element below root (a document or its root element) that has a crc
// attribute, in document order, each contributing the canonical text of its kind.
// Throws ECrcError naming the element that cannot be read.
std::string GetCRC(pugi::xml_node root);

// The contributions of node itself (when it has a crc attribute) and of every element below it.
CrcPiece CrcOfSubtree(pugi::xml_node node);
// The contribution of node alone.
CrcPiece CrcOfNode(pugi::xml_node node);

}  // namespace wzt
