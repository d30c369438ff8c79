/*
 * Implements the check and dump commands, each with a text form and a JSON form. For check,
 * CheckFile gathers one file's results into a FileCheck: the checksum state, then a VersionCheck
 * made only once the checksum was read. CheckOneFile or CheckOneFileAsJson then prints that
 * result, and CheckEach merges the statuses. For dump, the file must pass RequireApplication
 * first. Every element with an id is then printed, and a table held in an element is expanded cell
 * by cell through TStringGridEx. OutputReport and RequireOutput help commands that write to a
 * file.
 */
#include "cli/Command.hpp"
#include "cli/Commands.hpp"
#include "cli/Json.hpp"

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
#include "core/grid/StringGridEx.hpp"
#include "core/register/RegisterRow.hpp"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <optional>

namespace wzt::cli {

// Read errors and parse errors both become UnusableInput. Only a parse error gets the path
// prefixed.
void LoadApplicationFile(const std::string& path, pugi::xml_document& doc) {
  try {
    LoadXmlFromBytes(doc, ReadFileBytes(path));
  } catch (const EFileError& e) {
    throw UnusableInput{e.what()};
  } catch (const EXmlParseError& e) {
    throw UnusableInput{FormatText("%s: %s", {path, e.what()})};
  }
}

// Backslash, tab and each line break (CRLF counted once) become two-character escapes. The plain
// runs between them go through EscapeControlCharacters.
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
    // A CRLF pair yields one \n, and plain restarts after the LF.
    if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
    out += escape;
    plain = i + 1;
  }
  flush(value.size());
  return out;
}

// Two spaces go at the start and after each newline not followed by another line break. The CR of
// a CRLF pair is dropped.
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

// The first line is left flush and later lines are indented. Indented always begins with two
// spaces, so substr(2) stays in range.
std::string MessageLines(std::string_view text) { return Indented(text).substr(2); }

void RequireOutput(const std::string& path, const std::vector<std::string>& inputs) {
  try {
    RequireOutputTarget(path, inputs);
  } catch (const EFileError& e) {
    // EFileError is turned into Refused, keeping its message with continuation lines indented.
    throw Refused{MessageLines(e.what())};
  }
}

// Returns err when path names the same file as standard output (same device and inode), otherwise
// out. If either stat call fails, out is returned.
std::ostream& OutputReport(const std::string& path, std::ostream& out, std::ostream& err) {
  struct stat output {}, standardOutput {};
  const bool same = ::stat(path.c_str(), &output) == 0 && ::fstat(STDOUT_FILENO, &standardOutput) == 0 &&
                    output.st_dev == standardOutput.st_dev && output.st_ino == standardOutput.st_ino;
  return same ? err : out;
}

namespace {

// Why the program cannot open the file, as it would load it (without taking its lock);
// nothing when it can.
std::optional<std::string> WhyTheProgramCannotOpen(const std::string& path) {
  try {
    HeadlessForm form;
    // The document is built without a lock and discarded. Only whether construction throws
    // matters.
    TDocument document(form, path, SystemClock(), FileLocking::None);
    return std::nullopt;
  } catch (const std::exception& e) {
    // Any std::exception counts as a reason; its message is escaped by EscapeControlCharacters.
    return EscapeControlCharacters(e.what(), true);
  }
}

// Which program saved the file, and whether this one can open it.
struct VersionCheck {
  enum Verdict { Unreadable, Incompatible, CannotOpen, Opens };
  Verdict verdict = Unreadable;
  std::string version;  // empty when it cannot be read
  std::string problem;  // why the file cannot be opened (or its version read)

