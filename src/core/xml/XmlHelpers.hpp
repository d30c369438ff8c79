#pragma once
#include <cstdint>
#include <istream>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace wzt {

// How every XML document of the program is read: comments, the declaration and CDATA are kept,
// whitespace-only text between elements is dropped, entities are never fetched. Processing
// instructions are kept too: dropping one would leave the texts around it as two nodes that
// saving merges into one, so a file would read differently after it was saved.
inline constexpr unsigned kXmlParseOptions =
    pugi::parse_default | pugi::parse_comments | pugi::parse_declaration | pugi::parse_pi;

// Whether a node's or attribute's name is the one wanted. Compared in line: walks over every
// attribute of every element call this, and a library strcmp call per attribute dominated them.
inline bool NamesEqual(const char* name, std::string_view wanted) {
  for (char c : wanted)
    if (*name++ != c) return false;
  return *name == '\0';
}

// The node's attribute of that name, or null; for walks over every element of a tree, where
// pugixml's own lookup (a library strcmp per attribute) is most of the walk.
inline pugi::xml_attribute AttributeNamed(pugi::xml_node node, std::string_view name) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
    if (NamesEqual(a.name(), name)) return a;
  return {};
}

// A document that is not well-formed XML. The message is Polish and names the place; the
// parser's own (English) description and the position are kept for diagnostics.
class EXmlParseError : public std::runtime_error {
 public:
  EXmlParseError(const std::string& message, std::string parserDescription, std::size_t offset, std::int64_t line,
                 std::int64_t column)
      : std::runtime_error(message),
        ParserDescription(std::move(parserDescription)),
        Offset(offset),
        Line(line),
        Column(column) {}
  std::string ParserDescription;
  std::size_t Offset;
  std::int64_t Line;
  std::int64_t Column;
};

// Parses bytes into doc. A UTF-8 byte-order mark at the start is replaced by three spaces; the
// encoding is detected from the declaration. What a conforming XML parser refuses is refused
// (content after the root element, a bare "&", control characters, repeated attributes, text
// that is not UTF-8 where UTF-8 is declared...). Throws EXmlParseError; doc is then empty.
void LoadXmlFromBytes(pugi::xml_document& doc, std::string_view bytes);

// Reads the whole stream and parses it as LoadXmlFromBytes does.
void LoadXmlFromStream(pugi::xml_document& doc, std::istream& stream);

// The document as UTF-8 text with the declaration version="1.0" encoding="UTF-8"
// standalone="yes" (any other declaration of the document is replaced by it).
std::string SaveXmlToString(pugi::xml_document& doc);

// The XML text of one node, as used in error messages.
std::string NodeToXmlText(pugi::xml_node node);

// The root element when given a document node; any other node as it is.
pugi::xml_node ElementRoot(pugi::xml_node node);

// First element in document order, starting with node itself, whose id equals the given id exactly.
pugi::xml_node FindNodeById(pugi::xml_node node, std::string_view id);

// Whether the node's class attribute holds the token (tokens split at single spaces, case ignored).
bool HasClass(pugi::xml_node node, std::string_view token);

bool IsTextNode(pugi::xml_node node);  // text or CDATA

// Whether the node holds a single value: an input with a value attribute, or an element whose
// only child is a text or a value node.
bool IsValueNode(pugi::xml_node node);

// The value of a node as UTF-8, decoded from Base64 and Windows-1250 when marked "base64".
std::string GetNodeValue(pugi::xml_node node);

// Stores a UTF-8 value as Base64 of its Windows-1250 bytes, with the "base64" mark.
void SetNodeValue(pugi::xml_node node, std::string_view value);

// Copies source (with its attributes; with its whole subtree when deep) as the last child of
// targetParent, which may belong to another document, and returns the copy. Elements, texts,
// CDATA and comments can be copied; anything else throws std::runtime_error
// "CopyNode() >> unsupported " before anything is added.
pugi::xml_node CopyNode(pugi::xml_node targetParent, pugi::xml_node source, bool deep);

// Takes a node out of its parent. Texts that stood on both sides of it become one text, as they
// would when the document is saved and read again, so the tree in memory reads as its file will.
void RemoveNode(pugi::xml_node node);

// Takes out everything below a node.
void RemoveChildren(pugi::xml_node node);

// Text of all text and CDATA nodes below node, in document order.
std::string CollectText(pugi::xml_node node);

}  // namespace wzt
