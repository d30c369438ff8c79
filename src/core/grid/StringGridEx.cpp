/*
 * Keeps a grid's table: a row-major list of positions, each holding its text and a pointer to any
 * placed cell covering it, plus column widths, row heights and the list of placed cells. Placed
 * cells live in a block store, are created only through AdoptCell and removed through FreeCell.
 * Each cell records its slot in the list so removal is constant time. A position with no placed
 * cell takes its look from its column template or from the default (fixed) cell. Stored sizes are
 * kept apart from the shown extras and stretch that layout code sets. Every stored change bumps
 * changeCount_ and asks for a repaint, which BeginUpdate/EndUpdate hold back and merge into one.
 */
#include "core/grid/StringGridEx.hpp"

#include "core/text/Format.hpp"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace wzt {
namespace {

// The sum of sizes[first, first + count) that lie inside the list, and how many they are.
std::pair<int, int> SumOfSizes(const std::vector<int>& sizes, int first, int count) {
  // Clips the range at both ends: with 5 sizes, first 3 and count 4, last is 5, so items 3 and 4
  // are summed and the count is 2. A negative first starts at 0.
  const int last = std::min(first + count, static_cast<int>(sizes.size()));
  int sum = 0;
  for (int i = std::max(first, 0); i < last; ++i) sum += sizes[static_cast<std::size_t>(i)];
  // The count is never negative: a range wholly outside the list gives {0, 0}.
  return {sum, std::max(last - std::max(first, 0), 0)};
}

// Sizes with the grid lines between them.
int WithGridLines(std::pair<int, int> sizes) {
  // n sizes have n - 1 grid lines between them; an empty range gives 0.
  return sizes.first + std::max(sizes.second - 1, 0) * TStringGridEx::kGridLineWidth;
}

}  // namespace

// Both default cells are aligned top-left. The fixed one is read-only, fixed and button-face
// coloured. The body then sizes the lists from the content's counts and starts the selection at
// the first non-fixed position.
TStringGridEx::TStringGridEx()
    : defaultCell_(std::make_unique<TCell>(
          *this, CellSettings{false, false, CellKind::Text, kAlignTop | kAlignLeft, kWindowColor, false})),
      defaultFixedCell_(std::make_unique<TCell>(
          *this, CellSettings{true, true, CellKind::Text, kAlignTop | kAlignLeft, kButtonFaceColor, false})) {
  content_.colWidths.assign(static_cast<std::size_t>(content_.colCount), defaultColWidth_);
  content_.rowHeights.assign(static_cast<std::size_t>(content_.rowCount), defaultRowHeight_);
  // The index of column 0 in the row past the last is the number of positions.
  content_.positions.resize(IndexOf(content_, 0, content_.rowCount));
  currentCol_ = content_.fixedCols;
  currentRow_ = content_.fixedRows;
}

// Placed cells go with the content; they do not detach themselves from a grid that goes too.
TStringGridEx::~TStringGridEx() = default;

void TStringGridEx::CheckContains(int col, int row, std::string_view operation) const {
  if (!Contains(col, row))
    throw EGridError(FormatText("TStringGridEx.%s(%d, %d) >> out of the grid!", {operation, col, row}));
}

// A count below 1 becomes 1. An unchanged count returns before any change is counted. The size is
// checked before any cell is freed.
void TStringGridEx::SetColCount(int count) {
  count = std::max(count, 1);
  if (count == ColCount()) return;
  CheckGridSize(count, RowCount(), "TStringGridEx.SetColCount()");
  // Frees the cells whose origin lies in a removed column. When the grid grows, there are none.
  for (TCell* cell : CellsFrom(count, RowCount())) FreeCell(*cell);
  // Each row's positions move to their place in rows of the new width.
  std::vector<Position> reshaped(static_cast<std::size_t>(count) * static_cast<std::size_t>(RowCount()));
  // Each row keeps its first min(old, new) columns; the new positions of a widened grid stay
  // empty.
  for (int row = 0; row < RowCount(); ++row)
    for (int col = 0; col < std::min(count, ColCount()); ++col)
      reshaped[static_cast<std::size_t>(row) * static_cast<std::size_t>(count) + static_cast<std::size_t>(col)] =
          std::move(At(col, row));
  content_.positions = std::move(reshaped);
  content_.colWidths.resize(static_cast<std::size_t>(count), defaultColWidth_);
  content_.colCount = count;
  // Keeps at least one non-fixed column: 3 fixed columns cut to 2 columns leaves 1 fixed.
  content_.fixedCols = std::min(content_.fixedCols, count - 1);
  Changed();
}

