#pragma once
#include "core/document/DiskState.hpp"
#include "core/document/DocumentError.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace wzt {

// Where the application of a recovery copy came from.
struct RecoveryOrigin {
  std::string FileName;        // the application's own file; empty for one never saved
  std::int64_t WrittenAt = 0;  // when the copy was written, seconds since 1970
  DiskState Disk;              // the file as the session that wrote the copy had loaded or saved it
};

// A recovery copy read back: the whole application, as a save writes it, and its origin.
struct RecoveryCopy {
  RecoveryOrigin Origin;
  std::string Application;
};

// A copy that cannot be restored (damaged, or written by another version of the program); the
// Polish message says why.
class ERecoveryRefused : public EDocumentError {
 public:
  using EDocumentError::EDocumentError;
};

// The file extension of recovery copies.
inline constexpr std::string_view kRecoveryCopyExtension = ".odzysk";

// A recovery copy of the application text (as TDocument::SerializedApplication gives it): the
// application inside an element that names its origin and the program's version.
std::string ComposeRecoveryCopy(const RecoveryOrigin& origin, std::string_view application);

// Reads a copy back. Refuses, with ERecoveryRefused, a copy that is not well-formed, lacks its
// origin or its application, whose application does not match its own checksum, or that another
// version of the program wrote.
RecoveryCopy ReadRecoveryCopy(std::string_view bytes);

}  // namespace wzt
