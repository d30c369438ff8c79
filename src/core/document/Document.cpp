/*
 * Keeps the XML tree of an application form in step with the form's controls, the navigator and
 * the file the application lives in. Every constructor first builds the tree and navigator from
 * the embedded template (StartFromTemplate). It then loads a file, restores a recovery copy or
 * copies another document, inside WhileLoading, which resets the document when the load fails.
 * ReadApplication parses the text, checks the checksum, version and task count, and RegisterParts
 * registers attachments and tasks. Edits go through SetValue and Rewrite, so the id index (index_)
 * and the checksum pieces (units_) stay true, and structural changes call TreeChanged. The
 * modified state compares the incremental checksum with savedCrc_, and the remembered disk state
 * lets ChangedOnDisk notice outside changes.
 */
#include "core/document/Document.hpp"

#include "core/xml/Alongside.hpp"
#include "core/text/Format.hpp"
#include "core/Resources.hpp"
#include "core/document/Configuration.hpp"
#include "core/document/Crc.hpp"
#include "core/document/RecoveryCopyFiles.hpp"
#include "core/text/FileIO.hpp"
#include "core/document/SafeFile.hpp"
#include "core/text/StringList.hpp"
#include "core/xml/TaskNumbering.hpp"
#include "core/text/TextCase.hpp"
#include "core/document/VersionRule.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "core/xml/XmlIterator.hpp"
#include "core/text/NumberText.hpp"
#include "core/text/CharSets.hpp"
#include "core/form/FormDescription.hpp"
#include "core/form/Navigator.hpp"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdint>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace wzt {
namespace {

// Navigator captions that SelectJob and the rebuilds look up again with FindChild; they must match
// what BuildNavigatorTreeGUI adds.
constexpr const char* kTopNode = "Wniosek";
constexpr const char* kTasksNode = "Informacje dotyczące zadań";
constexpr const char* kAttachmentsNode = "Załączniki";

// Section captions of each task; the i-th leads to header "B_Chapter<i+1>" through
// AddSectionNodes, so their order must follow the page's headers.
const std::vector<std::string> kTaskSections = {
    "Opis zadania", "Beneficjenci ostateczni zadania", "Przewidywana liczba beneficjentów ostatecznych",
    "Zakładane rezultaty zadania", "Wskaźniki ewaluacji", "Informacje o możliwościach wykonania zadania",
    "Udział Partnerów w realizacji zadania", "Udział wykonawców zewnętrznych w realizacji zadania", "Budżet zadania",
    "Informacje uzupełniające", "Załączniki wymagane do wniosku", "Oświadczenie"};

// Section captions of the applicant's part; the i-th leads to header "A_Chapter<i+1>", so order
// matters here too.
const std::vector<std::string> kApplicantSections = {
    "Nazwa i adres Wnioskodawcy", "Osoby uprawnione do reprezentowania Wnioskodawcy",
    "Osoby upoważnione do składania wyjaśnień dotyczących wniosku",
    "Informacje o realizacji obowiązku wpłat na rzecz DORVA", "Informacje o Wnioskodawcy",
    "Przedmiot działalności statutowej", "Przedmiot działalności gospodarczej",
    "Informacje o prowadzonej działalności na rzecz osób niepełnosprawnych",
    "Informacja o korzystaniu ze środków DORVA ", "Załączniki wymagane do wniosku"};


// Read from the configuration on every call. RemoveJob reads it once, so that all its lookups
// agree on whether schedule elements exist.
bool UsesTaskSchedule() { return ConfigItem("UseBZ4").AsBoolean(); }

// A task of -1 means that following the route selects no task (ShowNavigatorNode acts only on Task
// >= 0); an empty header names no place on the page.
NavigatorRoute RouteTo(Page page, std::string header = {}, int task = -1) {
  NavigatorRoute route;
  route.Target = page;
  route.Header = std::move(header);
  route.Task = task;
  return route;
}

// A route to a page that keeps where it was scrolled to.
NavigatorRoute Unscrolled(NavigatorRoute route) {
  route.Scrolls = false;
  return route;
}

// A route to a page that is scrolled fully left and keeps its height.
NavigatorRoute OnlyLeft(NavigatorRoute route) {
  route.Scrolls = false;
  route.OnlyLeft = true;
  return route;
}

// Section nodes lead to the headers of their page, numbered from 1 after the route's header
// prefix ("A_Chapter" for "A_Chapter1", "A_Chapter2"...).
void AddSectionNodes(NavigatorNode& parent, const std::vector<std::string>& sections, const NavigatorRoute& route) {
  for (std::size_t i = 0; i < sections.size(); ++i) {
    NavigatorRoute section = route;
    section.Header += std::to_string(i + 1);
    parent.AddChild(sections[i], std::move(section));
  }
}

}  // namespace

// ---- Lifecycle --------------------------------------------------------------------------------

TDocument::TDocument(FormHost& host, const std::string& fileName, const Clock& clock, FileLocking locking)
    : host_(host), clock_(clock), locking_(locking) {
  // Runs before the try, so the template tree and navigator already exist when Load or
  // SetUpNewApplication throws.
  StartFromTemplate();
  try {
    // A name of only blanks counts as no name and starts a new application.
    if (!TrimmedEditText(fileName).empty())
      Load(fileName);
    else
      SetUpNewApplication();
  } catch (...) {
    // A constructor that throws never runs the destructor, so the task controls get their names
    // back here before the exception passes on.
    RenameTaskControls(-1);
    throw;
  }
}

TDocument::TDocument(FormHost& host, const RecoveryCopy& recovered, const Clock& clock, FileLocking locking)
    : host_(host), clock_(clock), locking_(locking) {
  StartFromTemplate();
  try {
    Recover(recovered);
  } catch (...) {
    RenameTaskControls(-1);
    throw;
  }
}

