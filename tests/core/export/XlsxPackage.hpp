/*
 * Loads a written .xlsx back for assertions. The constructor reads every zip part into `parts_`,
 * parses the sheet, styles and workbook XML, and copies each cell into a map keyed by its
 * reference such as "G37", with shared or inline strings already resolved. The style getters go
 * from a cell's style index to its `xf` entry in `cellXfs`. From there they follow the font, fill,
 * border or number-format id into the matching list of `styles.xml`. A missing cell or an index
 * past the end of a list yields an empty node, so those getters return empty strings or zeros.
 */
#pragma once
// Reading a written workbook back as data: the parts of its zip package, and the cells, styles and
// settings of its first worksheet as the XML states them.
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include "support/ZipParts.hpp"

#include <map>
#include <string>
#include <vector>

namespace wzt::testing {

// Fill turns a "none" pattern into an empty Pattern, so both no fill and an explicit "none" read
// as "".
struct XlsxFill {
  std::string Pattern;     // "solid", "mediumGray" or "" for none
  std::string Foreground;  // "FFCCFFFF"
  std::string Background;
};

struct XlsxBorders {
  std::string Left, Right, Top, Bottom;  // "thin", "medium", "thick" or ""
};

// Style is the index into `cellXfs`, and it stays 0 when the cell has no "s" attribute.
struct XlsxCell {
  std::string Value;    // the shared or inline string, or the number as written
  std::string Formula;  // without "="
  int Style = 0;
};

// The first worksheet of a workbook with the styles its cells refer to.
class XlsxSheet {
 public:
  // `parts_` is declared first, so it is filled before Parse looks up parts in it.
  explicit XlsxSheet(const std::string& path) : parts_(ReadZipParts(path)) {
    if (parts_.empty()) ADD_FAILURE() << "not a workbook: " << path;
    // Parse uses ASSERT, which returns only from Parse. A missing part is reported and leaves that
    // document empty, and the constructor goes on.
    Parse(sheet_, "xl/worksheets/sheet1.xml");
    Parse(styles_, "xl/styles.xml");
    Parse(workbook_, "xl/workbook.xml");
    pugi::xml_document strings;
    // The shared-string table is optional. Without it `strings_` stays empty, and any "s" cell
    // would then throw from `at`.
    if (parts_.count("xl/sharedStrings.xml")) Parse(strings, "xl/sharedStrings.xml");
    // Only the first `t` of each entry is read, so an entry built from runs reads as "".
    for (pugi::xml_node si : strings.child("sst").children("si")) strings_.push_back(si.child("t").text().get());
    for (pugi::xml_node row : Worksheet().child("sheetData").children("row"))
      for (pugi::xml_node c : row.children("c")) {
        XlsxCell cell;
        cell.Style = c.attribute("s").as_int();
        cell.Formula = c.child("f").text().get();
        cell.Value = c.child("v").text().get();
        // For type "s" the value is an index into the shared strings, for example "3" picks the
        // fourth entry.
        if (std::string(c.attribute("t").value()) == "s") cell.Value = strings_.at(std::stoul(cell.Value));
        if (std::string(c.attribute("t").value()) == "inlineStr") cell.Value = c.child("is").child("t").text().get();
        // A second `c` element with the same reference replaces the first.
        cells_[c.attribute("r").value()] = cell;
      }
  }

  pugi::xml_node Worksheet() const { return sheet_.child("worksheet"); }
  pugi::xml_node Workbook() const { return workbook_.child("workbook"); }
  const std::map<std::string, std::string>& Parts() const { return parts_; }

  bool Has(const std::string& ref) const { return cells_.count(ref) > 0; }
  // A missing cell is reported as a non-fatal failure, and an empty cell is returned so the test
  // can go on.
  XlsxCell Cell(const std::string& ref) const {
    const auto found = cells_.find(ref);
    if (found == cells_.end()) ADD_FAILURE() << "no cell " << ref;
    return found == cells_.end() ? XlsxCell{} : found->second;
  }
  std::string Text(const std::string& ref) const { return Cell(ref).Value; }
  // std::stod throws when the value is empty or not a number.
  double Number(const std::string& ref) const { return std::stod(Cell(ref).Value); }
  std::string Formula(const std::string& ref) const { return Cell(ref).Formula; }

