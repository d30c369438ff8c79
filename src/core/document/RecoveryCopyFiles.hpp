#pragma once
#include "core/document/DiskState.hpp"
#include "core/document/DocumentError.hpp"
#include "core/document/FileLock.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace wzt {

// Where the application of a recovery copy came from.
struct RecoveryOrigin {
  std::string FileName;        // the application's own file, absolute; empty for one never saved
  std::int64_t WrittenAt = 0;  // when the copy was written, seconds since 1970
  DiskState Disk;              // the file as the session that wrote the copy had loaded or saved it
};

// A recovery copy read back: the whole application, as a save writes it, and its origin.
struct RecoveryCopy {
  RecoveryOrigin Origin;
  std::string Application;
  // A name an older copy recorded without its folder: the folder it meant is not known, so the
  // application comes back without a file (saving asks for one) and this name is only told.
  std::string NameWithoutFolder;
};

// A copy that cannot be restored (damaged, or written by another version of the program); the
// Polish message says why.
class ERecoveryRefused : public EDocumentError {
 public:
  using EDocumentError::EDocumentError;
};

// The file extension of recovery copies.
inline constexpr std::string_view kRecoveryCopyExtension = ".odzysk";

// A recovery copy of the application text (as TDocument::SnapshotApplication gives it, joined): the
// application inside an element that names its origin and the program's version. The file name
// is recorded absolute and canonical (CanonicalFileName), so that a copy restored by a program
// started in another working folder still saves to the file it came from.
std::string ComposeRecoveryCopy(const RecoveryOrigin& origin, std::string_view application);

// Reads a copy back. Refuses, with ERecoveryRefused, a copy that is not well-formed, lacks its
// origin or its application, whose application does not match its own checksum, or that another
// version of the program wrote.
RecoveryCopy ReadRecoveryCopy(std::string_view bytes);

// The absolute path of a file with every symbolic link and "." or ".." resolved; for a file
// that does not exist (any more), its folder resolved so and its own name kept. Empty stays empty.
std::string CanonicalFileName(const std::string& path);

// Recovery copies hold personal data: their folder is for the user alone (0700), and so are the
// copies and their lock files (0600), whatever the umask.
//
// Makes the folder (and any missing parent) and gives it to the user alone, also when an
// earlier version made it open to others. Throws EFileError when it cannot be made.
void MakePrivateFolder(const std::string& folder);
// Writes a copy safely (WriteFileSafely) into its private folder, readable by the user alone.
void WriteRecoveryCopy(const std::string& path, std::string_view copy, bool lockHeld);
// Takes the lock of a copy (FileLock::Acquire) and makes its lock file the user's alone.
FileLock LockRecoveryCopy(const std::string& path);
// Removes the lock files in a copies' folder whose copy is gone and whose holder ended without
// removing them (a program killed after its copy was saved or discarded). Locks of running
// programs stay.
void RemoveAbandonedLocks(const std::string& folder);

}  // namespace wzt
