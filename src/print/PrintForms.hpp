#pragma once
#include "print/PrintManager.hpp"

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

namespace wzt {
class FormHost;
class TStringGridEx;
}  // namespace wzt

namespace wzt::print {

// What the footer says after "Suma kontrolna:" where a page carries no checksum of its own.
inline constexpr std::string_view kTestPrintFooter = "PRÓBA";
inline constexpr std::string_view kPreviewFooter = "--------";

// The application as the print forms read it: the values of its elements by id, decoded as the
// file stores them, and its tables. A table has one owner: the form, for a table it keeps a cell
// model of (the budget of the task it shows), else the table element of the tree. The forms ask
// the form only for such models, never a window, so the tool prints exactly as the window does.
class PrintDocument {
 public:
  // date: the day printed in the header and footer, as the program writes dates; footerChecksum:
  // what the footer says after "Suma kontrolna:" (the checksum, or a test print's mark); form: the
  // form bound to the tree, settled and taken into it (SettleForPrinting); without one every table
  // is read from the tree.
  PrintDocument(const pugi::xml_document& doc, int taskCount, std::string date, std::string footerChecksum,
                FormHost* form = nullptr);

  bool NodeExists(std::string_view id) const;
  // EPrintError "Printing >> Node "<id>" not found!" when there is none.
  pugi::xml_node GetNode(std::string_view id) const;
  std::string GetText(std::string_view id) const;
  // The table of the element with the id, into grid: copied from the form's own model where the
  // form keeps one, else read from the element (EGridError when it cannot be read).
  void ReadTable(std::string_view id, TStringGridEx& grid) const;
  int TaskCount() const { return taskCount_; }
  const std::string& Date() const { return date_; }
  const std::string& FooterChecksum() const { return footerChecksum_; }

  // The number of periods the task (0-based) plans, by the same rule as the window's sheets.
  int PeriodsOfTask(int task) const;

 private:
  const TStringGridEx* FormTable(std::string_view id) const;

  std::unordered_map<std::string, pugi::xml_node> index_;
  FormHost* form_;
  int taskCount_;
  std::string date_;
  std::string footerChecksum_;
};

// Creates the units of every print form in reading order and gives them, with the header and
// the footer, to the manager; the document info names the applicant.
void BuildPrintForms(TPrintManager& manager, const PrintDocument& document);

}  // namespace wzt::print
