/*
 * Runs the wzt tool: RunWzt wraps both streams in TerminalSafeBuffer, and RunCommand strips
 * --json, looks the command up and turns what it throws into an exit status. The command table is
 * assembled once from every group, and the help lists it. The buffer holds text until a line ends,
 * escaping control characters on the way out, so every message, including those in catch handlers,
 * is cleaned.
 */
#include "cli/Commands.hpp"

#include "cli/Command.hpp"
#include "core/document/ProgramVersion.hpp"
#include "core/text/FileIO.hpp"

#include <algorithm>
#include <new>
#include <streambuf>

namespace wzt::cli {
namespace {

const std::vector<Command>& Commands() {
  // Built on the first call only; the groups' vectors are moved in, so their order is the order
  // the help lists and the order the lookup tries.
  static const std::vector<Command> commands = [] {
    std::vector<Command> all;
    for (auto group : {FileToolCommands, DocumentCommands, ValueCommands, VerificationCommands, BudgetCommands,
                       ScheduleCommands, RegisterCommands})
      for (Command& command : group()) all.push_back(std::move(command));
#ifdef WZT_PRINTING
    for (Command& command : PrintCommands()) all.push_back(std::move(command));
#endif
    return all;
  }();
  return commands;
}

void PrintHelp(std::ostream& out) {
  out << "wzt " << FormatProgramVersion("%d.%d.%3.3d.%3.3d")
      << " - narzędzie do plików wniosków WZT (Generator Wniosków WZT)\n\n"
      << "Użycie: wzt POLECENIE [ARGUMENTY]\n\nPolecenia:\n";
  // " [--json]" appears exactly for commands that set runJson, so the help matches the refusal in
  // RunCommand.
  for (const Command& command : Commands())
    out << "  " << command.name << " (" << command.alias << ") " << command.usage << (command.runJson ? " [--json]" : "")
        << "\n      " << command.summary << "\n";
  out << "\n--json (w dowolnym miejscu wśród argumentów): wynik jako JSON Lines, jeden obiekt w wierszu (UTF-8);\n"
         "nazwy pól opisuje README.\n"
         "\nWartości z podziałem wiersza są wypisywane z \\n w miejscu podziału, tabulatory jako \\t,\n"
         "a sam ukośnik odwrotny jako \\\\.\n"
         "Pozostałe znaki sterujące (także w komunikatach i nazwach plików) są wypisywane jako \\xNN.\n"
         "\nKod wyjścia, ten sam dla każdego polecenia:\n"
         "  0 - wszystko w porządku; plik wynikowy został zapisany w całości.\n"
         "  1 - sprawdzenie lub weryfikacja wykazały błąd, polecenie odmówiło (błędna suma kontrolna,\n"
         "      niedozwolona wartość, plik już istnieje; plik wyjściowy jest wnioskiem wejściowym, wnioskiem\n"
         "      otwartym w programie, plikiem tylko do odczytu, folderem, dyskiem albo potokiem bez odbiorcy)\n"
         "      albo zapis pliku (wniosku, PDF, arkusza) się nie powiódł (brak miejsca na dysku, błąd\n"
         "      zapisu); w każdym z tych przypadków poprzednia zawartość pliku pozostaje bez zmian.\n"
         "  2 - błędne wywołanie albo nie można użyć danych wejściowych (brak pliku, plik nie jest wnioskiem,\n"
         "      program nie może go otworzyć, zmieniany wniosek jest otwarty w innym programie).\n";
}

// Everything the tool says passes through here, so that no control character a text from a file
// (or a file name) brings ever acts on the terminal: line breaks and tabs stay, CR LF becomes a
// plain line break, every other control character is written as \xNN, as OneLine writes it.
// Lines go on as they end; the rest when the stream is flushed or the command ends.
class TerminalSafeBuffer : public std::streambuf {
 public:
  explicit TerminalSafeBuffer(std::ostream& target) : target_(target) {}
  // Whatever is still held, such as a last line without a newline, is written when the buffer
  // goes; it is not lost.
  ~TerminalSafeBuffer() override { Emit(pending_.size()); }
  TerminalSafeBuffer(const TerminalSafeBuffer&) = delete;
  TerminalSafeBuffer& operator=(const TerminalSafeBuffer&) = delete;

