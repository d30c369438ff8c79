#pragma once
#include "core/text/FileIO.hpp"

#include <string>
#include <string_view>

namespace wzt {

// The backup name of a file: the name without its extension (from the last "." of the last path
// component) followed by ".bak"; a name without extension just gets ".bak". A folder's dots do
// not count: "/a.b/wniosek" gives "/a.b/wniosek.bak". A file named like its own backup ("x.bak")
// gets no backup.
std::string BackupFileName(const std::string& path);

// The file a name stands for: symbolic links of the last path component are followed to the
// file they point to (which need not exist yet). A name that is no link is returned as it is.
std::string ResolvedFileName(const std::string& path);

// The name of a file beside an application file, kept short enough for any file name: "." and
// the file's name and the kind (".wniosek.wzt.blokada"), or, when that would be too long for the
// file system, a digest of the name in place of the name.
std::string SideFileName(const std::string& resolvedPath, std::string_view kind);

// The steps of a save that can fail after the data was handed over: each returns 0 or the
// system's error number. Saving goes through them, so that a test can make any step fail.
class FileOperations {
 public:
  virtual ~FileOperations() = default;
  // Writes all bytes to an open file.
  virtual int Write(int fd, std::string_view bytes);
  // Flushes an open file to the disk.
  virtual int Flush(int fd);
  // A second name for an existing file (a hard link).
  virtual int Link(const std::string& existing, const std::string& newName);
  // Gives a file another name in the same folder, replacing a file of that name in one step.
  virtual int Rename(const std::string& from, const std::string& to);
  // Flushes a folder's list of names to the disk.
  virtual int FlushFolder(const std::string& folder);
};

// The operating system's own operations.
FileOperations& SystemFileOperations();

// A file the user may not change (no write permission, or a read-only file): the window offers
// to save the application under another name.
class EFileReadOnly : public EFileError {
 public:
  using EFileError::EFileError;
};

struct SaveOptions {
  // The caller holds the application file's lock (FileLock): temporary files that an
  // interrupted save of the same file left behind are removed first.
  bool LockHeld = false;
  FileOperations* Operations = nullptr;  // the system's when not given
};

// Replaces the file at path by content so that at no moment a damaged or half-written file
// stands there:
// - a symbolic link is followed: the file it points to receives the content and the backup, the
//   link stays a link;
// - a file the user may not write to is refused (EFileReadOnly), so is a folder or a device;
// - the content goes to a temporary file with a short name in the same folder and is flushed;
//   it keeps the permissions, owner and group of the file it replaces where the system allows,
//   and a new file gets the permissions 0666 less the umask;
// - the previous file, if any, becomes the backup (BackupFileName) in one step: a second name
//   for it where the file system allows, otherwise a flushed copy written under a temporary name
//   first, so an interruption never leaves an empty or partial backup;
// - the temporary file is renamed over the target and the folder flushed.
// On failure the previous file is untouched, no temporary file is left, and EFileError carries a
// Polish message naming the file and the reason.
void WriteFileSafely(const std::string& path, std::string_view content, const SaveOptions& options = {});

// Whether WriteFileSafely may replace the file at path: the file (after symbolic links) is a
// regular file the user may write to, or there is none yet, and its folder takes new files.
bool MayReplaceFile(const std::string& path);

// Removes the temporary files that interrupted saves of the file left beside it (this program's
// own, by their names). Only to be called while the file's lock is held.
void RemoveStaleTemporaries(const std::string& resolvedPath);

}  // namespace wzt
