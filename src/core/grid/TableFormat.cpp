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
#include <array>
#include <cstddef>
#include <cstring>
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

// The attributes a cell is read from.
struct CellAttributes {
  pugi::xml_attribute ColSpan, RowSpan, Style, Classes, Encoding;
};

// Looked up in the order they are written, each search starting after the attribute found last:
// a table as written then costs one name comparison per attribute, where searching each from the
// first attribute was the largest part of reading a cell. A document never holds an attribute
// twice (the parser refuses it), so where a search starts changes nothing that is found.
CellAttributes FindCellAttributes(pugi::xml_node element) {
  pugi::xml_attribute next;
  CellAttributes found;
  found.ColSpan = element.attribute("colspan", next);
  found.RowSpan = element.attribute("rowspan", next);
  found.Encoding = element.attribute("encoding", next);
  found.Style = element.attribute("style", next);
  found.Classes = element.attribute("class", next);
  return found;
}

// A span of at least 1; a text that is no number cannot come from a real table.
int SpanAttribute(pugi::xml_attribute attribute, const char* name) {
  if (!attribute) return 1;
  const char* text = attribute.value();
  // One digit, as nearly every span is written, is read in place.
  if (text[0] >= '1' && text[0] <= '9' && text[1] == '\0') return text[0] - '0';
  const std::optional<int> value = ReadIntegerText(text);
  if (!value)
    throw EGridError(FormatText("TCell.Create() >> atrybut „%s” komórki tabeli nie jest liczbą: „%s”!",
                                {std::string_view(name), QuotedFromFile(attribute.value(), 40)}));
  return std::max(*value, 1);
}

// Every row below the container in document order, found in one walk that stops once there are
// more than a grid can have.
std::vector<pugi::xml_node> AllTableRows(pugi::xml_node container) {
  std::vector<pugi::xml_node> rows;
  // Walked by hand rather than by TXmlterator, whose name match builds a comparison per node.
  for (pugi::xml_node node = NextInPreOrder(container, container); node && rows.size() <= kMaxGridRows;
       node = NextInPreOrder(node, container))
    if (node.type() == pugi::node_element && NamesEqual(node.name(), "tr")) rows.push_back(node);
  return rows;
}

// The rows of a table as this program writes it: the table alone in its container, holding
// nothing but rows (and, as the reading checks, nothing but a text in each cell). Nothing for a
// table of any other shape or with more rows than a grid can have.
std::optional<std::vector<pugi::xml_node>> RowsAsWritten(pugi::xml_node table) {
  if (table.next_sibling()) return std::nullopt;
  std::vector<pugi::xml_node> rows;
  for (pugi::xml_node row = table.first_child(); row; row = row.next_sibling()) {
    if (row.type() != pugi::node_element || !NamesEqual(row.name(), "tr") || rows.size() == kMaxGridRows)
      return std::nullopt;
    rows.push_back(row);
  }
  return rows;
}

// A child of a row as this reader sees it: whether it is a cell element, and its text's node when
// it holds nothing but one text, as every cell is written (a null text node for no text).
struct RowChild {
  bool IsCell = false;
  bool OnlyText = false;
  pugi::xml_node Text;

  explicit RowChild(pugi::xml_node element)
      : IsCell(element.type() == pugi::node_element &&
               (NamesEqual(element.name(), "td") || NamesEqual(element.name(), "th"))),
        Text(element.first_child()) {
    OnlyText = !Text || (!Text.next_sibling() && IsTextNode(Text));
  }
  bool AsWritten() const { return IsCell && OnlyText; }
};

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

// What a cell's style and class attributes say about it.
struct CellLook {
  CellSettings Settings;
  std::optional<int> Width, Height;
};

CellLook ReadCellLook(std::string_view styleText, std::string_view classes, RgbColor color, RgbColor fixedColor) {
  CellLook look{CellSettings{false, false, CellKind::Text, 0, color, false}, std::nullopt, std::nullopt};
  const CellStyle style = ReadCellStyle(styleText);
  if (style.Background) look.Settings.Color = ReadStyleColor(*style.Background, color, fixedColor).value_or(color);
  look.Width = style.Width;
  look.Height = style.Height;
  bool fixed = false;
  ReadClassWords(classes, look.Settings, fixed);
  // Made fixed as TCell::SetFixed makes a cell fixed: the grid's colour turns into the fixed colour.
  if (fixed) {
    look.Settings.Fixed = true;
    if (look.Settings.Color == color) look.Settings.Color = fixedColor;
  }
  return look;
}

// A look read with the attribute texts it was read from.
struct RememberedLook {
  std::string Style, Classes;
  CellLook Look;
};

// The style and class attributes written with what they were written from.
struct RememberedAttributes {
  CellSettings Settings;
  int Width = 0, Height = 0;
  std::string Style, Classes;
};

