/*
 * Turns a task's cost table and summary table into one spreadsheet sheet and writes it as a
 * workbook. BudgetSheetBuilder fills the sheet top to bottom in a fixed order, first locating the
 * sheet row of the totals, because the category shares point at it. While writing cost rows it
 * records which sheet rows each heading and the totals add up, then writes those sums as relative
 * SUM formulas caching the grid's amounts. Each stage steps the shared progress, and
 * ExportBudgetToExcel wraps the run in ProgressRun so the progress is finished even when something
 * throws.
 */
#include "core/export/BudgetExport.hpp"

#include "core/budget/BudgetGrid.hpp"
#include "core/budget/BudgetRecompute.hpp"
#include "core/budget/BudgetRules.hpp"
#include "core/export/ExportError.hpp"
#include "core/export/NumberFormat.hpp"
#include "core/export/XlsxFile.hpp"
#include "core/text/CharSets.hpp"
#include "core/text/Format.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace wzt {
namespace {

// Sheet columns A … I.
constexpr int kColA = 1;
constexpr int kColB = 2;
constexpr int kColC = 3;
constexpr int kColD = 4;
constexpr int kColE = 5;
constexpr int kColF = 6;
constexpr int kColG = 7;
constexpr int kColI = 9;
constexpr int kLastCol = kColI;
// The sheet column of a column of the cost table.
constexpr int SheetColumn(int gridCol) { return gridCol + 1; }

constexpr int kHeaderRow = 6;  // the table header takes rows 6 to 8
constexpr int kColumnNumbersRow = 8;
constexpr int kFirstBudgetRow = 9;
// Print titles repeat from the spacer row 5 through the column numbers row 8 on every page.
constexpr int kFirstPrintTitleRow = 5;
constexpr int kShareDecimals = 12;  // of the cached share, more than a double shows

constexpr std::string_view kTotalsText = "Razem (całkowite koszty kwalifikowalne zadania)";

// A range on one row from firstCol to lastCol; Column below is one column from firstRow to
// lastRow.
SheetRange Span(int row, int firstCol, int lastCol) { return {row, firstCol, row, lastCol}; }
SheetRange Column(int col, int firstRow, int lastRow) { return {firstRow, col, lastRow, col}; }

StyleEdit GreyTexture() { return HalfGreyFill(PaletteColor::Grey25); }

// How a row of the cost table is written: headings by the structure the budget builds (a
// category "1." is a top-level heading, a sub-category "1.1" a sub-heading).
enum class ExportRow { TopHeading, SubHeading, Item, Totals };

ExportRow KindOf(const TStringGridEx& costs, int row) {
  // Item and Other both export as items, so any row that is neither heading nor total gets its
  // amounts written in G to I.
  switch (ClassifyBudgetRow(costs, row)) {
    case BudgetRowKind::Category:
      return ExportRow::TopHeading;
    case BudgetRowKind::SubCategory:
      return ExportRow::SubHeading;
    case BudgetRowKind::Total:
      return ExportRow::Totals;
    case BudgetRowKind::Item:
    case BudgetRowKind::Other:
      break;
  }
  return ExportRow::Item;
}

bool IsHeading(ExportRow kind) { return kind == ExportRow::TopHeading || kind == ExportRow::SubHeading; }

// A row that is no heading and where nothing can be or has been typed is not exported.
bool IsLeftOut(const TStringGridEx& costs, int row) {
  // Headings and the totals row are always exported; only item rows are tested.
  if (KindOf(costs, row) != ExportRow::Item) return false;
  // Only the columns from kCostNameColumn up to kBudgetColumns are looked at.
  for (int col = kCostNameColumn; col < kBudgetColumns; ++col) {
    const TCell& cell = costs.ReadCell(col, row);
    if (!cell.ReadOnly() && !cell.IsEmpty()) return false;
  }
  return true;
}

// The amount of a money cell ("(Nie dotyczy)" is 0); nothing for another cell or a text that is
// no amount.
std::optional<Decimal> MoneyIn(const TStringGridEx& grid, int col, int row) {
  const TCell& cell = grid.ReadCell(col, row);
  if (cell.Kind() != CellKind::Cash) return std::nullopt;
  try {
    return cell.GetCash();
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}
// Used for cached formula values, where a missing amount is cached as 0.
Decimal MoneyOr0(const TStringGridEx& grid, int col, int row) { return MoneyIn(grid, col, row).value_or(Decimal()); }

// "R[2]C,R[5]C:R[7]C": the rows relative to row, runs of neighbouring rows as one range.
std::string RelativeRowList(const std::vector<int>& rows, int row) {
  std::string list;
  // Runs are found only between neighbours in the vector, so the rows must be ascending; callers
  // push them as they write downwards.
  for (std::size_t first = 0; first < rows.size();) {
    std::size_t last = first;
    while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1) ++last;
    if (!list.empty()) list += ',';
    list += FormatText("R[%d]C", {rows[first] - row});
    if (last > first) list += FormatText(":R[%d]C", {rows[last] - row});
    first = last + 1;
  }
  return list;
}

// A heading whose sum is written once the rows it adds up are known.
struct OpenHeading {
  int Row = 0;      // in the sheet
  int GridRow = 0;  // in the cost table
  // Sheet rows that the heading adds up, ascending in the order they were written.
  std::vector<int> Parts;
};

// Builds one sheet from a BudgetExportSource; used only through Build.
class BudgetSheetBuilder {
 public:
  BudgetSheetBuilder(const BudgetExportSource& source, ExportProgress& progress)
      : source_(source), costs_(source.Costs), progress_(progress) {}

