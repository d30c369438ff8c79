/*
 * Exposes the extended grid to Qt's accessibility layer as a table whose children are one
 * interface per merged block, followed by the cell editor while it is shown. GridAccessible reads
 * the block starts lazily into a position list, a (row, column) index map and a parallel vector of
 * cell interfaces, each created on first request and registered with QAccessible. A static map
 * from grid to table lets callers outside Qt find the table, if one exists, to report changes. A
 * cell interface keeps only a guarded grid pointer and a position, and it recomputes its text,
 * role, state and rectangle from the grid on every query. A change in the block layout deletes
 * every cell interface and sends a model reset, while text changes only notify cells already
 * created.
 */
#include "app/accessibility/AccessibleGrid.hpp"
#include "print/QtText.hpp"

#include "app/CellEditor.hpp"
#include "app/GridWidget.hpp"

#include <QAccessibleActionInterface>
#include <QWindow>
#include <QApplication>
#include <unordered_map>

namespace wzt::app {
namespace {

// Words read at the end of a cell's description; an enum value outside the switch gives an empty
// string.
QString KindName(CellKind kind) {
  switch (kind) {
    case CellKind::Text: return "tekst";
    case CellKind::Cash: return "kwota";
    case CellKind::Date: return "data";
    case CellKind::Integer: return "liczba całkowita";
    case CellKind::Percent: return "procent";
    case CellKind::Email: return "adres e-mail";
    case CellKind::Phone: return "telefon";
    case CellKind::IBAN: return "numer rachunku";
    case CellKind::Empty: return "pusta";
  }
  return {};
}

// Grid() is non-const on GridWidget, hence the cast; the position is not checked here.
TCell& CellAtPosition(const GridWidget& grid, GridPosition at) {
  return const_cast<GridWidget&>(grid).Grid().GetCell(at.Col, at.Row);
}

// Both indices must be non-negative and below the current counts, so (3, 0) is outside a grid of
// three columns.
bool Inside(const GridWidget& grid, GridPosition at) {
  auto& cells = const_cast<GridWidget&>(grid).Grid();
  return at.Col >= 0 && at.Row >= 0 && at.Col < cells.ColCount() && at.Row < cells.RowCount();
}

}  // namespace

// One cell (or merged block) of the grid. It holds its position, never the cell itself, since a
// change of the rows replaces the cells; the table forgets its cell interfaces at every such change.
class GridCellAccessible : public QAccessibleInterface,
                           public QAccessibleTableCellInterface,
                           public QAccessibleActionInterface {
 public:
  GridCellAccessible(GridWidget* grid, GridPosition at) : grid_(grid), at_(at) {}

  // A cell goes invalid once its grid is destroyed (the QPointer becomes null) or the rows or
  // columns shrink below its position; most queries below check this first.
  bool isValid() const override { return grid_ && Inside(*grid_, at_); }
  // No QObject backs a cell, so Qt knows it only by the id it gets when CellOf registers it.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(grid_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }

  QString text(QAccessible::Text kind) const override {
    if (!isValid()) return {};
    // Name and value both give the cell's text; the description adds column, row and kind.
    if (kind == QAccessible::Name || kind == QAccessible::Value) return ToQt(Cell().GetCellText());
    if (kind == QAccessible::Description) return CellDescription(*grid_, at_);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    if (!isValid()) return {};
    // CellRect is in viewport coordinates, and assistive technology expects screen coordinates, so
    // the top-left corner is mapped to global.
    const QRect inView = grid_->CellRect(Cell());
    return QRect(grid_->viewport()->mapToGlobal(inView.topLeft()), inView.size());
  }

  QAccessible::Role role() const override {
    // Fixed cells in the header rows are column headers, and other fixed cells are row headers;
    // with one fixed row, a fixed cell at row 0 is a column header and one at row 3 a row header.
    if (!isValid() || !Cell().Fixed()) return QAccessible::Cell;
    return at_.Row < grid_->Grid().FixedRows() ? QAccessible::ColumnHeader : QAccessible::RowHeader;
  }

  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) return state;
    const TCell& cell = Cell();
    // Fixed cells can be neither selected nor edited; focus follows selection only while the grid
    // itself holds the keyboard focus.
    state.selectable = !cell.Fixed();
    state.selected = isSelected();
    state.readOnly = cell.ReadOnly() || cell.Fixed();
    state.editable = !state.readOnly;
    state.multiLine = cell.Multiline();
    state.focused = state.selected && grid_->hasFocus();
    state.disabled = !grid_->isEnabled();
    if (!grid_->isVisible()) state.invisible = true;
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  // Table cell.
  bool isSelected() const override {
    // Selection means standing exactly at the grid's current column and row.
    return isValid() && grid_->Grid().Col() == at_.Col && grid_->Grid().Row() == at_.Row;
  }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return HeaderCells(true); }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return HeaderCells(false); }
  int columnIndex() const override { return at_.Col; }
  int rowIndex() const override { return at_.Row; }
  // A stale cell still reports one row and one column.
  int columnExtent() const override { return isValid() ? Cell().ColSpan() : 1; }
  int rowExtent() const override { return isValid() ? Cell().RowSpan() : 1; }
  QAccessibleInterface* table() const override { return parent(); }

  // The one action: going to the cell, as a click on it would (its editor opens when it is editable).
  QStringList actionNames() const override { return {setFocusAction()}; }
  void doAction(const QString& name) override {
    // Fixed cells refuse the action; the grid takes the focus first and then moves to the block's
    // start.
    if (name != setFocusAction() || !isValid() || Cell().Fixed()) return;
    grid_->setFocus(Qt::OtherFocusReason);
    grid_->MoveTo(at_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  TCell& Cell() const { return CellAtPosition(*grid_, at_); }

  // The header cells of the cell's column (the header rows) or of its row (the header columns).
  QList<QAccessibleInterface*> HeaderCells(bool ofColumn) const {
    QList<QAccessibleInterface*> headers;
    // The cast relies on the grid's interface being a GridAccessible, which InterfaceFor creates
    // for a GridWidget.
    auto* table = static_cast<GridAccessible*>(parent());
    if (!isValid() || !table) return headers;
    const TStringGridEx& grid = grid_->Grid();
    // The headers are the fixed rows of this column or the fixed columns of this row. Because
    // cellAt resolves to block starts, a merged header spanning several of them is added only
    // once, and the cell itself is left out when it is one of them.
    const int count = ofColumn ? grid.FixedRows() : grid.FixedCols();
    for (int i = 0; i < count; ++i) {
      QAccessibleInterface* header = ofColumn ? table->cellAt(i, at_.Col) : table->cellAt(at_.Row, i);
      if (header && header != this && !headers.contains(header)) headers << header;
    }
    return headers;
  }

  QPointer<GridWidget> grid_;
  GridPosition at_;
};

// Reads the column's fixed rows top to bottom, simplifying whitespace and skipping empty and
// repeated texts. Headers "Costs" over "Net" give "Costs, Net", and a merged header seen twice
// appears once. A column at or past the count gives an empty string.
QString ColumnHeaderText(const GridWidget& grid, int column) {
  QStringList texts;
  auto& cells = const_cast<GridWidget&>(grid).Grid();
  for (int row = 0; row < cells.FixedRows() && column < cells.ColCount(); ++row) {
    const QString text = ToQt(cells.GetCell(column, row).GetCellText()).simplified();
    if (!text.isEmpty() && !texts.contains(text)) texts << text;
  }
  return texts.join(", ");
}

// Column and row appear only for data cells, and the row is one-based, so row index 4 reads
// "wiersz 5". A full result is "kolumna: Net; wiersz 5; kwota; tylko do odczytu".
QString CellDescription(const GridWidget& grid, GridPosition at) {
  const TCell& cell = CellAtPosition(grid, at);
  QStringList parts;
  if (!cell.Fixed()) {
    const QString header = ColumnHeaderText(grid, at.Col);
    if (!header.isEmpty()) parts << "kolumna: " + header;
    parts << "wiersz " + QString::number(at.Row + 1);
  }
  parts << KindName(cell.Kind());
  if (cell.ReadOnly() && !cell.Fixed()) parts << "tylko do odczytu";
  return parts.join("; ");
}

namespace {
// Filled by the constructor and cleaned by the destructor, so Of finds a table only while one
// exists for that grid.
std::unordered_map<const GridWidget*, GridAccessible*>& Tables() {
  static std::unordered_map<const GridWidget*, GridAccessible*> tables;
  return tables;
}
}  // namespace

GridAccessible::GridAccessible(GridWidget* grid) : QAccessibleWidget(grid, QAccessible::Table) { Tables()[grid] = this; }

GridAccessible::~GridAccessible() {
  ForgetCells();
  // Entries are erased by value, not by key, so an entry that a newer table for the same grid has
  // already overwritten stays.
  std::erase_if(Tables(), [this](const auto& entry) { return entry.second == this; });
}

GridAccessible* GridAccessible::Of(const GridWidget& grid) {
  auto found = Tables().find(&grid);
  return found == Tables().end() ? nullptr : found->second;
}

GridWidget& GridAccessible::Grid() const { return *static_cast<GridWidget*>(widget()); }

void* GridAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

std::vector<GridPosition> GridAccessible::ReadBlocks() const {
  std::vector<GridPosition> blocks;
  TStringGridEx& grid = Grid().Grid();
  for (int row = 0; row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColCount(); ++col) {
      const TCell& cell = grid.GetCell(col, row);
      // A cell whose own column and row differ from where it stands lies inside a block started
      // elsewhere; the list comes out in row-major order.
      if (cell.Col() == col && cell.Row() == row) blocks.push_back({col, row});  // else inside another block
    }
  return blocks;
}

const std::vector<GridPosition>& GridAccessible::Blocks() const {
  // The first query after ForgetCells rebuilds the positions, the index map and one empty
  // interface slot per block.
  if (blocksRead_) return blocks_;
  blocksRead_ = true;
  blocks_ = ReadBlocks();
  for (std::size_t index = 0; index < blocks_.size(); ++index)
    blockIndex_[{blocks_[index].Row, blocks_[index].Col}] = static_cast<int>(index);
  cells_.assign(blocks_.size(), nullptr);
  return blocks_;
}

void GridAccessible::StructureMayHaveChanged() {
  // A new selection or new sizes repaint the whole grid too: the cells assistive technology holds
  // stay while every block stands where it stood.
  if (!blocksRead_ || ReadBlocks() == blocks_) return;
  ForgetCells();
  // Sent after ForgetCells, so any query it triggers reads the blocks afresh.
  QAccessibleTableModelChangeEvent reset(&Grid(), QAccessibleTableModelChangeEvent::ModelReset);
  QAccessible::updateAccessibility(&reset);
}

int GridAccessible::BlockIndex(GridPosition at) const {
  Blocks();
  // Only block starts are in the map, so a position inside a merged block gives -1; cellAt maps
  // through the cell's start first.
  auto found = blockIndex_.find({at.Row, at.Col});
  return found == blockIndex_.end() ? -1 : found->second;
}

GridCellAccessible* GridAccessible::CellOf(int blockIndex) const {
  const std::vector<GridPosition>& blocks = Blocks();
  if (blockIndex < 0 || blockIndex >= static_cast<int>(blocks.size())) return nullptr;
  // This is a reference into cells_, so the new interface lands in its slot. Qt owns it after
  // registration, and ForgetCells deletes it through its id.
  GridCellAccessible*& cell = cells_[static_cast<std::size_t>(blockIndex)];
  if (!cell) {
    cell = new GridCellAccessible(&Grid(), blocks[static_cast<std::size_t>(blockIndex)]);
    QAccessible::registerAccessibleInterface(cell);
  }
  return cell;
}

void GridAccessible::ForgetCells() {
  for (GridCellAccessible* cell : cells_)
    if (cell) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cell));
  cells_.clear();
  blocks_.clear();
  blockIndex_.clear();
  blocksRead_ = false;
}

