// The final or test print of an application into a PDF file, as the window prints it.
#include "cli/Command.hpp"
#include "cli/Commands.hpp"

#include "core/document/Document.hpp"
#include "core/document/TaskList.hpp"
#include "core/form/ConditionalFields.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/refresh/TaskRefresh.hpp"
#include "core/text/FileIO.hpp"
#include "core/text/Format.hpp"
#include "core/text/NumberText.hpp"
#include "core/validation/Dates.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "print/PrintForms.hpp"
#include "print/PrintOutput.hpp"

#include <QGuiApplication>
#include <memory>
#include <optional>
#include <sstream>

namespace wzt::cli {
namespace {

constexpr std::string_view kTestPrint = "--proba";
constexpr std::string_view kPages = "--strony";

struct PrintArgs {
  std::string input;
  std::string output;
  bool final = true;
  bool acceptChecksum = false;
  int firstPage = 0;  // 0-based
  int lastPage = -1;  // -1: to the end
};

std::optional<int> PageNumber(std::string_view text) {
  const std::optional<int> number = ReadIntegerText(text);
  if (!number || *number < 1) return std::nullopt;
  return number;
}

// "OD-DO" or a single page "N", pages counted from 1.
void ReadPageRange(const std::string& text, PrintArgs& args) {
  const auto dash = text.find('-');
  const auto first = PageNumber(std::string_view(text).substr(0, dash));
  const auto last = dash == std::string::npos ? first : PageNumber(std::string_view(text).substr(dash + 1));
  if (!first || !last)
    throw UnusableInput{FormatText("Zakres stron „%s” jest niepoprawny. Podaj go jako OD-DO, np. 2-5.", {OneLine(text)})};
  args.firstPage = *first - 1;
  args.lastPage = *last - 1;
}

PrintArgs ReadArgs(const Args& raw) {
  PrintArgs args;
  Args files;
  bool pagesGiven = false;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == kTestPrint) {
      args.final = false;
    } else if (raw[i] == kAcceptChecksum) {
      args.acceptChecksum = true;
    } else if (raw[i] == kPages) {
      if (i + 1 == raw.size()) throw UnusableInput{"Po --strony podaj zakres stron, np. 2-5."};
      ReadPageRange(raw[++i], args);
      pagesGiven = true;
    } else {
      files.push_back(raw[i]);
    }
  }
  if (files.size() != 2) throw UnusableInput{"Podaj plik wniosku i nazwę pliku PDF, do którego zapisać wydruk."};
  if (pagesGiven && args.final)
    throw UnusableInput{"Zakres stron (--strony) można podać tylko dla wydruku próbnego (--proba); wydruk "
                        "ostateczny obejmuje zawsze cały wniosek."};
  args.input = files[0];
  args.output = files[1];
  return args;
}

// Qt's notice that the session has no runtime folder (it makes one of its own) says nothing to
// the user of the tool, and in English: it is dropped; every other message goes on as before.
QtMessageHandler qtHandler = nullptr;

void WithoutRuntimeFolderNotice(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
  if (qtHandler) qtHandler(type, context, message);
}

// Drawing text needs Qt's font machinery; the tool has no display, so it draws offscreen.
void EnsureGuiApplication() {
  if (QGuiApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qtHandler = qInstallMessageHandler(WithoutRuntimeFolderNotice);
  static int argc = 1;
  static char name[] = "wzt";
  static char* argv[] = {name, nullptr};
  static QGuiApplication application(argc, argv);
}

// The verification settles the fields as the window would before it reads them, which may
// change the tree; it runs on a copy of its own, so that what is printed is the file as it is.
bool PassesVerification(const std::string& path, std::ostream& out) {
  HeadlessForm form;
  std::ostringstream warningsShownAlready;
  std::unique_ptr<TDocument> document = OpenForReading(form, path, warningsShownAlready);
  std::ostringstream list;
  if (VerifyAndList(*document, form, list)) return true;
  out << list.str();
  return false;
}

int RunPrint(const Args& raw, std::ostream& out, std::ostream& err) {
  const PrintArgs args = ReadArgs(raw);
  const std::vector<std::string> inputs = {args.input};
  // A target that is refused is refused before anything is verified or drawn.
  RequireOutput(args.output, inputs);
  HeadlessForm form;
  std::unique_ptr<TDocument> document = OpenForReading(form, args.input, err);
  RequireIntactChecksum(*document, args.input, args.acceptChecksum);
  if (args.final && !PassesVerification(args.input, out)) {
    err << "Wniosek nie przeszedł bezbłędnie weryfikacji: wydruk ostateczny nie został utworzony. Popraw błędy albo "
           "wykonaj wydruk próbny (--proba).\n";
    return kExitCheckFailed;
  }
  // The print forms read the tree as the window's print leaves it: every task settled, the form taken in.
  ConditionalFields conditionalFields;
  SettleForPrinting(form, *document, ReadTaskList(), conditionalFields);
  // The footer carries the checksum of what is printed; a test print says so instead.
  const std::string checksum = document->GetCRC();
  // As the window warns before printing unsaved changes: this paper will not match the file.
  if (args.final && checksum != document->ComputedChecksumAtLoad())
    err << FormatText("Uwaga: program wylicza z pliku „%s” inne wartości niż w nim zapisane, więc suma kontrolna wydruku "
                      "(%s) różni się od sumy pliku (%s). Zapisz wniosek programem przed wydrukiem ostatecznym, aby "
                      "wydruk i plik miały tę samą sumę kontrolną.\n",
                      {OneLine(args.input), checksum, document->ComputedChecksumAtLoad()});
  EnsureGuiApplication();
  print::PrintDocument printed(document->XmlDoc(), document->JobsCount(), FormatDate(Today()),
                               args.final ? checksum : std::string(print::kTestPrintFooter), &form);
  print::TPrintManager manager;
  try {
    print::BuildPrintForms(manager, printed);
    print::WritePdf(manager, args.output, args.final, args.firstPage, args.lastPage, inputs);
  } catch (const print::EPrintError& e) {
    throw Refused{FormatText("Nie można wydrukować wniosku „%s”:\n%s", {args.input, Indented(e.what())})};
  } catch (const EFileError& e) {
    throw Refused{MessageLines(e.what())};
  }
  const auto [first, last] = manager.PageRange(args.firstPage, args.lastPage);
  OutputReport(args.output, out, err) << "Zapisano " << OneLine(args.output) << ": "
                                      << (args.final ? "wydruk" : "wydruk próbny") << ", strony " << first + 1 << "-"
                                      << last + 1 << " z " << manager.PageCount() << " (suma kontrolna " << checksum
                                      << ").\n";
  return kExitOk;
}

}  // namespace

std::vector<Command> PrintCommands() {
  return {
      {"drukuj", "print", "PLIK WYJŚCIE.pdf [--proba] [--strony OD-DO] [--przyjmij-sume]",
       "drukuje wniosek do pliku PDF z sumą kontrolną w stopce każdej strony; wydruk ostateczny tylko po\n"
       "      bezbłędnej weryfikacji (inaczej wypisuje jej błędy, kod 1); --proba: wydruk próbny (\"PRÓBA\" w stopce,\n"
       "      znak wodny, bez weryfikacji), --strony: jego zakres; plik z błędną sumą kontrolną tylko z --przyjmij-sume",
       RunPrint},
  };
}

}  // namespace wzt::cli
