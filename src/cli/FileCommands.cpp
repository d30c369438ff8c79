/*
 * Implements the check and dump commands. Each file is read and parsed as XML. Check compares the
 * checksum stored in the element with id "crc" against GetCRC of the document, then reports
 * whether the saved version is compatible. Dump prints every element that has an id attribute.
 * Per-file statuses are merged with std::max, so the highest one is returned.
 */
#include "cli/Command.hpp"
#include "cli/Commands.hpp"

#include "core/text/Format.hpp"
#include "core/document/Crc.hpp"
#include "core/document/DocumentError.hpp"
#include "core/document/VersionRule.hpp"
#include "core/text/FileIO.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "core/xml/XmlIterator.hpp"

#include <algorithm>

namespace wzt::cli {

// Both read errors and parse errors become UnusableInput. Only a parse error gets the path in
// front, as "path: message".
void LoadApplicationFile(const std::string& path, pugi::xml_document& doc) {
  try {
    LoadXmlFromBytes(doc, ReadFileBytes(path));
  } catch (const EFileError& e) {
    throw UnusableInput{e.what()};
  } catch (const EXmlParseError& e) {
    throw UnusableInput{FormatText("%s: %s", {path, e.what()})};
  }
}

// CRLF, a lone CR and LF each become the two characters \n, and a tab becomes \t. A backslash is
// doubled so these escapes stay unambiguous. For example, "a\r\nb\" gives a\nb\\.
std::string OneLine(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c == '\r') {
      if (i + 1 < value.size() && value[i + 1] == '\n') ++i;
      out += "\\n";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

// Adds two spaces at the start and after each newline, except where another line break follows. So
// empty lines and a trailing newline get no indent. For example, "x\r\ny" gives "  x\n  y".
std::string Indented(std::string_view text) {
  std::string out = "  ";
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The CR of a CRLF pair is dropped, so the LF alone ends the line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
    bool lineFollows = text[i] == '\n' && i + 1 < text.size() && text[i + 1] != '\r' && text[i + 1] != '\n';
    if (lineFollows) out += "  ";
  }
  return out;
}

namespace {

// Which program saved the file, and whether this one can open it.
int ReportVersion(const pugi::xml_document& doc, std::ostream& out) {
  FileVersion file;
  try {
    file = ReadFileVersion(doc);
  } catch (const EDocumentError& e) {
    out << Indented(e.what()) << "\n";
    return kExitCheckFailed;
  }
  FileVersion program = ThisProgramVersion(kProgramVersionUnreadableOnLoad);
  if (IsCompatible(file, program)) {
    out << "  Wersja programu, który zapisał plik: " << file.Text() << " - ten program może go otworzyć.\n";
    return kExitOk;
  }
  out << "  Wersja programu, który zapisał plik: " << file.Text() << " - ten program nie może go otworzyć:\n"
      << Indented(IncompatibilityMessage(file, program)) << "\n";
  return kExitCheckFailed;
}

int CheckOneFile(const std::string& path, std::ostream& out) {
  pugi::xml_document doc;
  // An unreadable file throws UnusableInput out of here, and RunCheck reports it.
  LoadApplicationFile(path, doc);
  pugi::xml_node crcNode = FindNodeById(doc, "crc");
  // With no stored checksum, the version is never reported.
  if (!crcNode) {
    out << path << ": Nie udało się odczytać sumy kontrolnej z pliku wniosku!\n";
    return kExitCheckFailed;
  }
  std::string stored = GetNodeValue(crcNode);
  std::string computed;
  try {
    computed = GetCRC(doc);
  } catch (const ECrcError& e) {
    out << path << ": Nie można obliczyć sumy kontrolnej, plik jest uszkodzony.\n  " << OneLine(e.what()) << "\n";
    return kExitCheckFailed;
  }
  bool matches = stored == computed;
  out << path << ": " << (matches ? "Suma kontrolna poprawna!" : "Błędna suma kontrolna!") << "\n"
      << "  [" << stored << "] - Suma kontrolna z pliku\n"
      << "  [" << computed << "] - Suma kontrolna obliczona\n";
  // A mismatch still reports the version.
  return std::max<int>(matches ? kExitOk : kExitCheckFailed, ReportVersion(doc, out));
}

int RunCheck(const Args& files, std::ostream& out, std::ostream& err) {
  if (files.empty()) throw UnusableInput{"Podaj co najmniej jeden plik wniosku."};
  int status = kExitOk;
  for (const std::string& path : files) {
    try {
      status = std::max(status, CheckOneFile(path, out));
    } catch (const UnusableInput& e) {
      err << e.message << "\n";
      // An unusable file sets the status outright, and the loop goes on. Later files can only
      // raise it through std::max.
      status = kExitUnusableInput;
    }
  }
  return status;
}

int RunDump(const Args& files, std::ostream& out, std::ostream&) {
  if (files.size() != 1) throw UnusableInput{"Podaj dokładnie jeden plik wniosku."};
  pugi::xml_document doc;
  LoadApplicationFile(files.front(), doc);
  // Only elements with an id attribute are listed. The value is flattened by OneLine, but the id
  // is written as it stands.
  for (TXmlterator it(doc, "", "id", itHasAttribute); !it.End(); it.Next())
    out << it.Current().attribute("id").value() << '\t' << OneLine(GetNodeValue(it.Current())) << '\n';
  return kExitOk;
}

}  // namespace

std::vector<Command> FileCommands() {
  return {
      {"sprawdz", "check", "PLIK...", "sprawdza sumę kontrolną każdego pliku (zapisaną i obliczoną)", RunCheck},
      {"wypisz", "dump", "PLIK", "wypisuje identyfikator i odczytaną wartość każdego pola, po jednym w wierszu",
       RunDump},
  };
}

}  // namespace wzt::cli