void TStringGridEx::SetRowCount(int count) {
  count = std::max(count, 1);
  if (count == RowCount()) return;
  CheckGridSize(ColCount(), count, "TStringGridEx.SetRowCount()");
  for (TCell* cell : CellsFrom(ColCount(), count)) FreeCell(*cell);
  // In the row-major list, rows are added or dropped at the end, so no reshaping is needed as for
  // columns.
  content_.positions.resize(IndexOf(content_, 0, count));
  content_.rowHeights.resize(static_cast<std::size_t>(count), defaultRowHeight_);
  content_.rowCount = count;
  content_.fixedRows = std::min(content_.fixedRows, count - 1);
  Changed();
}

void TStringGridEx::SetFixedCols(int count) {
  // With a single column this always gives 0.
  content_.fixedCols = std::clamp(count, 0, ColCount() - 1);
  Changed();
}

void TStringGridEx::SetFixedRows(int count) {
  content_.fixedRows = std::clamp(count, 0, RowCount() - 1);
  Changed();
}

int TStringGridEx::ColWidth(int col) const {
  CheckContains(col, 0, "ColWidth");
  return content_.colWidths[static_cast<std::size_t>(col)];
}

namespace {

// An index past the list gives 0, so extras lists may be shorter than the grid or empty.
int ExtraAt(const std::vector<int>& extras, int index) {
  return index >= 0 && index < static_cast<int>(extras.size()) ? extras[static_cast<std::size_t>(index)] : 0;
}

}  // namespace

int TStringGridEx::ShownColWidth(int col) const {
  // For example, width 64 on the stretched column with stretch 30 and extra -10 is shown 84 wide.
  return ColWidth(col) + (col == stretchedCol_ ? stretchWidth_ : 0) + ExtraAt(shownColExtras_, col);
}

int TStringGridEx::ShownRowHeight(int row) const {
  return RowHeight(row) + ExtraAt(shownRowExtras_, row);
}

void TStringGridEx::SetShownExtras(std::vector<int> colExtras, std::vector<int> rowExtras) {
  for (std::vector<int>* extras : {&colExtras, &rowExtras})
    for (int& extra : *extras) extra = std::clamp(extra, -kMaxGridPixelSize, kMaxGridPixelSize);
  // The same layout again causes no repaint.
  if (colExtras == shownColExtras_ && rowExtras == shownRowExtras_) return;
  shownColExtras_ = std::move(colExtras);
  shownRowExtras_ = std::move(rowExtras);
  // Only the view changed: no change is counted, and no repaint happens while an update is open.
  if (updateCount_ == 0 && OnInvalidate) OnInvalidate();
}

void TStringGridEx::SetShownStretch(int col, int extraWidth) {
  // A negative column clears the stretch; the stretch is never negative.
  const int extra = col < 0 ? 0 : std::clamp(extraWidth, 0, kMaxGridPixelSize);
  if (col == stretchedCol_ && extra == stretchWidth_) return;
  stretchedCol_ = col;
  stretchWidth_ = extra;
  if (updateCount_ == 0 && OnInvalidate) OnInvalidate();
}

int TStringGridEx::RowHeight(int row) const {
  CheckContains(0, row, "RowHeight");
  return content_.rowHeights[static_cast<std::size_t>(row)];
}

void TStringGridEx::SetColWidth(int col, int width) {
  CheckContains(col, 0, "SetColWidth");
  content_.colWidths[static_cast<std::size_t>(col)] = std::clamp(width, 0, kMaxGridPixelSize);
  Changed();
}