  // Opens maps to kExitOk and CannotOpen to kExitUnusableInput. Unreadable and Incompatible map to
  // kExitCheckFailed.
  int Status() const { return verdict == Opens ? kExitOk : verdict == CannotOpen ? kExitUnusableInput : kExitCheckFailed; }
};

// The version rule first, then the file loaded as the program loads it.
VersionCheck CheckVersion(const std::string& path, const pugi::xml_document& doc) {
  VersionCheck check;
  FileVersion file;
  try {
    // If the version cannot be read, the verdict stays Unreadable and version stays empty.
    file = ReadFileVersion(doc);
  } catch (const EDocumentError& e) {
    check.problem = e.what();
    return check;
  }
  check.version = file.Text();
  FileVersion program = ThisProgramVersion(kProgramVersionUnreadableOnLoad);
  if (!IsCompatible(file, program)) {
    check.verdict = VersionCheck::Incompatible;
    check.problem = IncompatibilityMessage(file, program);
  } else if (std::optional<std::string> reason = WhyTheProgramCannotOpen(path)) {
    check.verdict = VersionCheck::CannotOpen;
    check.problem = *reason;
  } else {
    check.verdict = VersionCheck::Opens;
  }
  return check;
}

// What `wzt sprawdz` finds in one file.
struct FileCheck {
  enum ChecksumState { Missing, Damaged, Read };
  ChecksumState checksum = Missing;
  std::string damage;  // why the checksum cannot be computed
  std::string stored;
  std::string computed;
  VersionCheck version;  // only when the checksum was read

