// Commands that create and change application files the way the program does.
#include "cli/Command.hpp"
#include "cli/Commands.hpp"

#include "core/text/Format.hpp"
#include "core/text/Cp1250.hpp"
#include "core/document/Document.hpp"
#include "core/text/FileIO.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "core/form/ConditionalFields.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/document/TaskList.hpp"
#include "core/refresh/TaskRefresh.hpp"

#include <filesystem>
#include <memory>

namespace wzt::cli {
namespace {

// Warnings and errors of the document (a wrong checksum on loading) go to the error stream;
// the confirmations are replaced by the command's own lines.
void PassOnMessages(const HeadlessForm& form, std::ostream& err) {
  for (const auto& [kind, text] : form.Messages())
    if (kind == MessageKind::Warning || kind == MessageKind::Error) err << Indented(text) << "\n";
}

// The fields settle as the window's idle pass settles them, for every task as if each had been
// shown, so the tool stores what the window would.
void SettleFields(HeadlessForm& form, TDocument& document) {
  ConditionalFields conditionalFields;
  SettleEveryTask(form, document, ReadTaskList(), conditionalFields);
}

void Save(TDocument& document, HeadlessForm& form, std::ostream& out) {
  SettleFields(form, document);
  try {
    document.Save();
  } catch (const std::runtime_error& e) {
    throw UnusableInput{e.what()};
  }
  out << "Zapisano " << document.FileName() << " (suma kontrolna " << document.GetCRC() << ").\n";
}

int RunNew(const Args& args, std::ostream& out, std::ostream&) {
  if (args.size() != 1) throw UnusableInput{"Podaj nazwę pliku nowego wniosku."};
  const std::string& path = args.front();
  if (std::filesystem::exists(path))
    throw UnusableInput{FormatText("Plik „%s” już istnieje. Podaj nazwę nowego pliku.", {path})};
  HeadlessForm form;
  TDocument document(form, "");
  SettleFields(form, document);
  document.SaveAs(path);
  out << "Zapisano nowy wniosek " << path << " (suma kontrolna " << document.GetCRC() << ").\n";
  return kExitOk;
}

struct Assignment {
  std::string id;
  std::string value;
};

// Only elements that hold a typed value may be set: those the checksum reads, and the answers
// of radio questions. The checksum, version, task count and holders are the program's own.
bool IsSettable(pugi::xml_node element) {
  std::string_view name = element.name();
  bool valueElement = name == "span" || name == "textarea";
  return valueElement && (element.attribute("crc") || HasClass(element, "TEMPL_Radio")) &&
         std::string_view(element.attribute("crc").value()) != "checkbox";
}

std::vector<Assignment> ParseAssignments(const Args& args, const TDocument& document) {
  std::vector<Assignment> assignments;
  for (auto arg = args.begin() + 1; arg != args.end(); ++arg) {
    std::size_t equals = arg->find('=');
    if (equals == std::string::npos || equals == 0)
      throw UnusableInput{FormatText("„%s” nie ma postaci IDENTYFIKATOR=WARTOŚĆ.", {*arg})};
    Assignment assignment{arg->substr(0, equals), arg->substr(equals + 1)};
    pugi::xml_node element = FindNodeById(document.XmlDoc(), assignment.id);
    if (!element) throw UnusableInput{FormatText("Wniosek nie ma pola „%s”. Nic nie zostało zmienione.", {assignment.id})};
    if (!IsSettable(element))
      throw UnusableInput{FormatText("Pola „%s” nie można ustawić (ustala je program). Nic nie zostało zmienione.",
                                     {assignment.id})};
    if (!IsCp1250Text(assignment.value))
      throw UnusableInput{FormatText(
          "Wartość pola „%s” zawiera znaki, których nie da się zapisać w pliku wniosku. Nic nie zostało zmienione.",
          {assignment.id})};
    assignments.push_back(std::move(assignment));
  }
  return assignments;
}

int RunSet(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.size() < 2) throw UnusableInput{"Podaj plik wniosku i co najmniej jedno przypisanie IDENTYFIKATOR=WARTOŚĆ."};
  HeadlessForm form;
  std::unique_ptr<TDocument> document = OpenApplication(form, args.front(), err);
  std::vector<Assignment> assignments = ParseAssignments(args, *document);
  for (const Assignment& assignment : assignments)
    SetNodeValue(FindNodeById(document->XmlDoc(), assignment.id), assignment.value);
  // The fields show what was stored, so that saving (which reads the fields) keeps it.
  document->SyncAllControlsFromXml();
  Save(*document, form, out);
  return kExitOk;
}

int RunAddTask(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) throw UnusableInput{"Podaj dokładnie jeden plik wniosku."};
  HeadlessForm form;
  std::unique_ptr<TDocument> document = OpenApplication(form, args.front(), err);
  int index = document->AddJob();
  out << "Dodano zadanie nr " << index + 1 << ".\n";
  Save(*document, form, out);
  return kExitOk;
}

// The task's number as the user counts them, from 1 to the number of tasks.
int TaskIndexOf(const std::string& text, const TDocument& document) {
  int number = 0;
  std::size_t used = 0;
  try {
    number = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || number < 1 || number > document.JobsCount())
    throw UnusableInput{FormatText("„%s” nie jest numerem zadania tego wniosku (od 1 do %d).", {text, document.JobsCount()})};
  return number - 1;
}

int RunRemoveTask(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) throw UnusableInput{"Podaj plik wniosku i numer zadania do usunięcia."};
  HeadlessForm form;
  std::unique_ptr<TDocument> document = OpenApplication(form, args.front(), err);
  const int index = TaskIndexOf(args[1], *document);
  if (document->JobsCount() < 2)
    throw UnusableInput{"Wniosek ma tylko jedno zadanie, a wniosek bez zadania nie jest możliwy. Nic nie zostało zmienione."};
  document->RemoveJob(index);
  out << "Usunięto zadanie nr " << index + 1 << ".\n";
  Save(*document, form, out);
  return kExitOk;
}

}  // namespace

std::unique_ptr<TDocument> OpenApplication(HeadlessForm& form, const std::string& path, std::ostream& err) {
  try {
    auto document = std::make_unique<TDocument>(form, path);
    PassOnMessages(form, err);
    form.ClearMessages();
    return document;
  } catch (const std::runtime_error& e) {
    PassOnMessages(form, err);
    throw UnusableInput{FormatText("Nie można otworzyć wniosku „%s”:\n%s", {path, Indented(e.what())})};
  }
}

std::vector<Command> DocumentCommands() {
  return {
      {"nowy", "new", "PLIK", "zapisuje nowy, pusty wniosek (jak „Nowy wniosek” i „Zapisz wniosek” w programie)",
       RunNew},
      {"ustaw", "set", "PLIK ID=WARTOŚĆ...",
       "wpisuje wartości pól i zapisuje wniosek z nową sumą kontrolną (poprzedni plik zostaje jako .bak)", RunSet},
      {"dodaj-zadanie", "add-task", "PLIK", "dodaje do wniosku kolejne zadanie i zapisuje go", RunAddTask},
      {"usun-zadanie", "remove-task", "PLIK N",
       "usuwa zadanie nr N (jak „Usuń zadanie” w programie); dalsze zadania przesuwają się o jeden numer", RunRemoveTask},
  };
}

}  // namespace wzt::cli
