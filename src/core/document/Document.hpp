#pragma once
#include "core/Clock.hpp"
#include "core/document/DiskState.hpp"
#include "core/document/DocumentCaches.hpp"
#include "core/document/DocumentError.hpp"
#include "core/document/FileLock.hpp"
#include "core/form/FormControl.hpp"
#include "core/form/Page.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace wzt {

class TDocument;
struct NavigatorNode;
struct NavigatorRoute;
struct RecoveryCopy;

// An attachment of the application: a statement, a schedule or a task budget.
struct TAttachment {
  Page ShownOn = Page::Welcome;  // the page of the main notebook that shows it
  std::string ScrollBox;   // the scroll box holding its controls
  int JobNo = -1;          // 0-based task it belongs to; -1 for the whole application
  std::string XmlId;       // id of its element in the working tree
};

// The application being edited: the working XML tree derived from the built-in template, its
// tasks and attachments, the file it lives in, and whether it changed since it was loaded or
// saved. The controls of a FormHost are bound to its elements by name.
class TDocument {
 public:
  // A new application (empty file name) or the application read from a file. A file that cannot
  // be read fails the construction with EDocumentError or EFileError. With FileLocking::Hold the
  // document holds the lock of its file (FileLock) for as long as it lives with that file name;
  // a file another program holds fails with EFileLocked.
  TDocument(FormHost& host, const std::string& fileName, const Clock& clock = SystemClock(),
            FileLocking locking = FileLocking::Hold);
  // The application of a recovery copy (ReadRecoveryCopy): its file name and the state its file
  // had on disk come from the copy, so saving writes to that file (taking its lock) and asks when
  // the file changed since the session that wrote the copy loaded or saved it. It counts as
  // modified.
  TDocument(FormHost& host, const RecoveryCopy& recovered, const Clock& clock = SystemClock(),
            FileLocking locking = FileLocking::Hold);
  // A copy of another document's application, as its form shows it (its fields are stored
  // first), over another form, to be read there without touching the other's fields: the same
  // tasks and attachments, the same task shown; no file name and no lock.
  TDocument(FormHost& host, TDocument& source);
  ~TDocument();
  TDocument(const TDocument&) = delete;
  TDocument& operator=(const TDocument&) = delete;

  // Writes FileName: false without a file name (nothing written), true when written. A file the
  // user may not write to fails with EFileReadOnly.
  bool Save();
  // Takes the lock of the new name first (EFileLocked when another program holds it).
  void SaveAs(const std::string& fileName);
  // The whole application for a recovery copy, as a save would write it (the text compact, the
  // tree the same); no file is written and the modified state stays as it is. Only the parts
  // that changed since the last snapshot are turned into text again, so that the window's
  // thread takes it in a few milliseconds and another thread joins and writes it.
  ApplicationText SnapshotApplication();
  // Makes the text of every part now, so that the first snapshot after opening costs no more
  // than the later ones; nothing is written into the tree.
  void PrepareSnapshots() { units_.Snapshot(xmlDoc_); }
  // The file as this document loaded or last saved it.
  const DiskState& FileStateOnDisk() const;

  // Whether the file on disk is no longer the one this document loaded or last saved (its size,
  // time and content checksum differ): another program changed it. False without a file name or
  // when the file is gone.
  bool ChangedOnDisk() const;

  // The checksum stored in the loaded file and the one computed from it at loading; both empty
  // for a new application.
  const std::string& StoredChecksumAtLoad() const { return storedCrcAtLoad_; }
  const std::string& ComputedChecksumAtLoad() const { return computedCrcAtLoad_; }

  // Whether the application differs from its last loaded or saved state; recomputes the
  // checksum at most once a second.
  bool IsModified();
  void SetModified(bool modified);

  // The checksum of the working tree as it stands (controls are not synced first), read in full.
  std::string GetCRC() const;
  // The same checksum, reading again only the parts that changed since it was last computed;
  // for the modified state, the recovery copy and saving.
  std::string GetCRCIncremental() { return units_.Compute(xmlDoc_); }

  // Tasks.
  int AddJobImpl(bool createElements, bool syncFirst);
  int AddJob() { return AddJobImpl(true, true); }
  void RemoveJob(int index);
  void SelectJob(int index, bool navigate);
  // Shows another task in the task's controls without storing the shown one first: for a reader
  // that changes no value and has stored every control already (the verification).
  void ReadJob(int index);
  std::string GetJobName(int index) const;
  std::string GetJobTitle(int index) const;

  // Attachments, in the order they were registered.
  TAttachment& AddAttachment(const std::string& caption, Page page, const std::string& templateId, int jobNo,
                             const std::string& scrollBox);
  TAttachment& GetAttachmentByName(const std::string& caption);
  TAttachment& GetAttachment(int index);
  const std::string& GetAttachmentName(int index) const;
  int GetAttachmentsCount() const { return static_cast<int>(attachments_.size()); }

  // Project-schedule sub-tasks of a task; months count from 1.
  void AddAZ4SubJob(int jobNo);
  void RemoveAZ4SubJob(int jobNo, int subJob);
  int GetAZ4SubJobsCount(int jobNo) const;
  std::string GetAZ4SubJobName(int jobNo, int subJob) const;
  void SetAZ4SubJobName(int jobNo, int subJob, const std::string& name);
  bool GetAZ4SubJobMonthChecked(int jobNo, int subJob, int month) const;
  void SetAZ4SubJobMonthChecked(int jobNo, int subJob, int month, bool checked);

