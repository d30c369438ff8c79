// The table element an extended grid stores itself as, inside its holder element of the
// application file: attributes in a fixed order, one tr per row, one th or td per block.
#include "core/text/Format.hpp"
#include "core/text/Base64.hpp"
#include "core/text/Cp1250.hpp"
#include "core/text/StringList.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "core/xml/XmlIterator.hpp"
#include "core/text/NumberText.hpp"
#include "core/grid/StringGridEx.hpp"
#include "core/grid/TableStyle.hpp"
#include "core/text/CharSets.hpp"
#include "core/text/FileIO.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace wzt {
namespace {

constexpr std::string_view kLoader = "StringGridEx.LoadFromXHtml()";

struct KindWord {
  std::string_view Word;
  CellKind Kind;
};
constexpr KindWord kKindWords[] = {
    {"SGE_K_Text", CellKind::Text},       {"SGE_K_Cash", CellKind::Cash},   {"SGE_K_Date", CellKind::Date},
    {"SGE_K_Integer", CellKind::Integer}, {"SGE_K_Percent", CellKind::Percent}, {"SGE_K_Email", CellKind::Email},
    {"SGE_K_Phone", CellKind::Phone},     {"SGE_K_IBAN", CellKind::IBAN},   {"SGE_K_Empty", CellKind::Empty}};

struct AlignmentWord {
  std::string_view Word;
  CellAlignment Flag;
};
constexpr AlignmentWord kAlignmentWords[] = {
    {"SGE_A_Top", kAlignTop}, {"SGE_A_Bottom", kAlignBottom}, {"SGE_A_Left", kAlignLeft}, {"SGE_A_Right", kAlignRight}};

constexpr std::string_view kReadOnlyWord = "SGE_ReadOnly";
constexpr std::string_view kFixedWord = "SGE_Fixed";
constexpr std::string_view kMultilineWord = "SGE_Multiline";

int RequiredNumber(pugi::xml_node table, const char* name) {
  pugi::xml_attribute attribute = table.attribute(name);
  if (!attribute)
    throw EGridError(FormatText("%s >> required attribute \"%s\" not found!", {kLoader, std::string_view(name)}));
  const std::optional<int> value = ReadIntegerText(attribute.value());
  if (!value)
    throw EGridError(FormatText("%s >> atrybut „%s” tabeli nie jest liczbą: „%s”!",
                                {kLoader, std::string_view(name), QuotedFromFile(attribute.value(), 40)}));
  return *value;
}

// The attributes a cell is read from, found in one walk over the element's attributes rather
// than a lookup by name for each (every cell of a table being opened passes through here). The
// first attribute of a name counts, as a lookup by name finds it.
struct CellAttributes {
  pugi::xml_attribute ColSpan, RowSpan, Style, Classes, Encoding;
};

CellAttributes FindCellAttributes(pugi::xml_node element) {
  CellAttributes found;
  for (pugi::xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute()) {
    const char* name = attribute.name();
    pugi::xml_attribute* slot = NamesEqual(name, "colspan")    ? &found.ColSpan
                                : NamesEqual(name, "rowspan")  ? &found.RowSpan
                                : NamesEqual(name, "style")    ? &found.Style
                                : NamesEqual(name, "class")    ? &found.Classes
                                : NamesEqual(name, "encoding") ? &found.Encoding
                                                               : nullptr;
    if (slot && !*slot) *slot = attribute;
  }
  return found;
}

// A span of at least 1; a text that is no number cannot come from a real table.
int SpanAttribute(pugi::xml_attribute attribute, const char* name) {
  if (!attribute) return 1;
  const std::optional<int> value = ReadIntegerText(attribute.value());
  if (!value)
    throw EGridError(FormatText("TCell.Create() >> atrybut „%s” komórki tabeli nie jest liczbą: „%s”!",
                                {std::string_view(name), QuotedFromFile(attribute.value(), 40)}));
  return std::max(*value, 1);
}

// The rows of a table in document order, found in one walk that stops once there are more than a
// grid can have.
std::vector<pugi::xml_node> TableRows(pugi::xml_node container) {
  std::vector<pugi::xml_node> rows;
  // Walked by hand rather than by TXmlterator, whose name match builds a comparison per node:
  // the walk passes every cell and text of the table.
  for (pugi::xml_node node = NextInPreOrder(container, container); node && rows.size() <= kMaxGridRows;
       node = NextInPreOrder(node, container))
    if (node.type() == pugi::node_element && NamesEqual(node.name(), "tr")) rows.push_back(node);
  return rows;
}

// The text of a cell: its only child's, as every table is written, else all its texts joined
// into `joined`.
std::string_view CellText(pugi::xml_node element, std::string& joined) {
  pugi::xml_node child = element.first_child();
  if (!child) return {};
  if (!child.next_sibling() && IsTextNode(child)) return child.value();
  joined = CollectText(element);
  return joined;
}

// Applies a word the format knows, as `same` compares words; false for any other word.
template <typename Same>
bool ApplyClassWord(std::string_view word, Same same, CellSettings& settings, bool& fixed) {
  if (same(word, kReadOnlyWord)) {
    settings.ReadOnly = true;
  } else if (same(word, kFixedWord)) {
    fixed = true;
  } else if (same(word, kMultilineWord)) {
    settings.Multiline = true;
  } else {
    for (const AlignmentWord& alignment : kAlignmentWords)
      if (same(word, alignment.Word)) {
        settings.Alignment |= alignment.Flag;
        return true;
      }
    for (const KindWord& kind : kKindWords)
      if (same(word, kind.Word)) {
        settings.Kind = kind.Kind;
        return true;
      }
    return false;
  }
  return true;
}

void ReadClassWords(std::string_view classes, CellSettings& settings, bool& fixed) {
  // Words read in place: every cell of a table being opened passes through here. A word is
  // looked up as this program writes it first, and compared again ignoring case only when it is
  // not found so.
  const auto asWritten = [](std::string_view a, std::string_view b) { return a == b; };
  const auto ignoringCase = [](std::string_view a, std::string_view b) { return SameAsciiWord(a, b); };
  while (!classes.empty()) {
    const std::size_t end = std::min(classes.find(' '), classes.size());
    const std::string_view word = classes.substr(0, end);
    classes.remove_prefix(std::min(end + 1, classes.size()));
    if (!word.empty() && !ApplyClassWord(word, asWritten, settings, fixed))
      ApplyClassWord(word, ignoringCase, settings, fixed);
  }
}

void WriteClassWords(std::string& words, const CellSettings& settings) {
  words.clear();
  auto add = [&words](std::string_view word) {
    words += word;
    words += ' ';
  };
  if (settings.ReadOnly) add(kReadOnlyWord);
  if (settings.Fixed) add(kFixedWord);
  if (settings.Multiline) add(kMultilineWord);
  for (const AlignmentWord& alignment : kAlignmentWords)
    if (settings.Alignment & alignment.Flag) add(alignment.Word);
  for (const KindWord& kind : kKindWords)
    if (settings.Kind == kind.Kind) words += kind.Word;
}

// The canonical form the checksum reads an editable cell's value in.
const char* CrcWord(CellKind kind) {
  if (kind == CellKind::Cash) return "cash";
  if (kind == CellKind::Percent) return "percent";
  return "text";
}

}  // namespace