  // The texts of a column from the first row to the last.
  std::vector<std::string> ColumnTexts(const std::string& column, int first, int last) const {
    std::vector<std::string> texts;
    for (int row = first; row <= last; ++row)
      texts.push_back(Has(column + std::to_string(row)) ? Text(column + std::to_string(row)) : "");
    return texts;
  }

  std::vector<std::string> Merges() const {
    std::vector<std::string> merges;
    for (pugi::xml_node merge : Worksheet().child("mergeCells").children("mergeCell"))
      merges.push_back(merge.attribute("ref").value());
    return merges;
  }

  // When the row or its "ht" attribute is absent, the height reads as 0.
  double RowHeight(int row) const {
    return Worksheet()
        .child("sheetData")
        .find_child_by_attribute("row", "r", std::to_string(row).c_str())
        .attribute("ht")
        .as_double();
  }
  // The first `col` range that covers the column wins. A column outside every range reads as width
  // 0.
  double ColumnWidth(int col) const {
    for (pugi::xml_node c : Worksheet().child("cols").children("col"))
      if (c.attribute("min").as_int() <= col && col <= c.attribute("max").as_int())
        return c.attribute("width").as_double();
    return 0;
  }

  // Only ids 0 and 49 are mapped to built-in codes here. Any other id is looked up in `numFmts`,
  // and gives "" if it is not declared there.
  std::string NumberFormat(const std::string& ref) const {
    const int id = Xf(ref).attribute("numFmtId").as_int();
    if (id == 0) return "General";
    if (id == 49) return "@";
    return styles_.child("styleSheet")
        .child("numFmts")
        .find_child_by_attribute("numFmt", "numFmtId", std::to_string(id).c_str())
        .attribute("formatCode")
        .value();
  }
  pugi::xml_node Font(const std::string& ref) const {
    return Nth("fonts", "font", Xf(ref).attribute("fontId").as_int());
  }
  bool Bold(const std::string& ref) const { return !Font(ref).child("b").empty(); }
  double FontSize(const std::string& ref) const { return Font(ref).child("sz").attribute("val").as_double(); }
  pugi::xml_node Alignment(const std::string& ref) const { return Xf(ref).child("alignment"); }
  XlsxFill Fill(const std::string& ref) const {
    const pugi::xml_node pattern = Nth("fills", "fill", Xf(ref).attribute("fillId").as_int()).child("patternFill");
    std::string type = pattern.attribute("patternType").value();
    if (type == "none") type.clear();
    return {type, pattern.child("fgColor").attribute("rgb").value(), pattern.child("bgColor").attribute("rgb").value()};
  }
  XlsxBorders Borders(const std::string& ref) const {
    const pugi::xml_node border = Nth("borders", "border", Xf(ref).attribute("borderId").as_int());
    return {border.child("left").attribute("style").value(), border.child("right").attribute("style").value(),
            border.child("top").attribute("style").value(), border.child("bottom").attribute("style").value()};
  }

 private:
  void Parse(pugi::xml_document& document, const std::string& part) {
    const auto found = parts_.find(part);
    ASSERT_NE(found, parts_.end()) << part;
    ASSERT_TRUE(document.load_string(found->second.c_str())) << part;
  }
  // Walks `index` siblings from the first item. For example index 2 of "font" is the third `font`
  // element, and an index past the end returns an empty node.
  pugi::xml_node Nth(const char* list, const char* item, int index) const {
    pugi::xml_node node = styles_.child("styleSheet").child(list).child(item);
    for (int i = 0; i < index && node; ++i) node = node.next_sibling(item);
    return node;
  }
  // Has is checked first so a cell that does not exist falls back to `xf` 0 without the failure
  // that Cell would report.
  pugi::xml_node Xf(const std::string& ref) const { return Nth("cellXfs", "xf", Has(ref) ? Cell(ref).Style : 0); }

  std::map<std::string, std::string> parts_;
  pugi::xml_document sheet_, styles_, workbook_;
  std::vector<std::string> strings_;
  std::map<std::string, XlsxCell> cells_;
};

}  // namespace wzt::testing
