#include "cli/Command.hpp"
#include "cli/Commands.hpp"

#include "core/text/Format.hpp"
#include "core/document/Crc.hpp"
#include "core/document/Document.hpp"
#include "core/document/DocumentError.hpp"
#include "core/document/SafeFile.hpp"
#include "core/text/FileIO.hpp"
#include "core/document/VersionRule.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "core/xml/XmlIterator.hpp"
#include "core/headless/HeadlessForm.hpp"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <optional>

namespace wzt::cli {

void LoadApplicationFile(const std::string& path, pugi::xml_document& doc) {
  try {
    LoadXmlFromBytes(doc, ReadFileBytes(path));
  } catch (const EFileError& e) {
    throw UnusableInput{e.what()};
  } catch (const EXmlParseError& e) {
    throw UnusableInput{FormatText("%s: %s", {path, e.what()})};
  }
}

std::string OneLine(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  std::size_t plain = 0;  // start of the run not yet written
  auto flush = [&](std::size_t end) {
    if (end > plain) out += EscapeControlCharacters(value.substr(plain, end - plain));
  };
  for (std::size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    const char* escape = c == '\r' || c == '\n' ? "\\n" : c == '\t' ? "\\t" : c == '\\' ? "\\\\" : nullptr;
    if (!escape) continue;
    flush(i);
    if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
    out += escape;
    plain = i + 1;
  }
  flush(value.size());
  return out;
}

std::string Indented(std::string_view text) {
  std::string out = "  ";
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
    bool lineFollows = text[i] == '\n' && i + 1 < text.size() && text[i + 1] != '\r' && text[i + 1] != '\n';
    if (lineFollows) out += "  ";
  }
  return out;
}

std::string MessageLines(std::string_view text) { return Indented(text).substr(2); }

void RequireOutput(const std::string& path, const std::vector<std::string>& inputs) {
  try {
    RequireOutputTarget(path, inputs);
  } catch (const EFileError& e) {
    throw Refused{MessageLines(e.what())};
  }
}

std::ostream& OutputReport(const std::string& path, std::ostream& out, std::ostream& err) {
  struct stat output {}, standardOutput {};
  const bool same = ::stat(path.c_str(), &output) == 0 && ::fstat(STDOUT_FILENO, &standardOutput) == 0 &&
                    output.st_dev == standardOutput.st_dev && output.st_ino == standardOutput.st_ino;
  return same ? err : out;
}