  // A stored and computed pair counts only once the checksum was read. Missing leaves both empty,
  // which would otherwise compare equal.
  bool Matches() const { return checksum == Read && stored == computed; }
  int Status() const {
    // Missing or Damaged always fails, whatever version holds, since version is left at its
    // default then.
    if (checksum != Read) return kExitCheckFailed;
    return std::max<int>(Matches() ? kExitOk : kExitCheckFailed, version.Status());
  }
};

FileCheck CheckFile(const std::string& path) {
  pugi::xml_document doc;
  // An unreadable file throws UnusableInput to the caller before any FileCheck exists.
  LoadApplicationFile(path, doc);
  FileCheck check;
  pugi::xml_node crcNode = FindNodeById(doc, "crc");
  if (!crcNode) return check;
  check.stored = GetNodeValue(crcNode);
  try {
    check.computed = GetCRC(doc);
  } catch (const ECrcError& e) {
    check.checksum = FileCheck::Damaged;
    // A damaged file keeps its stored checksum but gets no version check.
    check.damage = e.what();
    return check;
  }
  check.checksum = FileCheck::Read;
  check.version = CheckVersion(path, doc);
  return check;
}

void PrintVersion(const VersionCheck& check, std::ostream& out) {
  const std::string lead = "  Wersja programu, który zapisał plik: " + check.version;
  switch (check.verdict) {
    case VersionCheck::Unreadable:
      // Unreadable has no version text, so only the problem is shown.
      out << Indented(check.problem) << "\n";
      break;
    case VersionCheck::Incompatible:
      out << lead << " - ten program nie może go otworzyć:\n" << Indented(check.problem) << "\n";
      break;
    case VersionCheck::CannotOpen:
      out << lead << " - ale ten program nie może otworzyć pliku:\n" << Indented(check.problem) << "\n";
      break;
    case VersionCheck::Opens:
      out << lead << " - ten program może go otworzyć.\n";
      break;
  }
}

int CheckOneFile(const std::string& path, std::ostream& out) {
  const FileCheck check = CheckFile(path);
  if (check.checksum == FileCheck::Missing) {
    out << path << ": Nie udało się odczytać sumy kontrolnej z pliku wniosku!\n";
  } else if (check.checksum == FileCheck::Damaged) {
    out << path << ": Nie można obliczyć sumy kontrolnej, plik jest uszkodzony.\n  "
        << OneLine(QuotedFromFile(check.damage, 300)) << "\n";
  } else {
    out << path << ": " << (check.Matches() ? "Suma kontrolna poprawna!" : "Błędna suma kontrolna!") << "\n"
        << "  [" << StoredChecksumShown(check.stored) << "] - Suma kontrolna z pliku\n"
        << "  [" << check.computed << "] - Suma kontrolna obliczona\n";
    PrintVersion(check.version, out);
  }
  return check.Status();
}

int CheckOneFileAsJson(const std::string& path, std::ostream& out) {
  FileCheck check;
  try {
    check = CheckFile(path);
  } catch (const UnusableInput& unusable) {
    // A JSON line is written for the unusable file. It is rethrown so CheckEach still prints the
    // message to err and sets the status.
    out << JsonLine().Text("plik", path).Text("blad", unusable.message).Line();
    throw;
  }
  JsonLine line;
  line.Text("plik", path);
  auto textOrNull = [&](std::string_view key, const std::string& value, bool known) {
    if (known) line.Text(key, value); else line.Null(key);
  };
  const bool read = check.checksum == FileCheck::Read;
  // Null means unknown. The stored checksum is null only when Missing; the computed one and the
  // version fields only when the checksum was read.
  textOrNull("suma_zapisana", StoredChecksumShown(check.stored), check.checksum != FileCheck::Missing);
  textOrNull("suma_obliczona", check.computed, read);
  line.Flag("sumy_zgodne", check.Matches());
  const std::string checksumProblem = check.checksum == FileCheck::Missing
                                          ? "Nie udało się odczytać sumy kontrolnej z pliku wniosku!"
                                          : "Nie można obliczyć sumy kontrolnej, plik jest uszkodzony: " +
                                                QuotedFromFile(check.damage, 300);
  // checksumProblem is built in every case but written only when the checksum was not read.
  textOrNull("blad_sumy", checksumProblem, !read);
  textOrNull("wersja", check.version.version, read && !check.version.version.empty());
  line.Flag("mozna_otworzyc", read && check.version.verdict == VersionCheck::Opens);
  textOrNull("powod", check.version.problem, read && !check.version.problem.empty());
  out << line.Line();
  return check.Status();
}

using FileChecker = int (*)(const std::string& path, std::ostream& out);

int CheckEach(const Args& files, std::ostream& out, std::ostream& err, FileChecker check) {
  if (files.empty()) throw UnusableInput{"Podaj co najmniej jeden plik wniosku."};
  int status = kExitOk;
  for (const std::string& path : files) {
    try {
      // An unusable file sets the status to kExitUnusableInput, and the loop moves on. Later files
      // can raise it only through std::max.
      status = std::max(status, check(path, out));
    } catch (const UnusableInput& e) {
      err << e.message << "\n";
      status = kExitUnusableInput;
    }
  }
  return status;
}

int RunCheck(const Args& files, std::ostream& out, std::ostream& err) { return CheckEach(files, out, err, CheckOneFile); }
int RunCheckAsJson(const Args& files, std::ostream& out, std::ostream& err) {
  return CheckEach(files, out, err, CheckOneFileAsJson);
}

// An application file has the program's root element and the elements every application has.
void RequireApplication(const std::string& path, const pugi::xml_document& doc) {
  pugi::xml_node root = ElementRoot(doc);
  // A document with no root element gives a null root, whose name pugixml returns as an empty
  // string, so it is rejected too.
  if (!root || std::strcmp(root.name(), "wniosek") != 0)
    throw UnusableInput{FormatText("Plik „%s” nie jest plikiem wniosku: jego główny element to „%s”, a nie „wniosek”.",
                                   {path, QuotedFromFile(root.name(), 40)})};
  // The file is refused on the first of these ids not found.
  for (const char* id : {"crc", "VersionMajor", "Zadania_Count", "ChaptersB_Container"})
    if (!FindNodeById(doc, id))
      throw UnusableInput{FormatText("Plik „%s” nie jest plikiem wniosku: brak elementu „%s”.", {path, id})};
}

// A table's texts by row and column (0-based, the heading rows included); a position another
// cell's block covers (a merged heading) is marked and empty.
struct TableCell {
  std::string text;
  bool covered = false;
};
using TableTexts = std::vector<std::vector<TableCell>>;

// The table an element holds as its first child, as the grid reads it; nothing for an element
// that holds none. A table the grid cannot read is UnreadableTable.
struct UnreadableTable {
  std::string message;
};

std::optional<TableTexts> TableOf(pugi::xml_node element) {
  pugi::xml_node first = element.first_child();
  // Only an element whose first child node is a table element qualifies. A leading text node gives
  // nullopt.
  if (first.type() != pugi::node_element || std::strcmp(first.name(), "table") != 0) return std::nullopt;
  TStringGridEx grid;
  try {
    grid.LoadFromXHtml(element);
  } catch (const std::exception& e) {
    throw UnreadableTable{e.what()};
  }
  TableTexts texts(static_cast<std::size_t>(grid.RowCount()), std::vector<TableCell>(static_cast<std::size_t>(grid.ColCount())));
  for (int row = 0; row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColCount(); ++col) {
      const TCell* cell = grid.CellAt(col, row);
      TableCell& shown = texts[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
      // A position is covered when the cell found there starts elsewhere. For example, a heading
      // at (0,0) spanning two columns covers (1,0). With no cell found, the position's own text is
      // read.
      shown.covered = cell && (cell->Col() != col || cell->Row() != row);
      if (!shown.covered) shown.text = grid.Cells(col, row);
    }
  return texts;
}

// One field a line: ID<TAB>VALUE; a table one cell a line: ID[ROW,COLUMN]<TAB>TEXT, a covered
// position left out.
void PrintField(const std::string& id, const std::string& value, const std::optional<TableTexts>& table,
                std::ostream& out) {
  if (!table) {
    out << OneLine(id) << '\t' << OneLine(value) << '\n';
    return;
  }
  // Rows and columns are 0-based, and covered positions are skipped.
  for (std::size_t row = 0; row < table->size(); ++row)
    for (std::size_t col = 0; col < (*table)[row].size(); ++col)
      if (!(*table)[row][col].covered)
        out << OneLine(id) << '[' << row << ',' << col << "]\t" << OneLine((*table)[row][col].text) << '\n';
}

// {"id": ..., "wartosc": ...}, a table {"id": ..., "tabela": [[...], ...]}.
void PrintFieldAsJson(const std::string& id, const std::string& value, const std::optional<TableTexts>& table,
                      std::ostream& out) {
  JsonLine line;
  line.Text("id", id);
  if (!table) {
    out << line.Text("wartosc", value).Line();
    return;
  }
  std::string rows = "[";
  for (const std::vector<TableCell>& row : *table) {
    // Every row after the first is preceded by a comma, since rows then holds more than "[".
    // Covered positions are kept as empty strings, so each row keeps all its columns. For example,
    // [["a","b"],["c",""]].
    rows += rows.size() > 1 ? ",[" : "[";
    for (std::size_t col = 0; col < row.size(); ++col) rows += (col ? "," : "") + JsonString(row[col].text);
    rows += "]";
  }
  // rows is already JSON, so it goes in raw.
  out << line.Raw("tabela", rows + "]").Line();
}

using FieldPrinter = void (*)(const std::string& id, const std::string& value, const std::optional<TableTexts>& table,
                              std::ostream& out);

int Dump(const Args& files, std::ostream& out, std::ostream& err, FieldPrinter print) {
  if (files.size() != 1) throw UnusableInput{"Podaj dokładnie jeden plik wniosku."};
  pugi::xml_document doc;
  LoadApplicationFile(files.front(), doc);
  // Dump refuses a file that is not an application before printing anything.
  RequireApplication(files.front(), doc);
  int status = kExitOk;
  for (TXmlterator it(doc, "", "id", itHasAttribute); !it.End(); it.Next()) {
    const std::string id = it.Current().attribute("id").value();
    std::optional<TableTexts> table;
    try {
      table = TableOf(it.Current());
    } catch (const UnreadableTable& unreadable) {
      err << FormatText("Tabeli „%s” nie można odczytać: %s", {OneLine(id), MessageLines(unreadable.message)}) << "\n";
      // A table that fails to load is reported on err and makes the status fail. table stays
      // nullopt, so the field still prints as a plain value.
      status = kExitCheckFailed;
    }
    print(id, GetNodeValue(it.Current()), table, out);
  }
  return status;
}

int RunDump(const Args& files, std::ostream& out, std::ostream& err) { return Dump(files, out, err, PrintField); }
int RunDumpAsJson(const Args& files, std::ostream& out, std::ostream& err) {
  return Dump(files, out, err, PrintFieldAsJson);
}

}  // namespace

// Each command gets its text runner followed by its JSON runner.
std::vector<Command> FileToolCommands() {
  return {
      {"sprawdz", "check", "PLIK...",
       "sprawdza sumę kontrolną każdego pliku (zapisaną i obliczoną) i czy program może go otworzyć", RunCheck,
       RunCheckAsJson},
      {"wypisz", "dump", "PLIK",
       "wypisuje identyfikator i odczytaną wartość każdego pola, po jednym w wierszu; tabelę komórka po komórce\n"
       "      jako ID[WIERSZ,KOLUMNA]<TAB>TEKST (numerowane od 0, z wierszami nagłówka)",
       RunDump, RunDumpAsJson},
  };
}

}  // namespace wzt::cli