TDocument::TDocument(FormHost& host, TDocument& source)
    : host_(host), clock_(source.clock_), locking_(FileLocking::None) {
  // The copy starts from this host's own template tree and navigator; the source's tree replaces
  // the tree below.
  StartFromTemplate();
  try {
    WhileLoading([&] {
      // The source's fields are stored first, so the copied tree holds what its form shows and not
      // what it last synced.
      source.SyncAllControlsToXml();
      // ResetDocumentState calls SetModified(true), so the copy counts as modified and has no file
      // name or lock.
      ResetDocumentState();
      BuildNavigatorTreeGUI();
      TreeChanged();
      xmlDoc_.reset(source.xmlDoc_);
      // The copied tree already holds the task chapters, so the tasks are only registered
      // (AddJobImpl without creating elements), and the source's current task is shown.
      RegisterParts(source.jobsCount_, source.currentJob_);
      // Nothing reads the copy's tree as text, so the values just read need not be stored again
      // in their canonical form: a verification's first sync then writes only what it changes.
      RememberControlsAsStored();
      return true;
    });
  } catch (...) {
    RenameTaskControls(-1);
    throw;
  }
}

// templateDoc_ stays loaded for the document's whole life: task chapters and attachments are
// copied from it later.
void TDocument::StartFromTemplate() {
  LoadXmlFromBytes(templateDoc_, GetResource("XMLTEMPLATE"));
  InitFromTemplate();
  ResetDocumentState();
  BuildNavigatorTreeGUI();
}

TDocument::~TDocument() {
  try {
    // Unbinds the task controls (index -1). A destructor must not let an exception out, so a
    // failure here is swallowed.
    BindJobControls(-1, false);
  } catch (...) {
    // The controls keep their names; nothing else is left to undo.
  }
}

void TDocument::InitFromTemplate() {
  // The working tree is the template without its repeatable patterns; those are copied in later,
  // once per task or attachment.
  xmlDoc_.reset(templateDoc_);
  RemoveMatchingNodes(ElementRoot(xmlDoc_), "TEMPL_repeatable", "", itClass);
  TreeChanged();
}

void TDocument::TreeChanged() {
  // Clearing syncedStates_ makes the next sync write every control again, because the elements
  // they were compared against may be gone.
  index_.Invalidate();
  units_.Invalidate();
  syncedStates_.clear();
}

void TDocument::ResetDocumentState() {
  // Clears savedCrc_, so IsModified reports true until a load or save sets it again. The tree
  // itself is left untouched.
  SetModified(true);
  fileName_.clear();
  lock_.Release();
  disk_ = {};
  diskContent_.reset();
  storedCrcAtLoad_.clear();
  computedCrcAtLoad_.clear();
  host_.ShowPage(Page::Welcome);
  host_.Navigator().Clear();
  host_.ClearControls();
}

void TDocument::RegisterApplicationAttachments() {
  AddAttachmentOfPage(Page::AZ2, -1);
  AddAttachmentOfPage(Page::AZ3, -1);
  // AZ2 and AZ3 are always registered; AZ4 only when the configuration enables it.
  if (ConfigItem("UseAZ4").AsBoolean()) AddAttachmentOfPage(Page::AZ4, -1);
}

void TDocument::SetUpNewApplication() {
  // Attachments come first, then one task whose elements are created, then the controls bound to
  // task 0 before the configured contest values are written in.
  RegisterApplicationAttachments();
  AddJobImpl(true, false);
  BindJobControls(0, false);
  TConfiguration& configuration = Configuration();
  if (configuration.HasItem("NumerKonkursu"))
    SetValue(Find("W_NumerKonkursu"), configuration.GetItem("NumerKonkursu").Value);
  // The contest date is taken only when the configuration item holds a date; a contest number is
  // copied whatever its text.
  if (configuration.HasItem("DataKonkursu") && configuration.GetItem("DataKonkursu").IsDate())
    SetValue(Find("W_DataKonkursu"), configuration.GetItem("DataKonkursu").Value);
  // Pulls the values just written, and the template's defaults, into the controls.
  SyncAllControlsFromXml();
}

void TDocument::SetValue(pugi::xml_node element, const std::string& value) {
  Rewrite(element, [&] { SetNodeValue(element, value); });
}

void TDocument::Rewrite(pugi::xml_node element, const std::function<void()>& write) {
  // Loading refuses ids below a value, but whatever the tree holds, no lookup may keep an element
  // the write removes.
  const bool idsBelow = HasIdBelow(element);
  write();
  if (idsBelow) {
    index_.Invalidate();
    units_.Invalidate();
  }
  units_.Changed(element);
}

pugi::xml_node TDocument::RequiredNode(const char* id, const std::string& message) const {
  // Turns a missing element into an EDocumentError carrying the caller's message.
  pugi::xml_node node = Find(id);
  if (!node) throw EDocumentError(message);
  return node;
}

template <typename Loading>
bool TDocument::WhileLoading(Loading loading) {
  try {
    return loading();
  } catch (...) {
    // Clears the batch flags as well: with navigatorBatch_ left true, every later rebuild of the
    // navigator would only be marked pending.
    navigatorBatch_ = jobsTreePending_ = attachmentsTreePending_ = false;
    ResetDocumentState();
    throw;
  }
}