void TStringGridEx::SetRowHeight(int row, int height) {
  CheckContains(0, row, "SetRowHeight");
  content_.rowHeights[static_cast<std::size_t>(row)] = std::clamp(height, 0, kMaxGridPixelSize);
  Changed();
}

void TStringGridEx::SetDefaultRowHeight(int height) {
  defaultRowHeight_ = std::clamp(height, 0, kMaxGridPixelSize);
  // Every existing row is reset, not only rows added later.
  std::fill(content_.rowHeights.begin(), content_.rowHeights.end(), defaultRowHeight_);
  Changed();
}

void TStringGridEx::SetColor(RgbColor color) {
  // The default cell follows the grid colour only while it still has the old one; a default cell
  // given its own colour keeps it.
  if (defaultCell_->Color() == color_) defaultCell_->SetColor(color);
  color_ = color;
  Changed();
}

const std::string& TStringGridEx::Cells(int col, int row) const {
  CheckContains(col, row, "Cells");
  return At(col, row).Text;
}

void TStringGridEx::SetCells(int col, int row, std::string_view text) {
  CheckContains(col, row, "SetCells");
  std::string& stored = At(col, row).Text;
  // Same text: no change is counted and no repaint is requested.
  if (stored == text) return;
  stored = text;
  CellChanged(col, row);
}

const TCell& TStringGridEx::TemplateFor(int col, int row) const {
  // Any position in a fixed row or column uses the default fixed cell, even if its column has a
  // template.
  if (col < FixedCols() || row < FixedRows()) return *defaultFixedCell_;
  const TCell* columnCell = GetColumnCell(col);
  return columnCell ? *columnCell : *defaultCell_;
}

TCell& TStringGridEx::GetCell(int col, int row) {
  CheckContains(col, row, "GetCell");
  // An existing placed cell is returned; otherwise a 1×1 cell is placed from the template.
  if (TCell* present = At(col, row).Cell) return *present;
  // Materialising changes nothing that is saved: no change is counted.
  return AdoptCell(TemplateFor(col, row).Settings(), col, row, 1, 1);
}

// Returns a copy and never places a cell. Inside a block, the copy carries the block's origin and
// spans, so callers compare Col()/Row() with the position to find the block's start.
TCell TStringGridEx::ReadCell(int col, int row) const {
  CheckContains(col, row, "ReadCell");
  if (const TCell* placed = At(col, row).Cell)
    return TCell(*this, placed->Settings(), {placed->Col(), placed->Row()}, placed->ColSpan(), placed->RowSpan());
  return TCell(*this, TemplateFor(col, row).Settings(), {col, row}, 1, 1);
}

const TCell* TStringGridEx::CellAt(int col, int row) const {
  CheckContains(col, row, "CellAt");
  return At(col, row).Cell;
}

TCell* TStringGridEx::CellAt(int col, int row) {
  return const_cast<TCell*>(std::as_const(*this).CellAt(col, row));
}

const TCell* TStringGridEx::GetColumnCell(int col) const {
  // A column with no template, including one past the list, gives nullptr.
  if (col < 0 || static_cast<std::size_t>(col) >= columnCells_.size()) return nullptr;
  return columnCells_[static_cast<std::size_t>(col)].get();
}

void TStringGridEx::SetColumnCell(int col, const TCell& cell) {
  // Bounded by kMaxGridColumns, not ColCount, so templates may be set for columns the grid does
  // not have yet. Gaps in the list stay null.
  if (col < 0 || col >= kMaxGridColumns) throw EGridError(FormatText("TStringGridEx.SetColumnCell(%d) >> invalid column!", {col}));
  if (static_cast<std::size_t>(col) >= columnCells_.size()) columnCells_.resize(static_cast<std::size_t>(col) + 1);
  // Only the settings are taken; the caller's cell is not kept.
  columnCells_[static_cast<std::size_t>(col)] = std::make_unique<TCell>(*this, cell.Settings());
}

