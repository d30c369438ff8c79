#pragma once
#include "core/text/Decimal.hpp"
#include "core/export/CellReference.hpp"

#include <compare>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One worksheet as data: values and formulas, the look of every cell, merges, borders, sizes and
// the page set-up, built up range by range and then written as a file (XlsxFile.hpp).
namespace wzt {

enum class HorizontalAlign : std::uint8_t { General, Left, Center, Right };
enum class VerticalAlign : std::uint8_t { Bottom, Top, Center };
enum class FillPattern : std::uint8_t { None, Solid, HalfGrey };
enum class BorderLine : std::uint8_t { None, Thin, Medium, Thick };

// Colours of the classic spreadsheet palette, by their index there.
enum class PaletteColor : std::uint8_t {
  White = 2,
  Grey25 = 15,
  Grey50 = 16,
  LightTurquoise = 34,
  LightGreen = 35,
  Tan = 40
};
// 0xRRGGBB of a palette colour.
std::uint32_t PaletteRgb(PaletteColor color);

struct SheetCellStyle {
  bool Bold = false;
  int FontSize = 11;
  HorizontalAlign Horizontal = HorizontalAlign::General;
  VerticalAlign Vertical = VerticalAlign::Bottom;
  bool Wrap = false;
  std::string NumberFormat;  // neutral notation; empty for the general format
  FillPattern Pattern = FillPattern::None;
  PaletteColor Interior = PaletteColor::White;
  PaletteColor PatternColor = PaletteColor::White;  // the dots of a half-grey pattern
  friend auto operator<=>(const SheetCellStyle&, const SheetCellStyle&) = default;
};

struct CellBorders {
  BorderLine Left = BorderLine::None;
  BorderLine Right = BorderLine::None;
  BorderLine Top = BorderLine::None;
  BorderLine Bottom = BorderLine::None;
  friend auto operator<=>(const CellBorders&, const CellBorders&) = default;
};

struct SheetFormula {
  std::string A1;     // "=SUM(G10:I10)"
  Decimal Cached;     // the value a reader that does not recalculate shows
  friend bool operator==(const SheetFormula&, const SheetFormula&) = default;
};
// Numbers stay exact up to the file, which stores them as doubles.
using SheetValue = std::variant<std::monostate, std::string, Decimal, SheetFormula>;

struct SheetRange {
  int FirstRow = 0;
  int FirstCol = 0;
  int LastRow = 0;
  int LastCol = 0;
  friend bool operator==(const SheetRange&, const SheetRange&) = default;
};
inline SheetRange CellRange(int row, int col) { return {row, col, row, col}; }

// Edges of a range a border is drawn on.
using BorderEdges = unsigned;
inline constexpr BorderEdges kEdgeLeft = 1;
inline constexpr BorderEdges kEdgeRight = 2;
inline constexpr BorderEdges kEdgeTop = 4;
inline constexpr BorderEdges kEdgeBottom = 8;
inline constexpr BorderEdges kInsideVertical = 16;
inline constexpr BorderEdges kInsideHorizontal = 32;
inline constexpr BorderEdges kOutline = kEdgeLeft | kEdgeRight | kEdgeTop | kEdgeBottom;

struct PageSetup {
  std::string CenterHeader;  // header and footer codes ("&P" is the page number)
  std::string CenterFooter;
  bool PrintGridlines = false;
  int FirstTitleRow = 0;  // rows repeated on every page; 0 for none
  int LastTitleRow = 0;
  bool CenterHorizontally = false;
  bool Landscape = false;
  int FitPagesWide = 0;  // 0: printed at 100 %
  int FitPagesTall = 0;
};

// A change of a cell's look, applied to every cell of a range.
using StyleEdit = std::function<void(SheetCellStyle&)>;
StyleEdit Bold();
StyleEdit FontSize(int points);
StyleEdit Align(HorizontalAlign horizontal);
StyleEdit Align(VerticalAlign vertical);
StyleEdit Centered();  // both ways
StyleEdit Wrapped(bool wrap = true);
StyleEdit NumberFormat(std::string_view polish);  // converted to the neutral notation
StyleEdit SolidFill(PaletteColor color);
// The interior colour under a 50 % grey pattern of white dots.
StyleEdit HalfGreyFill(PaletteColor color);

class Sheet {
 public:
  struct Cell {
    SheetValue Value;
    SheetCellStyle Style;
  };

  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Name() const { return name_; }

  // Every assignment addresses its cells as ClampSheetCell does; one that cannot be made (no
  // cell, a formula reaching outside the sheet) is skipped and counted, and the sheet goes on.
  void SetText(int row, int col, std::string_view text);
  void SetNumber(int row, int col, const Decimal& value);
  // r1c1 is written relative to the cell (R1C1ToA1) and stored with its value.
  void SetFormula(int row, int col, std::string_view r1c1, const Decimal& cached);
  void Format(const SheetRange& range, std::initializer_list<StyleEdit> edits);
  // A range of one cell is no merge.
  void Merge(const SheetRange& range);
  void SetBorders(const SheetRange& range, BorderEdges edges, BorderLine line);
  void SetRowHeight(int row, double points);
  void SetColumnWidth(int col, double characters);
  PageSetup& Page() { return page_; }
  const PageSetup& Page() const { return page_; }
  int RefusedAssignments() const { return refused_; }

  const std::map<std::pair<int, int>, Cell>& Cells() const { return cells_; }  // by row, column
  const Cell* CellAt(int row, int col) const;
  // The lines around a cell; an edge two cells share is one line.
  CellBorders BordersOf(int row, int col) const;
  // Every cell that has a side of a border.
  std::vector<SheetCell> BorderedCells() const;
  const std::vector<SheetRange>& Merges() const { return merges_; }
  const std::map<int, double>& RowHeights() const { return rowHeights_; }
  const std::map<int, double>& ColumnWidths() const { return columnWidths_; }
  int LastRow() const;

 private:
  Cell* Assignable(int row, int col);
  std::optional<SheetRange> Clamped(const SheetRange& range);
  BorderLine Line(const std::map<std::pair<int, int>, BorderLine>& lines, int row, int col) const;

  std::string name_;
  std::map<std::pair<int, int>, Cell> cells_;
  // Lines above the cell (horizontal) and left of it (vertical), by row and column.
  std::map<std::pair<int, int>, BorderLine> horizontal_;
  std::map<std::pair<int, int>, BorderLine> vertical_;
  std::vector<SheetRange> merges_;
  std::map<int, double> rowHeights_;
  std::map<int, double> columnWidths_;
  PageSetup page_;
  int refused_ = 0;
};

}  // namespace wzt
