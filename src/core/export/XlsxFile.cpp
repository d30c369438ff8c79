/*
 * Writes a Sheet, or a list streamed row by row, as an xlsx workbook through libxlsxwriter, and
 * returns or saves its bytes. The library writes to a named file, so each workbook goes into an
 * AnonymousFile in the temporary folder and is read back after workbook_close has packaged it. For
 * a Sheet, WriteWorkbook adds one worksheet and FormatCache builds one library format per distinct
 * style and border combination. XlsxListWriter keeps an open workbook in State across its
 * constructor, Add calls and Finish. Library calls run under QuietStandardError, and failures
 * become EExportError with Polish text.
 */
#include "core/export/XlsxFile.hpp"

#include "core/document/SafeFile.hpp"
#include "core/export/ExportError.hpp"
#include "core/text/FileIO.hpp"
#include "core/text/Format.hpp"

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <set>
#include <unistd.h>
#include <utility>

namespace wzt {
namespace {

lxw_format_borders LxwBorder(BorderLine line) {
  switch (line) {
    case BorderLine::None:
      return LXW_BORDER_NONE;
    case BorderLine::Thin:
      return LXW_BORDER_THIN;
    case BorderLine::Medium:
      return LXW_BORDER_MEDIUM;
    case BorderLine::Thick:
      return LXW_BORDER_THICK;
  }
  return LXW_BORDER_NONE;
}

lxw_format_alignments LxwAlign(HorizontalAlign align) {
  switch (align) {
    case HorizontalAlign::General:
      return LXW_ALIGN_NONE;
    case HorizontalAlign::Left:
      return LXW_ALIGN_LEFT;
    case HorizontalAlign::Center:
      return LXW_ALIGN_CENTER;
    case HorizontalAlign::Right:
      return LXW_ALIGN_RIGHT;
  }
  return LXW_ALIGN_NONE;
}

lxw_format_alignments LxwAlign(VerticalAlign align) {
  switch (align) {
    case VerticalAlign::Bottom:
      return LXW_ALIGN_VERTICAL_BOTTOM;
    case VerticalAlign::Top:
      return LXW_ALIGN_VERTICAL_TOP;
    case VerticalAlign::Center:
      return LXW_ALIGN_VERTICAL_CENTER;
  }
  return LXW_ALIGN_VERTICAL_BOTTOM;
}

// Everything a cell's format says; cells that look the same share one format of the workbook.
struct FormatKey {
  SheetCellStyle Style;
  CellBorders Borders;
  friend auto operator<=>(const FormatKey&, const FormatKey&) = default;
};

class FormatCache {
 public:
  explicit FormatCache(lxw_workbook* workbook) : workbook_(workbook) {}

  lxw_format* For(const FormatKey& key) {
    // A cell with the default style and no borders gets no format at all, which means the
    // library's default.
    if (key == FormatKey{}) return nullptr;
    // nullptr is inserted first, so when Make fails, nullptr is cached for that key and the format
    // is not attempted again.
    auto [found, added] = formats_.try_emplace(key, nullptr);
    if (added) found->second = Make(key);
    return found->second;
  }

 private:
  lxw_format* Make(const FormatKey& key) {
    lxw_format* format = workbook_add_format(workbook_);
    if (!format) return nullptr;
    const SheetCellStyle& style = key.Style;
    if (style.Bold) format_set_bold(format);
    // Font size and both alignments are set on every format, default values included.
    // format_set_align takes the horizontal and the vertical value in separate calls.
    format_set_font_size(format, style.FontSize);
    format_set_align(format, LxwAlign(style.Horizontal));
    format_set_align(format, LxwAlign(style.Vertical));
    if (style.Wrap) format_set_text_wrap(format);
    if (!style.NumberFormat.empty()) format_set_num_format(format, style.NumberFormat.c_str());
    if (style.Pattern == FillPattern::Solid) {
      format_set_pattern(format, LXW_PATTERN_SOLID);
      format_set_bg_color(format, PaletteRgb(style.Interior));
    } else if (style.Pattern == FillPattern::HalfGrey) {
      format_set_pattern(format, LXW_PATTERN_MEDIUM_GRAY);
      format_set_bg_color(format, PaletteRgb(style.Interior));
      format_set_fg_color(format, PaletteRgb(style.PatternColor));
    }
    format_set_left(format, LxwBorder(key.Borders.Left));
    format_set_right(format, LxwBorder(key.Borders.Right));
    format_set_top(format, LxwBorder(key.Borders.Top));
    format_set_bottom(format, LxwBorder(key.Borders.Bottom));
    return format;
  }