  // The order matters: FindTotalsRow sets the totals rows that WriteShare and WriteTotalsRow read,
  // and WriteRevenueRows sets lastRow_, which DrawTableBorders and WriteSummary start from.
  Sheet Build() {
    sheet_.SetName("Budżet");
    WriteTitleBlock();
    WriteTableHeader();
    totalsGridRow_ = FindTotalsRow();
    WriteCostRows();
    WriteTotalsRow();
    WriteRevenueRows();
    DrawTableBorders();
    WriteSummary();
    SetUpPage();
    return std::move(sheet_);
  }

 private:
  void WriteTitleBlock() {
    // Rows 1, 3 and 4 are merged across A to I; rows 2 and 5 are six-point spacers.
    WriteTitleLine(1, "Załącznik nr 5 do wniosku: " + source_.FileName, {Centered(), Bold(), FontSize(11)}, 16);
    sheet_.SetRowHeight(2, 6);
    WriteTitleLine(3,
                   FormatText("Budżet zadania - kalkulacja wydatków kwalifikowalnych zadania realizowanego w %s",
                              {source_.Period}),
                   {Align(HorizontalAlign::Center), Bold(), FontSize(11)}, 16);
    WriteTitleLine(4, source_.TaskCaption, {Wrapped(), Centered(), FontSize(10)}, 26);
    sheet_.SetRowHeight(5, 6);
    // One progress step covers the whole title block.
    progress_.Step();
  }

  void WriteTitleLine(int row, const std::string& text, std::initializer_list<StyleEdit> look, double height) {
    sheet_.Merge(Span(row, kColA, kLastCol));
    sheet_.SetText(row, kColA, text);
    sheet_.Format(Span(row, kColA, kLastCol), look);
    sheet_.SetRowHeight(row, height);
  }

