#pragma once
#include "core/form/FormControl.hpp"
#include "core/grid/StringGridEx.hpp"

#include <cstdint>
#include <string>

namespace wzt {

// A list table of the main window as the document sees it, over a grid that the headless form
// and the window's grid widget each keep: laid out and given its rule by the table's name
// (SetUpListTable), stored as its table element, and emptied back to its layout.
class ListTableAccess : public ExtendedGridAccess {
 public:
  // Lays the grid out at once; the past-grants table writes its totals into the host's fields.
  ListTableAccess(TStringGridEx& grid, std::string gridName, FormHost* host);

  void SaveToXHtml(pugi::xml_node holder) override { grid_.SaveToXHtml(holder); }
  void LoadFromXHtml(pugi::xml_node holder) override { grid_.LoadFromXHtml(holder); }
  // Header row and one empty row, as a new application shows the table.
  void ClearDataRows() override;
  std::uint64_t ChangeCount() const override { return grid_.ChangeCount(); }
  // A cell of a data row is filled in (TCell::IsEmpty is false): "(Nie dotyczy)" and zero
  // amounts are no entry.
  bool HoldsEntries() const override;
  TStringGridEx* Model() const override { return &grid_; }

  TStringGridEx& Grid() const { return grid_; }

 private:
  TStringGridEx& grid_;
  std::string gridName_;
  FormHost* host_;
};

// Whether the extended grid of this name is one of the list tables.
bool IsListTable(std::string_view gridName);

}  // namespace wzt
