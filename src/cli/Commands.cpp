#include "cli/Commands.hpp"

#include "core/Format.hpp"
#include "core/document/Crc.hpp"
#include "core/document/FileIO.hpp"
#include "core/document/ProgramVersion.hpp"
#include "core/document/XmlHelpers.hpp"
#include "core/document/XmlIterator.hpp"

#include <algorithm>
#include <functional>
#include <pugixml.hpp>
#include <string_view>

namespace wzt::cli {
namespace {

using Args = std::vector<std::string>;

struct Command {
  std::string_view name;
  std::string_view alias;
  std::string_view usage;
  std::string_view summary;
  std::function<int(const Args&, std::ostream&, std::ostream&)> run;
};

// A problem that makes the input unusable; reported as it is and ends the command with status 2.
struct UnusableInput {
  std::string message;
};

void LoadApplicationFile(const std::string& path, pugi::xml_document& doc) {
  try {
    LoadXmlFromBytes(doc, ReadFileBytes(path));
  } catch (const EFileError& e) {
    throw UnusableInput{e.what()};
  } catch (const EXmlParseError& e) {
    throw UnusableInput{FormatText("%s: %s", {path, e.what()})};
  }
}

// Line breaks (CR LF, CR or LF) shown as \n, tabs as \t and the backslash doubled, so that one
// value is always one line.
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
    out << path << ": Nie można obliczyć sumy kontrolnej, plik jest uszkodzony.\n  " << OneLine(e.what()) << "\n";
    return kExitCheckFailed;
  }
  bool matches = stored == computed;
  out << path << ": " << (matches ? "Suma kontrolna poprawna!" : "Błędna suma kontrolna!") << "\n"
      << "  [" << stored << "] - Suma kontrolna z pliku\n"
      << "  [" << computed << "] - Suma kontrolna obliczona\n";
  return matches ? kExitOk : kExitCheckFailed;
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

int RunDump(const Args& files, std::ostream& out, std::ostream&) {
  if (files.size() != 1) throw UnusableInput{"Podaj dokładnie jeden plik wniosku."};
  pugi::xml_document doc;
  LoadApplicationFile(files.front(), doc);
  for (TXmlterator it(doc, "", "id", itHasAttribute); !it.End(); it.Next())
    out << it.Current().attribute("id").value() << '\t' << OneLine(GetNodeValue(it.Current())) << '\n';
  return kExitOk;
}

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"sprawdz", "check", "PLIK...",
       "sprawdza sumę kontrolną każdego pliku (zapisaną i obliczoną)", RunCheck},
      {"wypisz", "dump", "PLIK",
       "wypisuje identyfikator i odczytaną wartość każdego pola, po jednym w wierszu", RunDump},
  };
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
         "\nKod wyjścia: 0 - wszystko w porządku, 1 - sprawdzenie wykazało błąd,\n"
         "2 - nie można użyć danych wejściowych (brak pliku, plik nie jest wnioskiem XML).\n";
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
  } catch (const std::exception& e) {
    err << "Błąd: " << e.what() << "\n";
    return kExitUnusableInput;
  }
}

}  // namespace wzt::cli
