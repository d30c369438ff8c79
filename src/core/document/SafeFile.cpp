#include "core/document/SafeFile.hpp"

#include "core/text/Format.hpp"
#include "core/text/FileIO.hpp"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace wzt {
namespace {

std::string ReasonOf(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return "brak miejsca na dysku";
    case EACCES:
    case EPERM: return "brak uprawnień do zapisu";
    case ENOENT:
    case ENOTDIR: return "folder nie istnieje";
    case EROFS: return "nośnik jest tylko do odczytu";
    case EISDIR: return "pod tą nazwą jest folder";
    case ENAMETOOLONG: return "nazwa pliku jest za długa";
    case EIO: return "błąd wejścia-wyjścia nośnika";
    case EFBIG: return "plik przekracza dozwolony rozmiar";
    default: return FormatText("błąd systemu nr %d", {error});
  }
}

[[noreturn]] void Fail(const std::string& path, int error) {
  throw EFileError(FormatText("Nie udało się zapisać wniosku do pliku „%s”: %s.\r\nPoprzednia zawartość pliku nie została zmieniona.",
                              {path, ReasonOf(error)}));
}

std::string FolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

// Writes everything and flushes it to the disk; returns errno or 0.
int WriteAllAndSync(int fd, std::string_view content) {
  while (!content.empty()) {
    ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return ::fsync(fd) == 0 ? 0 : errno;
}

// A new file next to the target; returns errno or 0.
int WriteTemporary(const std::string& path, std::string_view content, std::string& temporary) {
  std::string pattern = path + ".zapis-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return errno;
  temporary = name.data();
  ::fchmod(fd, 0644);
  int error = WriteAllAndSync(fd, content);
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

// The backup keeps the previous content: a second name for the same file where the file system
// allows it, a copy elsewhere. Returns errno or 0.
int MakeBackup(const std::string& path, const std::string& backup) {
  if (::unlink(backup.c_str()) != 0 && errno != ENOENT) return errno;
  if (::link(path.c_str(), backup.c_str()) == 0) return 0;
  std::string previous;
  try {
    previous = ReadFileBytes(path);
  } catch (const EFileError&) {
    return EACCES;
  }
  int fd = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int error = WriteAllAndSync(fd, previous);
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string BackupFileName(const std::string& path) {
  std::size_t nameStart = path.find_last_of('/');
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || dot < nameStart) return path + ".bak";
  return path.substr(0, dot) + ".bak";
}

void WriteFileSafely(const std::string& path, std::string_view content) {
  struct stat target {};
  if (::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) Fail(path, EISDIR);
  bool targetExists = ::stat(path.c_str(), &target) == 0;

  std::string temporary;
  if (int error = WriteTemporary(path, content, temporary)) {
    if (!temporary.empty()) ::unlink(temporary.c_str());
    Fail(path, error);
  }
  // A file named like its own backup ("x.bak") is not backed up: that would remove it.
  std::string backup = BackupFileName(path);
  if (targetExists && backup != path) {
    if (int error = MakeBackup(path, backup)) {
      ::unlink(temporary.c_str());
      Fail(path, error);
    }
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    int error = errno;
    ::unlink(temporary.c_str());
    Fail(path, error);
  }
  SyncFolder(FolderOf(path));
}

}  // namespace wzt
