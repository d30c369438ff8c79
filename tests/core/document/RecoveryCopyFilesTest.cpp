/*
 * Tests the recovery copy of an application. The document's snapshot is a set of pieces that join
 * back into the XML text. These are composed with the file's name, a time and the disk state into
 * a copy, which is read back into a RecoveryCopy from which a TDocument is restored. Restoring
 * brings back the typing, the file's name and lock, and whether the file changed on disk since.
 * Damaged or foreign copies are refused with a Polish message. Later tests cover canonical file
 * names, the private permissions of copies, their folder and locks, and the clearing of locks left
 * by dead sessions.
 */
#include "core/document/RecoveryCopyFiles.hpp"

#include "core/document/Document.hpp"
#include "core/document/SafeFile.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/text/Base64.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wzt {
namespace {

using testing::TempDir;

// Replaces only the first occurrence and records a failure when it is missing, so a case whose
// marker vanished cannot pass silently. The same string is returned so that a case can be built
// inline.
std::string& Replaced(std::string& text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The process's working folder for as long as it lives.
class WorkingFolder {
 public:
  // previous_ is read in the initializer, before the change, so the destructor can go back to it.
  explicit WorkingFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkingFolder() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

// lstat reports a link itself rather than its target. Masking with 07777 keeps the permission,
// setuid, setgid and sticky bits and drops the file type.
mode_t ModeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

// A fixed time lets the tests compare WrittenAt after reading the copy back.
std::string CopyOf(TDocument& document, std::int64_t writtenAt = 1700000000) {
  return ComposeRecoveryCopy({document.FileName(), writtenAt, document.FileStateOnDisk()},
                             JoinApplicationText(document.SnapshotApplication()));
}

// The snapshot's text read back is the working tree, after every kind of change the window makes
// between two snapshots; after typing, what did not change is shared with the snapshot before, not
// made again (a task added or removed may make everything anew).
TEST(RecoveryCopy, SnapshotsFollowEveryChangeAndShareWhatStayed) {
  HeadlessForm form;
  TDocument document(form, "");
  document.AddJob();
  // The comparison goes through a parse and a save, so the joined pieces must form XML equal to
  // the working tree, not necessarily the same bytes.
  auto expectTheTree = [&](const ApplicationText& snapshot, const char* after) {
    pugi::xml_document read;
    LoadXmlFromBytes(read, JoinApplicationText(snapshot));
    EXPECT_EQ(SaveXmlToString(read), SaveXmlToString(document.XmlDoc())) << after;
  };
  ApplicationText before = document.SnapshotApplication();
  expectTheTree(before, "the first snapshot");
  const struct {
    const char* change;
    std::function<void()> make;
    bool typing;
  } changes[] = {
      {"a field of the applicant", [&] { form.FindControl("A1_PelnaNazwa")->SetText("Fundacja <&> \"Ćma\""); }, true},
      {"a field of a task", [&] { form.FindControl("B1_1_TytulZadania")->SetText("Tytuł zadania"); }, true},
      {"a task added", [&] { document.AddJob(); }, false},
      {"a task removed", [&] { document.RemoveJob(0); }, false},
      {"a field after that", [&] { form.FindControl("B1_1_TytulZadania")->SetText("Inny tytuł"); }, true},
      {"nothing", [] {}, true},
  };
  for (const auto& change : changes) {
    change.make();
    ApplicationText after = document.SnapshotApplication();
    expectTheTree(after, change.change);
    std::size_t shared = 0;
    // For each new piece, this counts the equal pieces in the snapshot before. With 10 pieces
    // after a keystroke, more than 5 must match.
    for (const auto& piece : after) shared += std::count(before.begin(), before.end(), piece);
    if (change.typing) {
      EXPECT_GT(shared, after.size() / 2) << change.change;
    }
    // Each change is compared with the snapshot just before it, not with the first one.
    before = std::move(after);
  }
  // After the last change, which does nothing, a fresh snapshot must equal the one already taken.
  EXPECT_TRUE(SameApplicationText(before, document.SnapshotApplication()));
}

// A saved application typed on after saving: the copy brings back the typing, the file's name,
// its lock and what the file was when the first session saved it.
TEST(RecoveryCopy, RestoresTheTypingUnderTheOriginalFileAndItsDiskState) {
  TempDir dir;
  // Non-ASCII letters check that the name survives the copy.
  const std::string path = dir.File("wniosek ąę.wzt");
  HeadlessForm form;
  std::string copy;
  {
    TDocument document(form, "");
    form.FindControl("A1_PelnaNazwa")->SetText("Fundacja Zapisana");
    document.SaveAs(path);
    form.FindControl("A1_PelnaNazwa")->SetText("Fundacja Wpisana Później");
    // The copy is taken after the second typing, so it differs from the saved file. Leaving the
    // scope closes the document and frees its lock.
    copy = CopyOf(document);
  }
  RecoveryCopy read = ReadRecoveryCopy(copy);
  EXPECT_EQ(read.Origin.FileName, path);
  EXPECT_EQ(read.Origin.WrittenAt, 1700000000);

  HeadlessForm restoredForm;
  // The restored document takes back the lock of the original file, as the refusal below shows.
  TDocument restored(restoredForm, read);
  EXPECT_EQ(restoredForm.FindControl("A1_PelnaNazwa")->Text(), "Fundacja Wpisana Później");
  EXPECT_EQ(restored.FileName(), path);
  EXPECT_TRUE(restored.IsModified());
  EXPECT_FALSE(restored.ChangedOnDisk()) << "the file is still the one the first session saved";
  HeadlessForm other;
  EXPECT_THROW(TDocument(other, path), EFileLocked) << "the restored application holds its file";

  // Appending a line changes the file on disk after the first session saved it.
  std::ofstream(path, std::ios::app) << "\n";
  EXPECT_TRUE(restored.ChangedOnDisk()) << "another program changed the file after the first session saved it";
  restored.Save();
  HeadlessForm reopenedForm;
  TDocument reopened(reopenedForm, path, SystemClock(), FileLocking::None);
  EXPECT_EQ(reopenedForm.FindControl("A1_PelnaNazwa")->Text(), "Fundacja Wpisana Później");
}

TEST(RecoveryCopy, ANeverSavedApplicationComesBackWithoutAFileName) {
  HeadlessForm form;
  TDocument document(form, "");
  document.AddJob();
  form.FindControl("A1_Miejscowosc")->SetText("Łódź");
  HeadlessForm restoredForm;
  TDocument restored(restoredForm, ReadRecoveryCopy(CopyOf(document)));
  EXPECT_EQ(restored.FileName(), "");
  // The count is one task from the start plus the one added.
  EXPECT_EQ(restored.JobsCount(), 2);
  EXPECT_EQ(restoredForm.FindControl("A1_Miejscowosc")->Text(), "Łódź");
  EXPECT_FALSE(restored.Save()) << "a save asks for a name";
}

TEST(RecoveryCopy, RefusesDamagedCopiesAndCopiesOfAnotherVersion) {
  HeadlessForm form;
  TDocument document(form, "");
  form.FindControl("A1_PelnaNazwa")->SetText("Fundacja");
  const std::string good = CopyOf(document);
  struct Case {
    const char* what;
    std::string copy;
    const char* message;
  };
  // Each case edits its own copy of good, because Replaced changes the string in place.
  std::string otherVersion = good, changedValue = good, noOrigin = good, badNumber = good;
  // Replaced expects the field's text to appear in the copy as it is. Changing it must make the
  // checksum disagree.
  const std::string value = FindNodeById(document.XmlDoc(), "A1_PelnaNazwa").text().get();
  ASSERT_FALSE(value.empty());
  const Case cases[] = {
      {"cut short", good.substr(0, good.size() / 2), "jest uszkodzona"},
      {"not a copy", "<?xml version=\"1.0\"?><wniosek/>", "to nie jest kopia odzyskiwania"},
      {"empty", "", "jest uszkodzona"},
      {"another version", Replaced(otherVersion, "wersja=\"1.2.4.6\"", "wersja=\"1.2.5.1\""),
       "inną wersję Generatora Wniosków (1.2.5.1) niż ta (1.2.4.6)"},
      {"a value changed", Replaced(changedValue, value, "QUJD"), "suma kontrolna wniosku się nie zgadza"},
      {"no file name", Replaced(noOrigin, " plik=\"", " inny=\""), "brak nazwy pliku"},
      {"a number that is none", Replaced(badNumber, "zapisana=\"", "zapisana=\"x"), "„zapisana”"},
  };
  // Every case must throw an ERecoveryRefused whose message contains the expected part; any copy
  // that is accepted fails its case.
  for (const Case& c : cases) {
    try {
      ReadRecoveryCopy(c.copy);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const ERecoveryRefused& refusal) {
      EXPECT_NE(std::string(refusal.what()).find(c.message), std::string::npos) << c.what << ": " << refusal.what();
    }
  }
}

// Started as "wzt-generator w.wzt" in one folder, killed, restarted in another folder that holds
// an unrelated w.wzt: the restored application goes back into its own file.
TEST(RecoveryCopy, RestoredInAnotherWorkingFolderSavesToTheOriginalFile) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path() / "pierwszy");
  std::filesystem::create_directories(dir.Path() / "drugi");
  const std::string unrelated = dir.Write("drugi/w.wzt", "cudzy plik");
  std::string copy;
  {
    WorkingFolder first(dir.Path() / "pierwszy");
    HeadlessForm form;
    TDocument document(form, "");
    // This is a relative name, resolved against the first working folder.
    document.SaveAs("w.wzt");
    form.FindControl("A1_PelnaNazwa")->SetText("Fundacja Po Zapisie");
    copy = CopyOf(document);
  }
  // The copy must record the absolute path with links resolved.
  const std::string original = std::filesystem::canonical(dir.Path() / "pierwszy" / "w.wzt").string();
  // From here on, 'w.wzt' would name the unrelated file in 'drugi'.
  WorkingFolder second(dir.Path() / "drugi");
  RecoveryCopy read = ReadRecoveryCopy(copy);
  EXPECT_EQ(read.Origin.FileName, original);
  HeadlessForm form;
  TDocument restored(form, read);
  EXPECT_EQ(restored.FileName(), original);
  EXPECT_FALSE(restored.ChangedOnDisk());
  ASSERT_TRUE(restored.Save());
  HeadlessForm reopenedForm;
  TDocument reopened(reopenedForm, original, SystemClock(), FileLocking::None);
  EXPECT_EQ(reopenedForm.FindControl("A1_PelnaNazwa")->Text(), "Fundacja Po Zapisie");
  // The unrelated file keeps its text and gets no backup beside it.
  EXPECT_EQ(TempDir::Read(unrelated), "cudzy plik");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "drugi" / "w.bak"));
}

