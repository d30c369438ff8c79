/*
 * Checks WriteFileSafely and WriteOutputSafely, which replace a file by writing the new content to
 * a temporary file, flushing it and renaming it over the target. WriteFileSafely first keeps the
 * previous content under BackupFileName(path), through a hard link or, when links are refused, a
 * written and flushed copy. FaultyOperations stands in the FileOperations seam: it records every
 * step and can fail the nth call of one step with a chosen errno. This lets the tests check step
 * order and what stays on disk after each failure. Further tests cover modes, owners, symbolic
 * links, long names, non-regular files, and the clean-up of temporary files left by interrupted
 * saves.
 */
#include "core/document/SafeFile.hpp"

#include "support/FaultyOperations.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace wzt {
namespace {

namespace fs = std::filesystem;
using testing::FaultyOperations;
using testing::Step;
using testing::StepName;
using testing::TempDir;

// Sorted so comparisons do not depend on directory order. directory_iterator also lists dot files,
// so hidden temporary files show up here.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Kept in sorted order: "wniosek.bak" sorts before "wniosek.wzt".
const std::vector<std::string> kTargetAndBackup = {"wniosek.bak", "wniosek.wzt"};

TEST(BackupName, FromTheLastDotOfTheFileNameOnly) {
  const struct {
    std::string path;
    std::string backup;
  } cases[] = {
      {"wniosek.wzt", "wniosek.bak"},
      {"/dane/wniosek.wzt", "/dane/wniosek.bak"},
      {"wniosek", "wniosek.bak"},                    // no extension
      {"/a.b/wniosek", "/a.b/wniosek.bak"},          // a dotted folder is no extension
      {"/a.b/wniosek.wzt", "/a.b/wniosek.bak"},
      {"./wniosek", "./wniosek.bak"},
      {"/dane/wniosek.2024.wzt", "/dane/wniosek.2024.bak"},
      {"x.bak", "x.bak"},                            // its own backup name: no backup is made
  };
  // The extension is cut only at a dot in the last path component, and a name without one gets
  // ".bak" appended. "x.bak" maps to itself, which WriteFileSafely treats as having no backup.
  for (const auto& c : cases) EXPECT_EQ(BackupFileName(c.path), c.backup) << c.path;
}

TEST(SafeFile, AFileNamedLikeItsBackupIsReplacedWithoutBackup) {
  TempDir dir;
  std::string path = dir.Write("x.bak", "poprzedni");
  // The target is its own backup name, so it is replaced without a backup and "x.bak" stays the
  // only entry.
  WriteFileSafely(path, "nowy");
  EXPECT_EQ(TempDir::Read(path), "nowy");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"x.bak"});

  // The folder's dot must not be read as an extension; otherwise the backup would land as "a.bak"
  // beside the folder.
  fs::create_directories(dir.Path() / "a.b");
  std::string inDottedFolder = dir.Write("a.b/wniosek", "poprzedni");
  WriteFileSafely(inDottedFolder, "nowy");
  EXPECT_EQ(Names(dir.Path() / "a.b"), (std::vector<std::string>{"wniosek", "wniosek.bak"}));
  EXPECT_FALSE(fs::exists(dir.Path() / "a.bak"));
}

TEST(SafeFile, EveryStepGoesThroughTheSeamInOrderWithTheFlushes) {
  TempDir dir;
  std::string path = dir.Write("wniosek.wzt", "poprzedni");
  FaultyOperations recorder;
  WriteFileSafely(path, "nowy", {.Operations = &recorder});
  // The new content is flushed before anything is renamed; the backup is on the disk before the
  // previous file is replaced; the folder is flushed after the last rename.
  EXPECT_EQ(recorder.Calls, (std::vector<Step>{Step::Write, Step::Flush, Step::Link, Step::Rename, Step::FlushFolder,
                                               Step::Rename, Step::FlushFolder}));

  // With hard links refused, Link fails and the backup becomes a second temporary file. That adds
  // a Write and a Flush before the two renames.
  FaultyOperations withoutLinks;
  withoutLinks.NoHardLinks = true;
  WriteFileSafely(path, "trzeci", {.Operations = &withoutLinks});
  EXPECT_EQ(withoutLinks.Calls, (std::vector<Step>{Step::Write, Step::Flush, Step::Link, Step::Write, Step::Flush,
                                                   Step::Rename, Step::FlushFolder, Step::Rename, Step::FlushFolder}));
  EXPECT_EQ(TempDir::Read(path), "trzeci");
  // The backup holds "nowy", the content of the first save, which was the file being replaced.
  EXPECT_EQ(TempDir::Read(dir.File("wniosek.bak")), "nowy");
  EXPECT_EQ(Names(dir.Path()), kTargetAndBackup);
}

