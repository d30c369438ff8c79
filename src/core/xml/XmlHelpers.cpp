#include "core/xml/XmlHelpers.hpp"

#include "core/xml/Alongside.hpp"
#include "core/text/Format.hpp"
#include "core/text/Base64.hpp"
#include "core/text/Cp1250.hpp"
#include "core/text/FileIO.hpp"
#include "core/text/TextCase.hpp"
#include "core/xml/XmlIterator.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstring>
#include <cstdint>
#include <sstream>
#include <vector>

namespace wzt {
namespace {

// No real application nests deeper than a dozen levels; far deeper input is refused at load so
// that nothing later (removal of subtrees included) has to fear a runaway depth.
constexpr std::size_t kMaxXmlDepth = 256;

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
  auto line = static_cast<std::int64_t>(std::count(before.begin(), before.end(), '\n')) + 1;
  std::size_t lineStart = before.rfind('\n');
  auto column = static_cast<std::int64_t>(offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1)) + 1;
  std::string message = FormatText("Plik nie jest poprawnym dokumentem XML: %s (wiersz %d, kolumna %d).",
                                   {polish, line, column});
  throw EXmlParseError(message, parserDescription, offset, line, column);
}

bool IsElementNamed(pugi::xml_node node, const char* name) {
  return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

bool IsMarkedBase64(pugi::xml_node node, const char* attribute) {
  return std::strcmp(node.attribute(attribute).value(), "base64") == 0;
}

std::string DecodeStored(std::string_view stored, bool encoded) {
  if (!encoded) return std::string(stored);
  // The checksum reads the stored text as Windows-1250; a character outside Base64's
  // alphabet is one character there, so it is one here too, not one per UTF-8 byte.
  if (!IsAscii(stored)) return Cp1250ToUtf8(Base64Decode(Utf8ToCp1250(stored)));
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

// ---- What pugixml lets through ------------------------------------------------------------------
// pugixml is fast and exact about the tree, but forgiving: it accepts text and elements after the
// root element (and stops at a NUL byte), a bare "&", references to undeclared entities, control
// characters, "<" in attribute values and repeated attributes. A conforming parser refuses all of
// them, and a file that loads must read the same in every program, so they are refused here, in
// one pass over the text as parsed (UTF-8).

constexpr const char* kNotUtf8 = "niepoprawny znak UTF-8";

struct Conformance {
  std::size_t Offset = 0;
  const char* Problem = nullptr;  // Polish; null when the text conforms
};

// Sixteen bytes of text compared at once: GCC's and Clang's vector types, which become the
// processor's vector instructions (SSE2 on x86-64). A comparison gives all ones in each byte
// where it holds.
using ByteVector = signed char __attribute__((vector_size(16)));
static_assert(std::endian::native == std::endian::little, "the first byte of a vector is the lowest");

ByteVector LoadBytes(const char* at) {
  ByteVector bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  return bytes;
}

// The index of the first byte set in a comparison's result; 16 when none is.
std::size_t FirstSet(ByteVector mask) {
  std::uint64_t halves[2];
  std::memcpy(halves, &mask, sizeof halves);
  if (halves[0]) return static_cast<std::size_t>(std::countr_zero(halves[0])) / 8;
  if (halves[1]) return 8 + static_cast<std::size_t>(std::countr_zero(halves[1])) / 8;
  return sizeof mask;
}

constexpr bool IsNameStart(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}
constexpr bool IsNameChar(unsigned char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
// Every element and attribute name passes the scan: a table answers for each byte at once.
constexpr auto kNameChars = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = IsNameChar(static_cast<unsigned char>(c));
  return table;
}();

class ConformanceScan {
 public:
  ConformanceScan(std::string_view text, bool checkUtf8) : t_(text), checkUtf8_(checkUtf8) {}

  Conformance Run() {
    if (!Characters()) return problem_;
    if (!Prolog() || !Element() || !Epilogue()) return problem_;
    return {};
  }

 private:
  bool Fail(std::size_t at, const char* problem) {
    problem_ = {at, problem};
    return false;
  }
  bool At(std::string_view s) const {
    return i_ <= t_.size() && t_.size() - i_ >= s.size() && std::memcmp(t_.data() + i_, s.data(), s.size()) == 0;
  }
  // Past the characters that mean nothing to the scan (text and attribute values are almost all
  // of a file), to the next one that may: "<", "&", "]" or a quote.
  void SkipPlain() { SkipToAnyOf<'<', '&', ']', '"', '\''>(); }
  // Past the characters of an attribute value to its closing quote or to one it must not hold.
  template <char Quote>
  void SkipAttributeValue() {
    SkipToAnyOf<Quote, '<', '&'>();
  }
  // To the next of the given characters, or to the end: sixteen bytes at a time, then byte by
  // byte; the position is kept in a local, since the member would be stored again at every byte.
  template <char... Stops>
  void SkipToAnyOf() {
    std::size_t i = i_;
    for (; i + sizeof(ByteVector) <= t_.size(); i += sizeof(ByteVector)) {
      const ByteVector bytes = LoadBytes(t_.data() + i);
      if (std::size_t first = FirstSet(((bytes == Stops) | ...)); first < sizeof(ByteVector)) {
        i_ = i + first;
        return;
      }
    }
    while (i < t_.size() && ((t_[i] != Stops) && ...)) ++i;
    i_ = i;
  }
  bool End() const { return i_ >= t_.size(); }
  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  void SkipSpace() {
    while (!End() && IsSpace(t_[i_])) ++i_;
  }
  std::string_view Name() {
    std::size_t start = i_;
    if (End() || !IsNameStart(static_cast<unsigned char>(t_[i_]))) return {};
    std::size_t i = i_ + 1;
    while (i < t_.size() && kNameChars[static_cast<unsigned char>(t_[i])]) ++i;
    i_ = i;
    return t_.substr(start, i - start);
  }
  // Skips to after the terminator; false when it never comes.
  bool SkipPast(std::string_view terminator, const char* problem) {
    std::size_t found = t_.find(terminator, i_);
    if (found == std::string_view::npos) return Fail(i_, problem);
    i_ = found + terminator.size();
    return true;
  }

  // How many of the sixteen bytes from i on are printable ASCII (0x20 to 0x7F, the bytes not
  // negative as signed), tabs or line breaks: the characters almost every file is made of.
  // None when fewer than sixteen are left.
  std::size_t PlainAsciiRun(std::size_t i) const {
    if (i + sizeof(ByteVector) > t_.size()) return 0;
    const ByteVector bytes = LoadBytes(t_.data() + i);
    return FirstSet(~((bytes >= 0x20) | (bytes == '\t') | (bytes == '\n') | (bytes == '\r')));
  }

  // Every character is one XML allows: no control character other than tab and line breaks,
  // no U+FFFE or U+FFFF, and (for UTF-8 text) only whole UTF-8 sequences.
  bool Characters() {
    for (std::size_t i = 0; i < t_.size();) {
      const std::size_t run = PlainAsciiRun(i);
      i += run;
      if (run == sizeof(ByteVector)) continue;
      if (i >= t_.size()) break;
      auto c = static_cast<unsigned char>(t_[i]);
      if (c < 0x80) {
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return Fail(i, "niedozwolony znak sterujący");
        ++i;
        continue;
      }
      if (!checkUtf8_) {
        ++i;
        continue;
      }
      std::size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
      if (length == 0 || i + length > t_.size()) return Fail(i, kNotUtf8);
      char32_t code = c & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
      for (std::size_t k = 1; k < length; ++k) {
        auto next = static_cast<unsigned char>(t_[i + k]);
        if ((next & 0xC0) != 0x80) return Fail(i, kNotUtf8);
        code = code << 6 | (next & 0x3F);
      }
      if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || (code >= 0xD800 && code <= 0xDFFF) ||
          code > 0x10FFFF)
        return Fail(i, kNotUtf8);
      if (code == 0xFFFE || code == 0xFFFF) return Fail(i, "niedozwolony znak");
      i += length;
    }
    return true;
  }

  // Comments, processing instructions and white space, as allowed around the root element.
  bool Misc(bool& any) {
    any = true;
    if (At("<!--")) {
      i_ += 4;
      return SkipPast("-->", "niezakończony komentarz");
    }
    if (At("<?")) return ProcessingInstruction();
    if (!End() && IsSpace(t_[i_])) {
      SkipSpace();
      return true;
    }
    any = false;
    return true;
  }

  // "<?target ...?>"; the target "xml" only as the declaration at the very start, which holds
  // attributes only: read as the parser reads it, so that both see the same document.
  bool ProcessingInstruction() {
    std::size_t start = i_;
    i_ += 2;
    std::string_view target = Name();
    if (target.empty()) return Fail(start, "błędna instrukcja przetwarzania");
    if (target.size() == 3 && FoldAsciiCase(target) == "xml") {
      if (start != t_.find_first_not_of(" \t\r\n")) return Fail(start, "deklaracja XML nie na początku pliku");
      for (;;) {
        std::size_t beforeSpace = i_;
        SkipSpace();
        if (At("?>")) {
          i_ += 2;
          return true;
        }
        if (i_ == beforeSpace || Name().empty()) return Fail(i_, "błędna deklaracja XML");
        SkipSpace();
        if (!At("=")) return Fail(i_, "błędna deklaracja XML");
        ++i_;
        SkipSpace();
        if (End() || (t_[i_] != '"' && t_[i_] != '\'')) return Fail(i_, "błędna deklaracja XML");
        std::size_t close = t_.find(t_[i_], i_ + 1);
        if (close == std::string_view::npos) return Fail(i_, "błędna deklaracja XML");
        i_ = close + 1;
      }
    }
    if (At("?>")) {
      i_ += 2;
      return true;
    }
    if (End() || !IsSpace(t_[i_])) return Fail(i_, "błędna instrukcja przetwarzania");
    return SkipPast("?>", "niezakończona instrukcja przetwarzania");
  }

  bool Prolog() {
    for (;;) {
      bool any = false;
      if (!Misc(any)) return false;
      if (any) continue;
      if (At("<!DOCTYPE")) {
        if (sawDoctype_) return Fail(i_, "druga deklaracja typu dokumentu");
        sawDoctype_ = true;
        if (!Doctype()) return false;
        continue;
      }
      if (At("<") && !At("<!") && !At("<?")) return true;
      if (End()) return Fail(i_, "brak elementu głównego");
      return Fail(i_, "treść przed elementem głównym");
    }
  }

  // The document type declaration; the names of its general entities are noted.
  bool Doctype() {
    i_ += 9;
    while (!End()) {
      char c = t_[i_];
      if (c == '"' || c == '\'') {
        std::size_t close = t_.find(c, i_ + 1);
        if (close == std::string_view::npos) return Fail(i_, "błędna deklaracja typu dokumentu");
        i_ = close + 1;
      } else if (At("<!--")) {
        i_ += 4;
        if (!SkipPast("-->", "niezakończony komentarz")) return false;
      } else if (At("<!ENTITY")) {
        i_ += 8;
        SkipSpace();
        if (!At("%")) entities_.push_back(Name());
      } else if (c == '>' && !inSubset_) {
        ++i_;
        return true;
      } else {
        if (c == '[') inSubset_ = true;
        if (c == ']') inSubset_ = false;
        ++i_;
      }
    }
    return Fail(i_, "błędna deklaracja typu dokumentu");
  }

  // "&" begins a reference: a predefined or declared entity, or a character by its number.
  bool Reference() {
    std::size_t start = i_++;
    if (At("#")) {
      ++i_;
      bool hex = At("x");
      if (hex) ++i_;
      std::uint64_t code = 0;
      std::size_t digits = 0;
      for (; !End() && t_[i_] != ';'; ++i_, ++digits) {
        char c = t_[i_];
        int value = c >= '0' && c <= '9' ? c - '0'
                    : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                  : -1;
        if (value < 0) return Fail(start, "błędne odwołanie do znaku");
        code = std::min<std::uint64_t>(code * (hex ? 16 : 10) + static_cast<std::uint64_t>(value), 0x110000);
      }
      if (End() || digits == 0) return Fail(start, "błędne odwołanie do znaku");
      ++i_;
      bool allowed = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
                     (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
      return allowed || Fail(start, "odwołanie do niedozwolonego znaku");
    }
    std::string_view name = Name();
    if (name.empty() || !At(";")) return Fail(start, "znak „&” poza odwołaniem (powinien być zapisany jako „&amp;”)");
    ++i_;
    for (std::string_view known : {"lt", "gt", "amp", "apos", "quot"})
      if (name == known) return true;
    for (std::string_view declared : entities_)
      if (name == declared) return true;
    return Fail(start, "odwołanie do nieznanej encji");
  }

  bool StartTag() {
    if (open_.size() >= kMaxXmlDepth) return Fail(i_, "zbyt głęboko zagnieżdżone elementy");
    std::size_t tagStart = i_++;
    std::string_view name = Name();
    if (name.empty()) return Fail(tagStart, "błędny znacznik otwierający");
    attributes_.clear();
    for (;;) {
      std::size_t beforeSpace = i_;
      SkipSpace();
      if (At("/>")) {
        i_ += 2;
        return true;
      }
      if (At(">")) {
        ++i_;
        open_.push_back(name);
        return true;
      }
      if (i_ == beforeSpace) return Fail(i_, "błędny znacznik otwierający");
      std::size_t attributeStart = i_;
      std::string_view attribute = Name();
      if (attribute.empty()) return Fail(i_, "błędny atrybut");
      // Names of an element's attributes mostly differ in length or first letter.
      for (std::string_view seen : attributes_)
        if (seen.size() == attribute.size() && seen[0] == attribute[0] && seen == attribute)
          return Fail(attributeStart, "powtórzony atrybut");
      attributes_.push_back(attribute);
      SkipSpace();
      if (!At("=")) return Fail(i_, "błędny atrybut");
      ++i_;
      SkipSpace();
      if (End() || (t_[i_] != '"' && t_[i_] != '\'')) return Fail(i_, "błędny atrybut");
      const char quote = t_[i_++];
      for (;;) {
        if (quote == '"')
          SkipAttributeValue<'"'>();
        else
          SkipAttributeValue<'\''>();
        if (End() || t_[i_] == quote) break;
        if (t_[i_] == '<') return Fail(i_, "znak „<” w wartości atrybutu");
        if (!Reference()) return false;
      }
      if (End()) return Fail(attributeStart, "błędny atrybut");
      ++i_;
    }
  }

  bool EndTag() {
    std::size_t tagStart = i_;
    i_ += 2;
    std::string_view name = Name();
    SkipSpace();
    if (name.empty() || !At(">")) return Fail(tagStart, "błędny znacznik zamykający");
    if (open_.empty() || open_.back() != name) return Fail(tagStart, "znacznik zamykający nie pasuje do otwierającego");
    open_.pop_back();
    ++i_;
    return true;
  }

  // The root element with everything in it.
  bool Element() {
    if (!StartTag()) return false;
    while (!open_.empty()) {
      if (End()) return Fail(i_, "niezamknięty element");
      char c = t_[i_];
      if (c == '<') {
        if (At("</")) {
          if (!EndTag()) return false;
        } else if (At("<!--")) {
          i_ += 4;
          if (!SkipPast("-->", "niezakończony komentarz")) return false;
        } else if (At("<![CDATA[")) {
          i_ += 9;
          if (!SkipPast("]]>", "niezakończona sekcja CDATA")) return false;
        } else if (At("<?")) {
          if (!ProcessingInstruction()) return false;
        } else if (At("<!")) {
          return Fail(i_, "nierozpoznany znacznik");
        } else if (!StartTag()) {
          return false;
        }
      } else if (c == '&') {
        if (!Reference()) return false;
      } else if (c == ']' && At("]]>")) {
        return Fail(i_, "„]]>” w tekście");
      } else {
        ++i_;
        SkipPlain();
      }
    }
    return true;
  }

  bool Epilogue() {
    while (!End()) {
      bool any = false;
      if (!Misc(any)) return false;
      if (!any) return Fail(i_, "treść po elemencie głównym");
    }
    return true;
  }

  std::string_view t_;
  bool checkUtf8_;
  std::size_t i_ = 0;
  bool sawDoctype_ = false;
  bool inSubset_ = false;
  std::vector<std::string_view> entities_;
  std::vector<std::string_view> open_;
  std::vector<std::string_view> attributes_;
  Conformance problem_;
};

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// UTF-16 or UTF-32 text as UTF-8, so that one scan serves every encoding the parser reads; a
// code unit sequence that stands for no character becomes U+FFFF, which the scan refuses.
std::string WideToUtf8(std::string_view bytes, pugi::xml_encoding encoding) {
  const bool wide32 = encoding == pugi::encoding_utf32_le || encoding == pugi::encoding_utf32_be;
  const bool bigEndian = encoding == pugi::encoding_utf16_be || encoding == pugi::encoding_utf32_be;
  const std::size_t unit = wide32 ? 4 : 2;
  auto read = [&](std::size_t at) {
    char32_t value = 0;
    for (std::size_t k = 0; k < unit; ++k) {
      auto byte = static_cast<unsigned char>(bytes[at + (bigEndian ? k : unit - 1 - k)]);
      value = value << 8 | byte;
    }
    return value;
  };
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  for (; i + unit <= bytes.size(); i += unit) {
    char32_t code = read(i);
    if (!wide32 && code >= 0xD800 && code <= 0xDBFF && i + 2 * unit <= bytes.size()) {
      char32_t low = read(i + unit);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        i += unit;
      }
    }
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = 0xFFFF;
    if (i == 0 && code == 0xFEFF) continue;  // the byte-order mark is no character of the text
    AppendUtf8(out, code);
  }
  if (i != bytes.size()) AppendUtf8(out, 0xFFFF);
  return out;
}

// The encoding the declaration at the start names, in lower case; empty without one.
std::string DeclaredEncoding(std::string_view bytes) {
  std::size_t start = bytes.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos || bytes.substr(start, 5) != "<?xml") return {};
  std::size_t end = bytes.find("?>", start);
  if (end == std::string_view::npos) return {};
  std::string_view declaration = bytes.substr(start, end - start);
  std::size_t at = declaration.find("encoding");
  std::size_t quote = at == std::string_view::npos ? at : declaration.find_first_of("\"'", at);
  if (quote == std::string_view::npos) return {};
  std::size_t close = declaration.find(declaration[quote], quote + 1);
  if (close == std::string_view::npos) return {};
  return FoldAsciiCase(declaration.substr(quote + 1, close - quote - 1));
}