 protected:
  // No put area is ever set, so single characters arrive here and take the same path as strings;
  // eof itself is answered with success.
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char character = traits_type::to_char_type(c);
    xsputn(&character, 1);
    return c;
  }
  // Only text up to the last newline is emitted: writing "ab\ncd" sends "ab\n" and keeps "cd", so
  // a CR LF split across two writes is still seen whole.
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    pending_.append(text, static_cast<std::size_t>(count));
    const std::size_t lineEnd = pending_.rfind('\n');
    if (lineEnd != std::string::npos) Emit(lineEnd + 1);
    return count;
  }
  int sync() override {
    Emit(pending_.size());
    target_.flush();
    return 0;
  }

 private:
  void Emit(std::size_t length) {
    std::string_view text(pending_.data(), length);
    std::size_t start = 0;
    // The loop runs one past the end so that the piece after the last separator is emitted too;
    // each piece between separators is escaped, and the newline or tab itself is written raw.
    for (std::size_t i = 0; i <= text.size(); ++i) {
      if (i < text.size() && text[i] != '\n' && text[i] != '\t') continue;
      std::size_t end = i;
      // A CR just before LF is dropped ("x\r\n" becomes "x\n"); a lone CR stays in the piece and
      // is escaped.
      if (i < text.size() && text[i] == '\n' && end > start && text[end - 1] == '\r') --end;
      target_ << EscapeControlCharacters(text.substr(start, end - start));
      if (i < text.size()) target_ << text[i];
      start = i + 1;
    }
    pending_.erase(0, length);
  }

  std::ostream& target_;
  std::string pending_;
};

// The arguments without --json, and whether it stood among them.
std::pair<Args, bool> WithoutJsonOption(const Args& args) {
  Args rest;
  for (const std::string& arg : args)
    if (arg != kJsonOption) rest.push_back(arg);
  // Every "--json" is removed; any removal sets the flag.
  return {rest, rest.size() != args.size()};
}

int RunCommand(const Args& allArgs, std::ostream& out, std::ostream& err) {
  const auto [args, json] = WithoutJsonOption(allArgs);
  // Help without a command is shown too, but with status 2, since nothing was asked.
  if (args.empty() || args.front() == "--help" || args.front() == "-h" || args.front() == "pomoc") {
    PrintHelp(out);
    return args.empty() ? kExitUnusableInput : kExitOk;
  }
  const std::string& name = args.front();
  auto command = std::find_if(Commands().begin(), Commands().end(),
                              [&](const Command& c) { return c.name == name || c.alias == name; });
  if (command == Commands().end()) {
    err << "Nieznane polecenie „" << name << "”. Listę poleceń pokazuje: wzt --help\n";
    return kExitUnusableInput;
  }
  if (json && !command->runJson) {
    err << "Polecenie „" << name << "” nie ma wyniku w postaci JSON (opcja " << kJsonOption << ").\n";
    return kExitUnusableInput;
  }
  try {
    // The command receives its arguments without its own name and without --json.
    return (json ? command->runJson : command->run)(Args(args.begin() + 1, args.end()), out, err);
  } catch (const UnusableInput& e) {
    err << e.message << "\n";
    return kExitUnusableInput;
  } catch (const Refused& e) {
    err << e.message << "\n";
    return kExitCheckFailed;
  } catch (const std::bad_alloc&) {
    err << "Błąd: brak pamięci.\n";
    return kExitUnusableInput;
  } catch (const std::exception& e) {
    err << "Błąd:\n" << Indented(e.what()) << "\n";
    return kExitUnusableInput;
  }
}

}  // namespace

int RunWzt(const Args& args, std::ostream& out, std::ostream& err) {
  // The buffers are declared first so that they outlive the streams that write into them; their
  // destructors then emit what is left.
  TerminalSafeBuffer safeOut(out), safeErr(err);
  std::ostream shownOut(&safeOut), shownErr(&safeErr);
  return RunCommand(args, shownOut, shownErr);
}

}  // namespace wzt::cli
