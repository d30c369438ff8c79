#pragma once
#include "core/export/Sheet.hpp"

#include <string>

namespace wzt {

// Writes the sheet as the only worksheet of a new .xlsx workbook at path. The workbook goes to a
// temporary file beside the target and is renamed over it once complete, so a failed write never
// leaves a damaged file there and never touches a file that stood there before. Throws
// EExportError with a Polish message naming the file when it cannot be written.
void WriteXlsxFile(const Sheet& sheet, const std::string& path);

}  // namespace wzt