// One table of fault points: whatever step fails, the file and its backup are whole (the previous
// ones, or the backup already replaced by the previous file), no temporary file is left and the
// message names the file and the reason.
TEST(SafeFile, AFaultAtAnyStepKeepsThePreviousFileAndItsBackup) {
  // nth counts calls of the same step, so Rename 2 is the second rename. target and backup are the
  // contents expected on disk after the failure. For example, FlushFolder 1 fails after the first
  // rename has already moved the previous file's content to the backup name, so the backup reads
  // "poprzedni" while the target is untouched.
  const struct {
    Step step;
    int nth;
    bool noHardLinks;
    int error;
    std::string reason;
    std::string target;  // afterwards
    std::string backup;
  } cases[] = {
      {Step::Write, 1, false, ENOSPC, "brak miejsca na dysku", "poprzedni", "stara kopia"},
      {Step::Flush, 1, false, EIO, "błąd wejścia-wyjścia nośnika", "poprzedni", "stara kopia"},
      {Step::Rename, 1, false, EIO, "błąd wejścia-wyjścia nośnika", "poprzedni", "stara kopia"},
      {Step::FlushFolder, 1, false, EIO, "błąd wejścia-wyjścia nośnika", "poprzedni", "poprzedni"},
      {Step::Rename, 2, false, EACCES, "brak uprawnień do zapisu", "poprzedni", "poprzedni"},
      // Without hard links the backup is a copy, written and flushed under a temporary name.
      {Step::Write, 2, true, ENOSPC, "brak miejsca na dysku", "poprzedni", "stara kopia"},
      {Step::Flush, 2, true, EIO, "błąd wejścia-wyjścia nośnika", "poprzedni", "stara kopia"},
      {Step::Rename, 1, true, EIO, "błąd wejścia-wyjścia nośnika", "poprzedni", "stara kopia"},
  };
  // Each case starts in a fresh folder with a target and an older backup.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(StepName(c.step)) + " nr " + std::to_string(c.nth) + (c.noHardLinks ? ", bez dowiązań" : ""));
    TempDir dir;
    std::string path = dir.Write("wniosek.wzt", "poprzedni");
    dir.Write("wniosek.bak", "stara kopia");
    // Fails the nth call of the case's step with its errno.
    FaultyOperations faulty(c.step, c.nth, c.error);
    faulty.NoHardLinks = c.noHardLinks;
    try {
      WriteFileSafely(path, "nowy", {.Operations = &faulty});
      ADD_FAILURE() << "the save was reported as done";
    } catch (const EFileError& e) {
      std::string message = e.what();
      // The message must quote the path between Polish quotation marks and give the errno's reason
      // in words.
      EXPECT_NE(message.find("„" + path + "”"), std::string::npos) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
    EXPECT_EQ(TempDir::Read(path), c.target);
    EXPECT_EQ(TempDir::Read(dir.File("wniosek.bak")), c.backup);
    // No temporary file may survive a failed step.
    EXPECT_EQ(Names(dir.Path()), kTargetAndBackup) << "a temporary file was left";
  }
}

TEST(SafeFile, AFailedFolderFlushAfterTheLastRenameSaysTheFileIsWrittenButUnconfirmed) {
  TempDir dir;
  std::string path = dir.Write("wniosek.wzt", "poprzedni");
  // The second FlushFolder is the one after the final rename. The new content is already in place,
  // so the error says it is written but unconfirmed and points to the backup.
  FaultyOperations faulty(Step::FlushFolder, 2, EIO);
  try {
    WriteFileSafely(path, "nowy", {.Operations = &faulty});
    ADD_FAILURE() << "the save was reported as confirmed";
  } catch (const EFileError& e) {
    std::string message = e.what();
    EXPECT_NE(message.find("nie udało się potwierdzić zapisu na dysku: błąd wejścia-wyjścia nośnika"), std::string::npos)
        << message;
    EXPECT_NE(message.find("Poprzednia zawartość pliku jest w kopii „" + dir.File("wniosek.bak") + "”"),
              std::string::npos)
        << message;
  }
  EXPECT_EQ(TempDir::Read(path), "nowy");
  EXPECT_EQ(TempDir::Read(dir.File("wniosek.bak")), "poprzedni");
  EXPECT_EQ(Names(dir.Path()), kTargetAndBackup);
}