QAccessibleInterface* GridAccessible::EditorInterface() const {
  CellEditor& editor = Grid().Editor();
  // The editor counts as a child only while it is visible.
  return editor.IsVisible() ? QAccessible::queryAccessibleInterface(&editor) : nullptr;
}

int GridAccessible::childCount() const {
  return static_cast<int>(Blocks().size()) + (EditorInterface() ? 1 : 0);
}

QAccessibleInterface* GridAccessible::child(int index) const {
  const int blocks = static_cast<int>(Blocks().size());
  // An index equal to the block count means the editor. With 12 blocks, child(12) is the editor or
  // null while it is hidden; other out-of-range indices get null from CellOf.
  if (index == blocks) return EditorInterface();
  return CellOf(index);
}

int GridAccessible::indexOfChild(const QAccessibleInterface* child) const {
  if (!child) return -1;
  if (child == EditorInterface()) return static_cast<int>(Blocks().size());
  // A cell is looked up by its own column and row. The pointer comparison rejects an interface
  // from before the last ForgetCells that still claims a valid position.
  if (const QAccessibleTableCellInterface* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface()) {
    const int index = BlockIndex({cell->columnIndex(), cell->rowIndex()});
    if (index >= 0 && cells_[static_cast<std::size_t>(index)] == child) return index;
  }
  return -1;
}