// The last few looks read (or attributes written) in one column: the cells of a column mostly
// take one of a few looks (an item's, a group's, a category's), and working each out again was a
// large part of reading and writing a table. Entries never move: the one found last is tried
// first, and a new one takes the room of the one made longest ago.
template <typename Remembered>
class RecentInColumn {
 public:
  // The remembered entry that `matches`, else a new one that `make` fills.
  template <typename Matches, typename Make>
  const Remembered& Find(Matches matches, Make make) {
    if (count_ > 0 && matches(entries_[last_])) return entries_[last_];
    for (std::size_t i = 0; i < count_; ++i)
      if (i != last_ && matches(entries_[i])) return entries_[last_ = i];
    if (count_ < entries_.size()) {
      last_ = count_++;
    } else {
      last_ = oldest_;
      oldest_ = (oldest_ + 1) % entries_.size();
    }
    make(entries_[last_]);
    return entries_[last_];
  }

 private:
  std::array<Remembered, 4> entries_;
  std::size_t count_ = 0;
  std::size_t last_ = 0;
  std::size_t oldest_ = 0;
};

template <typename Remembered>
RecentInColumn<Remembered>& ColumnAt(std::vector<RecentInColumn<Remembered>>& columns, int col) {
  if (static_cast<std::size_t>(col) >= columns.size()) columns.resize(static_cast<std::size_t>(col) + 1);
  return columns[static_cast<std::size_t>(col)];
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
  std::vector<RecentInColumn<RememberedLook>> LookByColumn;
  std::vector<RecentInColumn<RememberedAttributes>> AttributesByColumn;

  const CellLook& LookAt(int col, const char* style, const char* classes, RgbColor color, RgbColor fixedColor) {
    // Compared as they stand in the tree, without measuring them first: a style is long.
    const auto same = [](const std::string& remembered, const char* text) {
      return std::strncmp(text, remembered.c_str(), remembered.size() + 1) == 0;
    };
    return ColumnAt(LookByColumn, col)
        .Find([&](const RememberedLook& look) { return same(look.Style, style) && same(look.Classes, classes); },
              [&](RememberedLook& look) {
                look.Style = style;
                look.Classes = classes;
                look.Look = ReadCellLook(style, classes, color, fixedColor);
              })
        .Look;
  }

  const RememberedAttributes& AttributesAt(int col, const CellSettings& settings, int width, int height,
                                           RgbColor color, RgbColor fixedColor) {
    return ColumnAt(AttributesByColumn, col)
        .Find(
            [&](const RememberedAttributes& written) {
              return written.Settings == settings && written.Width == width && written.Height == height;
            },
            [&](RememberedAttributes& written) {
              written.Settings = settings;
              written.Width = width;
              written.Height = height;
              WriteCellStyle(written.Style, StyleColorValue(settings.Color, color, fixedColor), width, height,
                             settings.Alignment);
              WriteClassWords(written.Classes, settings);
            });
  }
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
  const DeclaredCounts declared{std::max(RequiredNumber(table, "ColCount"), 1),
                                std::max(RequiredNumber(table, "RowCount"), 1), RequiredNumber(table, "FixedCols"),
                                RequiredNumber(table, "FixedRows")};
  CheckGridSize(declared.Cols, declared.Rows, kLoader);
  // Every row is known before the first is read, so that a block can be kept inside the grid. A
  // table as written has them as its children; the rows of any other are found by a walk over
  // every node below the container, which costs as much again as reading the table.
  std::optional<std::vector<pugi::xml_node>> asWritten = RowsAsWritten(table);
  const std::vector<pugi::xml_node> tableRows = asWritten ? std::move(*asWritten) : AllTableRows(container);

  GridUpdate update(*this);
  // The table is read into fresh content; the grid keeps what it had until the table has been read.
  Content previous = std::exchange(content_, EmptyContentOfSameSize(content_));
  try {
    // Anything in a row but a cell as written may hold rows too, which only the walk finds: the
    // table is then read again from its rows found so.
    if (!ReadTableRows(declared, tableRows, asWritten ? CellsOf::OnlyText : CellsOf::AnyContent)) {
      content_ = EmptyContentOfSameSize(previous);
      ReadTableRows(declared, AllTableRows(container), CellsOf::AnyContent);
    }
  } catch (...) {
    std::swap(content_, previous);
    throw;
  }
  if (editor_) editor_->Hide();
  lastSelectedCol_ = -1;
  lastSelectedRow_ = -1;
  Changed();
}