namespace {

// A stored checksum as the program writes it: eight hexadecimal digits.
bool IsChecksumText(std::string_view text) {
  return text.size() == 8 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

// The stored checksum for the report: as it is when it is one, otherwise marked as damaged and
// shown only in part, escaped.
std::string StoredChecksumShown(const std::string& stored) {
  if (stored.empty() || IsChecksumText(stored)) return stored;
  return FormatText("uszkodzona: %s", {QuotedFromFile(stored, 16)});
}

// Why the program cannot open the file, as it would load it (without taking its lock);
// nothing when it can.
std::optional<std::string> WhyTheProgramCannotOpen(const std::string& path) {
  try {
    HeadlessForm form;
    TDocument document(form, path, SystemClock(), FileLocking::None);
    return std::nullopt;
  } catch (const std::exception& e) {
    return EscapeControlCharacters(e.what(), true);
  }
}

// Which program saved the file, and whether this one can open it: the version rule first, then
// the file loaded as the program loads it.
int ReportVersion(const std::string& path, const pugi::xml_document& doc, std::ostream& out) {
  FileVersion file;
  try {
    file = ReadFileVersion(doc);
  } catch (const EDocumentError& e) {
    out << Indented(e.what()) << "\n";
    return kExitCheckFailed;
  }
  FileVersion program = ThisProgramVersion(kProgramVersionUnreadableOnLoad);
  if (!IsCompatible(file, program)) {
    out << "  Wersja programu, który zapisał plik: " << file.Text() << " - ten program nie może go otworzyć:\n"
        << Indented(IncompatibilityMessage(file, program)) << "\n";
    return kExitCheckFailed;
  }
  if (std::optional<std::string> reason = WhyTheProgramCannotOpen(path)) {
    out << "  Wersja programu, który zapisał plik: " << file.Text()
        << " - ale ten program nie może otworzyć pliku:\n"
        << Indented(*reason) << "\n";
    return kExitUnusableInput;
  }
  out << "  Wersja programu, który zapisał plik: " << file.Text() << " - ten program może go otworzyć.\n";
  return kExitOk;
}

int CheckOneFile(const std::string& path, std::ostream& out) {
  pugi::xml_document doc;
  LoadApplicationFile(path, doc);
  pugi::xml_node crcNode = FindNodeById(doc, "crc");
  if (!crcNode) {
    out << path << ": Nie udało się odczytać sumy kontrolnej z pliku wniosku!\n";
    return kExitCheckFailed;
  }
  std::string stored = GetNodeValue(crcNode);
  std::string computed;
  try {
    computed = GetCRC(doc);
  } catch (const ECrcError& e) {
    out << path << ": Nie można obliczyć sumy kontrolnej, plik jest uszkodzony.\n  "
        << OneLine(QuotedFromFile(e.what(), 300)) << "\n";
    return kExitCheckFailed;
  }
  bool matches = stored == computed;
  out << path << ": " << (matches ? "Suma kontrolna poprawna!" : "Błędna suma kontrolna!") << "\n"
      << "  [" << StoredChecksumShown(stored) << "] - Suma kontrolna z pliku\n"
      << "  [" << computed << "] - Suma kontrolna obliczona\n";
  return std::max<int>(matches ? kExitOk : kExitCheckFailed, ReportVersion(path, doc, out));
}

int RunCheck(const Args& files, std::ostream& out, std::ostream& err) {
  if (files.empty()) throw UnusableInput{"Podaj co najmniej jeden plik wniosku."};
  int status = kExitOk;
  for (const std::string& path : files) {
    try {
      status = std::max(status, CheckOneFile(path, out));
    } catch (const UnusableInput& e) {
      err << e.message << "\n";
      status = kExitUnusableInput;
    }
  }
  return status;
}

// An application file has the program's root element and the elements every application has.
void RequireApplication(const std::string& path, const pugi::xml_document& doc) {
  pugi::xml_node root = ElementRoot(doc);
  if (!root || std::strcmp(root.name(), "wniosek") != 0)
    throw UnusableInput{FormatText("Plik „%s” nie jest plikiem wniosku: jego główny element to „%s”, a nie „wniosek”.",
                                   {path, QuotedFromFile(root.name(), 40)})};
  for (const char* id : {"crc", "VersionMajor", "Zadania_Count", "ChaptersB_Container"})
    if (!FindNodeById(doc, id))
      throw UnusableInput{FormatText("Plik „%s” nie jest plikiem wniosku: brak elementu „%s”.", {path, id})};
}

int RunDump(const Args& files, std::ostream& out, std::ostream&) {
  if (files.size() != 1) throw UnusableInput{"Podaj dokładnie jeden plik wniosku."};
  pugi::xml_document doc;
  LoadApplicationFile(files.front(), doc);
  RequireApplication(files.front(), doc);
  for (TXmlterator it(doc, "", "id", itHasAttribute); !it.End(); it.Next())
    out << OneLine(it.Current().attribute("id").value()) << '\t' << OneLine(GetNodeValue(it.Current())) << '\n';
  return kExitOk;
}

}  // namespace

std::vector<Command> FileToolCommands() {
  return {
      {"sprawdz", "check", "PLIK...",
       "sprawdza sumę kontrolną każdego pliku (zapisaną i obliczoną) i czy program może go otworzyć", RunCheck},
      {"wypisz", "dump", "PLIK", "wypisuje identyfikator i odczytaną wartość każdego pola, po jednym w wierszu",
       RunDump},
  };
}

}  // namespace wzt::cli
