#pragma once
#include "core/export/Sheet.hpp"

#include <memory>
#include <string>
#include <string_view>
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

// A column of a list written as a workbook: its heading, its width in characters and, for numbers,
// their format ("#,##0.00"; empty: the spreadsheet's general format).
struct ListColumn {
  std::string Heading;
  double Width = 12;
  std::string NumberFormat;
};

// A list, a heading row and rows of texts and numbers, as the only worksheet of a new workbook:
// numbers stay numbers, the heading row is bold, frozen and carries an autofilter over every row.
// libxlsxwriter writes each row away as the next one comes (its constant-memory mode) into an
// anonymous temporary file, so memory does not grow with the rows; EExportError names the target.
class XlsxListWriter {
 public:
  XlsxListWriter(std::string_view sheetName, std::vector<ListColumn> columns, std::string path);
  ~XlsxListWriter();
  XlsxListWriter(const XlsxListWriter&) = delete;
  XlsxListWriter& operator=(const XlsxListWriter&) = delete;

  void Add(const std::vector<SheetValue>& row);
  // The finished workbook's bytes; nothing can be added after.
  std::string Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace wzt
