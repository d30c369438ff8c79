#pragma once
#include "core/grid/Cell.hpp"
#include "core/grid/GridTypes.hpp"
#include "core/grid/TextMeasure.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wzt {

// What the grid needs of its cell editor, which the window provides: a text field laid over one
// cell that commits through the cell's ValidateEdit and stays open over a refused value.
class CellEditorControl {
 public:
  virtual ~CellEditorControl() = default;
  virtual bool IsVisible() const = 0;
  virtual TCell* EditedCell() const = 0;
  virtual void Show(TCell& cell) = 0;
  // Commits the text; the editor stays visible when the cell refuses it.
  virtual void EndEdit() = 0;
  virtual void Hide() = 0;
};

// The extended string grid as data: rows and columns of texts with fixed leading rows and
// columns, sizes and colours, and a cell object at every position that has been read. The window
// draws it and hosts its editor; the table element it stores itself as is written and read here.
class TStringGridEx {
 public:
  using CellChangeHandler = std::function<void(TStringGridEx&)>;
  static constexpr int kGridLineWidth = 1;
  // Room between a cell's text and the edges of its block.
  static constexpr int kTextMargin = 3;

  TStringGridEx();
  ~TStringGridEx();
  TStringGridEx(const TStringGridEx&) = delete;
  TStringGridEx& operator=(const TStringGridEx&) = delete;

  // Size. A count beyond the grid limits (GridTypes.hpp) throws EGridError; there is always at
  // least one row and one column, and fewer fixed rows (columns) than rows (columns).
  int ColCount() const { return content_.colCount; }
  int RowCount() const { return content_.rowCount; }
  int FixedCols() const { return content_.fixedCols; }
  int FixedRows() const { return content_.fixedRows; }
  void SetColCount(int count);
  void SetRowCount(int count);
  void SetFixedCols(int count);
  void SetFixedRows(int count);
  int ColWidth(int col) const;
  int RowHeight(int row) const;
  void SetColWidth(int col, int width);
  void SetRowHeight(int row, int height);
  int DefaultColWidth() const { return defaultColWidth_; }
  int DefaultRowHeight() const { return defaultRowHeight_; }
  // Columns may be shown wider and rows taller than they are defined, to fill the window and to
  // show whole values and titles in the window's font: the stored sizes, the saved table and the
  // fitting of rows keep the defined ones, so a file never depends on the window it was saved from.
  // SetShownStretch widens one column (-1: none); SetShownExtras widens (narrows, when negative)
  // every column and heightens every row by the pixels given (missing entries: nothing). Both
  // repaint when they change.
  void SetShownStretch(int col, int extraWidth);
  void SetShownExtras(std::vector<int> colExtras, std::vector<int> rowExtras);
  int ShownColWidth(int col) const;
  int ShownBlockWidth(const TCell& cell) const;
  int ShownRowHeight(int row) const;
  int ShownBlockHeight(const TCell& cell) const;
  void SetDefaultRowHeight(int height);  // every row takes it

  RgbColor Color() const { return color_; }
  RgbColor FixedColor() const { return fixedColor_; }
  // The default cells follow the grid's colour.
  void SetColor(RgbColor color);

  // The plain text at a position (of a merged block only the origin's text is used).
  const std::string& Cells(int col, int row) const;
  void SetCells(int col, int row, std::string_view text);

  // The cell at a position, to change it. A position without one gets a new cell there, copied
  // from the default fixed cell in fixed rows and columns, else from the column's template, else
  // from the default cell. Throws EGridError outside the grid.
  TCell& GetCell(int col, int row);
  // The cell at a position as it reads now, to look at: the settings and block of the cell that
  // stands there, or, where none does, of the one GetCell would make (one position wide); its text
  // is the position's. Nothing is made or changed, and the reading cannot change the grid. Throws
  // EGridError outside the grid.
  TCell ReadCell(int col, int row) const;
  // The cell placed at a position or null: a read-only grid gives read-only cells.
  const TCell* CellAt(int col, int row) const;
  TCell* CellAt(int col, int row);
  // FdefaultCell: kind Text, top left, in the grid's colour, single-line, editable.
  TCell& DefaultCell() { return *defaultCell_; }
  // FdefaultFixedCell: the same but fixed and read-only, in the fixed colour.
  TCell& DefaultFixedCell() { return *defaultFixedCell_; }
  const TCell* GetColumnCell(int col) const;
  // Stores a copy of the cell's settings as template of the column.
  void SetColumnCell(int col, const TCell& cell);
  // A new cell with the settings placed at (col, row) with the spans (kept inside the grid).
  TCell& PlaceCell(const CellSettings& settings, int col, int row, int colSpan = 1, int rowSpan = 1);
  // Hides the editor, forgets the selection, empties every text and frees every placed cell;
  // templates and default cells stay.
  void ClearCells();