bool TDocument::Load(const std::string& fileName) {
  return WhileLoading([&] {
    ResetDocumentState();
    // Whitespace-only names end the load after the reset, with false and a blank document.
    if (TrimmedEditText(fileName).empty()) return false;
    BuildNavigatorTreeGUI();
    fileName_ = fileName;
    // Held from reading to closing, so that no other program changes the file meanwhile.
    if (locking_ == FileLocking::Hold) lock_ = FileLock::Acquire(fileName);
    std::string bytes = ReadFileBytes(fileName);
    auto [fileCrc, computedCrc] = ReadApplication(bytes, fileName);
    // Runs after the tree is read, so savedCrc_ becomes the checksum of the loaded tree and
    // IsModified starts out false.
    SetModified(false);
    // Keeps the bytes just read, so a later ChangedOnDisk can compare the file's content without
    // reading it a second time.
    RememberDiskState(std::move(bytes));
    storedCrcAtLoad_ = fileCrc;
    computedCrcAtLoad_ = computedCrc;
    // A checksum mismatch is only reported; the load goes on. A file without a checksum value
    // shows no message.
    if (!fileCrc.empty()) ReportChecksum(fileCrc, computedCrc);
    return true;
  });
}

void TDocument::Recover(const RecoveryCopy& recovered) {
  WhileLoading([&] {
    ResetDocumentState();
    BuildNavigatorTreeGUI();
    fileName_ = recovered.Origin.FileName;
    // A recovery copy of an unnamed application has no file to lock.
    if (locking_ == FileLocking::Hold && !TrimmedEditText(fileName_).empty()) lock_ = FileLock::Acquire(fileName_);
    // The checksums read here are dropped, so StoredChecksumAtLoad and ComputedChecksumAtLoad stay
    // empty after a recovery.
    ReadApplication(recovered.Application, fileName_);
    SetModified(true);
    // The disk state comes from the copy, so ChangedOnDisk compares against what the session that
    // wrote the copy last saw, not against the file as it is now.
    disk_ = recovered.Origin.Disk;
    diskContent_.reset();
    return true;
  });
}

std::pair<std::string, std::string> TDocument::ReadApplication(std::string_view bytes, const std::string& source) {
  try {
    TreeChanged();
    LoadXmlFromBytes(xmlDoc_, bytes);
  } catch (const EXmlParseError& e) {
    // Parse errors become document errors that name the file and keep the parser's message.
    throw EDocumentError(FormatText("Plik „%s” nie jest plikiem wniosku.\r\n%s", {source, e.what()}));
  }
  // The tree was just read, so the pieces are all read now: the full checksum, kept in pieces for
  // the modified state that follows. Read alongside the index of ids the lookups build; nothing
  // else touches the pieces until it is taken.
  auto checksum = StartAlongside(bytes.size(), [this] { return GetCRCIncremental(); });
  std::string fileCrc = GetNodeValue(RequiredNode(
      "crc",
      "Nie udało się odczytać sumy kontrolnej z pliku wniosku!\r\nPlik może być uszkodzony lub "
      "zmodyfikowany.\r\nWczytywanie wniosku zostało wstrzymane!"));
  std::string computedCrc = checksum.get();
  // Runs once both checksums are known, so that an incompatible file reports its checksum before
  // the load fails.
  CheckVersionCompatibility(fileCrc, computedCrc);
  RefuseIdsInsideValues();

  // Shows task 0 after a load; a tree with no task chapters gets one new task in RegisterParts.
  RegisterParts(TasksOfFile(), 0);
  return {fileCrc, computedCrc};
}

void TDocument::RegisterParts(int tasks, int shownTask) {
  navigatorBatch_ = true;
  RegisterApplicationAttachments();
  for (int i = 0; i < tasks; ++i) AddJobImpl(false, false);
  // jobsCount_ stays 0 only when the tree held no task, so a blank task is created with its
  // elements.
  if (jobsCount_ == 0) AddJobImpl(true, false);
  // Clearing the batch here lets the one deferred rebuild of each navigator branch run.
  FinishNavigatorBatch();
  BindJobControls(shownTask, false);
}

// The tasks are the chapters of the task container, B_1_Chapter to B_N_Chapter in this order;
// the stored count must name exactly as many.
int TDocument::TasksOfFile() {
  std::string countText =
      GetNodeValue(RequiredNode("Zadania_Count", "TDocument.Load() >> \"Zadania_Count\" node not found!"));
  // Text that does not parse as an integer fails the load, quoting at most 40 characters of it.
  std::optional<long long> count = ReadLongIntegerText(countText);
  if (!count)
    throw EDocumentError(
        FormatText("Nieprawidłowa liczba zadań w pliku wniosku: „%s”.", {QuotedFromFile(countText, 40)}));
  long long chapters = 0;
  // Without the container, no chapters are counted and only a stored count of 0 passes.
  if (pugi::xml_node container = Find("ChaptersB_Container")) {
    for (pugi::xml_node child = container.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      std::string_view id = child.attribute("id").value();
      // Children that do not look like task chapters are skipped; an id too short to hold a number
      // between "B_" and "_Chapter" is skipped too. For example, "B_Note" is passed over.
      if (id.size() < 10 || id.substr(0, 2) != "B_" || id.substr(id.size() - 8) != "_Chapter") continue;
      // Chapters must be numbered in order with no gaps: ids B_1_Chapter, B_3_Chapter fail at the
      // second child, which should be B_2_Chapter.
      if (id != FormatText("B_%d_Chapter", {chapters + 1}))
        throw EDocumentError(FormatText(
            "Plik wniosku jest uszkodzony: rozdział zadania nr %d ma identyfikator „%s” zamiast „B_%d_Chapter”.",
            {chapters + 1, QuotedFromFile(id, 40), chapters + 1}));
      ++chapters;
    }
  }
  // For example, a stored count of "2" with three chapter children fails the load, and so does a
  // count of "3" with two.
  if (*count != chapters)
    throw EDocumentError(FormatText(
        "Plik wniosku jest uszkodzony: podana liczba zadań (%d) nie zgadza się z liczbą zadań zapisanych w pliku (%d).",
        {static_cast<std::int64_t>(*count), static_cast<std::int64_t>(chapters)}));
  return static_cast<int>(chapters);
}