// Reused by every cell of one table, so that converting a cell's text and building its attributes
// allocates nothing once the longest has been seen.
struct TStringGridEx::TableBuffers {
  std::string Bytes;  // a text in Windows-1250
  std::string Text;   // a text as the grid holds it, or as stored in Base64
  std::string Style;
  std::string Classes;
};

void TStringGridEx::CheckGridSize(int cols, int rows, std::string_view operation) {
  if (cols > kMaxGridColumns || rows > kMaxGridRows || static_cast<long long>(cols) * rows > kMaxGridPositions)
    throw EGridError(FormatText("%s >> tabela o %d kolumnach i %d wierszach jest za duża (najwyżej %d kolumn, %d "
                                "wierszy i %d komórek)!",
                                {operation, cols, rows, kMaxGridColumns, kMaxGridRows, kMaxGridPositions}));
}

void TStringGridEx::LoadFromXHtml(pugi::xml_node container) {
  pugi::xml_node table = container.first_child();
  if (table.type() != pugi::node_element || std::string_view(table.name()) != "table") return;
  const int cols = std::max(RequiredNumber(table, "ColCount"), 1);
  const int declaredRows = std::max(RequiredNumber(table, "RowCount"), 1);
  const int fixedCols = RequiredNumber(table, "FixedCols");
  const int fixedRows = RequiredNumber(table, "FixedRows");
  CheckGridSize(cols, declaredRows, kLoader);
  // Every row is known before the first is read, so that a block can be kept inside the grid.
  const std::vector<pugi::xml_node> tableRows = TableRows(container);
  const int rows = std::max(declaredRows, static_cast<int>(tableRows.size()));
  CheckGridSize(cols, rows, kLoader);

  GridUpdate update(*this);
  // The table is read into fresh content; the grid keeps what it had until the table has been read.
  Content previous = std::exchange(content_, EmptyContentOfSameSize());
  try {
    // The fixed counts are capped by the declared counts; only then do the rows read grow the grid.
    SetColCount(cols);
    SetRowCount(declaredRows);
    SetFixedCols(fixedCols);
    SetFixedRows(fixedRows);
    SetRowCount(rows);
    int row = 0;
    TableBuffers buffers;
    for (pugi::xml_node tr : tableRows) ReadTableRow(tr, row++, buffers);
  } catch (...) {
    std::swap(content_, previous);
    throw;
  }
  if (editor_) editor_->Hide();
  lastSelectedCol_ = -1;
  lastSelectedRow_ = -1;
  Changed();
}