TCell& TStringGridEx::PlaceCell(const CellSettings& settings, int col, int row, int colSpan, int rowSpan) {
  CheckContains(col, row, "PlaceCell");
  // Unlike GetCell, placing counts as a change.
  TCell& cell = AdoptCell(settings, col, row, colSpan, rowSpan);
  Changed();
  return cell;
}

// Cells are never destroyed one by one: their room is taken again or goes with the store.
static_assert(std::is_trivially_destructible_v<TCell>);

namespace {

// Under the address sanitizer the room of a freed cell cannot be read or written until it is
// taken again, so that a cell used after it was freed is still caught.
void MarkRoomFreed([[maybe_unused]] void* room, [[maybe_unused]] std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
  ASAN_POISON_MEMORY_REGION(room, size);
#endif
}

void MarkRoomTaken([[maybe_unused]] void* room, [[maybe_unused]] std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
  ASAN_UNPOISON_MEMORY_REGION(room, size);
#endif
}

}  // namespace

// Reuses the most recently freed room first. Otherwise it takes the next room of the last block,
// adding a new block when that one is full.
TCell& TStringGridEx::CellStore::Make(TStringGridEx& grid, const CellSettings& settings) {
  Room* room;
  if (!freed_.empty()) {
    room = reinterpret_cast<Room*>(freed_.back());
    freed_.pop_back();
    MarkRoomTaken(room, sizeof(Room));
  } else {
    if (usedInLastBlock_ == lastBlockSize_) {
      // Blocks grow with the grid: a small table takes little room, a large one few blocks.
      lastBlockSize_ = std::min<std::size_t>(std::max<std::size_t>(lastBlockSize_ * 2, 16), 1024);
      // Each block is its own array that never moves, so cell pointers stay valid as blocks_
      // grows. The rooms are left uninitialised until construct_at builds a cell in one.
      blocks_.push_back(std::make_unique_for_overwrite<Room[]>(lastBlockSize_));
      usedInLastBlock_ = 0;
    }
    room = &blocks_.back()[usedInLastBlock_++];
  }
  return *std::construct_at(reinterpret_cast<TCell*>(room->Bytes), grid, settings);
}

void TStringGridEx::CellStore::Free(TCell& cell) {
  // Destroyed first and marked freed last, since a marked room may not be touched.
  std::destroy_at(&cell);
  freed_.push_back(&cell);
  MarkRoomFreed(&cell, sizeof(Room));
}

TCell& TStringGridEx::AdoptCell(const CellSettings& settings, int col, int row, int colSpan, int rowSpan) {
  TCell& cell = content_.store.Make(*this, settings);
  cell.col_ = col;
  cell.row_ = row;
  // Spans are clamped to keep the block inside the grid: column 5 of 8 with colSpan 10 gets 3. A
  // span is at least 1.
  cell.colSpan_ = std::clamp(colSpan, 1, ColCount() - col);
  cell.rowSpan_ = std::clamp(rowSpan, 1, RowCount() - row);
  // The slot is the cell's index in the list, which FreeCell uses to remove it without searching.
  // No change is counted here; callers count it.
  cell.ownerSlot_ = content_.cells.size();
  content_.cells.push_back(&cell);
  // Called only once the origin and spans are set.
  cell.LinkPositions();
  return cell;
}

void TStringGridEx::FreeCell(TCell& cell) {
  // The editor is hidden before the cell goes, so it never keeps editing freed room.
  if (editor_ && editor_->EditedCell() == &cell) editor_->Hide();
  cell.UnlinkPositions();
  auto& cells = content_.cells;
  const std::size_t slot = cell.ownerSlot_;
  // Swap and pop: freeing A from [A, B, C] moves C into slot 0 and sets its ownerSlot_ to 0,
  // leaving [C, B].
  if (slot + 1 != cells.size()) {
    std::swap(cells[slot], cells.back());
    cells[slot]->ownerSlot_ = slot;
  }
  cells.pop_back();
  content_.store.Free(cell);
  Changed();
}