// Writing a value replaces everything below its element: an element with an id that a file puts
// there (the original program never does) would lose its value at the next save without a word.
void TDocument::RefuseIdsInsideValues() const {
  // An element with an id stored inside another field's value; when there is none, the load goes
  // on.
  pugi::xml_node inner = index_.FirstIdInsideValue(xmlDoc_);
  if (!inner) return;
  pugi::xml_node outer = inner.parent();
  while (!outer.attribute("id")) outer = outer.parent();
  throw EDocumentError(FormatText(
      "Plik wniosku jest uszkodzony: pole „%s” zapisano wewnątrz pola „%s”; przy zapisie wniosku jego wartość "
      "zostałaby utracona.\r\nWczytywanie wniosku zostało wstrzymane!",
      {QuotedFromFile(inner.attribute("id").value(), 60), QuotedFromFile(outer.attribute("id").value(), 60)}));
}

void TDocument::FinishNavigatorBatch() {
  // The flag is cleared before the rebuilds; otherwise they would only mark themselves pending
  // again.
  navigatorBatch_ = false;
  if (std::exchange(jobsTreePending_, false)) RebuildJobsTreeGUI();
  if (std::exchange(attachmentsTreePending_, false)) RebuildAttachmentsTreeGUI();
}

void TDocument::RememberDiskState(std::string content) {
  disk_ = {};
  diskContent_.reset();
  struct stat status {};
  // Without a name, or when the file cannot be stat'ed, Known stays false and ChangedOnDisk
  // reports no change.
  if (fileName_.empty() || ::stat(fileName_.c_str(), &status) != 0) return;
  disk_.Known = true;
  disk_.Size = status.st_size;
  // Nanoseconds since the epoch: for example, tv_sec 2 and tv_nsec 500 give 2000000500.
  disk_.ModifiedNs = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  // The content's checksum is taken when first asked for (a file touched but not resized, a
  // recovery copy): most loads and saves never need it, and it cost a tenth of their time.
  diskContent_ = std::move(content);
}

const DiskState& TDocument::FileStateOnDisk() const {
  if (diskContent_) {
    // Computed at most once from the kept content, which is then dropped. The members are mutable,
    // so this const getter can fill them in.
    disk_.Checksum = CrcUpdate(kCrcStart, *diskContent_);
    diskContent_.reset();
  }
  return disk_;
}

bool TDocument::ChangedOnDisk() const {
  // Asked for first, so the pending content checksum is ready before the file on disk is looked at
  // again.
  const DiskState& disk = FileStateOnDisk();
  if (!disk.Known || fileName_.empty()) return false;
  struct stat status {};
  // A file that is gone, or that cannot be stat'ed, counts as unchanged.
  if (::stat(fileName_.c_str(), &status) != 0) return false;
  std::int64_t modified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  if (status.st_size == disk.Size && modified == disk.ModifiedNs) return false;
  // Same size but another time falls through to the content check; a different size is a change
  // straight away.
  if (status.st_size != disk.Size) return true;
  // Touched but maybe not changed: the content decides.
  try {
    return CrcUpdate(kCrcStart, ReadFileBytes(fileName_)) != disk.Checksum;
  } catch (const EFileError&) {
    // A file that exists but cannot be read counts as changed.
    return true;
  }
}

void TDocument::ReportChecksum(const std::string& fileCrc, const std::string& computedCrc) {
  bool matches = fileCrc == computedCrc;
  // The checksum read from the file is quoted and cut to 40 characters; the computed one is shown
  // as it is.
  host_.ShowMessage(matches ? MessageKind::Information : MessageKind::Error,
                    FormatText(matches ? "Suma kontrolna poprawna!\r\n\r\n  [%s] - Suma kontrolna z pliku\r\n  [%s] - "
                                         "Suma kontrolna obliczona"
                                       : "Błędna suma kontrolna!\r\n\r\n  [%s] - Suma kontrolna z pliku\r\n  [%s] - "
                                         "Suma kontrolna obliczona",
                               {QuotedFromFile(fileCrc, 40), computedCrc}));
}

void TDocument::CheckVersionCompatibility(const std::string& fileCrc, const std::string& computedCrc) {
  // The program's own version; its message is used when that version cannot be read.
  FileVersion program = ThisProgramVersion(kProgramVersionUnreadableOnLoad);
  FileVersion file = ReadFileVersion(xmlDoc_);
  // A compatible file returns here, and nothing is reported.
  if (IsCompatible(file, program)) return;
  ReportChecksum(fileCrc, computedCrc);
  throw EDocumentError(IncompatibilityMessage(file, program));
}

void TDocument::WriteVersion() {
  FileVersion program = ThisProgramVersion(
      "Nie udało się odczytać numeru wersji prgramu!\r\nNumer ten jest konieczny aby dało się poprawnie zapisać "
      "Wniosek.\r\nZapisywannie wniosku zostało przerwane!");
  const struct {
    const char* id;
    const char* format;
    std::uint16_t value;
  } parts[] = {{"VersionMajor", "%d", program.Major},
               {"VersionMinor", "%d", program.Minor},
               {"VersionRelease", "%3.3d", program.Release},
               {"VersionBuild", "%3.3d", program.Build}};
  for (const auto& part : parts) {
    pugi::xml_node node =
        RequiredNode(part.id, FormatText("Plik Wniosku jest nieprawidłowy! Brak noda \"%s\"", {part.id}));
    SetValue(node, FormatText(part.format, {part.value}));
  }
}

