// The fund's register: one row per application file, as CSV, a workbook or JSON Lines.
#include "cli/Command.hpp"
#include "cli/Commands.hpp"
#include "cli/Json.hpp"
#include "cli/RegisterWorkers.hpp"

#include "core/document/SafeFile.hpp"
#include "core/export/ExportError.hpp"
#include "core/export/XlsxFile.hpp"
#include "core/text/FileIO.hpp"
#include "core/text/Format.hpp"
#include "core/text/NumberText.hpp"
#include "core/text/TextCase.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <unistd.h>
#include <utility>

namespace wzt::cli {
namespace {

namespace fs = std::filesystem;

enum class OutputKind { Csv, Xlsx };

struct RegisterArgs {
  std::vector<std::string> inputs;  // files and folders as given
  std::string output;               // empty: CSV (or JSON Lines) on the standard output
  OutputKind kind = OutputKind::Csv;
  int workers = 1;
  bool heading = true;
};

constexpr std::string_view kNoHeading = "--bez-naglowka";
constexpr std::string_view kListOption = "--lista";

// The names a list file holds, one a line ("-": the standard input), for more files than one
// command line takes.
void AddListed(const std::string& list, std::vector<std::string>& inputs) {
  std::string names;
  try {
    names = list == "-" ? ReadWholeStream(std::cin) : ReadFileBytes(list);
  } catch (const EFileError& e) {
    throw UnusableInput{MessageLines(e.what())};
  }
  std::size_t start = 0;
  while (start < names.size()) {
    std::size_t end = names.find('\n', start);
    if (end == std::string::npos) end = names.size();
    std::string name = names.substr(start, end - start);
    if (!name.empty() && name.back() == '\r') name.pop_back();
    if (!name.empty()) inputs.push_back(std::move(name));
    start = end + 1;
  }
}

int ProcessorCount() {
  const long count = ::sysconf(_SC_NPROCESSORS_ONLN);
  return count > 0 ? static_cast<int>(std::min(count, 256L)) : 1;
}

bool EndsWithIgnoringCase(const std::string& text, std::string_view ending) {
  return text.size() >= ending.size() && SameTextIgnoringCase(text.substr(text.size() - ending.size()), ending);
}

RegisterArgs ParseRegisterArgs(const Args& args) {
  RegisterArgs parsed;
  parsed.workers = ProcessorCount();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-o" || arg == "-j" || arg == kListOption) {
      if (i + 1 == args.size()) throw UnusableInput{FormatText("Po %s podaj jego wartość.", {arg})};
      const std::string& value = args[++i];
      if (arg == "-o") {
        parsed.output = value;
        continue;
      }
      if (arg == kListOption) {
        AddListed(value, parsed.inputs);
        continue;
      }
      const std::optional<int> workers = ReadIntegerText(value);
      if (!workers || *workers < 1 || *workers > 256)
        throw UnusableInput{FormatText("„%s” nie jest liczbą procesów (od 1 do 256).", {OneLine(value)})};
      parsed.workers = *workers;
    } else if (arg == kNoHeading) {
      parsed.heading = false;
    } else {
      parsed.inputs.push_back(arg);
    }
  }
  if (parsed.inputs.empty()) throw UnusableInput{"Podaj co najmniej jeden plik wniosku albo folder z wnioskami."};
  if (!parsed.output.empty()) {
    if (EndsWithIgnoringCase(parsed.output, ".xlsx"))
      parsed.kind = OutputKind::Xlsx;
    else if (!EndsWithIgnoringCase(parsed.output, ".csv"))
      throw UnusableInput{FormatText("Plik zestawienia „%s” musi mieć rozszerzenie .csv albo .xlsx.", {parsed.output})};
  }
  if (parsed.kind == OutputKind::Xlsx && !parsed.heading)
    throw UnusableInput{FormatText("Opcja %s dotyczy tylko zestawienia CSV.", {kNoHeading})};
  return parsed;
}

// Every .wzt file under a folder, its sub-folders included (links to folders are not followed, so
// a loop cannot hold the run); a folder that cannot be searched is reported and the rest searched.
void CollectFolder(const std::string& folder, std::vector<std::string>& files, std::ostream& err, bool& complete) {
  std::error_code error;
  fs::recursive_directory_iterator it(folder, fs::directory_options::none, error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError) && EndsWithIgnoringCase(it->path().filename().string(), ".wzt"))
      files.push_back(it->path().string());
  }
  if (error) {
    err << FormatText("Nie udało się przeszukać całego folderu „%s”: %s.", {folder, SystemErrorText(error.value())})
        << "\n";
    complete = false;
  }
}

// The files to register in the order of their names, each once: files as given (a missing one
// gets its row with the reason), folders searched for .wzt files.
std::vector<std::string> CollectFiles(const std::vector<std::string>& inputs, std::ostream& err, bool& complete) {
  std::vector<std::string> files;
  for (const std::string& input : inputs) {
    std::error_code error;
    if (fs::is_directory(input, error)) {
      const std::size_t before = files.size();
      CollectFolder(input, files, err, complete);
      if (files.size() == before) err << FormatText("W folderze „%s” nie ma plików .wzt.", {input}) << "\n";
    } else {
      files.push_back(input);
    }
  }
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  return files;
}