  void WriteTableHeader() {
    // Rows 6 to 8 across A to I: titles in rows 6 and 7, column numbers in row 8.
    const SheetRange header{kHeaderRow, kColA, kColumnNumbersRow, kLastCol};
    sheet_.Format(header, {Wrapped(), Centered(), FontSize(10), GreyTexture()});
    sheet_.SetRowHeight(kHeaderRow, 25);
    sheet_.SetRowHeight(kHeaderRow + 1, 40);
    sheet_.SetBorders(header, kEdgeBottom, BorderLine::Thick);
    sheet_.SetBorders(header, kInsideVertical | kInsideHorizontal, BorderLine::Thin);
    const std::string_view titles[] = {
        "L.p.", "Rodzaje kosztów kwalifikowalnych", "Kalkulacja kosztu",
        "Rodzaj dokumentu rozliczeniowego, który będzie potwierdzać  poniesione koszty",
        "Procentowy udział sumy kosztów danej kategorii, finansowanych ze środków DORVA, do łącznej wysokości kwoty "
        "wnioskowanego dofinansowania zadania"};
    for (int col = kColA; col <= kColE; ++col) {
      sheet_.Merge(Column(col, kHeaderRow, kHeaderRow + 1));
      sheet_.SetText(kHeaderRow, col, titles[col - kColA]);
    }
    sheet_.Format(Span(kHeaderRow, kColA, kColB), {Bold()});
    sheet_.Merge(Span(kHeaderRow, kColF, kColI));
    sheet_.SetText(kHeaderRow, kColF, FormatText("Wartość kosztów kwalifikowalnych w %s (w zł)", {source_.Period}));
    sheet_.Format(Span(kHeaderRow, kColF, kColI), {SolidFill(PaletteColor::LightTurquoise)});
    const std::string_view valueTitles[] = {"Ogółem", "ze środków DORVA", "Wkład własny Wnioskodawcy - finansowy",
                                            "Wkład własny Wnioskodawcy - niefinansowy"};
    for (int col = kColF; col <= kColI; ++col) sheet_.SetText(kHeaderRow + 1, col, valueTitles[col - kColF]);
    for (int col = kColA; col <= kLastCol; ++col) {
      // Row 8 numbers the columns "1." to "9.".
      sheet_.SetText(kColumnNumbersRow, col, std::to_string(col) + ".");
      // Widths follow the grid column one to the left, divided by 6 and rounded up: a grid column
      // 100 wide gives 17.
      sheet_.SetColumnWidth(col, std::ceil(costs_.ColWidth(col - 1) / 6.0));
    }
    // The title rows of the cost table are the header.
    for (int row = 0; row < kBudgetTitleRows; ++row) progress_.Step();
  }

  // The grid row of the total; its sheet row goes to totalsRow_.
  int FindTotalsRow() {
    // Counts sheet rows exactly as WriteCostRows does, skipping left-out rows, so totalsRow_ is
    // where the totals row will land: with four exported rows before the total, totalsRow_ is 13.
    int sheetRow = kFirstBudgetRow;
    for (int row = kBudgetTitleRows; row < costs_.RowCount(); ++row) {
      if (KindOf(costs_, row) == ExportRow::Totals) {
        totalsRow_ = sheetRow;
        return row;
      }
      if (!IsLeftOut(costs_, row)) ++sheetRow;
    }
    // A table without a total row cannot be exported; ExportFailureText recognises this message
    // and explains it.
    throw EExportError(std::string(kNoTotalsRowMessage));
  }

  // L.p., name, calculation and settlement document, as every exported row has them.
  void WriteLeadingCells(int row, int gridRow, ExportRow kind) {
    const bool heading = IsHeading(kind);
    // Sheet rows are two points taller than their grid rows.
    sheet_.SetRowHeight(row, costs_.RowHeight(gridRow) + 2);
    sheet_.Format(CellRange(row, kColA),
                  {NumberFormat(kSheetTextFormat), Align(HorizontalAlign::Center), Align(VerticalAlign::Top)});
    if (heading) sheet_.Format(CellRange(row, kColA), {Bold(), FontSize(9), GreyTexture()});
    sheet_.SetText(row, kColA, costs_.Cells(kNumberColumn, gridRow));

    sheet_.Format(CellRange(row, kColB), {Wrapped(), Align(HorizontalAlign::Left), Align(VerticalAlign::Top)});
    if (heading) {
      // Tan marks a category, light green a sub-category.
      const PaletteColor color = kind == ExportRow::TopHeading ? PaletteColor::Tan : PaletteColor::LightGreen;
      sheet_.Format(CellRange(row, kColB), {Bold(), FontSize(9), SolidFill(color)});
    }
    sheet_.SetText(row, kColB, costs_.Cells(kCostNameColumn, gridRow));

    const SheetRange details = Span(row, kColC, kColD);
    sheet_.Format(details, {NumberFormat(kSheetTextFormat), Wrapped()});
    if (heading)
      sheet_.Format(details, {GreyTexture(), Centered()});
    else
      sheet_.Format(details, {Align(HorizontalAlign::Left), Align(VerticalAlign::Top)});
    // Grid columns 2 and 3, the calculation and the settlement document, go to C and D.
    for (int gridCol : {2, 3}) sheet_.SetText(row, SheetColumn(gridCol), costs_.Cells(gridCol, gridRow));
  }