  lxw_workbook* workbook_;
  std::map<FormatKey, lxw_format*> formats_;
};

// Rows and columns of the library count from 0.
lxw_row_t LxwRow(int row) { return static_cast<lxw_row_t>(row - 1); }
// Row 1 and column 1 become library row 0 and column 0.
lxw_col_t LxwCol(int col) { return static_cast<lxw_col_t>(col - 1); }

// A workbook stores every number as a double; amounts too large for one are written as 0.
double SpreadsheetNumber(const Decimal& value) { return value.ToDouble().value_or(0); }

// A failure of one cell or setting is left as it is: the rest of the sheet is still worth having.
void WriteValue(lxw_worksheet* worksheet, int row, int col, const SheetValue& value, lxw_format* format) {
  // An empty value is written as a blank cell only when it has a format, so its fill and borders
  // show; with no format, nothing is written.
  const lxw_row_t r = LxwRow(row);
  const lxw_col_t c = LxwCol(col);
  if (const auto* text = std::get_if<std::string>(&value))
    worksheet_write_string(worksheet, r, c, text->c_str(), format);
  else if (const auto* number = std::get_if<Decimal>(&value))
    worksheet_write_number(worksheet, r, c, SpreadsheetNumber(*number), format);
  else if (const auto* formula = std::get_if<SheetFormula>(&value))
    worksheet_write_formula_num(worksheet, r, c, formula->A1.c_str(), format, SpreadsheetNumber(formula->Cached));
  else if (format)
    worksheet_write_blank(worksheet, r, c, format);
}

void WriteCells(const Sheet& sheet, lxw_worksheet* worksheet, FormatCache& formats) {
  std::set<std::pair<int, int>> positions;
  for (const auto& [position, cell] : sheet.Cells()) positions.insert(position);
  // Bordered cells are added even without a value, so an empty cell on a border still gets its
  // line.
  for (const SheetCell& cell : sheet.BorderedCells()) positions.insert({cell.Row, cell.Col});
  // A merge is declared first; its cells, written after it, keep their own formats.
  for (const SheetRange& merge : sheet.Merges())
    worksheet_merge_range(worksheet, LxwRow(merge.FirstRow), LxwCol(merge.FirstCol), LxwRow(merge.LastRow),
                          LxwCol(merge.LastCol), "", nullptr);
  static const Sheet::Cell kEmptyCell;
  for (const auto& [row, col] : positions) {
    const Sheet::Cell* cell = sheet.CellAt(row, col);
    // A bordered cell that was never assigned has no entry. The static empty cell gives it the
    // default style and no value, so its format carries only the borders.
    if (!cell) cell = &kEmptyCell;
    WriteValue(worksheet, row, col, cell->Value, formats.For({cell->Style, sheet.BordersOf(row, col)}));
  }
}

void WriteSizes(const Sheet& sheet, lxw_worksheet* worksheet) {
  // Each height and width applies to a single row or column; sizes never set keep the library's
  // default.
  for (const auto& [row, height] : sheet.RowHeights()) worksheet_set_row(worksheet, LxwRow(row), height, nullptr);
  for (const auto& [col, width] : sheet.ColumnWidths())
    worksheet_set_column(worksheet, LxwCol(col), LxwCol(col), width, nullptr);
}

void WritePageSetup(const PageSetup& page, lxw_worksheet* worksheet) {
  // "&C" places the text in the centre section of the header or footer.
  if (!page.CenterHeader.empty()) worksheet_set_header(worksheet, ("&C" + page.CenterHeader).c_str());
  if (!page.CenterFooter.empty()) worksheet_set_footer(worksheet, ("&C" + page.CenterFooter).c_str());
  // When PrintGridlines is false, the lines show on screen but are not printed.
  worksheet_gridlines(worksheet, page.PrintGridlines ? LXW_SHOW_ALL_GRIDLINES : LXW_SHOW_SCREEN_GRIDLINES);
  // Runs only when a first title row is given; the last title row is passed as stored.
  if (page.FirstTitleRow > 0) worksheet_repeat_rows(worksheet, LxwRow(page.FirstTitleRow), LxwRow(page.LastTitleRow));
  if (page.CenterHorizontally) worksheet_center_horizontally(worksheet);
  if (page.Landscape) worksheet_set_landscape(worksheet);
  // The fund takes printouts on A4, whatever the spreadsheet program's own default.
  constexpr uint8_t kPaperA4 = 9;
  worksheet_set_paper(worksheet, kPaperA4);
  if (page.FitPagesWide > 0 || page.FitPagesTall > 0)
    worksheet_fit_to_pages(worksheet, static_cast<uint16_t>(page.FitPagesWide),
                           static_cast<uint16_t>(page.FitPagesTall));
}

// Keeps what libxlsxwriter prints on the standard error ("[ERROR][./src/packager.c:...]", in
// English) from the user while it lives; its failures are reported in Polish from their codes.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(::dup(STDERR_FILENO)) {
    // Flushing before the switch sends anything already buffered to the real standard error. If
    // dup failed, nothing is redirected, and the destructor then leaves the standard error alone.
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardError() {
    // This flush sends the library's buffered messages to /dev/null before the saved descriptor is
    // put back.
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

[[noreturn]] void CannotPrepare(const std::string& path, int error) {
  throw EExportError(FormatText("Nie można przygotować arkusza dla pliku „%s”: %s.",
                                {path, error ? SystemErrorText(error) : std::string("błąd biblioteki arkuszy")}));
}

// A file no other name leads to, in the system's folder for temporary files, and a name under
// which libxlsxwriter opens it again: nothing is left behind whenever the program ends.
class AnonymousFile {
 public:
  explicit AnonymousFile(const std::string& target) {
    const char* folder = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkostemp replaces the six X with a unique suffix and opens
    // the new file.
    std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/wzt-arkusz-XXXXXX";
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) CannotPrepare(target, errno);
    name_ = "/proc/self/fd/" + std::to_string(fd_);
    // When the /proc path is writable, the real name is removed at once. The file then lives only
    // through fd_ and that path, which reopens the same file for as long as fd_ is open.
    if (::access(name_.c_str(), W_OK) == 0) {
      ::unlink(pattern.c_str());
    } else {
      name_ = pattern;  // no /proc: the name stays until the file is read
    }
  }
  ~AnonymousFile() {
    ::close(fd_);
    // Only a real name in the temporary folder is unlinked; the /proc name disappears with close.
    if (name_.rfind("/proc/", 0) != 0) ::unlink(name_.c_str());
  }
  AnonymousFile(const AnonymousFile&) = delete;
  AnonymousFile& operator=(const AnonymousFile&) = delete;

  const std::string& Name() const { return name_; }
  // Everything written to the file under its name.
  std::string Content(const std::string& target) const {
    std::string bytes;
    char block[1 << 16];
    for (off_t offset = 0;;) {
      // pread reads from an explicit offset, so the file position left by the library does not
      // matter. A read cut short by a signal is retried, and reading stops at the end of the file.
      const ssize_t got = ::pread(fd_, block, sizeof block, offset);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) CannotPrepare(target, errno);
      if (got == 0) return bytes;
      bytes.append(block, static_cast<std::size_t>(got));
      offset += got;
    }
  }

