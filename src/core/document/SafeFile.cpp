#include "core/document/SafeFile.hpp"

#include "core/document/FileLock.hpp"
#include "core/text/Format.hpp"
#include "core/text/FileIO.hpp"
#include "core/text/NumberText.hpp"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace wzt {
namespace {

// Longest name of one folder entry on the file systems in use.
constexpr std::size_t kNameMax = 255;
// Symbolic links followed before a name counts as a loop, as the system counts them.
constexpr int kMaxLinks = 40;
constexpr std::string_view kTemporaryKind = "zapis-";
constexpr std::size_t kRandomChars = 6;
constexpr std::string_view kRandomAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

[[noreturn]] void Fail(const std::string& path, int error) {
  std::string message = FormatText(
      "Nie udało się zapisać wniosku do pliku „%s”: %s.\r\nPoprzednia zawartość pliku nie została zmieniona.",
      {path, SystemErrorText(error)});
  if (error == EACCES || error == EPERM || error == EROFS) throw EFileReadOnly(message);
  throw EFileError(message);
}

[[noreturn]] void FailReadOnly(const std::string& path) {
  throw EFileReadOnly(FormatText(
      "Nie można zapisać wniosku do pliku „%s”: plik jest tylko do odczytu (brak uprawnień do zapisu).\r\n"
      "Zapisz wniosek pod inną nazwą („Zapisz wniosek jako...”).",
      {path}));
}

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string InFolder(const std::string& folder, const std::string& name) {
  if (folder == ".") return name;
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string RandomChars() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kRandomAlphabet.size() - 1);
  std::string chars;
  for (std::size_t i = 0; i < kRandomChars; ++i) chars += kRandomAlphabet[pick(generator)];
  return chars;
}

// Whether a temporary file's name carries the number of the process that writes it: outputs
// have no lock whose holder would remove what an interrupted write left, so any later write to
// the same target removes those of processes that no longer run.
enum class Owner { Lock, Process };

// The kind of a temporary file's side name, without its random characters: "zapis-" or, with
// the process, "zapis-1234-".
std::string TemporaryKind(Owner owner) {
  std::string kind(kTemporaryKind);
  if (owner == Owner::Process) kind += std::to_string(::getpid()) + "-";
  return kind;
}

// A new name for a temporary file beside the target.
std::string TemporaryName(const std::string& target, Owner owner = Owner::Lock) {
  std::string pattern = SideFileName(target, TemporaryKind(owner) + std::string(kRandomChars, 'X'));
  return pattern.substr(0, pattern.size() - kRandomChars) + RandomChars();
}

// Creates a new temporary file beside the target, with the permissions 0666 less the umask;
// returns its descriptor or -1 with errno set.
int CreateTemporary(const std::string& target, std::string& temporary, Owner owner) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = TemporaryName(target, owner);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) {
      if (fd < 0) temporary.clear();
      return fd;
    }
  }
  temporary.clear();
  errno = EEXIST;
  return -1;
}

// The permissions, owner and group of the file being replaced go to its successor, as far as
// the system allows (only root may give a file to another user; a group only its members).
void TakeOverAttributes(int fd, const struct stat& previous) {
  if (::fchown(fd, previous.st_uid, previous.st_gid) != 0) {
    [[maybe_unused]] int ignored = ::fchown(fd, static_cast<uid_t>(-1), previous.st_gid);
  }
  ::fchmod(fd, previous.st_mode & 07777);
}

// Removes a temporary file on every way out unless it was renamed into place.
class Temporary {
 public:
  Temporary() = default;
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary() {
    if (fd_ >= 0) ::close(fd_);
    if (!name_.empty()) ::unlink(name_.c_str());
  }
  int Create(const std::string& target, Owner owner = Owner::Lock) {
    fd_ = CreateTemporary(target, name_, owner);
    return fd_ < 0 ? errno : 0;
  }
  int Fd() const { return fd_; }
  const std::string& Name() const { return name_; }
  int Close() {
    int result = ::close(fd_) == 0 ? 0 : errno;
    fd_ = -1;
    return result;
  }
  void Placed() { name_.clear(); }

 private:
  int fd_ = -1;
  std::string name_;
};

// Writes the content and flushes it; closes the file. Returns errno or 0.
int WriteAndFlush(FileOperations& ops, Temporary& file, std::string_view content) {
  int error = ops.Write(file.Fd(), content);
  if (error == 0) error = ops.Flush(file.Fd());
  int closing = file.Close();
  return error ? error : closing;
}

