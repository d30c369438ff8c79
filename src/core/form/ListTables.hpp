#pragma once
#include "core/form/FieldTexts.hpp"
#include "core/form/FormControl.hpp"
#include "core/form/FormDescription.hpp"
#include "core/grid/StringGridEx.hpp"

#include <span>
#include <string>
#include <string_view>

// The list tables of the main window (representatives, authorised persons, past grants, bank
// accounts): a header row, one entry per row, and always exactly one empty row at the end, into
// which the user types the next entry.
namespace wzt {

// The columns of A2_Reprezentanci, A3_OsobyUpowaznione, A9_InfoOKorzystaniu and AZ3_Rachunki;
// none for any other name.
std::span<const ListTableColumn> ListTableColumns(std::string_view gridName);

// An empty table of these columns: the header row with the titles and widths, one empty row, a
// template per column, rows one line of text high.
void ApplyListTableLayout(TStringGridEx& grid, std::span<const ListTableColumn> columns);

// A row is empty when every cell from the first non-fixed column on is empty (TCell::IsEmpty).
bool IsEmptyRow(const TStringGridEx& grid, int row);

// Every empty row but the last is deleted; a last row that is not empty gets an empty one after it.
void KeepOneEmptyRowAtEnd(TStringGridEx& grid);

inline constexpr std::string_view kPastGrantsGrid = "A9_InfoOKorzystaniu";
inline constexpr std::string_view kPastGrantsGrantedField = "A9_TotalPrzyznana";
inline constexpr std::string_view kPastGrantsSettledField = "A9_TotalRozliczona";

// The sums of the granted and the settled amounts (the 4th and 6th non-fixed columns) over the
// entries, in the money format; a text that is no amount counts as 0.
FieldTexts PastGrantsTotals(const TStringGridEx& grid);

// Lays out a list table by its name and gives it its cell-change rule. The past-grants table also
// writes its totals into the host's two total fields (when a host is given) and grows its rows
// to their texts.
void SetUpListTable(TStringGridEx& grid, std::string_view gridName, FormHost* host);

}  // namespace wzt