// ---- CSV -----------------------------------------------------------------------------------------

// A number as a Polish spreadsheet reads it: a decimal comma, no grouping, every digit.
std::string CsvNumber(const Decimal& value) {
  std::string number = JsonNumber(value);
  std::replace(number.begin(), number.end(), '.', ',');
  return number;
}

// A text on one line; one a spreadsheet would take for a formula starts with an apostrophe, and
// one with the separator, a quote or edge spaces is quoted.
std::string CsvText(std::string_view value) {
  std::string text = OneLine(value);
  if (!text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos) text.insert(0, "'");
  const bool quoted =
      text.find_first_of(";\"") != std::string::npos || (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quoted) return text;
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string CsvField(const RegisterValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return CsvText(*text);
  if (const auto* number = std::get_if<Decimal>(&value)) return CsvNumber(*number);
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "tak" : "nie";
  return "";
}

std::string CsvHeading() {
  std::string line = "\xEF\xBB\xBF";  // the byte-order mark by which a spreadsheet knows UTF-8
  for (const RegisterColumn& column : RegisterColumns()) line += (line.size() > 3 ? ";" : "") + CsvText(column.Heading);
  return line + "\n";
}

std::string CsvLine(const RegisterRow& row) {
  std::string line;
  bool first = true;
  for (const RegisterValue& value : RegisterValues(row)) {
    if (!std::exchange(first, false)) line += ';';
    line += CsvField(value);
  }
  return line + "\n";
}

// ---- JSON Lines ----------------------------------------------------------------------------------

std::string JsonRow(const RegisterRow& row) {
  JsonLine line;
  const std::vector<RegisterValue> values = RegisterValues(row);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string_view key = RegisterColumns()[i].Key;
    if (const auto* text = std::get_if<std::string>(&values[i]))
      line.Text(key, *text);
    else if (const auto* number = std::get_if<Decimal>(&values[i]))
      line.Number(key, *number);
    else if (const auto* flag = std::get_if<bool>(&values[i]))
      line.Flag(key, *flag);
    else
      line.Null(key);
  }
  return line.Line();
}

// ---- Workbook ------------------------------------------------------------------------------------

std::vector<ListColumn> WorkbookColumns() {
  std::vector<ListColumn> columns;
  for (const RegisterColumn& column : RegisterColumns()) {
    const std::string_view key = column.Key;
    const bool amount = key == "koszty_kwalifikowalne" || key == "wnioskowana_kwota" || key == "wklad_wlasny";
    const bool count = key == "liczba_zadan" || key == "liczba_bledow";
    const bool wide = key == "plik" || key == "powod" || key == "nazwa" || key == "pierwszy_blad";
    columns.push_back({std::string(column.Heading),
                       wide     ? 40.0
                       : amount ? 18.0
                                : 14.0,
                       amount  ? "#,##0.00"
                       : count ? "0"
                               : ""});
  }
  return columns;
}

std::vector<SheetValue> WorkbookRow(const RegisterRow& row) {
  std::vector<SheetValue> cells;
  for (const RegisterValue& value : RegisterValues(row)) {
    if (const auto* text = std::get_if<std::string>(&value))
      cells.emplace_back(*text);
    else if (const auto* number = std::get_if<Decimal>(&value))
      cells.emplace_back(*number);
    else if (const auto* flag = std::get_if<bool>(&value))
      cells.emplace_back(std::string(*flag ? "tak" : "nie"));
    else
      cells.emplace_back(std::monostate());
  }
  return cells;
}

// ---- Progress ------------------------------------------------------------------------------------

// A bar on the standard error while it is a terminal: files done of all, files a second. Written
// straight to the terminal, past the escaping of the tool's words, since it holds only our own
// characters and must return to the line's start.
class ProgressBar {
 public:
  ProgressBar(std::size_t total, std::ostream& err)
      : total_(total), err_(err), shown_(::isatty(STDERR_FILENO) == 1), start_(Clock::now()) {}
  ~ProgressBar() {
    if (shown_ && drawn_) Write("\r\033[K");
  }
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Step() {
    ++done_;
    if (!shown_) return;
    const auto now = Clock::now();
    if (done_ != total_ && now - lastDrawn_ < std::chrono::milliseconds(100)) return;
    lastDrawn_ = now;
    constexpr std::size_t kWidth = 30;
    const std::size_t filled = total_ == 0 ? kWidth : done_ * kWidth / total_;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const std::string rate = seconds > 0 ? std::to_string(static_cast<long long>(done_ / seconds)) : "-";
    err_.flush();
    Write("\r[" + std::string(filled, '#') + std::string(kWidth - filled, '.') + "] " + std::to_string(done_) + "/" +
          std::to_string(total_) + " plików, " + rate + " na sekundę\033[K");
    drawn_ = true;
  }