  // The sum of the given rows of a column, or 0 when there are none.
  void WriteSumOfRows(int row, int col, const std::vector<int>& rows, const Decimal& cached) {
    // With no rows to add, a plain 0 is written instead of an empty SUM.
    if (rows.empty())
      sheet_.SetNumber(row, col, Decimal());
    else
      sheet_.SetFormula(row, col, "=SUM(" + RelativeRowList(rows, row) + ")", cached);
  }

  // G … I of a heading add up the rows collected under it.
  void CloseSubtotal(const std::optional<OpenHeading>& heading) {
    // Nothing is open before the first heading of its level.
    if (!heading) return;
    for (int col = kColG; col <= kColI; ++col)
      WriteSumOfRows(heading->Row, col, heading->Parts, MoneyOr0(costs_, col - 1, heading->GridRow));
  }

  // E of a category: its share of the requested funding, merged down to the next category.
  void WriteShare(int row, int gridRow) {
    // Closes the previous category's share: its E cell is merged down to the row above this
    // category.
    MergeShareColumn(row - 1);
    shareRow_ = row;
    const SheetRange share = CellRange(row, kColE);
    sheet_.Format(share, {GreyTexture(), Centered(), Wrapped(false)});
    // A category whose number does not carry a share gets the text of grid column 3 in E instead
    // of a formula.
    if (!CarriesShare(costs_.Cells(kNumberColumn, gridRow))) {
      sheet_.Format(share, {NumberFormat(kSheetTextFormat)});
      sheet_.SetText(row, kColE, costs_.Cells(3, gridRow));
      return;
    }
    // The fund's amount of the category over the fund's total; 0 while nothing is requested, as
    // the budget page shows it.
    sheet_.Format(share, {NumberFormat(kSheetShareFormat)});
    const Decimal total = MoneyOr0(costs_, kFundColumn, totalsGridRow_);
    const Decimal cached =
        total.IsZero() ? Decimal() : Decimal::Quotient(MoneyOr0(costs_, kFundColumn, gridRow), total, kShareDecimals);
    const int toTotal = totalsRow_ - row;
    // C[2] from E is G, the fund column; with the category at row 9 and the totals at row 30 the
    // formula is =IF(R[21]C[2]=0,0,RC[2]/R[21]C[2]).
    sheet_.SetFormula(row, kColE, FormatText("=IF(R[%d]C[2]=0,0,RC[2]/R[%d]C[2])", {toTotal, toTotal}), cached);
  }

  void MergeShareColumn(int lastRow) {
    if (shareRow_ > 0) sheet_.Merge(Column(kColE, shareRow_, lastRow));
  }

  void WriteCostRows() {
    std::optional<OpenHeading> category;
    std::optional<OpenHeading> subCategory;
    int row = kFirstBudgetRow;
    // Every grid row up to the total steps the progress, skipped rows included, because Step sits
    // in the loop's increment and runs after continue.
    for (int gridRow = kBudgetTitleRows; gridRow < totalsGridRow_; ++gridRow, progress_.Step()) {
      if (IsLeftOut(costs_, gridRow)) continue;
      const ExportRow kind = KindOf(costs_, gridRow);
      WriteLeadingCells(row, gridRow, kind);
      if (kind == ExportRow::TopHeading) WriteShare(row, gridRow);
      WriteCostAmounts(row, gridRow, kind);
      if (kind == ExportRow::TopHeading) {
        // Categories feed the totals row, sub-headings feed their category, and items feed only
        // the open sub-heading.
        grandTotalRows_.push_back(row);
        // A new category closes the previous one, whose sub-heading rows are all known by now.
        CloseSubtotal(category);
        category = OpenHeading{row, gridRow, {}};
      } else if (kind == ExportRow::SubHeading) {
        if (category) category->Parts.push_back(row);
        CloseSubtotal(subCategory);
        subCategory = OpenHeading{row, gridRow, {}};
      } else if (subCategory) {
        subCategory->Parts.push_back(row);
      }
      ++row;
    }
    // After the loop the last category and sub-category are closed and the last share is merged
    // down to the last cost row.
    CloseSubtotal(category);
    CloseSubtotal(subCategory);
    MergeShareColumn(row - 1);
  }