bool TStringGridEx::ReadTableRows(const DeclaredCounts& declared, const std::vector<pugi::xml_node>& rows,
                                  CellsOf cells) {
  const int rowCount = std::max(declared.Rows, static_cast<int>(rows.size()));
  CheckGridSize(declared.Cols, rowCount, kLoader);
  // The fixed counts are capped by the declared counts; only then do the rows read grow the grid.
  SetColCount(declared.Cols);
  SetRowCount(declared.Rows);
  SetFixedCols(declared.FixedCols);
  SetFixedRows(declared.FixedRows);
  SetRowCount(rowCount);
  int row = 0;
  TableBuffers buffers;
  for (pugi::xml_node tr : rows)
    if (!ReadTableRow(tr, row++, cells, buffers)) return false;
  return true;
}

bool TStringGridEx::ReadTableRow(pugi::xml_node tr, int row, CellsOf cells, TableBuffers& buffers) {
  int cursor = 0;
  for (pugi::xml_node child = tr.first_child(); child; child = child.next_sibling()) {
    // Past the blocks that reach down into this row.
    while (cursor < ColCount() && At(cursor, row).Cell) ++cursor;
    if (cursor >= ColCount()) {
      CheckGridSize(cursor + 1, RowCount(), kLoader);
      SetColCount(cursor + 1);
    }
    const TCell* cell = ReadTableCell(child, row, cursor, cells, buffers);
    if (!cell) return false;
    cursor += cell->ColSpan();
  }
  return true;
}

TCell* TStringGridEx::ReadTableCell(pugi::xml_node element, int row, int col, CellsOf cells, TableBuffers& buffers) {
  const RowChild child(element);
  if (cells == CellsOf::OnlyText && !child.AsWritten()) return nullptr;
  if (!child.IsCell) throw EGridError("TCell.Create() >> <th> or <td> expected!");
  const CellAttributes attributes = FindCellAttributes(element);
  const int rowSpan = std::min(SpanAttribute(attributes.RowSpan, "rowspan"), RowCount() - row);
  const int colSpan = std::min(SpanAttribute(attributes.ColSpan, "colspan"), ColCount() - col);

  const CellLook& look = buffers.LookAt(col, attributes.Style.value(), attributes.Classes.value(), color_, fixedColor_);
  // Most cells repeat the size their column or row has already taken.
  if (look.Width && colSpan == 1 && *look.Width != ColWidth(col)) SetColWidth(col, *look.Width);
  if (look.Height && rowSpan == 1 && *look.Height != RowHeight(row)) SetRowHeight(row, *look.Height);
  TCell& cell = AdoptCell(look.Settings, col, row, colSpan, rowSpan);

  // Any other content gives all its texts joined.
  const std::string_view stored =
      child.OnlyText ? std::string_view(child.Text.value()) : (buffers.Text = CollectText(element));
  // Stored straight into the position, which fresh content leaves empty, rather than through a
  // buffer and SetCells: one copy less of every text.
  std::string& text = At(col, row).Text;
  if (NamesEqual(attributes.Encoding.value(), "base64")) {
    Base64DecodeInto(buffers.Bytes, stored);
    Cp1250ToUtf8Into(text, buffers.Bytes);
  } else {
    text = stored;
  }
  CellChanged(col, row);
  return &cell;
}

void TStringGridEx::WriteCell(pugi::xml_node tr, const TCell& cell, const std::string& text,
                              TableBuffers& buffers) const {
  const bool header = cell.Fixed() || cell.Col() < FixedCols() || cell.Row() < FixedRows();
  pugi::xml_node element = tr.append_child(header ? "th" : "td");
  element.append_attribute("colspan") = cell.ColSpan();
  element.append_attribute("rowspan") = cell.RowSpan();
  element.append_attribute("encoding") = "base64";
  const RememberedAttributes& written =
      buffers.AttributesAt(cell.Col(), cell.Settings(), SpannedWidth(cell), SpannedHeight(cell), color_, fixedColor_);
  element.append_attribute("style").set_value(written.Style.data(), written.Style.size());
  element.append_attribute("class").set_value(written.Classes.data(), written.Classes.size());
  if (!cell.ReadOnly() && !cell.Fixed()) element.append_attribute("crc") = CrcWord(cell.Kind());
  if (text.empty()) return;
  buffers.Text.clear();
  // ASCII, as most texts are, is the same in the code page and is encoded as it stands.
  if (IsAscii(text)) {
    AppendBase64(buffers.Text, text);
  } else {
    Utf8ToCp1250Into(buffers.Bytes, text);
    AppendBase64(buffers.Text, buffers.Bytes);
  }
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
      // A placed cell is written as it stands, without a reading of it made first.
      const Position& position = At(col, row);
      if (!position.Cell)
        WriteCell(tr, ReadCell(col, row), position.Text, buffers);
      else if (position.Cell->Col() == col && position.Cell->Row() == row)
        WriteCell(tr, *position.Cell, position.Text, buffers);
    }
  }
}

}  // namespace wzt