QAccessibleInterface* GridAccessible::childAt(int x, int y) const {
  const QPoint inView = Grid().viewport()->mapFromGlobal(QPoint(x, y));
  // The editor is tested before any cell at the same point.
  if (QAccessibleInterface* editor = EditorInterface(); editor && editor->rect().contains(x, y)) return editor;
  const std::optional<GridPosition> at = Grid().PositionAt(inView);
  if (!at) return nullptr;
  return cellAt(at->Row, at->Col);
}

QAccessibleInterface* GridAccessible::focusChild() const {
  // While the editor is shown, it (or its own focused child) is the focus child, whether or not
  // the grid has the focus.
  if (QAccessibleInterface* editor = EditorInterface()) return editor->focusChild() ? editor->focusChild() : editor;
  if (!Grid().hasFocus()) return nullptr;
  return cellAt(Grid().Grid().Row(), Grid().Grid().Col());
}

QAccessibleInterface* GridAccessible::cellAt(int row, int column) const {
  // A position inside a merged block resolves to the block's start, so every cell of the block
  // yields the same interface.
  if (!Inside(Grid(), {column, row})) return nullptr;
  const TCell& cell = Grid().Grid().GetCell(column, row);
  return CellOf(BlockIndex({cell.Col(), cell.Row()}));
}