// Writes half of each block it is given, then dies: a kill in the middle of the backup copy.
class DyingDuringTheCopy : public FileOperations {
 public:
  // Refusing every link forces the backup to be written as a copy.
  int Link(const std::string&, const std::string&) override { return EPERM; }
  // The first write is the new content and goes through whole. The second is the backup copy: half
  // of it is written, then the process kills itself, and the EIO return is never reached.
  int Write(int fd, std::string_view bytes) override {
    if (++writes_ == 1) return FileOperations::Write(fd, bytes);  // the new content
    FileOperations::Write(fd, bytes.substr(0, bytes.size() / 2));
    ::raise(SIGKILL);
    return EIO;
  }

 private:
  // Counts Write calls to tell the new content from the backup copy.
  int writes_ = 0;
};

TEST(SafeFile, AKillDuringTheBackupCopyLeavesBothFilesWholeAndTheNextSaveCleansUp) {
  TempDir dir;
  // 200000 bytes, so the half-written copy clearly differs from the previous file.
  const std::string previous(200000, 'p');
  std::string path = dir.Write("wniosek.wzt", previous);
  dir.Write("wniosek.bak", "stara kopia");
  // Temporary files of an earlier version's interrupted save, and of another application.
  dir.Write("wniosek.wzt.zapis-Ab12Cd", "porzucony");
  dir.Write(".inny.wzt.zapis-Ab12Cd", "cudzy");

  // The kill ends only the child. The parent then checks what the interrupted save left on disk.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // Any exception is swallowed and _exit skips the test framework's exit handlers. A child that
  // was not killed therefore exits normally and fails the signal check below.
  if (child == 0) {
    DyingDuringTheCopy dying;
    try {
      WriteFileSafely(path, "nowy", {.Operations = &dying});
    } catch (...) {
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save was not killed during the copy";

  EXPECT_EQ(TempDir::Read(path), previous);
  EXPECT_EQ(TempDir::Read(dir.File("wniosek.bak")), "stara kopia") << "the old backup was touched before the copy was whole";
  std::vector<std::string> left = Names(dir.Path());
  // Exactly two dot-prefixed temporary files of this target remain: the new content and the
  // partial backup copy. The earlier-version leftover has no leading dot and is not counted.
  EXPECT_EQ(std::count_if(left.begin(), left.end(),
                          [](const std::string& name) { return name.rfind(".wniosek.wzt.zapis-", 0) == 0; }),
            2)
      << "the new content and the partial copy stay until the next save";

  // Only the holder of the file's lock removes what interrupted saves left.
  WriteFileSafely(path, "bez blokady");
  // Before this save there were six entries: target, backup, two planted leftovers and two from
  // the killed save. A save without the lock removes none of them.
  EXPECT_GT(Names(dir.Path()).size(), 4u);
  // With LockHeld, every leftover of this target goes, including the earlier-version name without
  // a dot. The other application's temporary file stays.
  WriteFileSafely(path, "drugi", {.LockHeld = true});
  EXPECT_EQ(TempDir::Read(path), "drugi");
  EXPECT_EQ(TempDir::Read(dir.File("wniosek.bak")), "bez blokady");
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{".inny.wzt.zapis-Ab12Cd", "wniosek.bak", "wniosek.wzt"}));
}

TEST(SafeFile, KeepsThePermissionsOfTheFileItReplacesAndTheUmaskForNewFiles) {
  TempDir dir;
  std::string path = dir.Write("wniosek.wzt", "poprzedni");
  ::chmod(path.c_str(), 0640);
  WriteFileSafely(path, "nowy");
  // The replacement takes the replaced file's mode, 0640, and so does the backup made from it.
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
  EXPECT_EQ(fs::status(dir.File("wniosek.bak")).permissions(), fs::perms(0640));

  // New files follow the umask: with 027, 0666 masked gives 0640; with 077 below, it gives 0600.
  mode_t previousMask = ::umask(027);
  WriteFileSafely(dir.File("nowy.wzt"), "nowy");
  ::umask(077);
  WriteFileSafely(dir.File("prywatny.wzt"), "nowy");
  ::umask(previousMask);
  EXPECT_EQ(fs::status(dir.File("nowy.wzt")).permissions(), fs::perms(0640));
  EXPECT_EQ(fs::status(dir.File("prywatny.wzt")).permissions(), fs::perms(0600));
}

