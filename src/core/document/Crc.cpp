#include "core/document/Crc.hpp"

#include "core/text/FileIO.hpp"
#include "core/text/Format.hpp"
#include "core/text/Cp1250.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "core/xml/XmlIterator.hpp"

#include <cstring>
#include <zlib.h>

namespace wzt {
namespace {

// The raw value of a node that passed IsCrcValueNode, as a view into the tree where possible
// (scratch holds it when it has to be assembled).
std::string_view RawValue(pugi::xml_node node, std::string& scratch) {
  for (;;) {
    if (node.type() != pugi::node_element) return {};
    if (NamesEqual(node.name(), "input")) return node.attribute("value").value();
    if (NamesEqual(node.name(), "textarea")) {
      pugi::xml_node child = node.first_child();
      if (child && !child.next_sibling() && IsTextNode(child)) return child.value();
      scratch = CollectText(node);
      return scratch;
    }
    pugi::xml_node child = node.first_child();
    if (!child || child.next_sibling()) return {};
    if (IsTextNode(child)) return child.value();
    node = child;
  }
}

// The original program checksums the Windows-1250 form of the stored text; stored text is
// ASCII in every file this program writes, so the conversion is almost never needed.
void AddStoredText(CrcPiece& piece, std::string_view text) {
  if (IsAscii(text))
    piece.Add(text);
  else
    piece.Add(Utf8ToCp1250(text));
}

template <typename Keep>
void AddFiltered(CrcPiece& piece, std::string_view text, Keep keep, std::string& scratch) {
  scratch.clear();
  for (char c : text)
    if (keep(c)) scratch += c;
  piece.Add(scratch);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAmountChar(char c) { return IsDigit(c) || c == '-' || c == ','; }

enum class CrcKind { SubJob, CheckBox, Amount, Digits, Generic };

CrcKind KindOf(const char* k) {
  switch (k[0]) {
    case 's': return NamesEqual(k, "subjob") ? CrcKind::SubJob : CrcKind::Generic;
    case 'c':
      if (NamesEqual(k, "checkbox")) return CrcKind::CheckBox;
      return NamesEqual(k, "cash") ? CrcKind::Amount : CrcKind::Generic;
    case 'p': return NamesEqual(k, "percent") ? CrcKind::Amount : CrcKind::Generic;
    case 't': return NamesEqual(k, "tele") ? CrcKind::Digits : CrcKind::Generic;
    case 'n': return NamesEqual(k, "nip") ? CrcKind::Digits : CrcKind::Generic;
    case 'r': return NamesEqual(k, "regon") ? CrcKind::Digits : CrcKind::Generic;
    default: return CrcKind::Generic;
  }
}

pugi::xml_attribute CrcAttribute(pugi::xml_node element) { return AttributeNamed(element, "crc"); }

int FailureNumber(CrcKind kind) {
  switch (kind) {
    case CrcKind::Amount: return 2;
    case CrcKind::Digits: return 3;
    case CrcKind::SubJob: return 4;
    default: return 1;
  }
}

[[noreturn]] void ThrowUnreadable(CrcKind kind, pugi::xml_node node) {
  // The element is named as the file has it, bounded: it may hold a whole subtree.
  throw ECrcError(FormatText("TDocument.GetCRC() >> unable to rertieve node value for CRC %d!\r\n%s",
                             {FailureNumber(kind), QuotedFromFile(NodeToXmlText(node), 200)}));
}

// Twelve month marks: "X" for a month attribute m1..m12 that is present, a space otherwise.
std::string_view MonthMarks(pugi::xml_node node, char (&marks)[12]) {
  std::memset(marks, ' ', sizeof marks);
  for (pugi::xml_attribute attribute : node.attributes()) {
    const char* name = attribute.name();
    if (name[0] != 'm' || !IsDigit(name[1])) continue;
    int month = name[1] - '0';
    if (name[2] != '\0') {
      if (!IsDigit(name[2]) || name[3] != '\0') continue;
      month = month * 10 + (name[2] - '0');
    }
    if (month >= 1 && month <= 12 && name[1] != '0') marks[month - 1] = 'X';
  }
  return {marks, sizeof marks};
}

void Contribute(CrcPiece& piece, pugi::xml_node node, CrcKind kind, std::string& scratch, std::string& filtered) {
  if (kind == CrcKind::CheckBox) {
    pugi::xml_attribute checked = node.attribute("checked");
    AddStoredText(piece, checked ? std::string_view(checked.value()) : std::string_view("not checked"));
    return;
  }
  if (!IsCrcValueNode(node)) ThrowUnreadable(kind, node);
  std::string_view raw = RawValue(node, scratch);
  switch (kind) {
    case CrcKind::SubJob: {
      char marks[12];
      AddStoredText(piece, raw);
      piece.Add(MonthMarks(node, marks));
      return;
    }
    // Filters passed as lambdas, so that the test per character is inlined.
    case CrcKind::Amount:
      return AddFiltered(piece, raw, [](char c) { return IsAmountChar(c); }, filtered);
    case CrcKind::Digits:
      return AddFiltered(piece, raw, [](char c) { return IsDigit(c); }, filtered);
    default:
      return AddStoredText(piece, raw);
  }
}

// Contributions of the elements below parent, in document order: depth first by children and
// siblings, which costs fewer node calls than a pre-order walk climbing back through parents.
void AddContributionsBelow(CrcPiece& piece, pugi::xml_node parent, std::string& scratch, std::string& filtered) {
  for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
    if (node.type() != pugi::node_element) continue;
    if (pugi::xml_attribute crc = CrcAttribute(node)) Contribute(piece, node, KindOf(crc.value()), scratch, filtered);
    if (node.first_child()) AddContributionsBelow(piece, node, scratch, filtered);
  }
}

}  // namespace

CrcState CrcUpdate(CrcState state, std::string_view bytes) {
  // zlib keeps its register inverted on both ends, so our state is the complement of its value.
  uLong z = ~state & 0xFFFFFFFFu;
  while (!bytes.empty()) {
    auto chunk = static_cast<uInt>(std::min<std::size_t>(bytes.size(), 1u << 30));
    z = crc32(z, reinterpret_cast<const Bytef*>(bytes.data()), chunk);
    bytes.remove_prefix(chunk);
  }
  return static_cast<CrcState>(~z);
}

std::string FormatCrc(CrcState state) { return FormatText("%8.8x", {static_cast<std::int64_t>(state)}); }

bool IsCrcValueNode(pugi::xml_node node) {
  for (;;) {
    if (node.type() != pugi::node_element) return false;
    if (NamesEqual(node.name(), "input") && node.attribute("value")) return true;
    pugi::xml_node child = node.first_child();
    if (!child) return true;
    if (child.next_sibling()) return false;
    if (IsTextNode(child)) return true;
    node = child;
  }
}

std::string GetRawNodeValue(pugi::xml_node node) {
  std::string scratch;
  return std::string(RawValue(node, scratch));
}

void CrcPiece::Add(std::string_view bytes) {
  State = CrcUpdate(State, bytes);
  Length += bytes.size();
}

CrcPiece& CrcPiece::Append(const CrcPiece& later) {
  // zlib combines the usual CRC-32 values, which are the complements of ours.
  uLong combined = crc32_combine(~State & 0xFFFFFFFFu, ~later.State & 0xFFFFFFFFu, static_cast<z_off_t>(later.Length));
  State = static_cast<CrcState>(~combined);
  Length += later.Length;
  return *this;
}

CrcPiece CrcOfSubtree(pugi::xml_node node) {
  CrcPiece piece = CrcOfNode(node);
  std::string scratch, filtered;
  AddContributionsBelow(piece, node, scratch, filtered);
  return piece;
}

CrcPiece CrcOfNode(pugi::xml_node node) {
  CrcPiece piece;
  pugi::xml_attribute crc = node.type() == pugi::node_element ? CrcAttribute(node) : pugi::xml_attribute();
  if (crc) {
    std::string scratch, filtered;
    Contribute(piece, node, KindOf(crc.value()), scratch, filtered);
  }
  return piece;
}

std::string GetCRC(pugi::xml_node root) {
  CrcPiece piece;
  std::string scratch, filtered;
  AddContributionsBelow(piece, ElementRoot(root), scratch, filtered);
  return FormatCrc(piece.State);
}

}  // namespace wzt