  // F adds up G … I; items carry their amounts, headings get their subtotals when closed.
  void WriteCostAmounts(int row, int gridRow, ExportRow kind) {
    sheet_.Format(Span(row, kColF, kColI), {NumberFormat(kSheetMoneyFormat), Wrapped(false),
                                            Align(HorizontalAlign::Right), Align(VerticalAlign::Top)});
    sheet_.Format(CellRange(row, kColF), {GreyTexture()});
    if (IsHeading(kind)) sheet_.Format(Span(row, kColG, kColI), {GreyTexture()});
    sheet_.SetFormula(row, kColF, "=SUM(RC[1]:RC[3])", MoneyOr0(costs_, kCostTotalColumn, gridRow));
    if (kind != ExportRow::Item) return;
    for (int col = kColG; col <= kColI; ++col)
      if (const auto amount = MoneyIn(costs_, col - 1, gridRow)) sheet_.SetNumber(row, col, *amount);
  }

  void WriteTotalsRow() {
    const int row = totalsRow_;
    sheet_.Merge(Span(row, kColA, kColE));
    sheet_.SetText(row, kColA, kTotalsText);
    sheet_.Format(Span(row, kColA, kColE), {Bold(), FontSize(11), SolidFill(PaletteColor::LightTurquoise)});
    sheet_.SetRowHeight(row, 16);
    // The money format is given here too: a spreadsheet program would carry it over from the cells
    // the sums read.
    sheet_.Format(Span(row, kColF, kColI),
                  {Wrapped(), Bold(), FontSize(11), HalfGreyFill(PaletteColor::Grey50), Align(HorizontalAlign::Right),
                   Align(VerticalAlign::Top), NumberFormat(kSheetMoneyFormat)});
    sheet_.SetFormula(row, kColF, "=SUM(RC[1]:RC[3])", MoneyOr0(costs_, kCostTotalColumn, totalsGridRow_));
    for (int col = kColG; col <= kColI; ++col)
      WriteSumOfRows(row, col, grandTotalRows_, MoneyOr0(costs_, col - 1, totalsGridRow_));
    progress_.Step();
  }

  void WriteRevenueRows() {
    std::optional<OpenHeading> category;
    auto close = [&] {
      if (category)
        WriteSumOfRows(category->Row, kColF, category->Parts, MoneyOr0(costs_, kCostTotalColumn, category->GridRow));
    };
    int row = totalsRow_ + 1;
    for (int gridRow = totalsGridRow_ + 1; gridRow < costs_.RowCount(); ++gridRow, progress_.Step()) {
      if (IsLeftOut(costs_, gridRow)) continue;
      const ExportRow kind = KindOf(costs_, gridRow);
      WriteLeadingCells(row, gridRow, kind);
      sheet_.Format(CellRange(row, kColF),
                    {NumberFormat(kSheetMoneyFormat), Align(HorizontalAlign::Right), Align(VerticalAlign::Top)});
      if (IsHeading(kind)) sheet_.Format(CellRange(row, kColF), {GreyTexture()});
      sheet_.Format(Span(row, kColG, kColI), {GreyTexture(), Align(HorizontalAlign::Center)});
      if (kind == ExportRow::TopHeading) {
        close();
        category = OpenHeading{row, gridRow, {}};
      } else if (kind == ExportRow::Item) {
        if (const auto amount = MoneyIn(costs_, kCostTotalColumn, gridRow)) sheet_.SetNumber(row, kColF, *amount);
        if (category) category->Parts.push_back(row);
      }
      ++row;
    }
    close();
    // With no revenue rows lastRow_ is the totals row.
    lastRow_ = row - 1;
  }