// An older copy recorded "w.wzt" without its folder: the typing comes back, the file is asked for.
TEST(RecoveryCopy, ANameWithoutItsFolderIsNeverGuessed) {
  TempDir dir;
  HeadlessForm form;
  TDocument document(form, "");
  document.SaveAs(dir.File("w.wzt"));
  form.FindControl("A1_PelnaNazwa")->SetText("Fundacja");
  std::string copy = CopyOf(document);
  // The copy stores the name Base64-encoded. Swapping in the bare name imitates a copy that
  // recorded no folder.
  Replaced(copy, "plik=\"" + Base64Encode(dir.File("w.wzt")) + "\"", "plik=\"" + Base64Encode("w.wzt") + "\"");
  RecoveryCopy read = ReadRecoveryCopy(copy);
  // A bare name is kept apart and not resolved, and with it the disk state is unknown.
  EXPECT_EQ(read.Origin.FileName, "");
  EXPECT_EQ(read.NameWithoutFolder, "w.wzt");
  EXPECT_FALSE(read.Origin.Disk.Known);
  HeadlessForm restoredForm;
  TDocument restored(restoredForm, read);
  EXPECT_EQ(restoredForm.FindControl("A1_PelnaNazwa")->Text(), "Fundacja");
  EXPECT_FALSE(restored.Save()) << "a save asks for a name";
}

