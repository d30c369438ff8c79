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

// A span of at least 1; a text that is no number cannot come from a real table.
int SpanAttribute(pugi::xml_node element, const char* name) {
  pugi::xml_attribute attribute = element.attribute(name);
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
  for (TXmlterator tr(container, "tr", "", itNodeName); !tr.End() && rows.size() <= kMaxGridRows; tr.Next())
    rows.push_back(tr.Current());
  return rows;
}

void ReadClassWords(std::string_view classes, CellSettings& settings, bool& fixed) {
  // Words read in place: every cell of a table being opened passes through here.
  while (!classes.empty()) {
    const std::size_t end = std::min(classes.find(' '), classes.size());
    const std::string_view word = classes.substr(0, end);
    classes.remove_prefix(std::min(end + 1, classes.size()));
    if (word.empty()) continue;
    if (SameAsciiWord(word, kReadOnlyWord)) settings.ReadOnly = true;
    if (SameAsciiWord(word, kFixedWord)) fixed = true;
    if (SameAsciiWord(word, kMultilineWord)) settings.Multiline = true;
    for (const AlignmentWord& alignment : kAlignmentWords)
      if (SameAsciiWord(word, alignment.Word)) settings.Alignment |= alignment.Flag;
    for (const KindWord& kind : kKindWords)
      if (SameAsciiWord(word, kind.Word)) settings.Kind = kind.Kind;
  }
}

std::string ClassWords(const CellSettings& settings) {
  std::string words;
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
  return words;
}

// The canonical form the checksum reads an editable cell's value in.
const char* CrcWord(CellKind kind) {
  if (kind == CellKind::Cash) return "cash";
  if (kind == CellKind::Percent) return "percent";
  return "text";
}

}  // namespace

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
    for (pugi::xml_node tr : tableRows) ReadTableRow(tr, row++);
  } catch (...) {
    std::swap(content_, previous);
    throw;
  }
  if (editor_) editor_->Hide();
  lastSelectedCol_ = -1;
  lastSelectedRow_ = -1;
  Changed();
}

void TStringGridEx::ReadTableRow(pugi::xml_node tr, int row) {
  int cursor = 0;
  for (pugi::xml_node child = tr.first_child(); child; child = child.next_sibling()) {
    // Past the blocks that reach down into this row.
    while (cursor < ColCount() && At(cursor, row).Cell) ++cursor;
    if (cursor >= ColCount()) {
      CheckGridSize(cursor + 1, RowCount(), kLoader);
      SetColCount(cursor + 1);
    }
    cursor += ReadTableCell(child, row, cursor).ColSpan();
  }
}

TCell& TStringGridEx::ReadTableCell(pugi::xml_node element, int row, int col) {
  const std::string_view name = element.name();
  if (element.type() != pugi::node_element || (name != "th" && name != "td"))
    throw EGridError("TCell.Create() >> <th> or <td> expected!");
  CellSettings settings{false, false, CellKind::Text, 0, color_, false};
  const int rowSpan = std::min(SpanAttribute(element, "rowspan"), RowCount() - row);
  const int colSpan = std::min(SpanAttribute(element, "colspan"), ColCount() - col);

  const CellStyle style = ReadCellStyle(element.attribute("style").value());
  if (style.Background) settings.Color = ReadStyleColor(*style.Background, color_, fixedColor_).value_or(settings.Color);
  if (style.Width && colSpan == 1) SetColWidth(col, *style.Width);
  if (style.Height && rowSpan == 1) SetRowHeight(row, *style.Height);

  bool fixed = false;
  ReadClassWords(element.attribute("class").value(), settings, fixed);
  std::string text = CollectText(element);
  if (std::string_view(element.attribute("encoding").value()) == "base64") text = Cp1250ToUtf8(Base64Decode(text));

  TCell& cell = AdoptCell(std::make_unique<TCell>(*this, settings), col, row, colSpan, rowSpan);
  // Made fixed as a setting is, so that the grid's colour turns into the fixed colour.
  cell.SetFixed(fixed);
  SetCells(col, row, text);
  return cell;
}

void TStringGridEx::WriteCell(pugi::xml_node tr, const TCell& cell) const {
  const bool header = cell.Fixed() || cell.Col() < FixedCols() || cell.Row() < FixedRows();
  pugi::xml_node element = tr.append_child(header ? "th" : "td");
  element.append_attribute("colspan") = cell.ColSpan();
  element.append_attribute("rowspan") = cell.RowSpan();
  element.append_attribute("encoding") = "base64";
  const std::string style = WriteCellStyle(StyleColorValue(cell.Color(), color_, fixedColor_), SpannedWidth(cell),
                                           SpannedHeight(cell), cell.Alignment());
  element.append_attribute("style") = style.c_str();
  element.append_attribute("class") = ClassWords(cell.Settings()).c_str();
  if (!cell.ReadOnly() && !cell.Fixed()) element.append_attribute("crc") = CrcWord(cell.Kind());
  const std::string& text = cell.GetCellText();
  if (!text.empty()) element.append_child(pugi::node_pcdata).set_value(Base64Encode(Utf8ToCp1250(text)).c_str());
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
  for (int row = 0; row < RowCount(); ++row) {
    pugi::xml_node tr = table.append_child("tr");
    for (int col = 0; col < ColCount(); ++col) {
      const TCell& cell = ReadCell(col, row);
      if (cell.Col() == col && cell.Row() == row) WriteCell(tr, cell);
    }
  }
}

}  // namespace wzt