bool IsUtf8Name(std::string_view name) { return name == "utf-8" || name == "utf8"; }
bool IsCp1250Name(std::string_view name) { return name == "windows-1250" || name == "cp1250" || name == "x-cp1250"; }

}  // namespace

void LoadXmlFromBytes(pugi::xml_document& doc, std::string_view bytes) {
  doc.reset();
  std::string withoutMark;
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    withoutMark.assign(bytes);
    withoutMark.replace(0, 3, "   ");
    bytes = withoutMark;
  }
  // pugixml reads UTF-8, UTF-16, UTF-32 and Latin-1; Windows-1250, the program's own code page,
  // is turned into UTF-8 first.
  const std::string declared = DeclaredEncoding(bytes);
  std::string fromCp1250;
  if (IsCp1250Name(declared) && !IsAscii(bytes)) {
    fromCp1250 = Cp1250ToUtf8(bytes);
    bytes = fromCp1250;
  }
  // The check reads the text as UTF-8, as nearly every file is; a file the parser reads in another
  // encoding is checked again below.
  auto checkedAsUtf8 = StartAlongside(bytes.size(), [bytes] { return ConformanceScan(bytes, true).Run(); });
  pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size(), kXmlParseOptions, pugi::encoding_auto);
  if (!result) {
    doc.reset();
    ThrowParseError(bytes, PolishParseStatus(result.status), result.description(),
                    static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0)));
  }
  const bool wide = result.encoding == pugi::encoding_utf16_le || result.encoding == pugi::encoding_utf16_be ||
                    result.encoding == pugi::encoding_utf32_le || result.encoding == pugi::encoding_utf32_be;
  std::string converted = wide ? WideToUtf8(bytes, result.encoding) : std::string();
  std::string_view text = wide ? std::string_view(converted) : bytes;
  const bool readAsUtf8 = result.encoding == pugi::encoding_utf8;
  Conformance conformance = readAsUtf8 ? checkedAsUtf8.get() : ConformanceScan(text, wide).Run();
  if (conformance.Problem) {
    doc.reset();
    // Another declared encoding was read as UTF-8, which its letters are not: reading them in
    // the wrong code page would lose them.
    std::string problem = conformance.Problem;
    if (readAsUtf8 && problem == kNotUtf8 && !declared.empty() && !IsUtf8Name(declared))
      problem = FormatText("nieobsługiwane kodowanie znaków „%s” (program czyta UTF-8, UTF-16 i Windows-1250)",
                           {QuotedFromFile(declared, 30)});
    ThrowParseError(text, problem.c_str(), "not well-formed", conformance.Offset);
  }
  // The tree agrees: one element at the top, nothing else there but comments and instructions.
  int elements = 0;
  for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling()) {
    elements += node.type() == pugi::node_element;
    if (elements > 1 || node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
      doc.reset();
      ThrowParseError(text, "treść po elemencie głównym", "not well-formed", text.size());
    }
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
    pugi::xml_attribute attribute = AttributeNamed(node, "id");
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