TEST(RecoveryCopy, CanonicalFileNames) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path() / "a" / "b");
  const std::string root = std::filesystem::canonical(dir.Path()).string();
  dir.Write("a/b/w.wzt", "x");
  // A link to a/b checks that links inside the path are resolved.
  std::filesystem::create_symlink(dir.Path() / "a" / "b", dir.Path() / "link");
  // Relative cases resolve against a.
  WorkingFolder here(dir.Path() / "a");
  const struct {
    std::string given, expected;
  } cases[] = {
      {"", ""},
      {"b/w.wzt", root + "/a/b/w.wzt"},
      {"./b/../b/w.wzt", root + "/a/b/w.wzt"},
      {dir.File("link/w.wzt"), root + "/a/b/w.wzt"},
      {"b/nowy.wzt", root + "/a/b/nowy.wzt"},  // not there yet: its folder resolved
      {"brak/w.wzt", root + "/a/brak/w.wzt"},  // nor its folder: made absolute
      {"/nie/ma/takiego/w.wzt", "/nie/ma/takiego/w.wzt"},
  };
  for (const auto& c : cases) EXPECT_EQ(CanonicalFileName(c.given), c.expected) << c.given;
}

// Under the usual umask 022 the copies, their folder and their locks would be open to every user.
TEST(RecoveryCopy, CopiesTheirFolderAndLocksAreTheUsersAlone) {
  TempDir dir;
  // Under umask 022, files would come out 0644 and folders 0755 unless the code sets the modes
  // itself.
  const mode_t previousMask = ::umask(022);
  for (const bool openFolderLeftBefore : {false, true}) {
    const std::string folder = dir.File(openFolderLeftBefore ? "stary/odzysk" : "nowy/odzysk");
    // The second round starts from a folder already open to all users, which must be tightened to
    // 0700.
    if (openFolderLeftBefore) {
      std::filesystem::create_directories(folder);
      ::chmod(folder.c_str(), 0755);
    }
    const std::string copy = folder + "/sesja.odzysk";
    FileLock lock = LockRecoveryCopy(copy);
    ASSERT_TRUE(lock.Held());
    // Writing twice leaves a backup beside the copy, and the backup must be private too.
    WriteRecoveryCopy(copy, "pierwsza", true);
    WriteRecoveryCopy(copy, "druga", true);
    EXPECT_EQ(TempDir::Read(copy), "druga");
    EXPECT_EQ(ModeOf(folder), 0700u) << folder;
    EXPECT_EQ(ModeOf(copy), 0600u);
    EXPECT_EQ(ModeOf(BackupFileName(copy)), 0600u);
    EXPECT_EQ(ModeOf(SideFileName(lock.File(), "blokada")), 0600u);
    EXPECT_EQ(ModeOf(std::filesystem::path(folder).parent_path().string()), 0755u) << "only the copies' own folder";
  }
  ::umask(previousMask);
}