void TDocument::PrepareForWriting() {
  // Controls are stored before the count, so every write, whether a save or a snapshot, sees the
  // fields as the form shows them.
  SyncAllControlsToXml();
  // The count written here is the one TasksOfFile checks against the chapters at the next load.
  SetValue(RequiredNode("Zadania_Count", "TDocument.Save() >> \"Zadania_Count\" node not found!"),
           std::to_string(jobsCount_));
}

void TDocument::WriteChecksumAndVersion(const std::string& checksum) {
  // The checksum goes in before the version; both are written through SetValue, so their checksum
  // pieces are marked changed like any edit.
  SetValue(RequiredNode("crc", "Plik Wniosku jest nieprawidłowy! Brak noda \"crc\""), checksum);
  WriteVersion();
}

// The checksum and the program's version written in; the tree as text. The checksum comes from
// the parts read since they last changed, as for the modified state and the recovery copy: every
// change of the tree is reported to them. Builds with assertions read the whole tree as well, so
// that the tests catch a change that went unreported.
std::string TDocument::WrittenContent() {
  const std::string checksum = GetCRCIncremental();
  assert(checksum == GetCRC() && "a change of the tree was not reported to its checksum's parts");
  WriteChecksumAndVersion(checksum);
  return SaveXmlToString(xmlDoc_);
}

ApplicationText TDocument::SnapshotApplication() {
  PrepareForWriting();
  // Writes the same checksum and version a save would, but savedCrc_ and the file stay as they
  // are, so the modified state does not change.
  WriteChecksumAndVersion(GetCRCIncremental());
  return units_.Snapshot(xmlDoc_);
}

bool TDocument::Save() {
  PrepareForWriting();
  // The controls are stored even when there is no name, before the method returns false.
  if (TrimmedEditText(fileName_).empty()) return false;
  std::string content = WrittenContent();
  // Passes whether this document holds the file's lock, so the write can go through it.
  WriteFileSafely(fileName_, content, {.LockHeld = lock_.Held()});
  // Remembered after a successful write, so ChangedOnDisk compares against this save and not
  // against the load.
  RememberDiskState(std::move(content));
  host_.ShowMessage(MessageKind::Plain, "Dokument zapisany!");
  // Last of all: a failed write throws before this, and the document stays modified.
  SetModified(false);
  return true;
}

void TDocument::SaveAs(const std::string& fileName) {
  // The lock is taken only when this document does not already hold the same resolved file. A
  // locked target throws here, before fileName_ changes.
  if (locking_ == FileLocking::Hold && !TrimmedEditText(fileName).empty() &&
      !(lock_.Held() && lock_.File() == ResolvedFileName(fileName)))
    lock_ = FileLock::Acquire(fileName);
  fileName_ = fileName;
  Save();
}

bool TDocument::IsModified() {
  // Once a change has been seen, the document stays modified until SetModified(false); no checksum
  // is taken.
  if (savedCrc_.empty()) return true;
  Clock::TimePoint now = clock_.Now();
  // Checks at most once a second: after a check at 10.0 s, a call at 10.5 s returns false without
  // syncing, and the next real check runs after 11.0 s.
  if (now <= nextModifiedCheck_) return false;
  SyncAllControlsToXml();
  bool differs = GetCRCIncremental() != savedCrc_;
  // Clearing the saved checksum makes every later call return true at once.
  if (differs) savedCrc_.clear();
  nextModifiedCheck_ = now + std::chrono::seconds(1);
  return differs;
}

void TDocument::SetModified(bool modified) {
  if (modified) {
    savedCrc_.clear();
    return;
  }
  // The controls are stored first, so the remembered checksum covers the values they show.
  SyncAllControlsToXml();
  savedCrc_ = GetCRCIncremental();
}

std::string TDocument::GetCRC() const { return wzt::GetCRC(xmlDoc_); }

// ---- Tasks ------------------------------------------------------------------------------------

int TDocument::AddJobImpl(bool createElements, bool syncFirst) {
  // Without syncFirst, values typed into the current task's controls are not stored before the new
  // task is registered.
  if (syncFirst) SyncAllControlsToXml();
  // The new task's 0-based index is the count before the increment; its elements are numbered
  // index + 1.
  int index = jobsCount_;
  if (createElements) {
    pugi::xml_node pattern = FindNodeById(templateDoc_, "ChapterB_Template");
    if (!pattern) throw EDocumentError("TDocument.AddJobImpl() >> template node not found!");
    pugi::xml_node container =
        RequiredNode("ChaptersB_Container", "TDocument.AddJobImpl() >> ChaptersB container node not found!");
    pugi::xml_node chapter = CopyNode(container, pattern, true);
    RemoveMatchingNodes(chapter, "TEMPL_repeatable", "", itClass);
    // The third task (index 2), for example, gets its ids numbered 3, as in B_3_Chapter.
    NumberTaskSubtree(chapter, index + 1);
    // Only the new subtree joins the index; the rest stays valid because nothing was removed.
    index_.Added(chapter);
    units_.Changed(chapter);
    syncedStates_.clear();
  }
  ++jobsCount_;
  RebuildJobsTreeGUI();
  // Each task has a budget attachment (BZ5), and a schedule attachment (BZ4) when the
  // configuration enables it.
  if (UsesTaskSchedule())
    AddAttachmentOfPage(Page::BZ4, index);
  AddAttachmentOfPage(Page::BZ5, index);
  host_.MarkProjectScheduleForRebuild();
  host_.TasksChanged();
  return index;
}

