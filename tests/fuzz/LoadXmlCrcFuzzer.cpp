// Arbitrary bytes read as an application file: loading may refuse them, but must never crash,
// hang or leak; whatever loads gets its checksum computed, every value read and rewritten, and
// what is saved must load again with the same checksum; the document's index of ids agrees with
// the walk that finds them.
#include "core/document/Crc.hpp"
#include "core/document/DocumentCaches.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "core/xml/XmlIterator.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pugi::xml_document doc;
  try {
    wzt::LoadXmlFromBytes(doc, std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const wzt::EXmlParseError&) {
    return 0;
  }
  try {
    wzt::GetCRC(doc);
  } catch (const wzt::ECrcError&) {
  }
  // The document's index finds what the walk finds, exactly and ignoring case.
  wzt::ElementIndex index;
  int checked = 0;
  for (wzt::TXmlterator it(doc, "", "id", wzt::itHasAttribute); !it.End() && checked < 50; it.Next(), ++checked) {
    const char* id = it.Current().attribute("id").value();
    if (index.Find(doc, id) != wzt::FindNodeById(doc, id)) __builtin_trap();
    if (!index.FindIgnoringCase(doc, id)) __builtin_trap();
  }
  for (wzt::TXmlterator it(doc, "", "id", wzt::itHasAttribute); !it.End(); it.Next()) {
    wzt::GetNodeValue(it.Current());
    wzt::SetNodeValue(it.Current(), "zażółć");
  }
  wzt::RemoveMatchingNodes(wzt::ElementRoot(doc), "TEMPL_repeatable", "", wzt::itClass);
  std::string saved = wzt::SaveXmlToString(doc);

  pugi::xml_document reloaded;
  wzt::LoadXmlFromBytes(reloaded, saved);  // an exception here is a finding
  std::string before, after;
  try {
    before = wzt::GetCRC(doc);
  } catch (const wzt::ECrcError&) {
  }
  try {
    after = wzt::GetCRC(reloaded);
  } catch (const wzt::ECrcError&) {
  }
  if (before != after) __builtin_trap();
  return 0;
}
