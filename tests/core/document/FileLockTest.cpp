/*
 * Checks the per-file lock across real processes. A forked helper takes the lock of a document and
 * holds it, talking to the test over two pipes. The test then sees a second taker refused with the
 * holder's details, a lock freed on release, and a lock left by a killed or exited holder taken
 * over. The lock lives in a hidden side file named after the document, which the tests watch
 * appear and disappear. The last tests cover a path where no lock file can be made, and a
 * TDocument that holds the lock of its file while it is open.
 */
#include "core/document/FileLock.hpp"

#include "core/document/Document.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace wzt {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// A second process that takes the lock of a file and keeps it until told to let go (or killed).
class LockingProcess {
 public:
  // keepAliveInChild: the lock's holder starts a process of its own that inherits the lock and
  // outlives it.
  explicit LockingProcess(const std::string& path, bool keepAliveInChild = false) {
    // The ready pipe carries the child's result and its keeper's pid to the parent. Nothing is
    // ever written to the release pipe: the child lets go when the parent closes its end.
    int ready[2], release[2];
    EXPECT_EQ(::pipe(ready), 0);
    EXPECT_EQ(::pipe(release), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      // This is the name a refused taker reads back as the holder's program.
      SetLockProgramName("program testowy");
      FileLock lock = FileLock::Acquire(path);
      pid_t keeper = 0;
      // The grandchild inherits whatever the lock holds open and sleeps until the destructor kills
      // it.
      if (keepAliveInChild && (keeper = ::fork()) == 0) {
        ::close(ready[1]);
        ::pause();  // holds the inherited lock until killed
        ::_exit(0);
      }
      // The message is one byte, '1' or '0' for whether the lock was taken, followed by the raw
      // keeper pid, which is 0 when there is no keeper.
      char message[1 + sizeof keeper] = {lock.Held() ? '1' : '0'};
      std::memcpy(message + 1, &keeper, sizeof keeper);
      [[maybe_unused]] ssize_t written = ::write(ready[1], message, sizeof message);
      // _exit skips FileLock's destructor, so the holder disappears without releasing.
      if (keepAliveInChild) ::_exit(0);
      // This blocks until the parent closes its end, at which point read returns 0.
      [[maybe_unused]] ssize_t got = ::read(release[0], message, 1);
      lock.Release();
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char message[1 + sizeof keeper_] = {};
    // Waiting for the child's report means the lock is already held when the constructor returns,
    // so the test never races the child.
    EXPECT_EQ(::read(ready[0], message, sizeof message), static_cast<ssize_t>(sizeof message));
    EXPECT_EQ(message[0], '1') << "the other process did not get the lock";
    std::memcpy(&keeper_, message + 1, sizeof keeper_);
    ::close(ready[0]);
  }
  // Release comes before Wait, or the child would block on its pipe forever. The keeper is killed
  // last so that no sleeping process outlives the test.
  ~LockingProcess() {
    Release();
    Wait();
    if (keeper_ > 0) ::kill(keeper_, SIGKILL);
  }
  pid_t Pid() const { return pid_; }
  void Release() {
    if (release_ >= 0) ::close(release_);
    release_ = -1;
  }
  // SIGKILL runs no cleanup in the child, which is how a lock file gets left behind.
  void Kill() { ::kill(pid_, SIGKILL); }
  void Wait() {
    // Setting pid_ to -1 makes a later Wait, as in the destructor, do nothing.
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  pid_t keeper_ = 0;
  int release_ = -1;
};

// The lock file sits beside the document as a hidden file: a dot, the document's name, then
// '.blokada'.
std::string LockFileOf(const TempDir& dir) { return dir.File(".wniosek.wzt.blokada"); }

TEST(FileLock, ASecondProcessIsRefusedWithThePolishNameOfTheHolder) {
  TempDir dir;
  std::string path = dir.Write("wniosek.wzt", "<wniosek/>");
  // This is taken before the other process starts, so the holder's recorded start time cannot be
  // earlier.
  std::time_t before = std::time(nullptr);
  LockingProcess other(path);
  try {
    FileLock lock = FileLock::Acquire(path);
    ADD_FAILURE() << "two processes hold the lock";
  } catch (const EFileLocked& e) {
    std::string message = e.what();
    EXPECT_NE(message.find("Wniosek „" + path + "” jest otwarty w innym programie"), std::string::npos) << message;
    EXPECT_NE(message.find("program program testowy"), std::string::npos) << message;
    EXPECT_NE(message.find("proces nr " + std::to_string(other.Pid())), std::string::npos) << message;
    // The holder's start time follows ', od ' in the message.
    EXPECT_NE(message.find(", od 20"), std::string::npos) << message;
    EXPECT_EQ(e.Holder.Process, other.Pid());
    EXPECT_GE(e.Holder.Since, before);
  }
  // Once it lets go, the lock is free and its file gone.
  other.Release();
  // Waiting for the child to exit ensures its release has finished before the file is checked.
  other.Wait();
  EXPECT_FALSE(fs::exists(LockFileOf(dir)));
  FileLock lock = FileLock::Acquire(path);
  EXPECT_TRUE(lock.Held());
  EXPECT_TRUE(fs::exists(LockFileOf(dir)));
  lock.Release();
  EXPECT_FALSE(fs::exists(LockFileOf(dir)));
}

TEST(FileLock, TheLockOfAKilledProcessIsTakenOver) {
  TempDir dir;
  std::string path = dir.Write("wniosek.wzt", "<wniosek/>");
  LockingProcess other(path);
  pid_t dead = other.Pid();
  other.Kill();
  other.Wait();
  ASSERT_TRUE(fs::exists(LockFileOf(dir))) << "a killed process leaves its lock file";
  FileLock lock = FileLock::Acquire(path);
  EXPECT_TRUE(lock.Held());
  // The lock file holds the program name on its first line and the process id on its second. After
  // the takeover it names this process.
  std::ifstream in(LockFileOf(dir));
  std::string program, process;
  std::getline(in, program);
  std::getline(in, process);
  EXPECT_EQ(process, std::to_string(::getpid()));
  EXPECT_NE(process, std::to_string(dead));
}

TEST(FileLock, ALockWhoseHolderIsGoneIsTakenOverEvenWhenAChildOfItKeepsIt) {
  TempDir dir;
  std::string path = dir.Write("wniosek.wzt", "<wniosek/>");
  LockingProcess other(path, true);  // the holder exits at once, its child keeps the lock open
  other.Wait();
  FileLock lock = FileLock::Acquire(path);
  EXPECT_TRUE(lock.Held());
}

// Nothing can create a lock file under /proc. Acquire then gives a lock that is not held instead
// of throwing.
TEST(FileLock, AReadOnlyFolderMeansNoLockAndNoRefusal) {
  FileLock lock = FileLock::Acquire("/proc/version");
  EXPECT_FALSE(lock.Held());
}

TEST(FileLock, TheDocumentHoldsItsFileForAsLongAsItIsOpen) {
  TempDir dir;
  HeadlessForm form;
  std::string path = dir.File("wniosek.wzt");
  {
    TDocument created(form, "");
    created.SaveAs(path);
    EXPECT_TRUE(fs::exists(LockFileOf(dir))) << "a document saved under a name holds that name";
    HeadlessForm second;
    EXPECT_THROW(TDocument(second, path), EFileLocked);
    // Only reading, without the lock, is not refused.
    EXPECT_NO_THROW(TDocument(second, path, SystemClock(), FileLocking::None));
  }
  EXPECT_FALSE(fs::exists(LockFileOf(dir)));
  {
    TDocument opened(form, path);
    HeadlessForm second;
    TDocument other(second, "");
    EXPECT_THROW(other.SaveAs(path), EFileLocked) << "saving over a file another document holds";
    other.SaveAs(dir.File("kopia.wzt"));
    EXPECT_TRUE(fs::exists(dir.File(".kopia.wzt.blokada")));
  }
  // The saved files must still be there, so the loop below has entries to check.
  EXPECT_EQ(fs::directory_iterator(dir.Path()) == fs::directory_iterator(), false);
  for (const auto& entry : fs::directory_iterator(dir.Path()))
    EXPECT_EQ(entry.path().string().find(".blokada"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace wzt