  // Pixels covered by a block: its columns (rows) and the grid lines between them.
  int BlockWidth(const TCell& cell) const;
  int BlockHeight(const TCell& cell) const;
  // Height the cell's text needs in its block, margins included (the block's for Empty cells).
  int TextExtentHeight(const TCell& cell) const;
  // The row grows to the text extent of its cells of one row (from firstCol on); it never shrinks.
  void FitRowHeight(int row, int firstCol = 0);
  void SetTextMeasure(const TextMeasure& measure) { measure_ = &measure; }
  const TextMeasure& Measure() const { return *measure_; }

  // While updates run, OnCellChange is not called and the window does not repaint.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return updateCount_; }
  // Called after a value is set through SetCellText or a typed setter, outside updates.
  CellChangeHandler OnCellChange;
  // Asks the window to repaint; not called while updates run (EndUpdate calls it once).
  std::function<void()> OnInvalidate;
  // Asks the window to repaint only these cells, when nothing but their texts or looks changed
  // since the last request (an edit and its sums); without it OnInvalidate is asked instead.
  std::function<void(const std::vector<GridPosition>&)> OnInvalidateCells;
  // Grows with every change of texts, cells or sizes.
  std::uint64_t ChangeCount() const { return changeCount_; }

  // Selection and editing.
  int Col() const { return currentCol_; }
  int Row() const { return currentRow_; }
  int LastSelectedCol() const { return lastSelectedCol_; }
  int LastSelectedRow() const { return lastSelectedRow_; }
  // Moves the current position unless an update runs or the editor keeps a refused value.
  bool SelectCell(int col, int row);
  // Moves the current position, when it rests on a cell nobody can type into (a heading), to the
  // first cell that can be typed into, so the grid's current-cell mark never shows on a heading.
  void SelectFirstEditableCell();
  void SetEditor(CellEditorControl* editor) { editor_ = editor; }
  CellEditorControl* Editor() const { return editor_; }

  // The table format. LoadFromXHtml rebuilds the grid from the table element that is the
  // container's first child (a container without one leaves the grid as it is); a table that
  // cannot be read throws EGridError and leaves the grid as it was. SaveToXHtml replaces the
  // container's content by the grid's table.
  void LoadFromXHtml(pugi::xml_node container);
  void SaveToXHtml(pugi::xml_node container) const;
  // Takes the other grid's table as it stands: sizes, fixed rows and columns, texts, placed
  // cells, templates and colours, so that every position reads as it reads there. What belongs
  // to a view of the grid stays its own: the selection, the editor, the handlers, the text
  // measure and a column shown wider.
  void CopyTableFrom(const TStringGridEx& source);

  // Inserts an empty row before row (appends when row is past the end) and returns its index;
  // throws "TStringGridEx.InsertRow() >> ARow too low!" inside the fixed rows. Merged blocks
  // reaching over the row are not extended.
  int InsertRow(int row);
  // Removes a row; nothing for a row past the end; throws "TStringGridEx.DeleteRow() >> ARow
  // too low!" inside the fixed rows.
  void DeleteRow(int row);

 private:
  friend class TCell;

  struct Position {
    std::string Text;
    TCell* Cell = nullptr;
  };
  // Where the placed cells live: in blocks that never move, so that positions and callers hold a
  // cell by its address, and made and freed without the allocator per cell, as a table being
  // read places thousands. A freed cell's room goes to the next cell made.
  class CellStore {
   public:
    TCell& Make(TStringGridEx& grid, const CellSettings& settings);
    void Free(TCell& cell);

   private:
    struct Room {
      alignas(TCell) std::byte Bytes[sizeof(TCell)];
    };
    std::vector<std::unique_ptr<Room[]>> blocks_;
    std::size_t lastBlockSize_ = 0;
    std::size_t usedInLastBlock_ = 0;
    std::vector<TCell*> freed_;
  };
  // Everything a table element describes; replaced whole when a table is read.
  struct Content {
    int colCount = 5;
    int rowCount = 5;
    int fixedCols = 1;
    int fixedRows = 1;
    std::vector<int> colWidths;
    std::vector<int> rowHeights;
    // Row by row, colCount positions to a row: one block for the whole grid, made and freed at
    // once when a table is read.
    std::vector<Position> positions;
    std::vector<TCell*> cells;  // the placed cells, each knowing its slot here
    CellStore store;
  };

