/*
 * Carries the values of an earlier application's XML tree into a new document, as if the user had
 * typed them. ReadEarlierApplication parses the file and checks that it is an application, and
 * CarryOver then drives a Copy through a fixed order. First the target's controls are written to
 * its tree, then each carried field goes through LeaveField into that tree and the schedule tables
 * are copied. The tree is then pushed back into the controls, every task is settled and the
 * controls are written back. ReportChanged runs last, so it sees what the form kept after
 * settling.
 */
#include "core/carryover/CarryOver.hpp"

#include "core/document/Crc.hpp"
#include "core/document/Document.hpp"
#include "core/document/DocumentCaches.hpp"
#include "core/document/DocumentError.hpp"
#include "core/document/TaskList.hpp"
#include "core/form/ConditionalFields.hpp"
#include "core/form/FormDescription.hpp"
#include "core/form/LeavingField.hpp"
#include "core/refresh/TaskRefresh.hpp"
#include "core/text/FileIO.hpp"
#include "core/text/Format.hpp"
#include "core/validation/FieldChecks.hpp"
#include "core/xml/TaskNumbering.hpp"
#include "core/xml/XmlHelpers.hpp"

#include <algorithm>

namespace wzt {
namespace {

// The place, date and signature line of a statement or an attachment: left for the new year.
bool IsSignatureLine(const ControlSpec& entry) {
  // Names containing "Podpis" are excluded outright; a date-checked or "Miejscowosc" field is
  // excluded only under the three statement prefixes below.
  const std::string& name = entry.Name;
  const bool statement = name.starts_with("AZ2_") || name.starts_with("AZ3_") || name.starts_with("B12_");
  return name.find("Podpis") != std::string::npos ||
         (statement && (entry.ExitCheck == ValueKind::Date || name.find("Miejscowosc") != std::string::npos));
}

bool HoldsTable(const ControlSpec& entry) {
  return entry.Kind == ControlKind::StringGrid || entry.Kind == ControlKind::ExtendedGrid;
}

// Tasks are counted from 0 here but numbered from 1 in ids: task 0 gets number 1. An id that is
// not task-numbered comes back unchanged.
std::string IdInTask(const std::string& name, int task) {
  return IsTaskNumberedId(name) ? InsertTaskNumber(name, task + 1) : name;
}

// A field to copy: its entry and its id in the task it belongs to.
struct CarriedField {
  const ControlSpec* Entry;
  std::string Id;
};

// A task-numbered entry yields one field per task and a plain one yields a single field. With
// tasks = 2 a task-numbered name gives ids numbered 1 and 2; with tasks = 0 it gives none.
std::vector<CarriedField> CarriedFields(bool withTasks, int tasks) {
  std::vector<CarriedField> fields;
  for (const ControlSpec& entry : FormControls()) {
    if (!IsCarriedOver(entry, withTasks)) continue;
    if (!IsTaskNumberedId(entry.Name)) {
      fields.push_back({&entry, entry.Name});
      continue;
    }
    for (int task = 0; task < tasks; ++task) fields.push_back({&entry, IdInTask(entry.Name, task)});
  }
  return fields;
}

// The content of a table's holder replaced by a copy of the earlier one's.
void CopyTable(pugi::xml_node from, pugi::xml_node to) {
  while (pugi::xml_node child = to.first_child()) to.remove_child(child);
  // Only the children are replaced; the holder's own attributes stay as the new application has
  // them.
  for (pugi::xml_node child = from.first_child(); child; child = child.next_sibling()) to.append_copy(child);
}

// What a field holds as the file keeps it: a check box its tick, any other field its value.
std::string StateOf(const ControlSpec& entry, pugi::xml_node element) {
  // Only the presence of "checked" counts, whatever its value. An unticked box reads as empty, so
  // Field skips it.
  if (entry.Kind == ControlKind::CheckBox) return element.attribute("checked") ? "zaznaczone" : "";
  return GetNodeValue(element);
}

void SetState(const ControlSpec& entry, pugi::xml_node element, const std::string& state) {
  if (entry.Kind != ControlKind::CheckBox) return SetNodeValue(element, state);
  // A check box is only ever ticked here, never unticked.
  if (!element.attribute("checked")) element.append_attribute("checked") = "true";
}

// Must be used in this order: Field for each carried field, SubTasks, and ReportChanged only after
// the target settled. Refused is called once at the end.
class Copy {
 public:
  Copy(const EarlierApplication& source, TDocument& target, CalendarDate today)
      : source_(source), target_(target), today_(today) {}