 private:
  int fd_ = -1;
  std::string name_;
};

// The workbook as libxlsxwriter writes it into the file named file; messages name the target.
void WriteWorkbook(const Sheet& sheet, const std::string& file, const std::string& path) {
  const QuietStandardError quiet;
  lxw_workbook* workbook = workbook_new(file.c_str());
  if (!workbook) throw EExportError(std::string(kNoWorkbookMessage));
  // A name the library refuses is retried under the default name. Even without any worksheet, the
  // workbook is still closed.
  lxw_worksheet* worksheet = workbook_add_worksheet(workbook, sheet.Name().empty() ? nullptr : sheet.Name().c_str());
  if (!worksheet) worksheet = workbook_add_worksheet(workbook, nullptr);
  if (worksheet) {
    FormatCache formats(workbook);
    WriteCells(sheet, worksheet, formats);
    WriteSizes(sheet, worksheet);
    WritePageSetup(sheet.Page(), worksheet);
  }
  // errno is cleared so that a failure with no system cause reaches CannotPrepare as 0.
  errno = 0;
  if (workbook_close(workbook) != LXW_NO_ERROR) CannotPrepare(path, errno);
}

lxw_format* NumberFormatOf(lxw_workbook* workbook, const std::string& numberFormat) {
  // An empty number format gives nullptr, so the column keeps the general format.
  if (numberFormat.empty()) return nullptr;
  lxw_format* format = workbook_add_format(workbook);
  if (format) format_set_num_format(format, numberFormat.c_str());
  return format;
}

void WriteListHeading(lxw_workbook* workbook, lxw_worksheet* worksheet, const std::vector<ListColumn>& columns) {
  lxw_format* bold = workbook_add_format(workbook);
  if (bold) format_set_bold(bold);
  for (std::size_t col = 0; col < columns.size(); ++col) {
    const auto c = static_cast<lxw_col_t>(col);
    worksheet_set_column(worksheet, c, c, columns[col].Width, nullptr);
    worksheet_write_string(worksheet, 0, c, columns[col].Heading.c_str(), bold);
  }
  // Freezing below row 0 keeps the heading in view while scrolling.
  worksheet_freeze_panes(worksheet, 1, 0);
}

}  // namespace

