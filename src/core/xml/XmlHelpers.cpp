#include "core/xml/XmlHelpers.hpp"

#include "core/text/Format.hpp"
#include "core/text/Base64.hpp"
#include "core/text/Cp1250.hpp"
#include "core/text/FileIO.hpp"
#include "core/xml/XmlIterator.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

namespace wzt {
namespace {

// No real application nests deeper than a dozen levels; far deeper input is refused at load so
// that nothing later (removal of subtrees included) has to fear a runaway depth.
constexpr int kMaxXmlDepth = 256;

const char* PolishParseStatus(pugi::xml_parse_status status) {
  switch (status) {
    case pugi::status_out_of_memory: return "za mało pamięci";
    case pugi::status_unrecognized_tag: return "nierozpoznany znacznik";
    case pugi::status_bad_pi: return "błędna deklaracja XML lub instrukcja przetwarzania";
    case pugi::status_bad_comment: return "błędny komentarz";
    case pugi::status_bad_cdata: return "błędna sekcja CDATA";
    case pugi::status_bad_doctype: return "błędna deklaracja typu dokumentu";
    case pugi::status_bad_pcdata: return "błędny tekst";
    case pugi::status_bad_start_element: return "błędny znacznik otwierający";
    case pugi::status_bad_attribute: return "błędny atrybut";
    case pugi::status_bad_end_element: return "błędny znacznik zamykający";
    case pugi::status_end_element_mismatch: return "znacznik zamykający nie pasuje do otwierającego";
    case pugi::status_no_document_element: return "brak elementu głównego";
    default: return "błąd odczytu";
  }
}

[[noreturn]] void ThrowParseError(std::string_view bytes, const char* polish, const std::string& parserDescription,
                                  std::size_t offset) {
  offset = std::min(offset, bytes.size());
  std::string_view before = bytes.substr(0, offset);
  auto line = static_cast<int>(std::count(before.begin(), before.end(), '\n')) + 1;
  std::size_t lineStart = before.rfind('\n');
  auto column = static_cast<int>(offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1)) + 1;
  std::string message = FormatText("Plik nie jest poprawnym dokumentem XML: %s (wiersz %d, kolumna %d).",
                                   {polish, line, column});
  throw EXmlParseError(message, parserDescription, offset, line, column);
}

// Depth of the deepest node, counting stops once the limit is passed.
bool DeeperThan(pugi::xml_node root, int limit, pugi::xml_node& deepest) {
  int depth = 0;
  pugi::xml_node node = root;
  for (;;) {
    if (pugi::xml_node child = node.first_child()) {
      node = child;
      if (++depth > limit) {
        deepest = node;
        return true;
      }
      continue;
    }
    while (node != root && !node.next_sibling()) {
      node = node.parent();
      --depth;
    }
    if (node == root) return false;
    node = node.next_sibling();
  }
}

bool IsElementNamed(pugi::xml_node node, const char* name) {
  return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

bool IsMarkedBase64(pugi::xml_node node, const char* attribute) {
  return std::strcmp(node.attribute(attribute).value(), "base64") == 0;
}

std::string DecodeStored(std::string_view stored, bool encoded) {
  if (!encoded) return std::string(stored);
  return Cp1250ToUtf8(Base64Decode(stored));
}

std::string EncodeForStorage(std::string_view value) { return Base64Encode(Utf8ToCp1250(value)); }

void SetAttribute(pugi::xml_node node, const char* name, const std::string& value) {
  pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) attribute = node.append_attribute(name);
  attribute.set_value(value.c_str());
}

void StoreInInput(pugi::xml_node input, const std::string& encoded) {
  SetAttribute(input, "value", encoded);
  SetAttribute(input, "value_encoding", "base64");
}

void ReplaceContent(pugi::xml_node node, const std::string& text) {
  RemoveChildren(node);
  if (!text.empty()) node.append_child(pugi::node_pcdata).set_value(text.c_str());
}

bool IsCopyable(pugi::xml_node node) {
  switch (node.type()) {
    case pugi::node_element:
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
      return true;
    default:
      return false;
  }
}

}  // namespace

void LoadXmlFromBytes(pugi::xml_document& doc, std::string_view bytes) {
  doc.reset();
  std::string withoutMark;
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    withoutMark.assign(bytes);
    withoutMark.replace(0, 3, "   ");
    bytes = withoutMark;
  }
  pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size(), kXmlParseOptions, pugi::encoding_auto);
  if (!result) {
    doc.reset();
    ThrowParseError(bytes, PolishParseStatus(result.status), result.description(),
                    static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0)));
  }
  pugi::xml_node deepest;
  if (DeeperThan(doc, kMaxXmlDepth, deepest)) {
    doc.reset();
    ThrowParseError(bytes, "zbyt głęboko zagnieżdżone elementy", "nesting too deep", bytes.size());
  }
}

void LoadXmlFromStream(pugi::xml_document& doc, std::istream& stream) {
  LoadXmlFromBytes(doc, ReadWholeStream(stream));
}

