/*
 * Builds large sample documents for the benchmarks from the built-in XML template and fills sample
 * task budgets. BuildLargeApplication copies the template, removes its repeatable patterns,
 * appends copies of part A attachments and of each task's chapter and budget attachment, then
 * fills every field that has a crc attribute and adds sub-jobs and grid tables under nodes it
 * finds by id. SavedLargeApplication stores the version fields and the checksum in that document
 * and returns it as text. FillBudgetItems fills the empty last item of each group and recomputes,
 * pass after pass, because each recompute adds new empty items.
 */
#include "LargeApplication.hpp"

#include "core/budget/BudgetGrid.hpp"
#include "core/budget/BudgetRecompute.hpp"
#include "core/validation/Amounts.hpp"

#include "core/text/Format.hpp"
#include "core/Resources.hpp"
#include "core/text/Base64.hpp"
#include "core/document/Crc.hpp"
#include "core/xml/TaskNumbering.hpp"
#include "core/document/VersionRule.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "core/xml/XmlIterator.hpp"

#include <stdexcept>
#include <string>

namespace wzt::samples {
namespace {

// Throws when the id is absent, so a template without an expected node stops the build rather than
// writing into an empty node.
pugi::xml_node Required(pugi::xml_node root, std::string_view id) {
  pugi::xml_node node = FindNodeById(root, id);
  if (!node) throw std::runtime_error("template lacks " + std::string(id));
  return node;
}

// Deep-copies the pattern under parent and removes the repeatable patterns nested in the copy. A
// task number of zero leaves the copy unnumbered, as for the part A attachments.
void AppendFromTemplate(pugi::xml_node parent, pugi::xml_node pattern, int taskNumber) {
  pugi::xml_node copy = CopyNode(parent, pattern, true);
  RemoveMatchingNodes(copy, "TEMPL_repeatable", "", itClass);
  if (taskNumber > 0) NumberTaskSubtree(copy, taskNumber);
}

// A grid table of the shape the extended grid writes: every cell Base64 text, editable cells
// with a crc kind.
void FillGridTable(pugi::xml_node holder, int rows, int columns) {
  pugi::xml_node table = holder.append_child("table");
  table.append_attribute("border") = "1";
  table.append_attribute("width") = "100%";
  table.append_attribute("ColCount") = columns;
  table.append_attribute("RowCount") = rows;
  table.append_attribute("FixedCols") = 0;
  table.append_attribute("FixedRows") = 1;
  for (int r = 0; r < rows; ++r) {
    pugi::xml_node tr = table.append_child("tr");
    for (int c = 0; c < columns; ++c) {
      // Row 0 is the header row. In every other row the last three columns are cash cells; with 8
      // columns these are columns 5, 6 and 7.
      bool header = r == 0;
      bool cash = !header && c >= columns - 3;
      pugi::xml_node cell = tr.append_child(header ? "th" : "td");
      cell.append_attribute("colspan") = "1";
      cell.append_attribute("rowspan") = "1";
      cell.append_attribute("encoding") = "base64";
      cell.append_attribute("style") =
          "background-color: Window; width: 95px; height: 22px; vertical-align: top; text-align: left";
      cell.append_attribute("class") = cash ? "SGE_A_Top SGE_A_Right SGE_K_Cash" : "SGE_A_Top SGE_A_Left SGE_K_Text";
      if (!header) cell.append_attribute("crc") = cash ? "cash" : "text";
      // For r = 12 the cash text is "12 084,12 zł": 12*7 = 84 is padded to three digits, and 12 %
      // 100 = 12.
      std::string text = cash ? FormatText("%d %3.3d,%2.2d zł", {r, r * 7 % 1000, r % 100})
                              : FormatText("Pozycja %d.%d kosztorysu", {r, c});
      SetNodeValue(cell, text);
    }
  }
}

void FillValues(pugi::xml_node root) {
  int n = 0;
  // Visits every node that has a crc attribute. n counts them in order, so each field gets a
  // different text. Sub-jobs get their crc later and are not touched here.
  for (TXmlterator it(root, "", "crc", itHasAttribute); !it.End(); it.Next()) {
    pugi::xml_node node = it.Current();
    std::string_view kind = node.attribute("crc").value();
    if (kind == "checkbox") {
      node.append_attribute("checked") = "true";
    } else if (kind == "cash") {
      SetNodeValue(node, FormatText("%d %3.3d,%2.2d zł", {n, n % 1000, n % 100}));
    } else if (kind == "nip") {
      SetNodeValue(node, "123-456-32-18");
    } else {
      SetNodeValue(node, FormatText("Wartość pola nr %d: zażółć gęślą jaźń, opis działań i rezultatów.", {n}));
    }
    ++n;
  }
}

void AddSubJobs(pugi::xml_node holder, int count) {
  for (int j = 0; j < count; ++j) {
    pugi::xml_node subjob = holder.append_child("subjob");
    subjob.append_attribute("crc") = "subjob";
    SetNodeValue(subjob, FormatText("Podzadanie %d", {j + 1}));
    // The first month is 1, 2 or 3 by j % 3 and then goes up by two while it is at most 15: j = 0
    // gives 1, 3, …, 15 and j = 1 gives 2, 4, …, 14.
    for (int month = 1 + j % 3; month <= 15; month += 2)
      subjob.append_attribute(FormatText("m%d", {month}).c_str()) = "true";
  }
}

}  // namespace

void BuildLargeApplication(pugi::xml_document& doc, const LargeApplicationShape& shape) {
  pugi::xml_document templateDoc;
  // doc gets a copy of the template. templateDoc keeps its patterns as the source of every copy
  // made below.
  LoadXmlFromBytes(templateDoc, GetResource("XMLTEMPLATE"));
  doc.reset(templateDoc);
  pugi::xml_node root = ElementRoot(doc);
  RemoveMatchingNodes(root, "TEMPL_repeatable", "", itClass);

  for (const char* id : {"A_OswONieposWymZobow", "A_OswOPosRachBank", "A_AttHarmonogram"})
    AppendFromTemplate(root, Required(templateDoc, id), 0);
  // The container is looked up in the built document, and the patterns in the untouched template.
  pugi::xml_node container = Required(doc, "ChaptersB_Container");
  for (int task = 1; task <= shape.tasks; ++task) {
    AppendFromTemplate(container, Required(templateDoc, "ChapterB_Template"), task);
    AppendFromTemplate(root, Required(templateDoc, "B_AttBudzet"), task);
  }
  FillValues(root);
  for (int task = 1; task <= shape.tasks; ++task) {
    // These lookups need the numbered copies to carry the per-task ids; for task 3 the id is
    // "B_3_AZ4_SubJobs". Required throws otherwise.
    AddSubJobs(Required(doc, FormatText("B_%d_AZ4_SubJobs", {task})), shape.subJobsPerTask);
    FillGridTable(Required(doc, FormatText("BZ5_%d_Grid", {task})), shape.budgetRows, 8);
    FillGridTable(Required(doc, FormatText("BZ5_%d_GridSmall", {task})), 6, 4);
  }
  for (const char* id : {"A2_Reprezentanci", "A3_OsobyUpowaznione", "A9_InfoOKorzystaniu"})
    FillGridTable(Required(doc, id), shape.listRows, 6);
  SetNodeValue(Required(doc, "Zadania_Count"), std::to_string(shape.tasks));
}

std::string SavedLargeApplication(const LargeApplicationShape& shape) {
  pugi::xml_document doc;
  BuildLargeApplication(doc, shape);
  FileVersion version = ThisProgramVersion("");
  SetNodeValue(FindNodeById(doc, "VersionMajor"), std::to_string(version.Major));
  SetNodeValue(FindNodeById(doc, "VersionMinor"), std::to_string(version.Minor));
  SetNodeValue(FindNodeById(doc, "VersionRelease"), std::to_string(version.Release));
  SetNodeValue(FindNodeById(doc, "VersionBuild"), std::to_string(version.Build));
  // The checksum is set last, after the version fields, so that it is computed over them.
  SetNodeValue(FindNodeById(doc, "crc"), GetCRC(doc));
  return SaveXmlToString(doc);
}

namespace {

// Types a name and amounts into the empty last item of every group; the recompute then adds the
// next empty item to each. Returns how many items were filled.
int FillLastItems(TStringGridEx& costs, TStringGridEx& summary, int filled, int items) {
  int count = 0;
  // Stops at the end of the grid or once the filled total reaches items.
  for (int row = costs.FixedRows(); row < costs.RowCount() && filled + count < items; ++row) {
    // Only empty item rows are filled. Other kinds of rows and items that already have a name are
    // skipped.
    if (ClassifyBudgetRow(costs, row) != BudgetRowKind::Item || !costs.Cells(kCostNameColumn, row).empty()) continue;
    const int n = filled + ++count;
    costs.SetCells(kCostNameColumn, row, "Pozycja kosztowa numer " + std::to_string(n));
    costs.SetCells(2, row, std::to_string(n) + " godz. x 40 zł");
    // A fund cell holding "X" marks a revenue row: its amount goes into the total column and no
    // own amount is set. For n = 5, a cost row gets 500 in the fund column and 5 in the own
    // column.
    const bool revenue = costs.Cells(kFundColumn, row) == "X";
    costs.SetCells(revenue ? kCostTotalColumn : kFundColumn, row, FormatCash(100.0 * n));
    if (!revenue) costs.SetCells(kOwnFinancialColumn, row, FormatCash(n));
  }
  // The recompute adds the next empty item to each filled group, ready for the next pass.
  RecomputeBudget(costs, summary);
  return count;
}

}  // namespace

void FillBudgetItems(TStringGridEx& costs, TStringGridEx& summary, int items) {
  int filled = 0;
  while (filled < items) filled += FillLastItems(costs, summary, filled, items);
}

}  // namespace wzt::samples