  void DrawTableBorders() {
    // A thick outline from the header to the last table row, thin lines inside, medium lines
    // around the totals row and right of column A.
    sheet_.SetBorders({kHeaderRow, kColA, lastRow_, kLastCol}, kOutline, BorderLine::Thick);
    sheet_.SetBorders({kFirstBudgetRow, kColA, lastRow_, kLastCol}, kInsideVertical | kInsideHorizontal,
                      BorderLine::Thin);
    sheet_.SetBorders(Span(totalsRow_, kColA, kLastCol), kEdgeTop | kEdgeBottom | kInsideVertical, BorderLine::Medium);
    sheet_.SetBorders(Column(kColA, kHeaderRow, lastRow_), kEdgeRight, BorderLine::Medium);
    progress_.Step();
  }

  void WriteSummary() {
    const TStringGridEx& summary = source_.Summary;
    sheet_.SetRowHeight(lastRow_ + 1, 10);
    // After one 10-point spacer row comes the summary header; summary grid row g goes to sheet row
    // header + g, so grid row 0 corresponds to the header written here.
    const int header = lastRow_ + 2;
    const int last = header + summary.RowCount() - 1;
    sheet_.SetText(header, kColA, "L.p.");
    sheet_.SetText(header, kColB, "Kategorie kosztów zadania");
    sheet_.SetText(header, kColD, "Kwota (w zł)");
    sheet_.SetText(header, kColE, "Uwagi");
    sheet_.Format(Span(header, kColA, kLastCol), {Centered(), GreyTexture()});
    sheet_.Format({header + 1, kColA, last, kLastCol},
                  {NumberFormat(kSheetTextFormat), Align(HorizontalAlign::Left), Align(VerticalAlign::Center)});
    sheet_.Format(Column(kColA, header, last), {Align(HorizontalAlign::Center)});
    for (int row = header; row <= last; ++row) {
      sheet_.Merge(Span(row, kColB, kColC));
      sheet_.Merge(Span(row, kColE, kLastCol));
    }
    sheet_.Format({header, kColB, last, kColC}, {Wrapped()});
    sheet_.Format({header, kColE, last, kLastCol}, {Wrapped()});
    sheet_.Format(Column(kColD, header + 1, last),
                  {NumberFormat(kSheetMoneyFormat), Wrapped(false), Align(HorizontalAlign::Right)});
    progress_.Step();
    // One step for the header above and one per data row, matching the summary's row count in
    // BudgetExportSteps.
    for (int g = 1; g < summary.RowCount(); ++g, progress_.Step()) WriteSummaryRow(header + g, g);
    sheet_.SetBorders({header, kColA, last, kLastCol}, kOutline, BorderLine::Thick);
    sheet_.SetBorders({header, kColA, last, kLastCol}, kInsideVertical | kInsideHorizontal, BorderLine::Thin);
    sheet_.SetBorders(Span(header, kColA, kLastCol), kEdgeBottom, BorderLine::Medium);
    sheet_.SetBorders({header, kColA, last, kColC}, kEdgeLeft, BorderLine::Medium);
    sheet_.Format({header, kColA, last, kColC}, {GreyTexture()});
  }

  void WriteSummaryRow(int row, int g) {
    const TStringGridEx& summary = source_.Summary;
    sheet_.SetText(row, kColA, summary.Cells(0, g));
    sheet_.SetText(row, kColB, summary.Cells(1, g));
    const Decimal amount = MoneyOr0(summary, kSummaryAmountColumn, g);
    if (g == kSummaryEligibleRow) {
      // The eligible amount is linked to the totals row: C[2] from D is F.
      sheet_.SetFormula(row, kColD, FormatText("=R[%d]C[2]", {totalsRow_ - row}), amount);
      sheet_.Format(CellRange(row, kColD), {GreyTexture()});
    } else if (g == kSummaryTotalRow) {
      // The total adds the summary amounts four and three rows above it, caching the grid's
      // amount.
      sheet_.SetFormula(row, kColD, "=R[-4]C+R[-3]C", amount);
      sheet_.Format(CellRange(row, kColD), {GreyTexture()});
    } else if (const auto typed = MoneyIn(summary, kSummaryAmountColumn, g)) {
      sheet_.SetNumber(row, kColD, *typed);
    }
    sheet_.SetText(row, kColE, summary.Cells(3, g));
  }

