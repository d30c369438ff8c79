#pragma once
#include "core/grid/GridTypes.hpp"
#include "core/text/Decimal.hpp"
#include "core/validation/Dates.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace wzt {

class TStringGridEx;

// One position or merged block of an extended grid: the kind of value it holds, its look and its
// place. A cell always belongs to a grid. A placed cell is owned by its grid and referenced from
// every position of its block; its text is the grid's text at the block's origin. A cell with
// position −1, −1 is a free template (the grid's default cells, column templates). A reading
// (TStringGridEx::ReadCell) is a cell as a position reads at one moment, owned by its reader: it
// changes nothing, and every setter throws on it.
class TCell {
 public:
  // A free template with the given settings.
  TCell(TStringGridEx& grid, const CellSettings& settings);
  TCell(const TCell&) = delete;
  TCell& operator=(const TCell&) = delete;

  const TStringGridEx& Grid() const { return *grid_; }
  int Row() const { return row_; }
  int Col() const { return col_; }
  int RowSpan() const { return rowSpan_; }
  int ColSpan() const { return colSpan_; }
  bool IsPlaced() const { return row_ >= 0 && col_ >= 0; }

  const CellSettings& Settings() const { return settings_; }
  bool ReadOnly() const { return settings_.ReadOnly; }
  bool Fixed() const { return settings_.Fixed; }
  CellKind Kind() const { return settings_.Kind; }
  CellAlignment Alignment() const { return settings_.Alignment; }
  RgbColor Color() const { return settings_.Color; }
  bool Multiline() const { return settings_.Multiline; }

  // Each repaints the block when the value really changes.
  void SetReadOnly(bool readOnly);
  void SetAlignment(CellAlignment alignment);
  void SetColor(RgbColor color);
  void SetMultiline(bool multiline);
  // A cell made fixed in the grid's colour takes the fixed colour, and back.
  void SetFixed(bool fixed);
  // A placed cell that changes to any kind but Text loses its text first.
  void SetKind(CellKind kind);

  // The block loses its positions, changes its height by n rows (at least 1 row stays) and takes
  // its positions again.
  void GrowRowSpan(int n);
  void ShrinkRowSpan(int n);

  // Every position of the block refers to this cell; another cell found there is freed whole.
  // Throws "TCell.AttachToGrid(); >> error 1" for a free template.
  void AttachToGrid();
  // Every position of the block that refers to this cell refers to none.
  void DetachFromGrid();

  const std::string& GetCellText() const;
  // Stores the text unchanged and then tells the grid's OnCellChange (unless an update runs).
  void SetCellText(std::string_view text);

  // Typed setters: the kind must match, else EGridError "TCell.SetCash("...") [col, row] >>
  // invalid Kind!"; the value is stored in the kind's format and OnCellChange is told.
  void SetCash(const Decimal& amount);
  void SetPercent(const Decimal& percent);
  void SetInteger(int value);
  void SetDate(CalendarDate date);  // the zero date CalendarDate{} gives the empty text
  void SetPhone(std::string_view phone);
  void SetEmail(std::string_view email);
  void SetIBAN(std::string_view account);

  // The amount; "(Nie dotyczy)" in any letter case is 0; another text that is no amount throws
  // EConvertError. The kind must match, else EGridError.
  Decimal GetCash() const;
  Decimal GetPercent() const;

  // Whether the cell counts as not filled in: no text, "(Nie dotyczy)", a zero or unreadable
  // amount, percentage or integer, or an Empty cell.
  bool IsEmpty() const;

  // Whether the grid's current position lies inside the block.
  bool GetSelected() const;

  // Takes the text of the cell editor: an acceptable text is stored in the kind's format and
  // true returned; anything else leaves the cell as it was and returns false (the editor then
  // shows RefusalMessage()). Throws for an Empty cell.
  bool ValidateEdit(std::string_view editorText, CalendarDate today);
  bool ValidateEdit(std::string_view editorText);
  // The message for a refused value of this cell's kind; empty for Text and Empty.
  std::string_view RefusalMessage() const;

  // Opens the grid's cell editor on the cell (nothing for a read-only or Empty cell).
  void BeginEdit();

 private:
  friend class TStringGridEx;

  // A reading of a position of the grid, with the settings and block of what stands there. Every
  // setter refuses a reading, so the grid it points to is never written through it.
  TCell(const TStringGridEx& grid, const CellSettings& settings, GridPosition origin, int colSpan, int rowSpan)
      : grid_(const_cast<TStringGridEx*>(&grid)),
        row_(origin.Row),
        col_(origin.Col),
        rowSpan_(rowSpan),
        colSpan_(colSpan),
        settings_(settings),
        reading_(true) {}
  // Throws for a reading: it cannot change its grid.
  void RequireWritable(std::string_view operation) const;
  template <typename Field>
  void ChangeSetting(Field CellSettings::*field, Field value);
  void StoreTyped(CellKind expected, std::string_view setter, const std::string& text);
  void CheckKind(CellKind expected, std::string_view getter) const;
  // When OnCellChange hears of a stored text (never while an update runs).
  enum class Notify { Never, IfChanged, Always };
  void StoreText(std::string_view text, Notify notify);
  bool StoreEditedValue(std::string_view editorText, CalendarDate today);
  void ChangeRowSpanBy(int n);
  // AttachToGrid and DetachFromGrid without counting a change.
  void LinkPositions();
  void UnlinkPositions();

  TStringGridEx* grid_;
  int row_ = -1;
  int col_ = -1;
  int rowSpan_ = 1;
  int colSpan_ = 1;
  CellSettings settings_;
  std::size_t ownerSlot_ = 0;  // index in the grid's list of placed cells
  bool reading_ = false;
};

// The message for a refused integer (the other kinds' messages belong to field validation).
inline constexpr std::string_view kIntegerMessage =
    "To nie jest prawidłowa liczba!\r\nPrawidłowa liczba składa się ze cyfr i spacji, może też zawierać znak \"-\" "
    "na początku.";

}  // namespace wzt
