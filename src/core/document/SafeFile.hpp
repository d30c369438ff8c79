#pragma once
#include "core/text/FileIO.hpp"

#include <string>
#include <string_view>
#include <vector>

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

// The operations every write uses where it is given none: the system's, or those a
// ScopedFileOperations put in place.
FileOperations& DefaultFileOperations();

// Puts operations in the place of the system's for every write that is given none, for as long as
// it lives, so that a test makes a step fail inside a whole command of the tool or the window.
class ScopedFileOperations {
 public:
  explicit ScopedFileOperations(FileOperations& operations);
  ~ScopedFileOperations();
  ScopedFileOperations(const ScopedFileOperations&) = delete;
  ScopedFileOperations& operator=(const ScopedFileOperations&) = delete;

 private:
  FileOperations* previous_;
};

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
  FileOperations* Operations = nullptr;  // DefaultFileOperations() when not given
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

// An output the program does not write where it was asked to: the target is a file it was made
// from, an application a program holds open (this one included), a read-only file, a folder, a
// disk or a socket. Nothing was written; the message is Polish and names the file.
class EOutputRefused : public EFileError {
 public:
  using EFileError::EFileError;
};

struct OutputOptions {
  // The files the output is made from (the application printed or exported): a target that is
  // one of them, by any name or link, is refused.
  std::vector<std::string> Inputs = {};
  FileOperations* Operations = nullptr;  // DefaultFileOperations() when not given
};

// Refuses (EOutputRefused) a target an output must not be written to: one of the inputs (the
// same file: device and inode), an application whose lock another holder has (LockHolderOf), a
// folder, a read-only file, a disk or a socket. A new name, a regular file, a character device
// and a pipe pass.
void RequireOutputTarget(const std::string& path, const std::vector<std::string>& inputs);

// Writes an output of the program (a printed PDF, a workbook) as safely as an application, but
// without a backup: after RequireOutputTarget,
// - a new name or a regular file (after symbolic links, which stay links) receives the content
//   through a temporary file beside it, each write checked, flushed and renamed over the target,
//   which keeps its permissions, owner and group; the folder is flushed;
// - a character device or a pipe ("/dev/null", "/dev/stdout" on a terminal or pipe) is written
//   in place, each write checked; it is never replaced by a file; a pipe no one reads from is
//   refused rather than waited for.
// The temporary file carries the writing process's number: a write to the same target removes
// those that processes which no longer run left behind. On failure (EFileError, Polish, naming
// the file and the reason, a full disk as such) the previous file is untouched and no temporary
// file is left.
void WriteOutputSafely(const std::string& path, std::string_view content, const OutputOptions& options = {});

// Removes the temporary files that interrupted saves of the file left beside it (this program's
// own, by their names). Only to be called while the file's lock is held.
void RemoveStaleTemporaries(const std::string& resolvedPath);

}  // namespace wzt
