#include "cli/Commands.hpp"

#include "cli/Command.hpp"
#include "core/document/ProgramVersion.hpp"

#include <algorithm>

namespace wzt::cli {
namespace {

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = [] {
    std::vector<Command> all;
    for (auto group : {FileCommands, DocumentCommands, ValueCommands, VerificationCommands, BudgetCommands, ScheduleCommands})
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
  for (const Command& command : Commands())
    out << "  " << command.name << " (" << command.alias << ") " << command.usage << "\n      " << command.summary
        << "\n";
  out << "\nWartości z podziałem wiersza są wypisywane z \\n w miejscu podziału, tabulatory jako \\t,\n"
         "a sam ukośnik odwrotny jako \\\\.\n"
         "Pozostałe znaki sterujące są wypisywane jako \\xNN.\n"
         "\nKod wyjścia: 0 - wszystko w porządku, 1 - sprawdzenie wykazało błąd albo polecenie odmówiło\n"
         "zmiany (błędna suma kontrolna, niedozwolona wartość; nic nie zostało zapisane),\n"
         "2 - nie można użyć danych wejściowych (brak pliku, plik nie jest wnioskiem, program nie może\n"
         "go otworzyć, wniosek jest otwarty w innym programie).\n";
}

}  // namespace

int RunWzt(const Args& args, std::ostream& out, std::ostream& err) {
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
  try {
    return command->run(Args(args.begin() + 1, args.end()), out, err);
  } catch (const UnusableInput& e) {
    err << e.message << "\n";
    return kExitUnusableInput;
  } catch (const Refused& e) {
    err << e.message << "\n";
    return kExitCheckFailed;
  } catch (const std::exception& e) {
    err << "Błąd:\n" << Indented(e.what()) << "\n";
    return kExitUnusableInput;
  }
}

}  // namespace wzt::cli
