#pragma once
#include <functional>
#include <memory>
#include <ostream>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace wzt {
class HeadlessForm;
class TDocument;
}

namespace wzt::cli {

using Args = std::vector<std::string>;

using CommandRun = std::function<int(const Args&, std::ostream& out, std::ostream& err)>;

// One command of the tool: its Polish name, an English alias, the argument synopsis and a line
// of help. run returns the exit status; runJson, where the command has one, is run instead when
// --json stands anywhere among the arguments, and writes JSON Lines (one object a line) on out.
struct Command {
  std::string_view name;
  std::string_view alias;
  std::string_view usage;
  std::string_view summary;
  CommandRun run;
  CommandRun runJson = nullptr;
};

inline constexpr std::string_view kJsonOption = "--json";

// A problem that makes the input unusable; the message is shown as it is and the command ends
// with status 2.
struct UnusableInput {
  std::string message;
};

// A value or a file the command refuses to use, with the reason; nothing is written and the
// command ends with status 1.
struct Refused {
  std::string message;
};

// Reads and parses an application file; a missing, unreadable or non-XML file is UnusableInput.
void LoadApplicationFile(const std::string& path, pugi::xml_document& doc);

// Opens an application as the program does, to read it only: without taking its lock, since
// nothing is written (a save elsewhere replaces the file whole). Its warnings (a wrong checksum)
// go to err, and a file it cannot open is UnusableInput.
std::unique_ptr<TDocument> OpenForReading(HeadlessForm& form, const std::string& path, std::ostream& err);

// Refuses (Refused) a document whose stored checksum is missing or does not match its content,
// unless accept: the tool does not give such a file a fresh, correct checksum.
void RequireIntactChecksum(const TDocument& document, const std::string& path, bool accept);
inline constexpr std::string_view kAcceptChecksum = "--przyjmij-sume";

// Runs the full verification as the window's button does and lists its entries and result on
// out; true when it found no error.
bool VerifyAndList(TDocument& document, HeadlessForm& form, std::ostream& out);

// The 0-based index of the task the user names by its number (from 1); any other text is
// UnusableInput.
int TaskIndexOf(const std::string& text, const TDocument& document);

// Line breaks (CR LF, CR or LF) shown as \n, tabs as \t, the backslash doubled and every other
// control character (and any byte that is not UTF-8) as \xNN, so that a value always takes one
// line and never acts on the terminal.
std::string OneLine(std::string_view value);

// A message of several lines indented by two spaces, CR LF line breaks shown as plain ones.
std::string Indented(std::string_view text);

// A message of the core as the tool shows it on its own: CR LF line breaks shown as plain ones,
// the lines after the first indented by two spaces.
std::string MessageLines(std::string_view text);

// Refuses (Refused) a target no output may be written to (RequireOutputTarget: one of the inputs,
// an application open in a program, a read-only file, a folder), before the command does any work.
void RequireOutput(const std::string& path, const std::vector<std::string>& inputs);

// Where to say that an output was written: err when the output went to the tool's own standard
// output ("/dev/stdout" into a pipe), so that the line does not end up inside the file; out
// otherwise.
std::ostream& OutputReport(const std::string& path, std::ostream& out, std::ostream& err);

// The command groups; each lives in its own source file.
std::vector<Command> FileToolCommands();
std::vector<Command> DocumentCommands();
std::vector<Command> ValueCommands();
std::vector<Command> VerificationCommands();
std::vector<Command> BudgetCommands();
std::vector<Command> ScheduleCommands();
std::vector<Command> RegisterCommands();
std::vector<Command> PrintCommands();  // built with printing only

}  // namespace wzt::cli
