/*
 * Reads the four-part version stored in an application file and this program's own version,
 * decides whether the file can be opened and words the message when it cannot. ReadFileVersion
 * fails with EDocumentError as soon as any of the VersionMajor, VersionMinor, VersionRelease or
 * VersionBuild elements is missing. ThisProgramVersion throws with the caller's message when the
 * program version cannot be read, and IsCompatible and IncompatibilityMessage then compare the
 * two.
 */
#include "core/document/VersionRule.hpp"

#include "core/text/Format.hpp"
#include "core/document/DocumentError.hpp"
#include "core/document/ProgramVersion.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "core/text/NumberText.hpp"


namespace wzt {

const char* const kProgramVersionUnreadableOnLoad =
    "Nie udało się odczytać numeru wersji prgramu!\r\nNumer ten jest konieczny aby dało się poprawnie wczytać "
    "Wniosek.\r\nWczytywanie wniosku zostało wstrzymane!";

namespace {

std::uint16_t ReadVersionPart(const pugi::xml_document& doc, const char* id) {
  // The element is looked up by its id; a missing one stops loading, so no version part is filled
  // in by default.
  pugi::xml_node node = FindNodeById(doc, id);
  if (!node)
    throw EDocumentError(
        "Nie udało się odczytać numeru wersji z pliku wniosku!\r\nNumer ten jest konieczny aby dało się poprawnie "
        "wczytać Wniosek.\r\nWczytywanie wniosku zostało wstrzymane!");
  // Compared as unsigned 16-bit numbers; a value that is not a number counts as 0.
  return static_cast<std::uint16_t>(ReadLongIntegerText(GetNodeValue(node)).value_or(0));
}

}  // namespace

std::string FileVersion::Text() const { return FormatText("%d.%d.%3.3d.%3.3d", {Major, Minor, Release, Build}); }

FileVersion ReadFileVersion(const pugi::xml_document& doc) {
  FileVersion version;
  version.Major = ReadVersionPart(doc, "VersionMajor");
  version.Minor = ReadVersionPart(doc, "VersionMinor");
  version.Release = ReadVersionPart(doc, "VersionRelease");
  version.Build = ReadVersionPart(doc, "VersionBuild");
  return version;
}

FileVersion ThisProgramVersion(const std::string& failureMessage) {
  int major = 0, minor = 0, release = 0, build = 0;
  if (!GetProgramVersion(major, minor, release, build)) throw EDocumentError(failureMessage);
  // The parts are read as int and narrowed to 16 bits so they compare field by field with a file's
  // version.
  return {static_cast<std::uint16_t>(major), static_cast<std::uint16_t>(minor), static_cast<std::uint16_t>(release),
          static_cast<std::uint16_t>(build)};
}

bool IsCompatible(const FileVersion& file, const FileVersion& program) {
  return file.Major == program.Major && file.Minor == program.Minor && file.Release == program.Release;
}

std::string IncompatibilityMessage(const FileVersion& file, const FileVersion& program) {
  return FormatText(
      "Plik Wniosku który chcesz wczytać został utworzony w innej wersji Generatora Wniosków "
      "(%d.%d.%3.3d.%3.3d).\r\n\r\nNiestety plik nie jest kompatybilny z tą wersją Generatora (%d.%d.%3.3d.%3.3d), i "
      "w związku z tym nie może być poprawnie wczytany.\r\nAby poprawnie wczytać ten plik powinieneś użyć Generatora "
      "w wersji %d.%d.%3.3d.XXX (ostatnia cyfra nie jest istotna z punktu widzenia kompatybilności).",
      {file.Major, file.Minor, file.Release, file.Build, program.Major, program.Minor, program.Release, program.Build,
       file.Major, file.Minor, file.Release});
}

}  // namespace wzt
