#include "core/document/FileLock.hpp"

#include "core/text/Format.hpp"
#include "core/text/FileIO.hpp"
#include "core/text/NumberText.hpp"
#include "core/document/SafeFile.hpp"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace wzt {
namespace {

constexpr int kAttempts = 5;

std::string& ProgramName() {
  static std::string name = program_invocation_short_name;
  return name;
}

std::string HostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

// Field 22 of /proc/<pid>/stat: when the process started, in clock ticks since boot; 0 when
// unknown. With the process number it tells a process from a later one given the same number.
std::int64_t ProcessStart(std::int64_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return 0;
  std::size_t close = line.rfind(')');  // the program name in brackets may hold spaces
  if (close == std::string::npos) return 0;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  for (int index = 3; index <= 22 && fields >> field; ++index)
    if (index == 22) return ReadLongIntegerText(field).value_or(0);
  return 0;
}

bool ProcessExists(const LockHolder& holder) {
  if (holder.Process <= 0 || holder.Process > 0x7FFFFFFF) return false;
  if (::kill(static_cast<pid_t>(holder.Process), 0) != 0 && errno == ESRCH) return false;
  std::int64_t start = ProcessStart(holder.Process);
  return holder.ProcessStart == 0 || start == 0 || start == holder.ProcessStart;
}

std::string Describe(const LockHolder& holder) {
  std::string text = "program " + QuotedFromFile(holder.Program.empty() ? "nieznany" : holder.Program, 40);
  if (holder.Process > 0) text += FormatText(", proces nr %d", {holder.Process});
  if (!holder.Host.empty() && holder.Host != HostName())
    text += FormatText(" na komputerze %s", {QuotedFromFile(holder.Host, 60)});
  if (holder.Since > 0) {
    std::time_t since = static_cast<std::time_t>(holder.Since);
    std::tm local{};
    char when[64] = {};
    if (::localtime_r(&since, &local) && std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local) > 0)
      text += FormatText(", od %s", {std::string_view(when)});
  }
  return text;
}

LockHolder ReadHolder(int fd) {
  char buffer[1024] = {};
  ssize_t got = ::pread(fd, buffer, sizeof buffer - 1, 0);
  LockHolder holder;
  if (got <= 0) return holder;
  std::istringstream lines(std::string(buffer, static_cast<std::size_t>(got)));
  std::string program, process, processStart, since, host;
  std::getline(lines, program);
  std::getline(lines, process);
  std::getline(lines, processStart);
  std::getline(lines, since);
  std::getline(lines, host);
  holder.Program = program;
  holder.Process = ReadLongIntegerText(process).value_or(0);
  holder.ProcessStart = ReadLongIntegerText(processStart).value_or(0);
  holder.Since = ReadLongIntegerText(since).value_or(0);
  holder.Host = host;
  return holder;
}

void WriteHolder(int fd) {
  std::int64_t pid = ::getpid();
  std::string text = ProgramName() + "\n" + std::to_string(pid) + "\n" + std::to_string(ProcessStart(pid)) + "\n" +
                     std::to_string(static_cast<std::int64_t>(std::time(nullptr))) + "\n" + HostName() + "\n";
  if (::ftruncate(fd, 0) != 0) return;
  [[maybe_unused]] ssize_t written = ::pwrite(fd, text.data(), text.size(), 0);
}

bool SameFile(int fd, const std::string& path) {
  struct stat open {}, named {};
  return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

}  // namespace

std::string DescribeLockHolder(const LockHolder& holder) { return Describe(holder); }

std::optional<LockHolder> LockHolderOf(const std::string& path) {
  const std::string lockPath = SideFileName(ResolvedFileName(path), "blokada");
  int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  // A shared lock, given up at once, is granted unless someone holds the lock; it never blocks.
  const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  LockHolder holder = held ? ReadHolder(fd) : LockHolder{};
  ::close(fd);
  if (!held) return std::nullopt;
  const bool sameHost = holder.Host.empty() || holder.Host == HostName();
  // As Acquire sees it: a lock whose holder is gone is free to take over.
  if (sameHost && holder.Process > 0 && !ProcessExists(holder)) return std::nullopt;
  return holder;
}

void SetLockProgramName(std::string name) { ProgramName() = std::move(name); }

FileLock::FileLock(FileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), file_(std::move(other.file_)), lockPath_(std::move(other.lockPath_)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    file_ = std::move(other.file_);
    lockPath_ = std::move(other.lockPath_);
  }
  return *this;
}

void FileLock::Release() {
  if (fd_ >= 0) {
    // Removed while still held, and only when it is still ours: another program may have taken
    // over a lock file it found abandoned.
    if (SameFile(fd_, lockPath_)) ::unlink(lockPath_.c_str());
    ::close(fd_);
    fd_ = -1;
  }
  file_.clear();
  lockPath_.clear();
}

FileLock FileLock::Acquire(const std::string& path) {
  FileLock lock;
  lock.file_ = ResolvedFileName(path);
  lock.lockPath_ = SideFileName(lock.file_, "blokada");
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    int fd = ::open(lock.lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return lock;  // no lock file possible here: nothing to hold
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      int error = errno;
      LockHolder holder = ReadHolder(fd);
      ::close(fd);
      if (error != EWOULDBLOCK) return lock;  // a file system without locks
      bool sameHost = holder.Host.empty() || holder.Host == HostName();
      if (sameHost && holder.Process > 0 && !ProcessExists(holder)) {
        // Its holder is gone (the lock lives on in a process it started): taken over.
        ::unlink(lock.lockPath_.c_str());
        continue;
      }
      throw EFileLocked(FormatText("Wniosek „%s” jest otwarty w innym programie (%s).\r\nZamknij go tam i spróbuj "
                                   "ponownie; dwa programy nie mogą zmieniać wniosku jednocześnie.",
                                   {path, Describe(holder)}),
                        holder);
    }
    // The lock file may have been removed by its previous holder just before we locked it.
    if (!SameFile(fd, lock.lockPath_)) {
      ::close(fd);
      continue;
    }
    WriteHolder(fd);
    lock.fd_ = fd;
    return lock;
  }
  return lock;
}

}  // namespace wzt