QString GridAccessible::columnDescription(int column) const { return ColumnHeaderText(Grid(), column); }

QString GridAccessible::rowDescription(int row) const {
  TStringGridEx& grid = Grid().Grid();
  if (row < 0 || row >= grid.RowCount() || grid.ColCount() == 0) return {};
  // A row is described by the text in column 0, whether or not that column is fixed.
  return ToQt(grid.GetCell(0, row).GetCellText()).simplified();
}

int GridAccessible::columnCount() const { return Grid().Grid().ColCount(); }
int GridAccessible::rowCount() const { return Grid().Grid().RowCount(); }

// Only the current cell counts as selected, so the count is 0 or 1, and whole rows and columns are
// never selected.
int GridAccessible::selectedCellCount() const { return selectedCells().size(); }

QList<QAccessibleInterface*> GridAccessible::selectedCells() const {
  QAccessibleInterface* current = cellAt(Grid().Grid().Row(), Grid().Grid().Col());
  return current ? QList<QAccessibleInterface*>{current} : QList<QAccessibleInterface*>{};
}

// Qt's own model-change notice drops every cell interface, as a layout change here does.
void GridAccessible::modelChange(QAccessibleTableModelChangeEvent*) { ForgetCells(); }

void GridAccessible::CellsChanged(const std::vector<GridPosition>& changed) {
  for (const GridPosition& at : changed) {
    // Before the blocks are read no cell interface exists, and checking the flag avoids building
    // the index only to find nothing.
    const int index = blocksRead_ ? BlockIndex(at) : -1;
    if (index < 0 || !cells_[static_cast<std::size_t>(index)]) continue;  // nobody has read it yet
    QAccessibleEvent named(cells_[static_cast<std::size_t>(index)], QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
  }
}

void GridAccessible::FollowCurrentCell() {
  const GridPosition now{Grid().Grid().Col(), Grid().Grid().Row()};
  // Only a move to a different, valid position is reported. The focus event is sent only while the
  // focus is on the grid or inside it, such as in its editor.
  if (current_ == now || !Inside(Grid(), now)) return;
  const bool focusInside = Grid().hasFocus() || Grid().isAncestorOf(QApplication::focusWidget());
  ReportCurrentCell(focusInside);
}

void GridAccessible::ReportCurrentCell(bool focused) {
  const GridPosition now{Grid().Grid().Col(), Grid().Grid().Row()};
  if (!Inside(Grid(), now)) return;
  // current_ is set even when no focus event follows, so FollowCurrentCell does not report the
  // same position again.
  current_ = now;
  // The editor's field is named after the cell it edits, so that moving with Tab inside the grid
  // says where the typing goes.
  Grid().Editor().Field().setAccessibleName(QString("Komórka: ") + CellDescription(Grid(), now));
  if (!focused) return;
  if (QAccessibleInterface* cell = cellAt(now.Row, now.Col)) {
    QAccessibleEvent event(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
  }
}

}  // namespace wzt::app
