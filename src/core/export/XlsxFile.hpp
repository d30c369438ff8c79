#pragma once
#include "core/export/Sheet.hpp"

#include <string>
#include <vector>

namespace wzt {

// The sheet as the only worksheet of a new .xlsx workbook, as bytes; libxlsxwriter writes it into
// an anonymous temporary file, so that nothing is left behind when the program is killed. Its
// messages on the standard error are kept from the user; EExportError names the target path.
std::string XlsxWorkbookBytes(const Sheet& sheet, const std::string& path);

// Writes the workbook at path as every output of the program is written (WriteOutputSafely): a
// target that is one of the inputs or an application open in a program is refused
// (EOutputRefused) before the workbook is made; a failed write (EFileError) leaves the previous
// file as it was. Both messages are Polish and name the file.
void WriteXlsxFile(const Sheet& sheet, const std::string& path, const std::vector<std::string>& inputs = {});

}  // namespace wzt