  static std::size_t IndexOf(const Content& content, int col, int row) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(content.colCount) + static_cast<std::size_t>(col);
  }
  Position& At(int col, int row) { return content_.positions[IndexOf(content_, col, row)]; }
  const Position& At(int col, int row) const { return content_.positions[IndexOf(content_, col, row)]; }
  // Every position of the cell's block that lies inside the grid.
  template <typename Visit>
  void ForEachPositionOf(const TCell& cell, Visit visit) {
    const int lastRow = std::min(cell.Row() + cell.RowSpan(), RowCount());
    const int lastCol = std::min(cell.Col() + cell.ColSpan(), ColCount());
    for (int r = cell.Row(); r < lastRow; ++r)
      for (int c = cell.Col(); c < lastCol; ++c) visit(At(c, r));
  }
  bool Contains(int col, int row) const { return col >= 0 && row >= 0 && col < ColCount() && row < RowCount(); }
  void CheckContains(int col, int row, std::string_view operation) const;
  const TCell& TemplateFor(int col, int row) const;
  // A new cell with the settings, placed at (col, row) with the spans (kept inside the grid).
  TCell& AdoptCell(const CellSettings& settings, int col, int row, int colSpan, int rowSpan);
  void FreeCell(TCell& cell);
  // The placed cells whose origin lies at or beyond the column or at or below the row.
  std::vector<TCell*> CellsFrom(int col, int row) const;
  bool Owns(const TCell* cell) const;
  void FreeIfUnreferenced(TCell& cell);
  void ShiftOrigins(int fromRow, int by);
  static Content EmptyContentOfSameSize(const Content& content);
  // Throws EGridError when a grid of this size would pass the grid limits.
  static void CheckGridSize(int cols, int rows, std::string_view operation);
  // Sums of the widths of the block's columns and the heights of its rows (inside the grid),
  // and how many there are.
  std::pair<int, int> SpannedColumns(const TCell& cell) const;
  std::pair<int, int> SpannedRows(const TCell& cell) const;
  int SpannedWidth(const TCell& cell) const { return SpannedColumns(cell).first; }
  int SpannedHeight(const TCell& cell) const { return SpannedRows(cell).first; }

  // Table format (TableFormat.cpp). The buffers are reused by every cell of one table.
  struct TableBuffers;
  struct DeclaredCounts {
    int Cols, Rows, FixedCols, FixedRows;
  };
  // Which cells the rows read may hold: only cells as written (a th or td holding nothing but a
  // text), or anything.
  enum class CellsOf { OnlyText, AnyContent };
  // False when a row holds something but a cell as written while only those were expected.
  bool ReadTableRows(const DeclaredCounts& declared, const std::vector<pugi::xml_node>& rows, CellsOf cells);
  bool ReadTableRow(pugi::xml_node tr, int row, CellsOf cells, TableBuffers& buffers);
  // Null when only cells as written were expected and the element is none.
  TCell* ReadTableCell(pugi::xml_node element, int row, int col, CellsOf cells, TableBuffers& buffers);
  void WriteCell(pugi::xml_node tr, const TCell& cell, const std::string& text, TableBuffers& buffers) const;

  // Notifications from cells: anything (sizes, rows, spans) or only what one cell shows.
  void Changed();
  void CellChanged(int col, int row);
  void CellValueChanged();
  // Asks the window to repaint what changed, once no update runs.
  void RequestRepaint();

  Content content_;
  int defaultColWidth_ = 64;
  int stretchedCol_ = -1;
  int stretchWidth_ = 0;
  std::vector<int> shownColExtras_;
  std::vector<int> shownRowExtras_;
  int defaultRowHeight_ = 24;
  RgbColor color_ = kWindowColor;
  RgbColor fixedColor_ = kButtonFaceColor;
  std::unique_ptr<TCell> defaultCell_;
  std::unique_ptr<TCell> defaultFixedCell_;
  std::vector<std::unique_ptr<TCell>> columnCells_;
  int updateCount_ = 0;
  std::uint64_t changeCount_ = 0;
  // What changed since the window was last asked to repaint: everything, or only these cells.
  bool wholeChanged_ = false;
  std::vector<GridPosition> changedCells_;
  int currentCol_;
  int currentRow_;
  int lastSelectedCol_ = -1;
  int lastSelectedRow_ = -1;
  CellEditorControl* editor_ = nullptr;
  const TextMeasure* measure_ = &DefaultTextMeasure();
};

// BeginUpdate for the lifetime of the object.
class GridUpdate {
 public:
  explicit GridUpdate(TStringGridEx& grid) : grid_(grid) { grid_.BeginUpdate(); }
  ~GridUpdate() { grid_.EndUpdate(); }
  GridUpdate(const GridUpdate&) = delete;
  GridUpdate& operator=(const GridUpdate&) = delete;

 private:
  TStringGridEx& grid_;
};

}  // namespace wzt