  void SetUpPage() {
    PageSetup& page = sheet_.Page();
    std::string fileName;
    // "&" starts a code in a header; "&&" is the character itself.
    for (char c : source_.FileName) fileName += c == '&' ? std::string("&&") : std::string(1, c);
    // A name "A&B" appears in the header as "A&&B".
    page.CenterHeader = "Budżet - " + fileName;
    // &P and &N are the page number and page count codes.
    page.CenterFooter = "Strona &P / &N";
    page.PrintGridlines = false;
    page.FirstTitleRow = kFirstPrintTitleRow;
    page.LastTitleRow = kColumnNumbersRow;
    page.CenterHorizontally = true;
    page.Landscape = true;
    // One page wide and as many pages tall as needed, up to 1000.
    page.FitPagesWide = 1;
    page.FitPagesTall = 1000;
    progress_.Step();
  }

  const BudgetExportSource& source_;
  const TStringGridEx& costs_;
  ExportProgress& progress_;
  Sheet sheet_;
  int totalsGridRow_ = 0;
  int totalsRow_ = 0;  // in the sheet
  int lastRow_ = 0;    // of the cost table in the sheet
  int shareRow_ = 0;   // of the last category's share, whose merge is still open
  std::vector<int> grandTotalRows_;
};

// Finish for the lifetime of the object.
class ProgressRun {
 public:
  // Starts the progress with the given step count; the destructor finishes it both on return and
  // when an exception leaves the scope.
  ProgressRun(ExportProgress& progress, int steps) : progress_(progress) {
    progress_.Start(kExportProgressText, steps);
  }
  ~ProgressRun() { progress_.Finish(); }
  ProgressRun(const ProgressRun&) = delete;
  ProgressRun& operator=(const ProgressRun&) = delete;

 private:
  ExportProgress& progress_;
};

}  // namespace

std::string BudgetTaskCaption(int taskNumber, std::string_view name, std::string_view title) {
  return FormatText("Zadanie %d: %s\nzatytułowane: %s", {taskNumber, name, title});
}

int BudgetExportSteps(const TStringGridEx& costs, const TStringGridEx& summary) {
  // Matches the steps Build takes: one per cost grid row across header, cost, totals and revenue
  // stages, one per summary row, and the title block, borders and page setup as the three extra
  // steps.
  return costs.RowCount() + summary.RowCount() + 3;
}

Sheet BuildBudgetSheet(const BudgetExportSource& source, ExportProgress& progress) {
  return BudgetSheetBuilder(source, progress).Build();
}

void ExportBudgetToExcel(const BudgetExportSource& source, const std::string& path, ExportProgress& progress) {
  const ProgressRun run(progress, BudgetExportSteps(source.Costs, source.Summary));
  // The sheet is built before the cells are checked, so a missing totals row fails first, with
  // EExportError.
  const Sheet sheet = BuildBudgetSheet(source, progress);
  // The workbook's formulas sum fixed columns: a table whose amounts stand elsewhere would give
  // other totals than the page shows.
  if (std::string unreadable = UnreadableBudgetCells(source.Costs, source.Summary); !unreadable.empty())
    throw EBudgetUnreadable(FormatText("Budżetu nie można wyeksportować, bo jego tabeli nie można odczytać: %s.", {unreadable}));
  std::vector<std::string> application;
  // The file name is passed to WriteXlsxFile only when the application has one.
  if (!source.FileName.empty()) application.push_back(source.FileName);
  WriteXlsxFile(sheet, path, application);
}

std::string ExportFailureText(std::string_view message) {
  std::string text(message);
  // Only the no-totals-row message gets the added explanation; any other message is returned as
  // given.
  if (message == kNoTotalsRowMessage)
    text += "\nTabela kosztów zadania nie ma wiersza sumy („Razem”), więc budżetu nie można wyeksportować; tabela "
            "w pliku wniosku jest uszkodzona.";
  return text;
}

}  // namespace wzt