// Finds cells whose origin falls outside a grid of col columns and row rows. A copy is returned,
// so callers may free cells while looping.
std::vector<TCell*> TStringGridEx::CellsFrom(int col, int row) const {
  std::vector<TCell*> found;
  for (const auto& cell : content_.cells)
    if (cell->col_ >= col || cell->row_ >= row) found.push_back(cell);
  return found;
}

// A linear search, used to check that a pointer kept across handlers still names a placed cell.
bool TStringGridEx::Owns(const TCell* cell) const {
  return std::any_of(content_.cells.begin(), content_.cells.end(), [cell](const TCell* owned) { return owned == cell; });
}

void TStringGridEx::FreeIfUnreferenced(TCell& cell) {
  bool referenced = false;
  // The cell is freed only when none of its positions points to it any more.
  ForEachPositionOf(cell, [&](const Position& position) { referenced = referenced || position.Cell == &cell; });
  if (!referenced) FreeCell(cell);
}

// Only the recorded origins move; callers move the positions themselves.
void TStringGridEx::ShiftOrigins(int fromRow, int by) {
  for (TCell* cell : content_.cells)
    if (cell->row_ >= fromRow) cell->row_ += by;
}

// Keeps the sizes and fixed counts. Every position is left without text or cell, and there are no
// cells.
TStringGridEx::Content TStringGridEx::EmptyContentOfSameSize(const Content& content) {
  Content empty;
  empty.colCount = content.colCount;
  empty.rowCount = content.rowCount;
  empty.fixedCols = content.fixedCols;
  empty.fixedRows = content.fixedRows;
  empty.colWidths = content.colWidths;
  empty.rowHeights = content.rowHeights;
  empty.positions.resize(content.positions.size());
  return empty;
}

void TStringGridEx::CopyTableFrom(const TStringGridEx& source) {
  if (&source == this) return;
  // The GridUpdate holds every repaint back until the copy is complete.
  GridUpdate update(*this);
  if (editor_) editor_->Hide();
  lastSelectedCol_ = -1;
  lastSelectedRow_ = -1;
  Content copy = EmptyContentOfSameSize(source.content_);
  copy.positions = source.content_.positions;
  // The positions are taken by this grid's own cells, placed below as the source places its own.
  for (Position& position : copy.positions) position.Cell = nullptr;
  content_ = std::move(copy);
  // Each source cell is placed again in this grid's store, with the same settings, origin and
  // spans.
  for (const TCell* cell : source.content_.cells)
    AdoptCell(cell->Settings(), cell->Col(), cell->Row(), cell->ColSpan(), cell->RowSpan());
  defaultColWidth_ = source.defaultColWidth_;
  defaultRowHeight_ = source.defaultRowHeight_;
  color_ = source.color_;
  fixedColor_ = source.fixedColor_;
  defaultCell_ = std::make_unique<TCell>(*this, source.defaultCell_->Settings());
  defaultFixedCell_ = std::make_unique<TCell>(*this, source.defaultFixedCell_->Settings());
  columnCells_.clear();
  for (const auto& column : source.columnCells_)
    columnCells_.push_back(column ? std::make_unique<TCell>(*this, column->Settings()) : nullptr);
  Changed();
}

void TStringGridEx::ClearCells() {
  GridUpdate update(*this);
  if (editor_) editor_->Hide();
  lastSelectedCol_ = -1;
  lastSelectedRow_ = -1;
  Content empty = EmptyContentOfSameSize(content_);
  // The old content, cells and store included, goes with `empty` when the function returns.
  std::swap(content_, empty);
  Changed();
}

std::pair<int, int> TStringGridEx::SpannedColumns(const TCell& cell) const {
  return SumOfSizes(content_.colWidths, cell.Col(), cell.ColSpan());
}

std::pair<int, int> TStringGridEx::SpannedRows(const TCell& cell) const {
  return SumOfSizes(content_.rowHeights, cell.Row(), cell.RowSpan());
}