TEST(SafeFile, KeepsTheOwnerOfAnotherUsersFile) {
  // Handing a file to another user requires the superuser, so the test is skipped otherwise.
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file to another user";
  TempDir dir;
  std::string path = dir.Write("wniosek.wzt", "poprzedni");
  // The ids only need to differ from the test user's, so that keeping the previous owner and group
  // is visible.
  ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
  WriteFileSafely(path, "nowy");
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 4321u);
  EXPECT_EQ(status.st_gid, 4322u);
}

TEST(SafeFile, RefusesToReplaceAReadOnlyFile) {
  TempDir dir;
  std::string path = dir.Write("wniosek.wzt", "poprzedni");
  ::chmod(path.c_str(), 0444);
  try {
    // Mode 0444 makes the save refuse with EFileReadOnly, whose message must carry both checked
    // fragments.
    WriteFileSafely(path, "nowy");
    ADD_FAILURE() << "a read-only file was replaced";
  } catch (const EFileReadOnly& e) {
    EXPECT_NE(std::string(e.what()).find("tylko do odczytu"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Zapisz wniosek jako"), std::string::npos) << e.what();
  }
  EXPECT_EQ(TempDir::Read(path), "poprzedni");
  // Nothing is created: neither a backup nor a temporary file.
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"wniosek.wzt"});
}

TEST(SafeFile, SavesThroughASymbolicLinkToTheFileItPointsTo) {
  TempDir dir;
  fs::create_directories(dir.Path() / "dane");
  std::string target = dir.Write("dane/wniosek.wzt", "poprzedni");
  fs::create_symlink("dane/wniosek.wzt", dir.Path() / "skrot.wzt");
  std::string link = dir.File("skrot.wzt");
  // The link is followed. The backup appears next to the real file in "dane", and the link itself
  // remains a link.
  WriteFileSafely(link, "nowy");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(TempDir::Read(target), "nowy");
  EXPECT_EQ(TempDir::Read(dir.File("dane/wniosek.bak")), "poprzedni");
  EXPECT_FALSE(fs::exists(dir.File("skrot.bak")));

  // A link to a file not yet there creates that file.
  fs::create_symlink("dane/nowy.wzt", dir.Path() / "do-nowego.wzt");
  // A link to a missing file creates that file at the link's destination and leaves the link in
  // place.
  WriteFileSafely(dir.File("do-nowego.wzt"), "pierwszy");
  EXPECT_TRUE(fs::is_symlink(dir.File("do-nowego.wzt")));
  EXPECT_EQ(TempDir::Read(dir.File("dane/nowy.wzt")), "pierwszy");
}

TEST(SafeFile, NamesUpToTheLongestTheSystemAllowsCanBeSavedAgain) {
  TempDir dir;
  // Lengths up to 255 bytes, the common limit for a name. Backups keep the same length because
  // ".bak" replaces ".wzt".
  for (std::size_t length : {243u, 250u, 255u}) {
    std::string name = std::string(length - 4, 'w') + ".wzt";
    std::string path = dir.File(name);
    WriteFileSafely(path, "pierwszy");
    // The second save needs a temporary name and a backup for the long name, and LockHeld lets it
    // clean up.
    WriteFileSafely(path, "drugi", {.LockHeld = true});
    EXPECT_EQ(TempDir::Read(path), "drugi") << length;
    EXPECT_EQ(TempDir::Read(BackupFileName(path)), "pierwszy") << length;
  }
  // Three lengths times a target and a backup gives six entries, so no temporary file remains.
  EXPECT_EQ(Names(dir.Path()).size(), 6u);
}

TEST(SafeFile, FoldersAndDevicesAreNotReplaced) {
  TempDir dir;
  // A folder named like an application is refused, not replaced.
  fs::create_directories(dir.Path() / "folder.wzt");
  EXPECT_THROW(WriteFileSafely(dir.File("folder.wzt"), "x"), EFileError);
  // A pipe of its own, never a device of the system: a save that got this wrong would replace it.
  ASSERT_EQ(::mkfifo(dir.File("potok.wzt").c_str(), 0644), 0);
  // A FIFO is refused and stays a FIFO.
  EXPECT_THROW(WriteFileSafely(dir.File("potok.wzt"), "x"), EFileError);
  EXPECT_TRUE(fs::is_fifo(dir.File("potok.wzt")));
  // A missing parent folder is reported as EFileError.
  EXPECT_THROW(WriteFileSafely(dir.File("brak/wniosek.wzt"), "x"), EFileError);
}