  // Writes the value of one field into the new application's tree; false when its check refused it.
  void Field(const CarriedField& field) {
    pugi::xml_node from = sourceIndex_.Find(source_.Xml, field.Id);
    pugi::xml_node to = FindNodeById(target_.XmlDoc(), field.Id);
    // A field missing from either tree is skipped silently and is never reported as refused.
    if (!from || !to) return;
    // Tables bypass the exit check and are not recorded in taken_, so ReportChanged never reports
    // them.
    if (HoldsTable(*field.Entry)) return CopyTable(from, to);
    std::string value = StateOf(*field.Entry, from);
    // An empty source value never overwrites what the new application already holds.
    if (value.empty()) return;
    // As if typed and left: the same step the window and the tool run.
    const FieldExitCheck left = LeaveField(*field.Entry, value, today_);
    // A refused value leaves the target element as it was.
    if (!left.valid) return Refuse(field, value, std::string(left.message));
    // The reformatted text is what is written and later compared, so a reformat alone is never
    // reported as a change.
    if (left.newText) value = *left.newText;
    SetState(*field.Entry, to, value);
    taken_.push_back({field, value});
  }

  // The sub-tasks of the project schedule of every task, names and months.
  void SubTasks(int tasks) {
    for (int task = 0; task < tasks; ++task) {
      // For tasks = 2 this visits B_1_AZ4_SubJobs and B_2_AZ4_SubJobs.
      const std::string id = FormatText("B_%d_AZ4_SubJobs", {task + 1});
      pugi::xml_node from = sourceIndex_.Find(source_.Xml, id);
      pugi::xml_node to = FindNodeById(target_.XmlDoc(), id);
      if (from && to) CopyTable(from, to);
    }
  }

  // After the form settled: a value it did not keep as given (an answer or a list item the new
  // version lacks, a field its rules fill in) is told too.
  void ReportChanged() {
    for (const auto& [field, value] : taken_) {
      const std::string kept = StateOf(*field.Entry, FindNodeById(target_.XmlDoc(), field.Id));
      if (kept == value) continue;
      // An empty kept value means the form dropped the value. Any other kept value is quoted back
      // to the user.
      Refuse(field, value,
             kept.empty() ? "Tej wartości nie ma wśród możliwych odpowiedzi tej wersji programu."
                          : FormatText("Program wpisał w to pole „%s”.", {kept}));
    }
  }

  // Moves the list out, so a second call gives an empty one.
  std::vector<RefusedValue> Refused() { return std::move(refused_); }

 private:
  void Refuse(const CarriedField& field, const std::string& value, std::string reason) {
    // The verification caption is preferred; the plain caption is used when it is empty.
    const std::string& caption =
        field.Entry->VerificationCaption.empty() ? field.Entry->Caption : field.Entry->VerificationCaption;
    refused_.push_back({field.Id, caption, value, std::move(reason)});
  }

