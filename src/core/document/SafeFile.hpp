#pragma once
#include <string>
#include <string_view>

namespace wzt {

// The backup name of a file: the name without its extension (from the last "." of the last path
// component) followed by ".bak"; a name without extension just gets ".bak".
std::string BackupFileName(const std::string& path);

// Replaces the file at path by content so that at no moment a damaged or half-written file
// stands there: the content goes to a temporary file in the same folder and is flushed to disk;
// the previous file, if any, is kept as its backup (BackupFileName); then the temporary file is
// renamed over the target in one step. On failure the previous file is untouched, the temporary
// file is removed, and EFileError carries a Polish message naming the file.
void WriteFileSafely(const std::string& path, std::string_view content);

}  // namespace wzt