struct XlsxListWriter::State {
  State(const std::string& target, std::vector<ListColumn> listColumns)
      : file(target), path(target), columns(std::move(listColumns)) {}
  // Members are built in declaration order, so the anonymous file exists before the workbook opens
  // it by name.
  AnonymousFile file;
  std::string path;
  std::vector<ListColumn> columns;
  lxw_workbook* workbook = nullptr;
  lxw_worksheet* worksheet = nullptr;
  std::vector<lxw_format*> numberFormats;
  int rows = 0;
};

XlsxListWriter::XlsxListWriter(std::string_view sheetName, std::vector<ListColumn> columns, std::string path)
    : state_(std::make_unique<State>(path, std::move(columns))) {
  const QuietStandardError quiet;
  lxw_workbook_options options{};
  // In constant-memory mode the library writes rows out as it goes and needs them in increasing
  // order; Add keeps that order by counting rows upward.
  options.constant_memory = LXW_TRUE;
  state_->workbook = workbook_new_opt(state_->file.Name().c_str(), &options);
  if (!state_->workbook) CannotPrepare(state_->path, errno);
  const std::string name(sheetName);
  state_->worksheet = workbook_add_worksheet(state_->workbook, name.empty() ? nullptr : name.c_str());
  // Without a worksheet, Add still counts rows but writes nothing, and Finish still closes the
  // workbook.
  if (!state_->worksheet) return;
  WriteListHeading(state_->workbook, state_->worksheet, state_->columns);
  for (const ListColumn& column : state_->columns)
    state_->numberFormats.push_back(NumberFormatOf(state_->workbook, column.NumberFormat));
}

XlsxListWriter::~XlsxListWriter() {
  if (!state_ || !state_->workbook) return;
  const QuietStandardError quiet;
  // Runs only when Finish was not reached, because Finish clears the pointer before closing.
  workbook_close(state_->workbook);  // unfinished: the anonymous file goes with it
}

void XlsxListWriter::Add(const std::vector<SheetValue>& row) {
  // The row is counted before it is written. The first Add makes rows 1 and writes to sheet row 2
  // (library row 1), under the heading. Values past the last column are dropped, and missing
  // values leave their cells empty.
  ++state_->rows;
  if (!state_->worksheet) return;
  const QuietStandardError quiet;
  for (std::size_t col = 0; col < row.size() && col < state_->columns.size(); ++col)
    WriteValue(state_->worksheet, state_->rows + 1, static_cast<int>(col) + 1, row[col], state_->numberFormats[col]);
}

std::string XlsxListWriter::Finish() {
  {
    const QuietStandardError quiet;
    // The range is given in library indices, from the heading at 0 through the last data row;
    // three rows added give rows 0 to 3.
    if (state_->worksheet && !state_->columns.empty())
      worksheet_autofilter(state_->worksheet, 0, 0, static_cast<lxw_row_t>(state_->rows),
                           static_cast<lxw_col_t>(state_->columns.size() - 1));
    errno = 0;
    // The pointer is cleared before closing, so the destructor does not close the workbook again
    // even when CannotPrepare throws.
    lxw_workbook* workbook = std::exchange(state_->workbook, nullptr);
    if (workbook_close(workbook) != LXW_NO_ERROR) CannotPrepare(state_->path, errno);
  }
  // The content is read after the quiet scope ends and the workbook has been fully written and
  // closed.
  return state_->file.Content(state_->path);
}

std::string XlsxWorkbookBytes(const Sheet& sheet, const std::string& path) {
  // The file outlives WriteWorkbook so that its content can still be read afterwards.
  const AnonymousFile file(path);
  WriteWorkbook(sheet, file.Name(), path);
  return file.Content(path);
}

void WriteXlsxFile(const Sheet& sheet, const std::string& path, const std::vector<std::string>& inputs) {
  // A target that is refused is refused before the workbook is made.
  RequireOutputTarget(path, inputs);
  // The whole workbook is built in memory before WriteOutputSafely receives it together with the
  // inputs.
  WriteOutputSafely(path, XlsxWorkbookBytes(sheet, path), {.Inputs = inputs});
}

}  // namespace wzt