  // Controls and tree.
  void SyncAllControlsToXml();
  void SyncAllControlsFromXml();
  void SyncControlsFromXml(const std::vector<FormControl*>& controls);
  void BindJobControls(int newIndex, bool syncFirst);

  // The navigator nodes the document keeps.
  void BuildNavigatorTreeGUI();
  void RebuildJobsTreeGUI();
  void RebuildAttachmentsTreeGUI();
  // Follows a node's route: its task chosen, its page shown. Gives the route, so that the window
  // can scroll the page to its header; null for a node that leads nowhere.
  const NavigatorRoute* ShowNavigatorNode(const NavigatorNode& node);

  // Code that changes the working tree other than through this class tells it here, so that
  // lookups and the checksum do not rely on what they remembered.
  void TreeChanged();

  const std::string& FileName() const { return fileName_; }
  // The checksum taken at the last load or save; empty once a change was seen, and for a new
  // application.
  const std::string& SavedCRC() const { return savedCrc_; }
  int JobsCount() const { return jobsCount_; }
  int CurrentJob() const { return currentJob_; }
  pugi::xml_document& XmlDoc() { return xmlDoc_; }
  const pugi::xml_document& XmlDoc() const { return xmlDoc_; }
  // The form whose controls are bound to the tree.
  FormHost& Host() const { return host_; }

 private:
  struct NamedAttachment {
    std::string Caption;
    TAttachment Attachment;
  };

  void StartFromTemplate();
  void InitFromTemplate();
  void ResetDocumentState();
  bool Load(const std::string& fileName);
  void Recover(const RecoveryCopy& recovered);
  // Runs a load; a failure leaves the document reset and passes on.
  template <typename Loading>
  bool WhileLoading(Loading loading);
  // Reads an application's text into the working tree and registers its parts; gives the stored
  // and the computed checksum.
  std::pair<std::string, std::string> ReadApplication(std::string_view bytes, const std::string& source);
  // Fields to tree and the task count, as every write needs.
  void PrepareForWriting();
  std::string WrittenContent();
  void WriteChecksumAndVersion(const std::string& checksum);
  void SetUpNewApplication();
  void RegisterApplicationAttachments();
  // The attachment that a page of the notebook edits, for the application (jobNo -1) or a task.
  TAttachment& AddAttachmentOfPage(Page page, int jobNo);
  void ReportChecksum(const std::string& fileCrc, const std::string& computedCrc);
  void CheckVersionCompatibility(const std::string& fileCrc, const std::string& computedCrc);
  void WriteVersion();
  // The number of tasks the tree just read holds, checked against its stored count.
  int TasksOfFile();
  // Registers the parts of the tree just read: its attachments and tasks (one new task when it
  // has none), the navigator rebuilt once; then shows the task given.
  void RegisterParts(int tasks, int shownTask);
  void RememberDiskState(std::string content);
  void FinishNavigatorBatch();
  pugi::xml_node Find(std::string_view id) const { return index_.Find(xmlDoc_, id); }
  pugi::xml_node RequiredNode(const char* id, const std::string& message) const;
  // Stores a value and drops the checksum piece it belongs to.
  void SetValue(pugi::xml_node element, const std::string& value);
  // Runs a write that replaces what stands below the element, keeping the lookups and the
  // checksum pieces true to the tree.
  void Rewrite(pugi::xml_node element, const std::function<void()>& write);
  // Fails the load when an element with an id stands inside a value (ElementIndex::FirstIdInsideValue).
  void RefuseIdsInsideValues() const;
  pugi::xml_node SubJobsHolder(int jobNo, const char* operation) const;
  pugi::xml_node SubJob(int jobNo, int subJob, const char* operation) const;
  void SyncControlToXml(FormControl& control, pugi::xml_node element);
  void SyncControlFromXml(FormControl& control, pugi::xml_node element);
  void SaveStringGrid(PlainGridAccess& grid, pugi::xml_node element, const std::string& id);
  void RenameTaskControls(int newIndex);
  // Every bound control counts as stored as it stands, so that the next sync writes only the
  // controls changed after this.
  void RememberControlsAsStored();
  // The task's controls named after the task given, which becomes the current one.
  void RenameToJob(int newIndex);
  // The task's controls read the values of the task they are bound to.
  void ReadTaskControls();
  template <typename Sync>
  void ForEachBoundElement(const std::vector<FormControl*>& controls, Sync sync);

  FormHost& host_;
  const Clock& clock_;
  FileLocking locking_;
  FileLock lock_;
  mutable DiskState disk_;  // what was on disk after the last load or save
  mutable std::optional<std::string> diskContent_;  // that content until its checksum is first asked for
  std::string storedCrcAtLoad_;
  std::string computedCrcAtLoad_;
  // While tasks are registered in a row (loading), the navigator is rebuilt once at the end.
  bool navigatorBatch_ = false;
  bool jobsTreePending_ = false;
  bool attachmentsTreePending_ = false;
  pugi::xml_document xmlDoc_;
  pugi::xml_document templateDoc_;
  std::vector<std::unique_ptr<NamedAttachment>> attachments_;
  std::unordered_set<std::u32string> attachmentKeys_;  // the captions folded, for the duplicate check
  std::string savedCrc_;
  Clock::TimePoint nextModifiedCheck_{};
  std::string fileName_;
  int jobsCount_ = 0;
  int currentJob_ = -1;
  // What the last syncs left behind: elements by id, the checksum in pieces, and the state each
  // control had when it was last copied, so an unchanged control is not written again.
  mutable ElementIndex index_;
  UnitCache units_;
  std::unordered_map<const FormControl*, std::string> syncedStates_;
};

}  // namespace wzt