// A flushed copy of the file at source in the temporary file. Returns errno or 0.
int CopyInto(FileOperations& ops, const std::string& source, Temporary& copy) {
  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  std::vector<char> block(1 << 16);
  int error = 0;
  for (;;) {
    ssize_t got = ::read(in, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = errno;
      break;
    }
    if (got == 0) break;
    error = ops.Write(copy.Fd(), std::string_view(block.data(), static_cast<std::size_t>(got)));
    if (error) break;
  }
  ::close(in);
  if (error == 0) error = ops.Flush(copy.Fd());
  int closing = copy.Close();
  return error ? error : closing;
}

// The previous file becomes the backup in one step: a second name for it, or a flushed copy,
// made under a temporary name and renamed over the old backup. Returns errno or 0.
int MakeBackup(FileOperations& ops, const std::string& target, const struct stat& previous, const std::string& backup) {
  std::string second;
  int linkError = EEXIST;
  for (int attempt = 0; attempt < 100 && linkError == EEXIST; ++attempt) {
    second = TemporaryName(target);
    linkError = ops.Link(target, second);
  }
  if (linkError == 0) {
    int error = ops.Rename(second, backup);
    if (error) ::unlink(second.c_str());
    return error;
  }
  // No hard links here (FAT drives, some network shares): a real copy.
  Temporary copy;
  if (int error = copy.Create(target)) return error;
  TakeOverAttributes(copy.Fd(), previous);
  if (int error = CopyInto(ops, target, copy)) return error;
  if (int error = ops.Rename(copy.Name(), backup)) return error;
  copy.Placed();
  return 0;
}

bool MayWrite(const std::string& target, const struct stat& status) {
  if (::access(target.c_str(), W_OK) != 0) return false;
  // The superuser may write anything; a file without any write permission is still read-only.
  return ::geteuid() != 0 || (status.st_mode & 0222) != 0;
}

std::uint64_t NameDigest(std::string_view name) {
  std::uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
  for (unsigned char c : name) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

bool AllFrom(std::string_view text, std::string_view alphabet) {
  return text.find_first_not_of(alphabet) == std::string_view::npos;
}

}  // namespace

// ---- The system's operations ----------------------------------------------------------------

int FileOperations::Write(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

int FileOperations::Flush(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

int FileOperations::Link(const std::string& existing, const std::string& newName) {
  return ::link(existing.c_str(), newName.c_str()) == 0 ? 0 : errno;
}

int FileOperations::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int FileOperations::FlushFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  // Some file systems cannot flush a folder; their renames are as durable as they get.
  return error == EINVAL || error == ENOTSUP ? 0 : error;
}

FileOperations& SystemFileOperations() {
  static FileOperations operations;
  return operations;
}

namespace {
FileOperations* replacedOperations = nullptr;
}

FileOperations& DefaultFileOperations() { return replacedOperations ? *replacedOperations : SystemFileOperations(); }

ScopedFileOperations::ScopedFileOperations(FileOperations& operations) : previous_(replacedOperations) {
  replacedOperations = &operations;
}

ScopedFileOperations::~ScopedFileOperations() { replacedOperations = previous_; }

// ---- Names ------------------------------------------------------------------------------------

std::string BackupFileName(const std::string& path) {
  std::size_t nameStart = path.find_last_of('/');
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || dot < nameStart) return path + ".bak";
  return path.substr(0, dot) + ".bak";
}

std::string ResolvedFileName(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
    std::vector<char> target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1);
    ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return current;
    std::string pointed(target.data(), static_cast<std::size_t>(length));
    current = !pointed.empty() && pointed.front() == '/' ? pointed : InFolder(FolderOf(current), pointed);
  }
  return current;  // a loop: using the name fails with the system's own error
}

std::string SideFileName(const std::string& resolvedPath, std::string_view kind) {
  std::string name = NameOf(resolvedPath);
  std::string side = "." + name + "." + std::string(kind);
  if (side.size() > kNameMax)
    side = FormatText(".wzt-%8.8x%8.8x.%s", {static_cast<std::int64_t>(NameDigest(name) >> 32),
                                             static_cast<std::int64_t>(NameDigest(name) & 0xFFFFFFFFu), kind});
  return InFolder(FolderOf(resolvedPath), side);
}

void RemoveStaleTemporaries(const std::string& resolvedPath) {
  std::string pattern = NameOf(SideFileName(resolvedPath, std::string(kTemporaryKind) + std::string(kRandomChars, 'X')));
  std::string prefix = pattern.substr(0, pattern.size() - kRandomChars);
  // Earlier versions of the program named them "<name>.zapis-XXXXXX".
  std::string legacyPrefix = NameOf(resolvedPath) + "." + std::string(kTemporaryKind);
  std::string folder = FolderOf(resolvedPath);
  DIR* entries = ::opendir(folder.c_str());
  if (!entries) return;
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(entries)) {
    std::string_view name = entry->d_name;
    for (const std::string& start : {prefix, legacyPrefix})
      if (name.size() == start.size() + kRandomChars && name.substr(0, start.size()) == start &&
          AllFrom(name.substr(start.size()), kRandomAlphabet))
        stale.emplace_back(name);
  }
  ::closedir(entries);
  for (const std::string& name : stale) {
    std::string path = InFolder(folder, name);
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) ::unlink(path.c_str());
  }
}

