/*
 * Wraps a serialized application in a root element whose attributes record the program version,
 * the Base64 file name, the write time and the file's disk state, and reads such a copy back.
 * Reading checks, in order, that the text parses, the root name, the exact version text, the
 * origin attributes and the application's own checksum, refusing with ERecoveryRefused at the
 * first failure. The application comes back re-serialized from a document of its own.
 */
#include "core/document/RecoveryCopy.hpp"

#include "core/document/Crc.hpp"
#include "core/document/ProgramVersion.hpp"
#include "core/text/Base64.hpp"
#include "core/text/FileIO.hpp"
#include "core/text/Format.hpp"
#include "core/xml/XmlHelpers.hpp"

#include <charconv>
#include <pugixml.hpp>

namespace wzt {
namespace {

constexpr const char* kRoot = "kopia-odzyskiwania";
constexpr const char* kVersionFormat = "%d.%d.%d.%d";

std::string ProgramVersionText() { return FormatProgramVersion(kVersionFormat); }

[[noreturn]] void RefuseDamaged(const std::string& reason) {
  throw ERecoveryRefused(FormatText("Kopia odzyskiwania jest uszkodzona (%s) i nie może zostać odtworzona.", {reason}));
}

// The whole value must be a base-10 integer: a missing attribute, an empty value, "12a" or a
// leading "+" or space all refuse the copy.
std::int64_t NumberAttribute(pugi::xml_node node, const char* name) {
  pugi::xml_attribute attribute = node.attribute(name);
  std::string_view text = attribute.value();
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (!attribute || error != std::errc() || end != text.data() + text.size())
    RefuseDamaged(FormatText("brak poprawnej wartości „%s”", {name}));
  return value;
}

// The application's text from its XML declaration on, without the declaration.
std::string_view WithoutDeclaration(std::string_view application) {
  // For example "<?xml version="1.0"?><wniosek/>" becomes "<wniosek/>"; a second declaration
  // inside the wrapper would not parse. Text without one passes unchanged.
  if (application.substr(0, 5) == "<?xml") {
    std::size_t end = application.find("?>");
    if (end != std::string_view::npos) application.remove_prefix(end + 2);
  }
  return application;
}

}  // namespace

std::string ComposeRecoveryCopy(const RecoveryOrigin& origin, std::string_view application) {
  const DiskState& disk = origin.Disk;
  // The file name goes in as Base64 so quotes or ampersands in it cannot break the attribute; the
  // checksum widens to int64 so %d prints its unsigned value.
  std::string copy = FormatText(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<%s wersja=\"%s\" plik=\"%s\" zapisana=\"%d\" plik-znany=\"%d\" plik-rozmiar=\"%d\" plik-czas=\"%d\" "
      "plik-suma=\"%d\">",
      {kRoot, ProgramVersionText(), Base64Encode(origin.FileName), origin.WrittenAt, disk.Known ? 1 : 0, disk.Size,
       disk.ModifiedNs, static_cast<std::int64_t>(disk.Checksum)});
  copy += WithoutDeclaration(application);
  copy += "</";
  copy += kRoot;
  copy += ">\n";
  return copy;
}

RecoveryCopy ReadRecoveryCopy(std::string_view bytes) {
  pugi::xml_document document;
  try {
    LoadXmlFromBytes(document, bytes);
  } catch (const EXmlParseError& failure) {
    RefuseDamaged(failure.what());
  }
  pugi::xml_node root = document.document_element();
  if (std::string_view(root.name()) != kRoot) RefuseDamaged("to nie jest kopia odzyskiwania wniosku");
  const std::string version = root.attribute("wersja").value();
  // Checked before any origin attribute is read, so a copy from another build is refused for its
  // version even when its other attributes are also unreadable.
  if (version != ProgramVersionText())
    throw ERecoveryRefused(FormatText(
        "Kopia odzyskiwania została zapisana przez inną wersję Generatora Wniosków (%s) niż ta (%s) i nie może "
        "zostać w niej odtworzona.",
        {QuotedFromFile(version, 40), ProgramVersionText()}));

  RecoveryCopy copy;
  RecoveryOrigin& origin = copy.Origin;
  if (!root.attribute("plik")) RefuseDamaged("brak nazwy pliku wniosku");
  origin.FileName = Base64Decode(root.attribute("plik").value());
  origin.WrittenAt = NumberAttribute(root, "zapisana");
  origin.Disk.Known = NumberAttribute(root, "plik-znany") != 0;
  origin.Disk.Size = NumberAttribute(root, "plik-rozmiar");
  origin.Disk.ModifiedNs = NumberAttribute(root, "plik-czas");
  origin.Disk.Checksum = static_cast<std::uint32_t>(NumberAttribute(root, "plik-suma"));

  pugi::xml_node application = root.child("wniosek");
  if (!application) RefuseDamaged("brak wniosku");
  // The copy's own checksum, written as a save writes it, tells a damaged application.
  pugi::xml_document standalone;
  // The application alone, without its wrapper, so the checksum is computed over what a save would
  // write.
  standalone.append_copy(application);
  pugi::xml_node crc = FindNodeById(standalone, "crc");
  if (!crc || GetNodeValue(crc) != GetCRC(standalone)) RefuseDamaged("suma kontrolna wniosku się nie zgadza");
  copy.Application = SaveXmlToString(standalone);
  return copy;
}

}  // namespace wzt