  const EarlierApplication& source_;
  TDocument& target_;
  CalendarDate today_;
  ElementIndex sourceIndex_;
  std::vector<std::pair<CarriedField, std::string>> taken_;
  std::vector<RefusedValue> refused_;
};

}  // namespace

std::unique_ptr<EarlierApplication> ReadEarlierApplication(const std::string& path) {
  auto earlier = std::make_unique<EarlierApplication>();
  earlier->FileName = path;
  const std::string bytes = ReadFileBytes(path);
  const std::string notApplication = FormatText("Plik „%s” nie jest plikiem wniosku.", {QuotedFromFile(path)});
  try {
    // A parse failure is reported as "not an application", with the parser's message on the next
    // line.
    LoadXmlFromBytes(earlier->Xml, bytes);
  } catch (const EXmlParseError& e) {
    throw EDocumentError(notApplication + "\r\n" + e.what());
  }
  const pugi::xml_node root = earlier->Xml.document_element();
  pugi::xml_node crc = FindNodeById(earlier->Xml, "crc");
  pugi::xml_node count = FindNodeById(earlier->Xml, "Zadania_Count");
  // An application needs the root element "wniosek" plus elements with the ids "crc" and
  // "Zadania_Count".
  if (std::string_view(root.name()) != "wniosek" || !crc || !count) throw EDocumentError(notApplication);
  int chapters = 0;
  while (FindNodeById(earlier->Xml, FormatText("B_%d_Chapter", {chapters + 1}))) ++chapters;
  // The comparison is made as text: a stored "03" against 3 chapters fails.
  if (GetNodeValue(count) != std::to_string(chapters))
    throw EDocumentError(FormatText(
        "Plik „%s” jest uszkodzony: podana liczba zadań („%s”) nie zgadza się z liczbą zadań zapisanych w pliku (%d).",
        {QuotedFromFile(path), QuotedFromFile(GetNodeValue(count), 20), chapters}));
  earlier->Tasks = chapters;
  // A checksum mismatch does not stop reading; it is only recorded for the caller.
  earlier->ChecksumHolds = GetNodeValue(crc) == GetCRC(earlier->Xml);
  return earlier;
}

bool IsCarriedOver(const ControlSpec& entry, bool withTasks) {
  // Exclusions come first, so signature lines inside AZ2_ScrollBox or AZ3_ScrollBox are never
  // taken.
  if (entry.WindowOnly || entry.ReadOnly || !entry.ComputedBy.empty() || IsSignatureLine(entry)) return false;
  if (entry.Kind == ControlKind::Label || entry.Kind == ControlKind::Container) return false;
  if (entry.Container == "A_ScrollBox") return true;
  if (entry.Container == "AZ2_ScrollBox" || entry.Container == "AZ3_ScrollBox") return true;
  const auto& taskContainers = TaskContainerNames();
  const bool ofTasks = entry.Container == "AZ4_ScrollBox" ||
                       std::find(taskContainers.begin(), taskContainers.end(), entry.Container) != taskContainers.end();
  // Fields of any other container are not carried.
  return withTasks && ofTasks;
}

std::vector<RefusedValue> CarryOver(const EarlierApplication& source, TDocument& target, FormHost& host, bool withTasks,
                                    CalendarDate today) {
  // With tasks the target gets at least one task. A source with 0 tasks gives tasks = 1, but
  // min(tasks, source.Tasks) = 0, so no task field is copied.
  const int tasks = withTasks ? std::max(source.Tasks, 1) : 0;
  while (target.JobsCount() < tasks) target.AddJob();
  // Writes the controls into the tree first, so the elements of the tasks just added exist for
  // FindNodeById.
  target.SyncAllControlsToXml();
  Copy copy(source, target, today);
  for (const CarriedField& field : CarriedFields(withTasks, std::min(tasks, source.Tasks))) copy.Field(field);
  if (withTasks) copy.SubTasks(std::min(tasks, source.Tasks));
  target.TreeChanged();
  // Copied values reach the controls only through this step.
  target.SyncAllControlsFromXml();
  ConditionalFields conditionalFields;
  SettleEveryTask(host, target, ReadTaskList(), conditionalFields);
  // Writes back so that ReportChanged reads the settled values.
  target.SyncAllControlsToXml();
  host.MarkProjectScheduleForRebuild();
  copy.ReportChanged();
  return copy.Refused();
}

std::string RefusedValuesMessage(const std::vector<RefusedValue>& refused) {
  if (refused.empty()) return {};
  std::string text = "Tych wartości z wcześniejszego wniosku nowy wniosek nie przyjął (pola zostały puste lub "
                     "zmienione):";
  for (const RefusedValue& value : refused)
    text += FormatText("\r\n• %s (%s): „%s” – %s", {value.Caption, value.Field, QuotedFromFile(value.Value, 60), value.Reason});
  return text;
}

}  // namespace wzt