// ---- Outputs ----------------------------------------------------------------------------------

TEST(OutputFile, ReplacesThroughALinkKeepingItsModeWithoutABackupOrATemporaryFile) {
  TempDir dir;
  fs::create_directories(dir.Path() / "wydruki");
  const std::string target = dir.Write("wydruki/wniosek.pdf", "poprzedni");
  ::chmod(target.c_str(), 0640);
  fs::create_symlink("wydruki/wniosek.pdf", dir.Path() / "skrot.pdf");
  FaultyOperations recorder;
  WriteOutputSafely(dir.File("skrot.pdf"), "nowy", {.Operations = &recorder});
  // Outputs skip Link and the backup rename: one Write, Flush, Rename and FlushFolder.
  EXPECT_EQ(recorder.Calls, (std::vector<Step>{Step::Write, Step::Flush, Step::Rename, Step::FlushFolder}));
  EXPECT_TRUE(fs::is_symlink(dir.File("skrot.pdf")));
  EXPECT_EQ(TempDir::Read(target), "nowy");
  // The real file behind the link keeps its 0640 mode, and no temporary file is left beside it.
  EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
  EXPECT_EQ(Names(dir.Path() / "wydruki"), std::vector<std::string>{"wniosek.pdf"});
}

// A process that has ended: its number is not in use until the system hands it out again.
pid_t EndedProcess() {
  // Reaping the child with waitpid frees its process number, so the number belongs to no running
  // process.
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(OutputFile, AWriteRemovesTheTemporaryFilesOfEndedProcessesOnly) {
  TempDir dir;
  const std::string target = dir.Write("wydruk.pdf", "poprzedni");
  // Temporary names here embed a process number. A file of an ended process is removed; one whose
  // process runs, here the test's parent, is kept.
  const std::string ended = ".wydruk.pdf.zapis-" + std::to_string(EndedProcess()) + "-Ab12Cd";
  const std::string running = ".wydruk.pdf.zapis-" + std::to_string(::getppid()) + "-Ab12Cd";
  // A name without a process number, and another file's temporary file, must both survive the
  // write.
  for (const std::string& name : {ended, running, std::string(".wydruk.pdf.zapis-Ab12Cd"), std::string(".inny.pdf.zapis-1-Ab12Cd")})
    dir.Write(name, "porzucony");
  WriteOutputSafely(target, "nowy");
  EXPECT_EQ(TempDir::Read(target), "nowy");
  // An application's temporary file belongs to the holder of its lock, another file's to that file.
  std::vector<std::string> kept = {".inny.pdf.zapis-1-Ab12Cd", ".wydruk.pdf.zapis-Ab12Cd", running, "wydruk.pdf"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(Names(dir.Path()), kept);
}

TEST(OutputFile, ADeviceIsWrittenInPlaceWithEveryWriteCheckedAndAPipeNoOneReadsIsRefused) {
  // A character device is written in place, not renamed over.
  WriteOutputSafely("/dev/null", "nowy");
  FaultyOperations full(Step::Write, 1, ENOSPC);
  // The injected ENOSPC on the first write fails the output, which shows each write's result is
  // checked.
  EXPECT_THROW(WriteOutputSafely("/dev/null", "nowy", {.Operations = &full}), EFileError);
  // The device is still a character device, so no temporary file was renamed over it.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  try {
    // /dev/full fails every write with ENOSPC, and the message must say so.
    WriteOutputSafely("/dev/full", "nowy");
    ADD_FAILURE() << "a write to a full device was reported as done";
  } catch (const EFileError& e) {
    EXPECT_NE(std::string(e.what()).find("brak miejsca na dysku"), std::string::npos) << e.what();
  }

  TempDir dir;
  const std::string pipe = dir.File("potok");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  // A FIFO with no reader is refused with EOutputRefused, stays a FIFO, and leaves nothing beside
  // it.
  EXPECT_THROW(WriteOutputSafely(pipe, "nowy"), EOutputRefused);
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"potok"});
}

}  // namespace
}  // namespace wzt