// ---- Saving -----------------------------------------------------------------------------------

bool MayReplaceFile(const std::string& path) {
  const std::string target = ResolvedFileName(path);
  struct stat status {};
  if (::stat(target.c_str(), &status) == 0 && (!S_ISREG(status.st_mode) || !MayWrite(target, status))) return false;
  return ::access(FolderOf(target).c_str(), W_OK) == 0;
}

void WriteFileSafely(const std::string& path, std::string_view content, const SaveOptions& options) {
  FileOperations& ops = options.Operations ? *options.Operations : DefaultFileOperations();
  const std::string target = ResolvedFileName(path);
  const std::string folder = FolderOf(target);

  struct stat previous {};
  bool targetExists = ::stat(target.c_str(), &previous) == 0;
  if (!targetExists && errno != ENOENT) Fail(path, errno);
  if (targetExists) {
    if (S_ISDIR(previous.st_mode)) Fail(path, EISDIR);
    if (!S_ISREG(previous.st_mode)) Fail(path, EINVAL);
    if (!MayWrite(target, previous)) {
      if (errno == EROFS) Fail(path, EROFS);
      FailReadOnly(path);
    }
  }
  if (options.LockHeld) RemoveStaleTemporaries(target);

  Temporary file;
  if (int error = file.Create(target)) Fail(path, error);
  if (targetExists) TakeOverAttributes(file.Fd(), previous);
  if (int error = WriteAndFlush(ops, file, content)) Fail(path, error);

  const std::string backup = BackupFileName(target);
  const bool backedUp = targetExists && backup != target;
  if (backedUp) {
    if (int error = MakeBackup(ops, target, previous, backup)) Fail(path, error);
    // The backup is on the disk before the previous file is replaced.
    if (int error = ops.FlushFolder(folder)) Fail(path, error);
  }
  if (int error = ops.Rename(file.Name(), target)) Fail(path, error);
  file.Placed();
  if (int error = ops.FlushFolder(folder)) {
    std::string message = FormatText("Wniosek zapisano do pliku „%s”, ale nie udało się potwierdzić zapisu na dysku: %s.",
                                     {path, SystemErrorText(error)});
    if (backedUp) message += FormatText("\r\nPoprzednia zawartość pliku jest w kopii „%s”.", {backup});
    throw EFileError(message);
  }
}

// ---- Outputs ----------------------------------------------------------------------------------

namespace {

[[noreturn]] void FailOutput(const std::string& path, int error, bool existed) {
  std::string message = FormatText("Nie udało się zapisać pliku „%s”: %s.", {path, SystemErrorText(error)});
  if (existed) message += "\r\nPoprzednia zawartość pliku nie została zmieniona.";
  throw EFileError(message);
}

[[noreturn]] void RefuseOutput(const std::string& path, std::string_view why) {
  throw EOutputRefused(FormatText("Nie zapisano pliku „%s”: %s.\r\nPodaj inną nazwę pliku wyjściowego.", {path, why}));
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The process number in a temporary name's rest "1234-AbC123"; 0 when the rest is not one.
pid_t ProcessOfTemporary(std::string_view rest) {
  const std::size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > 10 || rest.size() != dash + 1 + kRandomChars) return 0;
  if (!AllFrom(rest.substr(0, dash), "0123456789") || !AllFrom(rest.substr(dash + 1), kRandomAlphabet)) return 0;
  const std::optional<long long> pid = ReadLongIntegerText(rest.substr(0, dash));
  return pid && *pid > 0 && *pid <= 0x7FFFFFFF ? static_cast<pid_t>(*pid) : 0;
}

bool ProcessEnded(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Removes the temporary files beside the target that writes of processes which no longer run
// left behind (killed while writing).
void RemoveTemporariesOfEndedProcesses(const std::string& target) {
  // Both forms a side name takes: the file's name, or its digest where that is too long.
  const std::string kind(kTemporaryKind);
  const std::string prefixes[] = {
      "." + NameOf(target) + "." + kind,
      NameOf(SideFileName(target, std::string(kNameMax, 'X'))).substr(0, 22) + kind,
  };
  const std::string folder = FolderOf(target);
  DIR* entries = ::opendir(folder.c_str());
  if (!entries) return;
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view name = entry->d_name;
    for (const std::string& prefix : prefixes)
      if (name.starts_with(prefix)) {
        const pid_t pid = ProcessOfTemporary(name.substr(prefix.size()));
        if (pid != 0 && pid != ::getpid() && ProcessEnded(pid)) stale.emplace_back(name);
        break;
      }
  }
  ::closedir(entries);
  for (const std::string& name : stale) {
    const std::string path = InFolder(folder, name);
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) ::unlink(path.c_str());
  }
}