int TStringGridEx::BlockWidth(const TCell& cell) const { return WithGridLines(SpannedColumns(cell)); }
int TStringGridEx::ShownBlockWidth(const TCell& cell) const {
  // The stretch is counted once when the stretched column lies inside the block.
  const bool stretched = stretchedCol_ >= cell.Col() && stretchedCol_ < cell.Col() + cell.ColSpan();
  int extras = 0;
  // Columns past the grid are skipped.
  for (int col = cell.Col(); col < std::min(cell.Col() + cell.ColSpan(), ColCount()); ++col)
    extras += ExtraAt(shownColExtras_, col);
  return BlockWidth(cell) + (stretched ? stretchWidth_ : 0) + extras;
}

int TStringGridEx::ShownBlockHeight(const TCell& cell) const {
  int extras = 0;
  for (int row = cell.Row(); row < std::min(cell.Row() + cell.RowSpan(), RowCount()); ++row)
    extras += ExtraAt(shownRowExtras_, row);
  return BlockHeight(cell) + extras;
}
int TStringGridEx::BlockHeight(const TCell& cell) const { return WithGridLines(SpannedRows(cell)); }

int TStringGridEx::TextExtentHeight(const TCell& cell) const {
  // An Empty cell needs no more than its block, so it never makes its row taller.
  if (cell.Kind() == CellKind::Empty) return BlockHeight(cell);
  const int textHeight = cell.Multiline()
                             ? measure_->WrappedTextHeight(cell.GetCellText(), BlockWidth(cell) - 2 * kTextMargin)
                             : measure_->LineHeight();
  return textHeight + 2 * kTextMargin;
}

void TStringGridEx::FitRowHeight(int row, int firstCol) {
  CheckContains(0, row, "FitRowHeight");
  int height = RowHeight(row);
  // The height only grows. Only blocks of one row that start in this column count, so a block over
  // columns 2 to 4 is measured once, at column 2.
  for (int col = std::max(firstCol, 0); col < ColCount(); ++col) {
    const TCell& cell = ReadCell(col, row);
    if (cell.RowSpan() == 1 && cell.Col() == col) height = std::max(height, TextExtentHeight(cell));
  }
  // The row is set only when the height changed, so no change is counted otherwise.
  if (height != RowHeight(row)) SetRowHeight(row, height);
}

void TStringGridEx::BeginUpdate() { ++updateCount_; }

void TStringGridEx::EndUpdate() {
  // Extra calls stop at 0; only the outermost EndUpdate repaints.
  if (updateCount_ > 0) --updateCount_;
  if (updateCount_ > 0) return;
  // An update that changed nothing still repaints the whole grid, as it always has.
  if (changedCells_.empty()) wholeChanged_ = true;
  RequestRepaint();
}

void TStringGridEx::Changed() {
  ++changeCount_;
  wholeChanged_ = true;
  RequestRepaint();
}

void TStringGridEx::CellChanged(int col, int row) {
  ++changeCount_;
  // Once a whole-grid repaint is pending, single cells are not listed.
  if (!wholeChanged_) changedCells_.push_back({col, row});
  RequestRepaint();
}

void TStringGridEx::RequestRepaint() {
  if (updateCount_ > 0) return;
  // Without a handler for single cells, the whole grid is always repainted.
  const bool whole = wholeChanged_ || !OnInvalidateCells;
  // The listed cells are taken and cleared even when no handler runs.
  std::vector<GridPosition> cells = std::exchange(changedCells_, {});
  wholeChanged_ = false;
  if (whole) {
    if (OnInvalidate) OnInvalidate();
  } else if (!cells.empty()) {
    OnInvalidateCells(cells);
  }
}

void TStringGridEx::CellValueChanged() {
  // Skipped, not deferred, while an update is open.
  if (updateCount_ > 0 || !OnCellChange) return;
  // A copy: the handler may replace OnCellChange while it runs.
  CellChangeHandler handler = OnCellChange;
  handler(*this);
}