void TDocument::RemoveJob(int index) {
  // The last task cannot be removed; the document always keeps at least one.
  if (jobsCount_ == 1) throw EDocumentError("TDocument.RemoveJob() >> can't remove last job.");
  SyncAllControlsToXml();
  const bool taskSchedule = UsesTaskSchedule();
  int n = index + 1;
  auto removeElement = [&](const char* pattern, const std::string& error) {
    pugi::xml_node node = Find(FormatText(pattern, {n}));
    if (!node) throw EDocumentError(error);
    RemoveNode(node);
    // Called after each removal, so that the next Find cannot return an element already removed.
    TreeChanged();
  };
  removeElement("B_%d_Chapter", "TDocument.RemoveJob() >> Error 1");
  if (taskSchedule) removeElement("B_%d_AttHarmonogram", "TDocument.RemoveJob() >> Error 2");
  removeElement("B_%d_AttBudzet", "TDocument.RemoveJob() >> Error 3");
  --jobsCount_;

  // Every later task's elements are found before any is renumbered: renumbering changes the ids
  // the index holds, and rebuilding it for every task took the square of their number.
  std::vector<std::pair<pugi::xml_node, int>> renumbered;
  // For example, removing index 1 of four tasks deletes B_2_*, leaves jobsCount_ at 3, then finds
  // B_3_* and B_4_* and renumbers them to 2 and 3.
  for (int k = n; k <= jobsCount_; ++k) {
    auto find = [&](const char* pattern, const char* error) {
      pugi::xml_node node = Find(FormatText(pattern, {k + 1}));
      if (!node) throw EDocumentError(FormatText(error, {k}));
      renumbered.emplace_back(node, k);
    };
    find("B_%d_Chapter", "TDocument.RemoveJob() >> Error 4, [%d]");
    if (taskSchedule) find("B_%d_AttHarmonogram", "TDocument.RemoveJob() >> Error 5, [%d]");
    find("B_%d_AttBudzet", "TDocument.RemoveJob() >> Error 6, [%d]");
  }
  for (const auto& [node, taskNumber] : renumbered) RenumberTaskSubtree(node, taskNumber);
  TreeChanged();

  // Attachments of the removed task are dropped; their owners are destroyed with them, so
  // references obtained earlier become invalid.
  std::erase_if(attachments_, [&](const std::unique_ptr<NamedAttachment>& a) { return a->Attachment.JobNo == index; });
  // The duplicate-check keys are rebuilt below from the rewritten captions.
  attachmentKeys_.clear();
  for (auto& named : attachments_) {
    TAttachment& attachment = named->Attachment;
    if (attachment.JobNo <= index) continue;
    --attachment.JobNo;
    attachment.XmlId = ReplaceTaskNumber(attachment.XmlId, attachment.JobNo + 1);
    // Only the text before the first colon is replaced: "Zadanie 3: Budżet" becomes "Zadanie 2:
    // Budżet", and the rest keeps its leading space.
    StringList pieces = SplitString(':', named->Caption);
    if (!pieces.empty()) pieces.front() = FormatText("Zadanie %d", {attachment.JobNo + 1});
    named->Caption = JoinStrings(':', pieces);
  }
  for (const auto& named : attachments_) attachmentKeys_.insert(LowerCaseOf(named->Caption));
  RebuildJobsTreeGUI();
  RebuildAttachmentsTreeGUI();

  // The per-task controls must keep showing an existing task: the one that moved into the
  // removed place, the last one when the last was removed, or the current one under its new number.
  if (currentJob_ == index)
    BindJobControls(std::min(index, jobsCount_ - 1), false);
  else if (currentJob_ > index)
    BindJobControls(currentJob_ - 1, false);
  host_.MarkProjectScheduleForRebuild();
  host_.TasksChanged();
}

void TDocument::SelectJob(int index, bool navigate) {
  // Selecting the task already shown does nothing, even when navigate asks for the page.
  if (index == currentJob_) return;
  if (index < 0 || index >= jobsCount_) throw EDocumentError("TDocument.SelectJob() >> JobNo out of range");
  // The shown task's controls are stored before they are bound to the new task.
  BindJobControls(index, true);
  if (!navigate) return;
  if (FormControl* scrollBox = host_.FindControl("B_ScrollBox")) scrollBox->ScrollToTopLeft();
  host_.PlayNavigationSound();
  host_.ShowPage(Page::Task);
  NavigatorModel& navigator = host_.Navigator();
  // Finds the task's node under the top and tasks nodes by its caption "Zadanie n"; a navigator
  // without that path throws.
  NavigatorNode* top = navigator.Root().FindChild(kTopNode);
  if (!top) throw EDocumentError("TDocument.SelectJob() - Error 1");
  NavigatorNode* tasks = top->FindChild(kTasksNode);
  if (!tasks) throw EDocumentError("TDocument.SelectJob() - Error 2");
  NavigatorNode* task = tasks->FindChild(FormatText("Zadanie %d", {index + 1}));
  if (!task) throw EDocumentError("TDocument.SelectJob() - Error 3");
  navigator.Select(task, true);
}

std::string TDocument::GetJobName(int index) const {
  pugi::xml_node node = Find(FormatText("B1_%d_NazwaZadania", {index + 1}));
  // A task without a name element gives the error placeholder rather than throwing.
  if (!node) return "<błąd>";
  std::string value = GetNodeValue(node);
  // An empty value gives a placeholder; a value is returned trimmed.
  return std::string(TrimmedEditText(value.empty() ? "<Nazwa zadania jeszcze nie wybrana>" : value));
}

std::string TDocument::GetJobTitle(int index) const {
  pugi::xml_node node = Find(FormatText("B1_%d_TytulZadania", {index + 1}));
  if (!node) return "<błąd>";
  std::string value = GetNodeValue(node);
  return std::string(TrimmedEditText(value.empty() ? "<Tytuł zadania jeszcze nie został wprowadzony>" : value));
}