std::string SaveXmlToString(pugi::xml_document& doc) {
  for (pugi::xml_node node = doc.first_child(); node;) {
    pugi::xml_node next = node.next_sibling();
    if (node.type() == pugi::node_declaration) doc.remove_child(node);
    node = next;
  }
  pugi::xml_node declaration = doc.prepend_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  declaration.append_attribute("standalone") = "yes";
  std::ostringstream out;
  doc.save(out, "\t", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  return std::move(out).str();
}

std::string NodeToXmlText(pugi::xml_node node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw, pugi::encoding_utf8);
  return std::move(out).str();
}

pugi::xml_node ElementRoot(pugi::xml_node node) {
  if (node.type() != pugi::node_document) return node;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element) return child;
  return {};
}

pugi::xml_node FindNodeById(pugi::xml_node node, std::string_view id) {
  node = ElementRoot(node);
  for (pugi::xml_node root = node; node; node = NextInPreOrder(node, root)) {
    if (node.type() != pugi::node_element) continue;
    pugi::xml_attribute attribute = node.attribute("id");
    if (attribute && id == attribute.value()) return node;
  }
  return {};
}

bool HasClass(pugi::xml_node node, std::string_view token) {
  pugi::xml_attribute classes = node.attribute("class");
  if (!classes) return false;
  std::string_view rest = classes.value();
  for (;;) {
    std::size_t space = rest.find(' ');
    std::string_view piece = rest.substr(0, space);
    if (piece.size() == token.size() &&
        std::equal(piece.begin(), piece.end(), token.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      return true;
    if (space == std::string_view::npos) return false;
    rest.remove_prefix(space + 1);
  }
}

bool IsTextNode(pugi::xml_node node) {
  return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

bool IsValueNode(pugi::xml_node node) {
  // A chain of only children ends in a value or not; walked without recursion.
  for (;;) {
    if (node.type() != pugi::node_element) return false;
    if (IsElementNamed(node, "input") && node.attribute("value")) return true;
    pugi::xml_node child = node.first_child();
    if (!child || child.next_sibling()) return false;
    if (IsTextNode(child)) return true;
    node = child;
  }
}

void RemoveNode(pugi::xml_node node) {
  pugi::xml_node parent = node.parent();
  if (!parent) return;
  pugi::xml_node before = node.previous_sibling();
  pugi::xml_node after = node.next_sibling();
  parent.remove_child(node);
  if (before.type() == pugi::node_pcdata && after.type() == pugi::node_pcdata) {
    before.set_value((std::string(before.value()) + after.value()).c_str());
    parent.remove_child(after);
  }
}

void RemoveChildren(pugi::xml_node node) {
  while (pugi::xml_node child = node.first_child()) node.remove_child(child);
}

std::string CollectText(pugi::xml_node node) {
  std::string text;
  for (pugi::xml_node n = node.first_child(); n; n = NextInPreOrder(n, node))
    if (IsTextNode(n)) text += n.value();
  return text;
}

std::string GetNodeValue(pugi::xml_node node) {
  for (;;) {
    if (node.type() != pugi::node_element) return {};
    if (IsElementNamed(node, "input")) {
      pugi::xml_attribute value = node.attribute("value");
      if (!value) return {};
      return DecodeStored(value.value(), IsMarkedBase64(node, "value_encoding"));
    }
    if (IsElementNamed(node, "textarea")) return DecodeStored(CollectText(node), IsMarkedBase64(node, "encoding"));
    pugi::xml_node child = node.first_child();
    if (!child || child.next_sibling()) return {};
    if (IsTextNode(child)) return DecodeStored(child.value(), IsMarkedBase64(node, "encoding"));
    if (!IsValueNode(child)) return {};
    node = child;
  }
}

void SetNodeValue(pugi::xml_node node, std::string_view value) {
  const std::string encoded = EncodeForStorage(value);
  if (IsTextNode(node)) {
    node.set_value(encoded.c_str());
    return;
  }
  if (node.type() != pugi::node_element) return;
  if (IsElementNamed(node, "input")) {
    StoreInInput(node, encoded);
    return;
  }
  if (IsElementNamed(node, "textarea")) {
    ReplaceContent(node, encoded);
    SetAttribute(node, "encoding", "base64");
    return;
  }
  if (pugi::xml_node input = node.child("input")) {
    StoreInInput(input, encoded);
    return;
  }
  if (!node.first_child()) {
    ReplaceContent(node, encoded);
    SetAttribute(node, "encoding", "base64");
    return;
  }
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (IsTextNode(child)) {
      child.set_value(encoded.c_str());
      SetAttribute(node, "encoding", "base64");
      return;
    }
  }
}

pugi::xml_node CopyNode(pugi::xml_node targetParent, pugi::xml_node source, bool deep) {
  bool copyable = IsCopyable(source);
  if (copyable && deep)
    for (pugi::xml_node n = source.first_child(); n && copyable; n = NextInPreOrder(n, source)) copyable = IsCopyable(n);
  if (!copyable) throw std::runtime_error("CopyNode() >> unsupported ");
  if (deep) return targetParent.append_copy(source);
  pugi::xml_node copy = targetParent.append_child(source.type());
  if (source.type() == pugi::node_element) {
    copy.set_name(source.name());
    for (pugi::xml_attribute attribute : source.attributes()) copy.append_copy(attribute);
  } else {
    copy.set_value(source.value());
  }
  return copy;
}

}  // namespace wzt