void TStringGridEx::ReadTableRow(pugi::xml_node tr, int row, TableBuffers& buffers) {
  int cursor = 0;
  for (pugi::xml_node child = tr.first_child(); child; child = child.next_sibling()) {
    // Past the blocks that reach down into this row.
    while (cursor < ColCount() && At(cursor, row).Cell) ++cursor;
    if (cursor >= ColCount()) {
      CheckGridSize(cursor + 1, RowCount(), kLoader);
      SetColCount(cursor + 1);
    }
    cursor += ReadTableCell(child, row, cursor, buffers).ColSpan();
  }
}

TCell& TStringGridEx::ReadTableCell(pugi::xml_node element, int row, int col, TableBuffers& buffers) {
  const std::string_view name = element.name();
  if (element.type() != pugi::node_element || (name != "th" && name != "td"))
    throw EGridError("TCell.Create() >> <th> or <td> expected!");
  const CellAttributes attributes = FindCellAttributes(element);
  CellSettings settings{false, false, CellKind::Text, 0, color_, false};
  const int rowSpan = std::min(SpanAttribute(attributes.RowSpan, "rowspan"), RowCount() - row);
  const int colSpan = std::min(SpanAttribute(attributes.ColSpan, "colspan"), ColCount() - col);

  const CellStyle style = ReadCellStyle(attributes.Style.value());
  if (style.Background) settings.Color = ReadStyleColor(*style.Background, color_, fixedColor_).value_or(settings.Color);
  if (style.Width && colSpan == 1) SetColWidth(col, *style.Width);
  if (style.Height && rowSpan == 1) SetRowHeight(row, *style.Height);

  bool fixed = false;
  ReadClassWords(attributes.Classes.value(), settings, fixed);
  // Made fixed as TCell::SetFixed makes a cell fixed: the grid's colour turns into the fixed colour.
  if (fixed) {
    settings.Fixed = true;
    if (settings.Color == color_) settings.Color = fixedColor_;
  }
  TCell& cell = AdoptCell(std::make_unique<TCell>(*this, settings), col, row, colSpan, rowSpan);

  const std::string_view stored = CellText(element, buffers.Text);
  if (std::string_view(attributes.Encoding.value()) != "base64") {
    SetCells(col, row, stored);
    return cell;
  }
  Base64DecodeInto(buffers.Bytes, stored);
  Cp1250ToUtf8Into(buffers.Text, buffers.Bytes);
  SetCells(col, row, buffers.Text);
  return cell;
}

void TStringGridEx::WriteCell(pugi::xml_node tr, const TCell& cell, TableBuffers& buffers) const {
  const bool header = cell.Fixed() || cell.Col() < FixedCols() || cell.Row() < FixedRows();
  pugi::xml_node element = tr.append_child(header ? "th" : "td");
  element.append_attribute("colspan") = cell.ColSpan();
  element.append_attribute("rowspan") = cell.RowSpan();
  element.append_attribute("encoding") = "base64";
  WriteCellStyle(buffers.Style, StyleColorValue(cell.Color(), color_, fixedColor_), SpannedWidth(cell),
                 SpannedHeight(cell), cell.Alignment());
  element.append_attribute("style").set_value(buffers.Style.data(), buffers.Style.size());
  WriteClassWords(buffers.Classes, cell.Settings());
  element.append_attribute("class").set_value(buffers.Classes.data(), buffers.Classes.size());
  if (!cell.ReadOnly() && !cell.Fixed()) element.append_attribute("crc") = CrcWord(cell.Kind());
  const std::string& text = cell.GetCellText();
  if (text.empty()) return;
  Utf8ToCp1250Into(buffers.Bytes, text);
  buffers.Text.clear();
  AppendBase64(buffers.Text, buffers.Bytes);
  element.append_child(pugi::node_pcdata).set_value(buffers.Text.data(), buffers.Text.size());
}

void TStringGridEx::SaveToXHtml(pugi::xml_node container) const {
  RemoveChildren(container);
  pugi::xml_node table = container.append_child("table");
  table.append_attribute("border") = "1";
  table.append_attribute("width") = "100%";
  table.append_attribute("ColCount") = ColCount();
  table.append_attribute("RowCount") = RowCount();
  table.append_attribute("FixedCols") = FixedCols();
  table.append_attribute("FixedRows") = FixedRows();
  TableBuffers buffers;
  for (int row = 0; row < RowCount(); ++row) {
    pugi::xml_node tr = table.append_child("tr");
    for (int col = 0; col < ColCount(); ++col) {
      const TCell& cell = ReadCell(col, row);
      if (cell.Col() == col && cell.Row() == row) WriteCell(tr, cell, buffers);
    }
  }
}

}  // namespace wzt