// ---- Attachments ------------------------------------------------------------------------------

TAttachment& TDocument::AddAttachmentOfPage(Page page, int jobNo) {
  // Caption, template id and scroll box come from the page's description.
  const PageSpec& shown = PageOf(page);
  return AddAttachment(shown.Attachment.Caption, page, shown.Attachment.TemplateId, jobNo, shown.ScrollBox);
}

TAttachment& TDocument::AddAttachment(const std::string& caption, Page page, const std::string& templateId,
                                      int jobNo, const std::string& scrollBox) {
  // Task attachments carry the task's number: task index 0 with caption "Budżet" is named "Zadanie
  // 1: Budżet".
  std::string name = jobNo == -1 ? caption : FormatText("Zadanie %d: %s", {jobNo + 1, caption});
  // Names are compared case-folded, so "budżet" and "Budżet" count as duplicates.
  if (attachmentKeys_.count(LowerCaseOf(name)))
    throw EDocumentError(FormatText("TDocument.AddAttachment() attachment named \"%s\" already exists!", {name}));
  std::string xmlId = templateId;
  if (jobNo != -1) {
    if (templateId.empty() || templateId.front() != 'B')
      throw EDocumentError("XML ID of Attachment for Job must begin with letter \"B\" ");
    // The task's number is put into the template id; that is why a task's template id must start
    // with "B".
    xmlId = InsertTaskNumber(templateId, jobNo + 1);
  }
  // Each attachment lives behind a unique_ptr, so the reference returned stays valid when the
  // vector grows.
  attachments_.push_back(std::make_unique<NamedAttachment>(NamedAttachment{name, {page, scrollBox, jobNo, xmlId}}));
  attachmentKeys_.insert(LowerCaseOf(name));
  TAttachment& attachment = attachments_.back()->Attachment;
  // During loading the element is already in the tree and is reused; only a missing element is
  // copied from the template.
  if (!Find(xmlId)) {
    pugi::xml_node pattern = FindNodeById(templateDoc_, templateId);
    if (!pattern) throw EDocumentError("TDocument.AddAttachment() >> template node not found!");
    pugi::xml_node copy = CopyNode(ElementRoot(xmlDoc_), pattern, true);
    RemoveMatchingNodes(copy, "TEMPL_repeatable", "", itClass);
    if (jobNo != -1) NumberTaskSubtree(copy, jobNo + 1);
    // Only the new element's ids join the index: rebuilding it for every attachment made
    // loading a file of many tasks take the square of their number.
    index_.Added(copy);
    units_.Changed(copy);
    syncedStates_.clear();
  }
  RebuildAttachmentsTreeGUI();
  return attachment;
}

TAttachment& TDocument::GetAttachmentByName(const std::string& caption) {
  // The first attachment whose caption matches without regard to case; an unknown name throws.
  for (auto& named : attachments_)
    if (SameTextIgnoringCase(named->Caption, caption)) return named->Attachment;
  throw EDocumentError(FormatText("TDocument.GetAttachmentByName() >> unknown attachment \"%s\"", {caption}));
}

// at() throws std::out_of_range for an index outside the list.
TAttachment& TDocument::GetAttachment(int index) { return attachments_.at(static_cast<std::size_t>(index))->Attachment; }

const std::string& TDocument::GetAttachmentName(int index) const {
  return attachments_.at(static_cast<std::size_t>(index))->Caption;
}

// ---- Sub-tasks of the project schedule --------------------------------------------------------

pugi::xml_node TDocument::SubJobsHolder(int jobNo, const char* operation) const {
  pugi::xml_node holder = Find(FormatText("B_%d_AZ4_SubJobs", {jobNo + 1}));
  // Throws std::out_of_range rather than EDocumentError, so callers can tell a bad index from a
  // broken document.
  if (!holder) throw std::out_of_range(FormatText("TDocument.%s() >> JobNo out of bounds", {operation}));
  return holder;
}

pugi::xml_node TDocument::SubJob(int jobNo, int subJob, const char* operation) const {
  pugi::xml_node holder = SubJobsHolder(jobNo, operation);
  // A negative index yields a null node and fails below; otherwise the index is counted along the
  // children.
  pugi::xml_node child = subJob >= 0 ? holder.first_child() : pugi::xml_node();
  for (int i = 0; child && i < subJob; ++i) child = child.next_sibling();
  if (!child) throw std::out_of_range(FormatText("TDocument.%s() >> Z4SubJob out of bounds", {operation}));
  return child;
}

void TDocument::AddAZ4SubJob(int jobNo) {
  pugi::xml_node subJob = SubJobsHolder(jobNo, "AddAZ4SubJob").append_child("subjob");
  // Appends to the holder without removing anything, so only the holder's checksum piece needs
  // marking, and the index stays as it is.
  subJob.append_attribute("crc") = "subjob";
  units_.Changed(subJob);
}

void TDocument::RemoveAZ4SubJob(int jobNo, int subJob) {
  pugi::xml_node child = SubJob(jobNo, subJob, "RemoveAZ4SubJob");
  // Goes through Rewrite on the parent, since the removed child might have held elements with ids.
  Rewrite(child.parent(), [&] { RemoveNode(child); });
}

int TDocument::GetAZ4SubJobsCount(int jobNo) const {
  pugi::xml_node holder = SubJobsHolder(jobNo, "GetAZ4SubJobsCount");
  // Counts every child node of the holder, not only elements.
  return static_cast<int>(std::distance(holder.children().begin(), holder.children().end()));
}

