// Commands that create and change application files the way the program does.
#include "cli/Command.hpp"
#include "cli/Commands.hpp"

#include "core/text/Format.hpp"
#include "core/document/Configuration.hpp"
#include "core/text/Cp1250.hpp"
#include "core/document/Document.hpp"
#include "core/text/FileIO.hpp"
#include "core/text/NumberText.hpp"
#include "core/document/TaskList.hpp"
#include "core/xml/TaskNumbering.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "core/form/ConditionalFields.hpp"
#include "core/form/FormDescription.hpp"
#include "core/form/LeavingField.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/refresh/TaskRefresh.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <memory>
#include <sys/stat.h>

namespace wzt::cli {
namespace {

// Warnings and errors of the document (a wrong checksum on loading) go to the error stream;
// the confirmations are replaced by the command's own lines.
void PassOnMessages(const HeadlessForm& form, std::ostream& err) {
  for (const auto& [kind, text] : form.Messages())
    if (kind == MessageKind::Warning || kind == MessageKind::Error)
      err << Indented(EscapeControlCharacters(text, true)) << "\n";
}

// The command's arguments without the option that accepts a wrong checksum.
struct ChangeArgs {
  Args args;
  bool acceptChecksum = false;
};

ChangeArgs SplitOptions(const Args& args) {
  ChangeArgs split;
  for (const std::string& arg : args) {
    if (arg == kAcceptChecksum)
      split.acceptChecksum = true;
    else
      split.args.push_back(arg);
  }
  return split;
}

// Opens an application as the program does, holding its lock until the command ends; a file it
// cannot open is unusable input.
std::unique_ptr<TDocument> Open(HeadlessForm& form, const std::string& path, std::ostream& err,
                                FileLocking locking = FileLocking::Hold) {
  try {
    auto document = std::make_unique<TDocument>(form, path, SystemClock(), locking);
    PassOnMessages(form, err);
    form.ClearMessages();
    return document;
  } catch (const std::runtime_error& e) {
    PassOnMessages(form, err);
    // The reason may quote the file's own texts.
    throw UnusableInput{FormatText("Nie można otworzyć wniosku „%s”:\n%s",
                                   {path, Indented(EscapeControlCharacters(e.what(), true))})};
  }
}

// The fields settle as the window's idle pass settles them, for every task as if each had been
// shown, so the tool stores what the window would.
void SettleFields(HeadlessForm& form, TDocument& document) {
  ConditionalFields conditionalFields;
  SettleEveryTask(form, document, ReadTaskList(), conditionalFields);
}

// Saves the changed application; what was done (done, a line of its own when given) is said only
// once the file is written. A save that fails is a failed output: status 1.
void Save(TDocument& document, HeadlessForm& form, std::ostream& out, std::string_view done = {}) {
  SettleFields(form, document);
  try {
    document.Save();
  } catch (const std::runtime_error& e) {
    throw Refused{MessageLines(e.what())};
  }
  if (!done.empty()) out << done << "\n";
  out << "Zapisano " << document.FileName() << " (suma kontrolna " << document.GetCRC() << ").\n";
}

int RunNew(const Args& args, std::ostream& out, std::ostream&) {
  if (args.size() != 1) throw UnusableInput{"Podaj nazwę pliku nowego wniosku."};
  const std::string& path = args.front();
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0)
    throw Refused{FormatText("Plik „%s” już istnieje. Podaj nazwę nowego pliku.", {path})};
  HeadlessForm form;
  TDocument document(form, "");
  SettleFields(form, document);
  try {
    document.SaveAs(path);
  } catch (const std::runtime_error& e) {
    throw Refused{MessageLines(e.what())};
  }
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

// The form's entry of an element: per-task ids ("B1_2_TytulZadania") by their base names.
// The task an element belongs to: its number in a per-task id ("B1_2_TytulZadania": 2), 0 for
// the elements of the whole application.
int TaskOf(std::string_view id) {
  if (FindControlSpec(id)) return 0;
  std::size_t first = id.find('_');
  std::size_t second = first == std::string_view::npos ? first : id.find('_', first + 1);
  if (second == std::string_view::npos) return 0;
  std::string_view number = id.substr(first + 1, second - first - 1);
  if (number.empty() || number.size() > 4 ||
      !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  std::string base = std::string(id.substr(0, first)) + std::string(id.substr(second));
  return FindControlSpec(base) && IsTaskNumberedId(base) ? ReadIntegerText(number).value_or(0) : 0;
}

// The form's entry of an element: per-task ids by their base names.
const ControlSpec* EntryOf(std::string_view id) {
  if (const ControlSpec* entry = FindControlSpec(id)) return entry;
  int task = TaskOf(id);
  if (task == 0) return nullptr;
  std::size_t first = id.find('_');
  return FindControlSpec(std::string(id.substr(0, first)) + std::string(id.substr(id.find('_', first + 1))));
}

// A name of the form as the element of a task is called: "B8_Udzial" in task 2 is "B8_2_Udzial".
std::string InTask(const std::string& name, int task) {
  return task > 0 && IsTaskNumberedId(name) ? InsertTaskNumber(name, task) : name;
}

// The values a choice takes: the captions of a question's buttons, the items of a list.
std::vector<std::string> AcceptedValues(const ControlSpec& entry) {
  std::vector<std::string> values;
  if (entry.Kind == ControlKind::RadioPanel) {
    for (const RadioButtonSpec& button : entry.RadioButtons) values.push_back(button.Caption);
  } else if (entry.Kind == ControlKind::List) {
    values = entry.Items;
    if (entry.Name == "B1_NazwaZadania")
      for (const TTaskListEntry& task : ReadTaskList()) values.push_back(task.Name);
    if (entry.Name == "B1_IleLat")
      for (int period = 1; period <= 5; ++period) {
        std::string id = FormatText("PeriodesSelectorPeriod%d", {period});
        if (Configuration().HasItem(id) && Configuration().GetItem(id).Value != "?")
          values.push_back(Configuration().GetItem(id).Value);
      }
  }
  return values;
}

std::string Listed(const std::vector<std::string>& values) {
  std::string text;
  for (const std::string& value : values) text += "\n    „" + value + "”";
  return text;
}

// A value a choice cannot take, a computed field: refused, naming what is accepted or what
// fills the field in.
void CheckValue(const Assignment& assignment) {
  const ControlSpec* entry = EntryOf(assignment.id);
  if (!entry) return;
  if (!entry->ComputedBy.empty())
    throw Refused{FormatText("Pola „%s” nie wpisuje się: wypełnia je program (%s). Nic nie zostało zmienione.",
                             {assignment.id, entry->ComputedBy})};
  std::vector<std::string> accepted = AcceptedValues(*entry);
  if (accepted.empty() || assignment.value.empty()) return;
  if (std::find(accepted.begin(), accepted.end(), assignment.value) != accepted.end()) return;
  const char* what = entry->Kind == ControlKind::RadioPanel ? "odpowiedzią na pytanie" : "pozycją listy";
  throw Refused{FormatText("„%s” nie jest %s „%s”. Nic nie zostało zmienione.\nDozwolone wartości (dokładnie tak, "
                           "wielkość liter i spacje mają znaczenie) albo pusta:%s",
                           {OneLine(assignment.value), what, assignment.id, Listed(accepted)})};
}

std::vector<Assignment> ParseAssignments(const Args& args, const TDocument& document) {
  std::vector<Assignment> assignments;
  for (auto arg = args.begin() + 1; arg != args.end(); ++arg) {
    std::size_t equals = arg->find('=');
    if (equals == std::string::npos || equals == 0)
      throw UnusableInput{FormatText("„%s” nie ma postaci IDENTYFIKATOR=WARTOŚĆ.", {OneLine(*arg)})};
    Assignment assignment{arg->substr(0, equals), arg->substr(equals + 1)};
    pugi::xml_node element = FindNodeById(document.XmlDoc(), assignment.id);
    if (!element)
      throw UnusableInput{
          FormatText("Wniosek nie ma pola „%s”. Nic nie zostało zmienione.", {OneLine(assignment.id)})};
    if (!IsSettable(element))
      throw UnusableInput{FormatText("Pola „%s” nie można ustawić (ustala je program). Nic nie zostało zmienione.",
                                     {assignment.id})};
    if (!IsCp1250Text(assignment.value))
      throw UnusableInput{FormatText(
          "Wartość pola „%s” zawiera znaki, których nie da się zapisać w pliku wniosku. Nic nie zostało zmienione.",
          {assignment.id})};
    CheckValue(assignment);
    assignments.push_back(std::move(assignment));
  }
  return assignments;
}

// Each value as leaving its field in the window stores it: an amount in the money format; a value
// the field's check refuses is kept as given, and said.
void LeaveFields(std::vector<Assignment>& assignments, std::ostream& err) {
  const CalendarDate today = Today();
  for (Assignment& assignment : assignments) {
    const ControlSpec* entry = EntryOf(assignment.id);
    if (!entry) continue;
    const FieldExitCheck left = LeaveField(*entry, assignment.value, today);
    if (left.newText) assignment.value = *left.newText;
    if (!left.valid)
      err << FormatText("Uwaga: pole „%s”: %s\n  Wartość „%s” zapisano tak, jak ją podano.\n",
                        {assignment.id, MessageLines(left.message), OneLine(assignment.value)});
  }
}

// The caption of a radio button, by its name.
std::string AnswerCaption(const std::string& button) {
  for (const ControlSpec& entry : FormControls())
    for (const RadioButtonSpec& choice : entry.RadioButtons)
      if (choice.Name == button) return choice.Caption;
  return button;
}

// What a rule of the form made of a value the user gave: nothing the user asked for may be
// dropped silently, so a value the rules replace is refused, naming the answer that keeps it.
void RequireValuesKept(const std::vector<Assignment>& assignments, const TDocument& document) {
  for (const Assignment& assignment : assignments) {
    std::string stored = GetNodeValue(FindNodeById(document.XmlDoc(), assignment.id));
    if (stored == assignment.value) continue;
    const ControlSpec* entry = EntryOf(assignment.id);
    const std::string answer = !entry ? "" : !entry->AppliesWhen.empty() ? entry->AppliesWhen : entry->AnswerableWhen;
    if (!answer.empty()) {
      std::string question = InTask(answer.substr(0, answer.rfind('_')), TaskOf(assignment.id));
      std::string caption = AnswerCaption(answer);
      throw Refused{FormatText(
          "Pole „%s” dotyczy wniosku tylko przy odpowiedzi „%s” na pytanie „%s”; inaczej program wpisuje w nie "
          "„%s” zamiast „%s”. Nic nie zostało zmienione.\nPodaj też %s=%s (albo najpierw zmień tę odpowiedź).",
          {assignment.id, caption, question, OneLine(stored), OneLine(assignment.value), question, caption})};
    }
    throw Refused{FormatText("Program zastępuje wartość pola „%s” („%s”) wartością „%s”. Nic nie zostało zmienione.",
                             {assignment.id, OneLine(assignment.value), OneLine(stored)})};
  }
}

// The values of the fields and questions the form's rules govern, in the given tasks (0-based)
// and in the whole application, as the tree holds them.
std::map<std::string, std::string> GovernedValues(const TDocument& document, const std::set<int>& tasks) {
  std::map<std::string, std::string> values;
  auto read = [&](const std::string& id) {
    if (pugi::xml_node element = FindNodeById(document.XmlDoc(), id)) values[id] = GetNodeValue(element);
  };
  for (const ControlSpec& entry : FormControls()) {
    if (entry.AppliesWhen.empty() && entry.AnswerableWhen.empty()) continue;
    if (!IsTaskNumberedId(entry.Name)) {
      read(entry.Name);
      continue;
    }
    for (int task : tasks) read(InTask(entry.Name, task + 1));
  }
  return values;
}

// Fields the user did not name whose values an answer given on purpose replaced, as the window
// replaces them: said, so that nothing changes unnoticed.
void ReportReplaced(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after,
                    const std::vector<Assignment>& assignments, std::ostream& err) {
  std::string replaced;
  for (const auto& [id, value] : after) {
    auto previous = before.find(id);
    bool named = std::any_of(assignments.begin(), assignments.end(), [&](const Assignment& a) { return a.id == id; });
    if (named || previous == before.end() || previous->second == value || previous->second.empty()) continue;
    replaced += FormatText("\n    %s: „%s” → „%s”", {id, OneLine(previous->second), OneLine(value)});
  }
  if (!replaced.empty())
    err << "Uwaga: po zmianie odpowiedzi te pola przestały dotyczyć wniosku i program zmienił ich wartości:"
        << replaced << "\n";
}

int RunSet(const Args& rawArgs, std::ostream& out, std::ostream& err) {
  ChangeArgs split = SplitOptions(rawArgs);
  const Args& args = split.args;
  if (args.size() < 2) throw UnusableInput{"Podaj plik wniosku i co najmniej jedno przypisanie IDENTYFIKATOR=WARTOŚĆ."};
  HeadlessForm form;
  std::unique_ptr<TDocument> document = Open(form, args.front(), err);
  RequireIntactChecksum(*document, args.front(), split.acceptChecksum);
  std::vector<Assignment> assignments = ParseAssignments(args, *document);
  LeaveFields(assignments, err);
  for (const Assignment& assignment : assignments)
    SetNodeValue(FindNodeById(document->XmlDoc(), assignment.id), assignment.value);
  // The fields show what was stored and settle as the window settles them; what the rules would
  // replace is refused before anything is written.
  document->TreeChanged();
  // The rules settle every task as the window settles each when it is shown; what they would
  // replace is refused before anything is written.
  std::set<int> tasks;
  for (int task = 0; task < document->JobsCount(); ++task) tasks.insert(task);
  std::map<std::string, std::string> governed = GovernedValues(*document, tasks);
  document->SyncAllControlsFromXml();
  SettleFields(form, *document);
  document->SyncAllControlsToXml();
  RequireValuesKept(assignments, *document);
  ReportReplaced(governed, GovernedValues(*document, tasks), assignments, err);
  Save(*document, form, out);
  return kExitOk;
}

int RunAddTask(const Args& rawArgs, std::ostream& out, std::ostream& err) {
  ChangeArgs split = SplitOptions(rawArgs);
  if (split.args.size() != 1) throw UnusableInput{"Podaj dokładnie jeden plik wniosku."};
  HeadlessForm form;
  std::unique_ptr<TDocument> document = Open(form, split.args.front(), err);
  RequireIntactChecksum(*document, split.args.front(), split.acceptChecksum);
  const int index = document->AddJob();
  Save(*document, form, out, FormatText("Dodano zadanie nr %d.", {index + 1}));
  return kExitOk;
}

int RunRemoveTask(const Args& rawArgs, std::ostream& out, std::ostream& err) {
  ChangeArgs split = SplitOptions(rawArgs);
  const Args& args = split.args;
  if (args.size() != 2) throw UnusableInput{"Podaj plik wniosku i numer zadania do usunięcia."};
  HeadlessForm form;
  std::unique_ptr<TDocument> document = Open(form, args.front(), err);
  RequireIntactChecksum(*document, args.front(), split.acceptChecksum);
  const int index = TaskIndexOf(args[1], *document);
  if (document->JobsCount() < 2)
    throw Refused{"Wniosek ma tylko jedno zadanie, a wniosek bez zadania nie jest możliwy. Nic nie zostało zmienione."};
  document->RemoveJob(index);
  Save(*document, form, out, FormatText("Usunięto zadanie nr %d.", {index + 1}));
  return kExitOk;
}

}  // namespace

int TaskIndexOf(const std::string& text, const TDocument& document) {
  const int number = ReadIntegerText(text).value_or(0);
  if (number < 1 || number > document.JobsCount())
    throw UnusableInput{FormatText("„%s” nie jest numerem zadania tego wniosku (od 1 do %d).", {text, document.JobsCount()})};
  return number - 1;
}

// A file whose checksum does not hold may have been changed outside the program; the tool does
// not give it a fresh, correct checksum unless asked to.
void RequireIntactChecksum(const TDocument& document, const std::string& path, bool accept) {
  if (accept || document.StoredChecksumAtLoad() == document.ComputedChecksumAtLoad()) return;
  std::string what = document.StoredChecksumAtLoad().empty()
                         ? "nie ma zapisanej sumy kontrolnej"
                         : "ma błędną sumę kontrolną: mógł zostać zmieniony poza programem";
  throw Refused{FormatText("Plik „%s” %s.\nNic nie zostało zmienione. Aby mimo to zmienić wniosek i zapisać go z nową "
                           "sumą kontrolną (przyjąć plik takim, jaki jest), powtórz polecenie z opcją %s.",
                           {path, what, kAcceptChecksum})};
}

std::unique_ptr<TDocument> OpenForReading(HeadlessForm& form, const std::string& path, std::ostream& err) {
  return Open(form, path, err, FileLocking::None);
}

std::vector<Command> DocumentCommands() {
  return {
      {"nowy", "new", "PLIK", "zapisuje nowy, pusty wniosek (jak „Nowy wniosek” i „Zapisz wniosek” w programie)",
       RunNew},
      {"ustaw", "set", "PLIK ID=WARTOŚĆ... [--przyjmij-sume]",
       "wpisuje wartości pól i zapisuje wniosek z nową sumą kontrolną (poprzedni plik zostaje jako .bak);\n"
       "      odmawia wartości spoza listy odpowiedzi, pól wypełnianych przez program i wartości, które\n"
       "      zastąpiłyby reguły formularza; plik z błędną sumą kontrolną zmienia tylko z --przyjmij-sume",
       RunSet},
      {"dodaj-zadanie", "add-task", "PLIK [--przyjmij-sume]",
       "dodaje do wniosku kolejne zadanie i zapisuje go (plik z błędną sumą kontrolną tylko z --przyjmij-sume)",
       RunAddTask},
      {"usun-zadanie", "remove-task", "PLIK N [--przyjmij-sume]",
       "usuwa zadanie nr N (jak „Usuń zadanie” w programie); dalsze zadania przesuwają się o jeden numer", RunRemoveTask},
  };
}

}  // namespace wzt::cli
