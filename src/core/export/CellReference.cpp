/*
 * Translates formulas written relative to their cell into A1 notation, and names cells and
 * columns. R1C1ToA1 walks the formula one byte at a time and copies everything inside double
 * quotes unchanged. Elsewhere it asks ReadReference for an "R…C…" reference; ReadReference reads
 * each half with ReadPart, and Resolve turns each half into a row or column inside the sheet,
 * throwing EExportError when it falls outside. The position passed by reference moves only when a
 * whole reference is read, so text that is not a reference is copied byte by byte.
 */
#include "core/export/CellReference.hpp"

#include "core/export/ExportError.hpp"

#include <cctype>
#include <charconv>

namespace wzt {
namespace {

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

// One part of an R1C1 reference: "R", "R[-2]" or "R5" (and the same for "C").
struct ReferencePart {
  bool Relative = true;
  int Value = 0;  // the offset when relative, else the absolute row or column
};

// Reads the part after its letter; pos stands after the letter and moves past the part.
std::optional<ReferencePart> ReadPart(std::string_view text, std::size_t& pos) {
  // from_chars accepts a leading minus, so "[-2]" gives -2. When there are no digits, or the
  // number is out of int range, the result is npos and the part is rejected.
  auto readNumber = [&](std::size_t from, int& number) -> std::size_t {
    const char* first = text.data() + from;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), number);
    return error == std::errc() ? static_cast<std::size_t>(end - text.data()) : std::string_view::npos;
  };
  if (pos < text.size() && text[pos] == '[') {
    int offset = 0;
    const std::size_t end = readNumber(pos + 1, offset);
    if (end == std::string_view::npos || end >= text.size() || text[end] != ']') return std::nullopt;
    pos = end + 1;
    return ReferencePart{true, offset};
  }
  if (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
    int value = 0;
    const std::size_t end = readNumber(pos, value);
    if (end == std::string_view::npos) return std::nullopt;
    pos = end;
    return ReferencePart{false, value};
  }
  return ReferencePart{};
}

// The reference starting at pos ("R…C…"), when there is one; pos then stands after it.
struct Reference {
  ReferencePart Row;
  ReferencePart Col;
};
std::optional<Reference> ReadReference(std::string_view text, std::size_t& pos) {
  // A letter, digit, "_" or "." just before the R means the R belongs to a longer name, as in
  // "SUMR1C1". The caller guarantees that pos is inside the text.
  if (pos > 0 && IsNameChar(text[pos - 1])) return std::nullopt;
  if (std::toupper(static_cast<unsigned char>(text[pos])) != 'R') return std::nullopt;
  std::size_t at = pos + 1;
  const auto row = ReadPart(text, at);
  if (!row || at >= text.size() || std::toupper(static_cast<unsigned char>(text[at])) != 'C') return std::nullopt;
  ++at;
  const auto col = ReadPart(text, at);
  // "ROUND(" or "RC2X" are no references.
  if (!col || (at < text.size() && (IsNameChar(text[at]) || text[at] == '('))) return std::nullopt;
  pos = at;
  return Reference{*row, *col};
}

int Resolve(const ReferencePart& part, int own, int largest, std::string_view formula) {
  // Example: "R[-2]" in row 10 gives 8, and "R5" gives 5 wherever the cell is. A result of 0, or
  // one past 65000 rows or 256 columns, throws.
  const int value = part.Relative ? own + part.Value : part.Value;
  if (value < 1 || value > largest)
    throw EExportError("Odwołanie poza arkuszem w formule " + std::string(formula) + ".");
  return value;
}

}  // namespace

std::optional<SheetCell> ClampSheetCell(int row, int col) {
  if (row < 1 || col < 1) return std::nullopt;
  // Example: row 70000, column 3 gives row 65000, column 3, while row 0 gives nullopt.
  return SheetCell{std::min(row, kMaxSheetRow), std::min(col, kMaxSheetColumn)};
}

std::string ColumnName(int col) {
  std::string name;
  // Bijective base 26. For 27, (26 % 26) gives 'A' and col becomes 1, which gives another 'A', so
  // the result is "AA". Zero or less gives the empty string.
  for (; col > 0; col = (col - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (col - 1) % 26));
  return name;
}

std::string CellName(SheetCell cell) { return ColumnName(cell.Col) + std::to_string(cell.Row); }

std::string R1C1ToA1(std::string_view formula, SheetCell at) {
  std::string a1;
  bool inQuotes = false;
  for (std::size_t pos = 0; pos < formula.size();) {
    // The quote toggles before the check. So an opening quote and the text after it up to the
    // closing quote are copied as they are, and the closing quote itself is then copied as an
    // ordinary byte.
    if (formula[pos] == '"') inQuotes = !inQuotes;
    if (!inQuotes) {
      std::size_t end = pos;
      if (const auto reference = ReadReference(formula, end)) {
        // "$" is written only before an absolute part. At row 10, column 7, "R[1]C[-2]" becomes
        // "E11", "R5C3" becomes "$C$5" and "RC" becomes "G10".
        const int col = Resolve(reference->Col, at.Col, kMaxSheetColumn, formula);
        const int row = Resolve(reference->Row, at.Row, kMaxSheetRow, formula);
        a1 += (reference->Col.Relative ? "" : "$") + ColumnName(col);
        a1 += (reference->Row.Relative ? "" : "$") + std::to_string(row);
        pos = end;
        continue;
      }
    }
    a1 += formula[pos++];
  }
  return a1;
}

}  // namespace wzt