std::string TDocument::GetAZ4SubJobName(int jobNo, int subJob) const {
  return GetNodeValue(SubJob(jobNo, subJob, "GetAZ4SubJobName"));
}

void TDocument::SetAZ4SubJobName(int jobNo, int subJob, const std::string& name) {
  SetValue(SubJob(jobNo, subJob, "SetAZ4SubJobName"), name);
}

bool TDocument::GetAZ4SubJobMonthChecked(int jobNo, int subJob, int month) const {
  // Only whether the attribute exists matters: month 3 is checked when the sub-task has an "m3"
  // attribute, whatever its value.
  return static_cast<bool>(
      SubJob(jobNo, subJob, "GetAZ4SubJobMonthChecked").attribute(FormatText("m%d", {month}).c_str()));
}

void TDocument::SetAZ4SubJobMonthChecked(int jobNo, int subJob, int month, bool checked) {
  pugi::xml_node node = SubJob(jobNo, subJob, "SetAZ4SubJobMonthChecked");
  std::string name = FormatText("m%d", {month});
  units_.Changed(node);
  if (!checked) {
    // Unchecking removes the attribute; checking sets it to "true", and adds it when it is
    // missing.
    node.remove_attribute(name.c_str());
    return;
  }
  pugi::xml_attribute attribute = node.attribute(name.c_str());
  (attribute ? attribute : node.append_attribute(name.c_str())) = "true";
}

// ---- Navigator --------------------------------------------------------------------------------

void TDocument::BuildNavigatorTreeGUI() {
  NavigatorModel& navigator = host_.Navigator();
  // The updates are bracketed, so the navigator redraws once when the tree is finished.
  navigator.BeginUpdate();
  navigator.Clear();
  NavigatorNode& top = navigator.Root().AddChild(kTopNode, Unscrolled(RouteTo(Page::Introduction)));
  top.Expanded = true;
  NavigatorNode& introduction = top.AddChild("Wstęp", RouteTo(Page::Introduction, "W_Chapter0"));
  introduction.Expanded = true;
  introduction.AddChild("Pouczenie", RouteTo(Page::Introduction, "W_Chapter1"));
  NavigatorNode& applicant = top.AddChild("Dane i informacje o Wnioskodawcy", OnlyLeft(RouteTo(Page::PartA)));
  applicant.Expanded = true;
  AddSectionNodes(applicant, kApplicantSections, RouteTo(Page::PartA, "A_Chapter"));
  // The tasks and attachments branches start empty; RebuildJobsTreeGUI and
  // RebuildAttachmentsTreeGUI fill them. The attachments branch has no route, so choosing it leads
  // nowhere.
  top.AddChild(kTasksNode, OnlyLeft(RouteTo(Page::Tasks)));
  navigator.Root().AddChild(kAttachmentsNode);
  NavigatorRoute verification = Unscrolled(RouteTo(Page::Verification));
  verification.DropsSelection = true;  // choosing it again shows it again
  navigator.Root().AddChild("Weryfikacja Wniosku", verification);
  navigator.EndUpdate();
  // The budget grid is rebuilt along with the navigator.
  host_.RebuildBudgetGrid();
  navigator.ScrollToFirst();
}

const NavigatorRoute* TDocument::ShowNavigatorNode(const NavigatorNode& node) {
  if (!node.Route) return nullptr;
  const NavigatorRoute& route = *node.Route;
  // The task is selected without navigating, so the navigator selection the user just made is left
  // alone.
  if (route.Task >= 0) SelectJob(route.Task, false);
  host_.ShowPage(route.Target);
  // Clears the selection after the page is shown, so the same node can be chosen again.
  if (route.DropsSelection) host_.Navigator().Select(nullptr, true);
  return &route;
}

void TDocument::RebuildJobsTreeGUI() {
  // During a batch only the need is recorded; FinishNavigatorBatch runs the rebuild once.
  if (navigatorBatch_) {
    jobsTreePending_ = true;
    return;
  }
  NavigatorModel& navigator = host_.Navigator();
  NavigatorNode* top = navigator.Root().FindChild(kTopNode);
  if (!top) throw EDocumentError("TDocument.RebuildJobsTreeGUI() - Error 1");
  NavigatorNode* tasks = top->FindChild(kTasksNode);
  if (!tasks) throw EDocumentError("TDocument.RebuildJobsTreeGUI() - Error 2");
  navigator.BeginUpdate();
  navigator.DeleteChildren(*tasks);
  // Node n routes to the task page with task n - 1, and its sections to headers B_Chapter1,
  // B_Chapter2 and so on.
  for (int n = 1; n <= jobsCount_; ++n) {
    NavigatorNode& task = tasks->AddChild(FormatText("Zadanie %d", {n}), OnlyLeft(RouteTo(Page::Task, "", n - 1)));
    AddSectionNodes(task, kTaskSections, RouteTo(Page::Task, "B_Chapter", n - 1));
  }
  tasks->Expanded = true;
  navigator.EndUpdate();
}

void TDocument::RebuildAttachmentsTreeGUI() {
  if (navigatorBatch_) {
    attachmentsTreePending_ = true;
    return;
  }
  NavigatorModel& navigator = host_.Navigator();
  NavigatorNode* node = navigator.Root().FindChild(kAttachmentsNode);
  if (!node) throw EDocumentError("TDocument.RebuildAttachmentsTreeGUI() - Error 1");
  navigator.BeginUpdate();
  navigator.DeleteChildren(*node);
  for (const auto& named : attachments_)
    node->AddChild(named->Caption, RouteTo(named->Attachment.ShownOn, "", named->Attachment.JobNo));
  node->Expanded = true;
  navigator.EndUpdate();
}

}  // namespace wzt
