#pragma once
#include "core/document/DocumentError.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace wzt {

// Whether a document holds its file's lock: the window and the tool do, a check that only
// reads the file does not.
enum class FileLocking { Hold, None };

// Who holds the lock of an application file, as written in the lock file.
struct LockHolder {
  std::string Program;
  std::int64_t Process = 0;
  std::int64_t ProcessStart = 0;  // the process's start in clock ticks since boot, against reused numbers
  std::int64_t Since = 0;         // seconds since 1970
  std::string Host;
};

// An application file held by another program; the Polish message names the holder.
class EFileLocked : public EDocumentError {
 public:
  EFileLocked(const std::string& message, LockHolder holder) : EDocumentError(message), Holder(std::move(holder)) {}
  LockHolder Holder;
};

// The name other programs see as the lock holder's program; the executable's name until set.
void SetLockProgramName(std::string name);

// Who holds the lock of the application file at path (after symbolic links) while a living
// process holds it, this one included; nothing when no one does. Takes no lock and leaves no
// lock file.
std::optional<LockHolder> LockHolderOf(const std::string& path);

// A description of the holder for messages: program, process, computer and since when.
std::string DescribeLockHolder(const LockHolder& holder);

// The lock of one application file, so that two programs never change it at once. The lock
// lives in a separate file beside the application file (SideFileName, kind "blokada"), since the
// application file itself is replaced by every save; it is held with flock, which belongs to the
// open file and ends with the process however it ends. The lock file names its holder.
class FileLock {
 public:
  FileLock() = default;
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock() { Release(); }

  // Takes the lock of the application file at path (after symbolic links). Held by another
  // living process: EFileLocked. A lock file left by a process that no longer exists is taken
  // over. Where no lock file can be made (a read-only folder, a file system without locks) the
  // result holds nothing, and the caller goes on without a lock.
  static FileLock Acquire(const std::string& path);

  bool Held() const { return fd_ >= 0; }
  // The application file the lock guards, after symbolic links; empty for no lock at all.
  const std::string& File() const { return file_; }
  void Release();

 private:
  int fd_ = -1;
  std::string file_;
  std::string lockPath_;
};

}  // namespace wzt