TEST(RecoveryCopy, AbandonedLocksAreRemovedAndLiveOnesStay) {
  TempDir dir;
  const std::string folder = dir.File("odzysk");
  const std::string killedAfterSaving = folder + "/sesja-1.odzysk";
  const std::string killedWithACopy = folder + "/sesja-2.odzysk";
  const std::string running = folder + "/sesja-3.odzysk";
  MakePrivateFolder(folder);
  // Programs killed while holding their locks: their lock files stay behind.
  for (const std::string& copy : {killedAfterSaving, killedWithACopy}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // _exit runs no destructors, so the lock file stays as it would after a kill. The exit
      // status reports whether the lock was taken.
      FileLock held = LockRecoveryCopy(copy);
      ::_exit(held.Held() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // Session 2 leaves a copy as well, while session 1 leaves only its lock.
  WriteRecoveryCopy(killedWithACopy, "kopia", false);
  FileLock live = LockRecoveryCopy(running);
  const auto lockOf = [](const std::string& copy) { return SideFileName(copy, "blokada"); };
  for (const std::string& copy : {killedAfterSaving, killedWithACopy, running})
    ASSERT_TRUE(std::filesystem::exists(lockOf(copy))) << copy;

  // Only the lock of a dead session with no copy is removed. The live lock stays, and so does the
  // one whose copy is waiting to be restored.
  RemoveAbandonedLocks(folder);
  EXPECT_FALSE(std::filesystem::exists(lockOf(killedAfterSaving)));
  EXPECT_TRUE(std::filesystem::exists(lockOf(killedWithACopy))) << "its copy is offered with it";
  EXPECT_TRUE(std::filesystem::exists(lockOf(running)));
  EXPECT_TRUE(live.Held());
}

}  // namespace
}  // namespace wzt