 private:
  using Clock = std::chrono::steady_clock;
  static void Write(const std::string& text) {
    [[maybe_unused]] auto written = ::write(STDERR_FILENO, text.data(), text.size());
  }

  std::size_t total_;
  std::size_t done_ = 0;
  std::ostream& err_;
  bool shown_;
  bool drawn_ = false;
  Clock::time_point start_;
  Clock::time_point lastDrawn_{};
};

// ---- The command ---------------------------------------------------------------------------------

// Where the rows go: the standard output as they come, or a file written whole at the end.
class RegisterOutput {
 public:
  RegisterOutput(const RegisterArgs& args, bool json, std::ostream& out) : args_(args), json_(json), out_(out) {
    if (args.kind == OutputKind::Xlsx) workbook_.emplace("Zestawienie", WorkbookColumns(), args.output);
    const std::string heading = args.heading && args.kind == OutputKind::Csv ? CsvHeading() : "";
    if (ToFile())
      csv_ = heading;
    else if (!json)
      out << heading;
  }

  void Add(const RegisterRow& row) {
    if (json_) out_ << JsonRow(row);
    if (workbook_)
      workbook_->Add(WorkbookRow(row));
    else if (ToFile())
      csv_ += CsvLine(row);
    else if (!json_)
      out_ << CsvLine(row);
  }

  // Writes the file, if there is one, as every output is written.
  void Finish(const std::vector<std::string>& inputs) {
    if (!ToFile()) return;
    try {
      WriteOutputSafely(args_.output, workbook_ ? workbook_->Finish() : csv_, {.Inputs = inputs});
    } catch (const EExportError& failure) {
      throw Refused{MessageLines(failure.what())};
    } catch (const EFileError& failure) {
      throw Refused{MessageLines(failure.what())};
    }
  }

 private:
  bool ToFile() const { return !args_.output.empty(); }

  const RegisterArgs& args_;
  bool json_;
  std::ostream& out_;
  std::optional<XlsxListWriter> workbook_;
  std::string csv_;  // a register file's few hundred bytes a row, written whole at the end
};

int Register(const Args& rawArgs, std::ostream& out, std::ostream& err, bool json) {
  const RegisterArgs args = ParseRegisterArgs(rawArgs);
  bool complete = true;
  const std::vector<std::string> files = CollectFiles(args.inputs, err, complete);
  // A target that is refused is refused before anything is read.
  if (!args.output.empty()) RequireOutput(args.output, files);
  std::optional<RegisterOutput> output;
  try {
    output.emplace(args, json, out);
  } catch (const EExportError& failure) {
    throw Refused{MessageLines(failure.what())};
  }
  std::size_t unread = 0;
  {
    ProgressBar progress(files.size(), err);
    ReadRegisterRows(files, args.workers, Today(), [&](RegisterRow&& row) {
      progress.Step();
      if (!row.Read()) ++unread;
      output->Add(row);
    });
  }
  output->Finish(files);
  if (!args.output.empty())
    (json ? err : OutputReport(args.output, out, err))
        << FormatText("Zestawienie %d plików zapisano w pliku „%s”.",
                      {static_cast<std::int64_t>(files.size()), args.output})
        << "\n";
  if (unread > 0)
    err << FormatText("Nie udało się odczytać %d z %d plików; ich wiersze podają powód.",
                      {static_cast<std::int64_t>(unread), static_cast<std::int64_t>(files.size())})
        << "\n";
  return unread == 0 && complete ? kExitOk : kExitCheckFailed;
}

int RunRegister(const Args& args, std::ostream& out, std::ostream& err) { return Register(args, out, err, false); }
int RunRegisterAsJson(const Args& args, std::ostream& out, std::ostream& err) { return Register(args, out, err, true); }

}  // namespace

std::vector<Command> RegisterCommands() {
  return {
      {"zestawienie", "register", "PLIK|FOLDER... [--lista PLIK] [-o WYJŚCIE.csv|WYJŚCIE.xlsx] [-j N] [--bez-naglowka]",
       "zestawienie wniosków dla funduszu: wiersz na każdy plik .wzt (foldery przeszukiwane z podfolderami, wiersze\n"
       "      w kolejności nazw plików): sumy kontrolne, wersja, wnioskodawca, liczba zadań, koszty kwalifikowalne,\n"
       "      wnioskowana kwota i wkład własny (B9, wszystkie zadania i okresy), wynik weryfikacji; plik, którego\n"
       "      nie da się odczytać, dostaje wiersz z powodem (kod 1). Bez -o: CSV na standardowe wyjście. -j N: N\n"
       "      procesów naraz (domyślnie tyle, ile procesorów); --bez-naglowka: CSV bez nagłówka, do dołączenia;\n"
       "      --lista PLIK: nazwy plików i folderów, po jednej w wierszu (- to standardowe wejście)",
       RunRegister, RunRegisterAsJson},
  };
}

}  // namespace wzt::cli