void TStringGridEx::SelectFirstEditableCell() {
  const auto editable = [this](int col, int row) {
    const TCell& cell = ReadCell(col, row);
    // A position is editable only when it is a block's origin, neither read-only nor fixed.
    return cell.Col() == col && cell.Row() == row && !cell.ReadOnly() && !cell.Fixed();
  };
  // An editable current cell stays selected. Otherwise the first editable position in row-major
  // order is chosen; nothing changes if there is none.
  if (Contains(currentCol_, currentRow_) && editable(currentCol_, currentRow_)) return;
  for (int row = 0; row < RowCount(); ++row)
    for (int col = 0; col < ColCount(); ++col)
      if (editable(col, row)) {
        SelectCell(col, row);
        return;
      }
}

bool TStringGridEx::SelectCell(int col, int row) {
  // Refused while an update is open. A visible editor is ended first; if it stays visible, the
  // selection does not move.
  if (updateCount_ > 0) return false;
  if (editor_ && editor_->IsVisible()) {
    editor_->EndEdit();
    if (editor_->IsVisible()) return false;
  }
  if (!Contains(col, row)) return false;
  currentCol_ = lastSelectedCol_ = col;
  currentRow_ = lastSelectedRow_ = row;
  if (OnInvalidate) OnInvalidate();
  return true;
}

int TStringGridEx::InsertRow(int row) {
  // A row inside the fixed rows throws; a row past the end appends at RowCount.
  if (row < FixedRows()) throw EGridError("TStringGridEx.InsertRow() >> ARow too low!");
  row = std::min(row, RowCount());
  CheckGridSize(ColCount(), RowCount() + 1, "TStringGridEx.InsertRow()");
  // The edited cell is noted before EndEdit, which may hide the editor.
  TCell* edited = editor_ && editor_->IsVisible() ? editor_->EditedCell() : nullptr;
  if (editor_) editor_->EndEdit();
  // Inserts ColCount empty positions at the start of the row.
  content_.positions.insert(content_.positions.begin() + static_cast<std::ptrdiff_t>(IndexOf(content_, 0, row)),
                            static_cast<std::size_t>(ColCount()), Position{});
  content_.rowHeights.insert(content_.rowHeights.begin() + row, defaultRowHeight_);
  ++content_.rowCount;
  // Block origins at or below the row move down with their positions.
  ShiftOrigins(row, 1);
  // Committing may have run handlers that freed the cell.
  if (edited && Owns(edited)) editor_->Show(*edited);
  Changed();
  return row;
}

void TStringGridEx::DeleteRow(int row) {
  if (row < FixedRows()) throw EGridError("TStringGridEx.DeleteRow() >> ARow too low!");
  // A row past the end is ignored.
  if (row >= RowCount()) return;
  if (editor_) editor_->EndEdit();
  std::vector<TCell*> inRow;
  const auto rowStart = content_.positions.begin() + static_cast<std::ptrdiff_t>(IndexOf(content_, 0, row));
  const auto rowEnd = rowStart + ColCount();
  // Each distinct cell in the row is collected before the row is erased.
  for (auto position = rowStart; position != rowEnd; ++position)
    if (position->Cell && std::find(inRow.begin(), inRow.end(), position->Cell) == inRow.end())
      inRow.push_back(position->Cell);
  content_.positions.erase(rowStart, rowEnd);
  content_.rowHeights.erase(content_.rowHeights.begin() + row);
  --content_.rowCount;
  ShiftOrigins(row + 1, -1);
  // Keeps at least one row: deleting the only row leaves one empty row of the default height.
  if (RowCount() == 0) {
    content_.positions.resize(static_cast<std::size_t>(ColCount()));
    content_.rowHeights.push_back(defaultRowHeight_);
    content_.rowCount = 1;
  }
  content_.fixedRows = std::min(content_.fixedRows, RowCount() - 1);
  // A cell that lay only in the removed row is referenced no more.
  for (TCell* cell : inRow) FreeIfUnreferenced(*cell);
  Changed();
}

}  // namespace wzt