// A new name or a regular file: a temporary file beside it, renamed over it.
void ReplaceThroughTemporary(FileOperations& ops, const std::string& path, std::string_view content,
                             const struct stat* previous) {
  const std::string target = ResolvedFileName(path);
  RemoveTemporariesOfEndedProcesses(target);
  Temporary file;
  if (int error = file.Create(target, Owner::Process)) FailOutput(path, error, previous != nullptr);
  if (previous) TakeOverAttributes(file.Fd(), *previous);
  if (int error = WriteAndFlush(ops, file, content)) FailOutput(path, error, previous != nullptr);
  if (int error = ops.Rename(file.Name(), target)) FailOutput(path, error, previous != nullptr);
  file.Placed();
  if (int error = ops.FlushFolder(FolderOf(target)))
    throw EFileError(FormatText("Plik „%s” zapisano, ale nie udało się potwierdzić zapisu na dysku: %s.",
                                {path, SystemErrorText(error)}));
}

// A character device or a pipe: written where it is, never replaced by a file.
void WriteInPlace(FileOperations& ops, const std::string& path, std::string_view content) {
  // Not waiting for a reader of a pipe no one reads from: the open fails at once instead.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENXIO) RefuseOutput(path, "nikt nie odbiera danych z tego potoku");
    FailOutput(path, errno, false);
  }
  struct Closer {
    int fd;
    ~Closer() {
      if (fd >= 0) ::close(fd);
    }
  } closer{fd};
  struct stat opened {};
  // What was opened may no longer be what was checked: a regular file is never written in place.
  if (::fstat(fd, &opened) != 0 || !(S_ISCHR(opened.st_mode) || S_ISFIFO(opened.st_mode)))
    RefuseOutput(path, "plik zmienił się w trakcie zapisu");
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (int error = ops.Write(fd, content)) FailOutput(path, error, false);
  // Devices and pipes have nothing to flush to a disk.
  const int flushed = ops.Flush(fd);
  if (flushed != 0 && flushed != EINVAL && flushed != EROFS && flushed != ENOTSUP) FailOutput(path, flushed, false);
  closer.fd = -1;
  if (::close(fd) != 0 && errno != EINTR) FailOutput(path, errno, false);
}

}  // namespace

void RequireOutputTarget(const std::string& path, const std::vector<std::string>& inputs) {
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) {
    if (errno == ENOENT) return;  // a new name (or a link to one)
    FailOutput(path, errno, false);
  }
  for (const std::string& input : inputs) {
    struct stat read {};
    if (::stat(input.c_str(), &read) == 0 && SameFile(read, target))
      RefuseOutput(path, FormatText("to ten sam plik co wniosek „%s”, z którego powstaje; zapis zastąpiłby wniosek",
                                    {input}));
  }
  if (S_ISDIR(target.st_mode)) RefuseOutput(path, SystemErrorText(EISDIR));
  if (S_ISBLK(target.st_mode)) RefuseOutput(path, "pod tą nazwą jest urządzenie dyskowe");
  if (S_ISSOCK(target.st_mode)) RefuseOutput(path, "pod tą nazwą jest gniazdo sieciowe");
  if (!S_ISREG(target.st_mode)) return;  // a character device or a pipe, written in place
  if (std::optional<LockHolder> holder = LockHolderOf(path)) {
    const std::string who = holder->Process == ::getpid() ? std::string("w tym programie")
                                                          : "w innym programie (" + DescribeLockHolder(*holder) + ")";
    RefuseOutput(path, "to wniosek otwarty " + who + "; zapis zastąpiłby wniosek");
  }
  if (!MayWrite(ResolvedFileName(path), target))
    RefuseOutput(path, errno == EROFS ? SystemErrorText(EROFS) : "plik jest tylko do odczytu (brak uprawnień do zapisu)");
}

void WriteOutputSafely(const std::string& path, std::string_view content, const OutputOptions& options) {
  FileOperations& ops = options.Operations ? *options.Operations : DefaultFileOperations();
  RequireOutputTarget(path, options.Inputs);
  struct stat previous {};
  if (::stat(path.c_str(), &previous) != 0) {
    ReplaceThroughTemporary(ops, path, content, nullptr);
  } else if (S_ISREG(previous.st_mode)) {
    ReplaceThroughTemporary(ops, path, content, &previous);
  } else {
    WriteInPlace(ops, path, content);
  }
}

}  // namespace wzt
