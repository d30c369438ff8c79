/*
 * Implements the extended grid's cells. Every mutating entry first checks that the cell is no
 * reading, then changes a setting or the text and tells the grid through Changed, CellChanged or
 * CellValueChanged. Placed cells link themselves into each grid position their block covers.
 * Editor text passes ValidateEdit, which keeps some inputs as typed, turns empty numbers into
 * zeros, and parses everything else by kind into the typed setters.
 */
#include "core/grid/Cell.hpp"

#include "core/text/Format.hpp"
#include "core/text/NumberText.hpp"
#include "core/grid/StringGridEx.hpp"
#include "core/validation/Amounts.hpp"
#include "core/text/CharSets.hpp"
#include "core/validation/ContactDetails.hpp"
#include "core/validation/Identifiers.hpp"
#include "core/validation/Messages.hpp"

#include <algorithm>

namespace wzt {
namespace {

// Compared as an ASCII word, so the letter case of the marker does not matter.
bool IsNieDotyczy(std::string_view text) { return SameAsciiWord(text, kNieDotyczy); }

// A leading plus survives on its own; the rest keeps only the characters in kDigitsSpaces.
std::string PhoneDigits(std::string_view phone) {
  const bool plus = !phone.empty() && phone.front() == '+';
  return (plus ? "+" : "") + KeepCharsInSet(plus ? phone.substr(1) : phone, kDigitsSpaces);
}

}  // namespace

// Row and column stay −1 and both spans stay 1, so this constructor always yields a free template.
TCell::TCell(TStringGridEx& grid, const CellSettings& settings) : grid_(&grid), settings_(settings) {}

// Readings point at a real grid but must never write through it, so every mutating entry calls
// this first.
void TCell::RequireWritable(std::string_view operation) const {
  if (reading_)
    throw EGridError(FormatText("TCell.%s [%d, %d] >> a cell read from its grid cannot change it!", {operation, col_, row_}));
}

template <typename Field>
void TCell::ChangeSetting(Field CellSettings::*field, Field value) {
  RequireWritable("ChangeSetting()");
  // Equal values return early, so an unchanged setting causes no repaint and no change count.
  if (settings_.*field == value) return;
  settings_.*field = value;
  // A setting changes only how the cell looks where it stands.
  if (IsPlaced())
    grid_->CellChanged(col_, row_);
  else
    grid_->Changed();
}

void TCell::SetReadOnly(bool readOnly) { ChangeSetting(&CellSettings::ReadOnly, readOnly); }
void TCell::SetAlignment(CellAlignment alignment) { ChangeSetting(&CellSettings::Alignment, alignment); }
void TCell::SetColor(RgbColor color) { ChangeSetting(&CellSettings::Color, color); }
void TCell::SetMultiline(bool multiline) { ChangeSetting(&CellSettings::Multiline, multiline); }

void TCell::SetFixed(bool fixed) {
  if (fixed == settings_.Fixed) return;
  ChangeSetting(&CellSettings::Fixed, fixed);
  // Only a colour still equal to the old background follows the switch; a custom colour stays.
  // Example: making a cell fixed while it has the grid's Color gives it FixedColor.
  const RgbColor from = fixed ? grid_->Color() : grid_->FixedColor();
  const RgbColor to = fixed ? grid_->FixedColor() : grid_->Color();
  if (settings_.Color == from) SetColor(to);
}

void TCell::SetKind(CellKind kind) {
  RequireWritable("SetKind()");
  if (kind == settings_.Kind) return;
  // The text is cleared with Notify::Never, so the kind switch itself never triggers OnCellChange.
  if (kind != CellKind::Text && IsPlaced()) StoreText({}, Notify::Never);
  ChangeSetting(&CellSettings::Kind, kind);
}

void TCell::ChangeRowSpanBy(int n) {
  RequireWritable("ChangeRowSpanBy()");
  // Old positions are released before the span changes, because the set of positions walked
  // depends on the span.
  UnlinkPositions();
  // Example: shrinking a one-row block by 3 clamps to 1 row.
  rowSpan_ = std::clamp(rowSpan_ + n, 1, kMaxGridRows);
  LinkPositions();
  grid_->Changed();
}

void TCell::GrowRowSpan(int n) { ChangeRowSpanBy(n); }
void TCell::ShrinkRowSpan(int n) { ChangeRowSpanBy(-n); }

void TCell::LinkPositions() {
  // ForEachPositionOf walks the positions the current spans cover, which is why spans change only
  // between unlinking and linking.
  grid_->ForEachPositionOf(*this, [this](TStringGridEx::Position& position) {
    if (position.Cell && position.Cell != this) grid_->FreeCell(*position.Cell);
    position.Cell = this;
  });
}

void TCell::UnlinkPositions() {
  grid_->ForEachPositionOf(*this, [this](TStringGridEx::Position& position) {
    // Only positions still pointing here are cleared; a position another cell has since taken
    // keeps that cell.
    if (position.Cell == this) position.Cell = nullptr;
  });
}

void TCell::AttachToGrid() {
  RequireWritable("AttachToGrid()");
  if (!IsPlaced()) throw EGridError("TCell.AttachToGrid(); >> error 1");
  LinkPositions();
  grid_->Changed();
}

void TCell::DetachFromGrid() {
  RequireWritable("DetachFromGrid()");
  // Detaching a free template does nothing, whereas AttachToGrid throws for one.
  if (!IsPlaced()) return;
  UnlinkPositions();
  grid_->Changed();
}

const std::string& TCell::GetCellText() const {
  static const std::string kNoText;
  return IsPlaced() ? grid_->Cells(col_, row_) : kNoText;
}

void TCell::StoreText(std::string_view text, Notify notify) {
  RequireWritable("SetCellText()");
  if (!IsPlaced()) throw EGridError(FormatText("TCell.SetCellText(\"%s\") >> cell not in a grid!", {text}));
  // Compared before writing, because afterwards the grid text already equals the new text.
  const bool changed = grid_->Cells(col_, row_) != text;
  grid_->SetCells(col_, row_, text);
  // The handler may free this cell (a list table deleting its row): it comes last.
  if (notify == Notify::Always || (notify == Notify::IfChanged && changed)) grid_->CellValueChanged();
}

void TCell::SetCellText(std::string_view text) { StoreText(text, Notify::Always); }

void TCell::StoreTyped(CellKind expected, std::string_view setter, const std::string& text) {
  // The kind is checked before any write, so a mismatch leaves the text and OnCellChange
  // untouched.
  if (settings_.Kind != expected)
    throw EGridError(
        FormatText("TCell." + std::string(setter) + "(\"%s\") [%d, %d] >> invalid Kind!", {text, col_, row_}));
  SetCellText(text);
}

void TCell::SetCash(const Decimal& amount) { StoreTyped(CellKind::Cash, "SetCash", FormatCash(amount)); }
void TCell::SetPercent(const Decimal& percent) {
  StoreTyped(CellKind::Percent, "SetPercent", FormatPercent(percent));
}
void TCell::SetInteger(int value) { StoreTyped(CellKind::Integer, "SetInteger", std::to_string(value)); }
void TCell::SetDate(CalendarDate date) {
  StoreTyped(CellKind::Date, "SetDate", date == CalendarDate{} ? std::string() : FormatDate(date));
}
void TCell::SetPhone(std::string_view phone) { StoreTyped(CellKind::Phone, "SetPhone", PhoneDigits(phone)); }
void TCell::SetEmail(std::string_view email) {
  StoreTyped(CellKind::Email, "SetEmail", KeepCharsInSet(email, kEmailChars));
}
void TCell::SetIBAN(std::string_view account) { StoreTyped(CellKind::IBAN, "SetIBAN", FormatIBAN(account)); }

void TCell::CheckKind(CellKind expected, std::string_view getter) const {
  if (settings_.Kind != expected)
    throw EGridError(FormatText("TCell." + std::string(getter) + "() [%d, %d] >> invalid Kind!", {col_, row_}));
}

Decimal TCell::GetCash() const {
  CheckKind(CellKind::Cash, "GetCash");
  return IsNieDotyczy(GetCellText()) ? Decimal() : CashTextToAmount(GetCellText());
}

Decimal TCell::GetPercent() const {
  CheckKind(CellKind::Percent, "GetPercent");
  return IsNieDotyczy(GetCellText()) ? Decimal() : PercentTextToAmount(GetCellText());
}

bool TCell::IsEmpty() const {
  const std::string& text = GetCellText();
  if (text.empty() || IsNieDotyczy(text)) return true;
  switch (settings_.Kind) {
    case CellKind::Cash:
      // Unreadable text counts as zero here, so IsEmpty never throws, unlike GetCash.
      return ReadCashAmount(text).value_or(Decimal()).IsZero();
    case CellKind::Percent:
      return ReadPercentAmount(text).value_or(Decimal()).IsZero();
    case CellKind::Integer:
      return ReadIntegerText(text).value_or(0) == 0;
    case CellKind::Empty:
      return true;
    // Text, Date, Email, Phone and IBAN cells count as filled whenever they hold any other text.
    default:
      return false;
  }
}

bool TCell::GetSelected() const {
  if (!IsPlaced()) throw EGridError("TCell.GetSelected(); >> error 1");
  const int col = grid_->Col();
  const int row = grid_->Row();
  // The ranges are half-open. Example: with origin (2,1) and spans 2 by 1, position (3,1) gives
  // true and (4,1) gives false.
  return col >= col_ && col < col_ + colSpan_ && row >= row_ && row < row_ + rowSpan_;
}

bool TCell::StoreEditedValue(std::string_view text, CalendarDate today) {
  // Each kind parses first and writes only on success, so a refusal leaves the text unchanged and
  // OnCellChange unnotified; a Text cell accepts anything.
  switch (settings_.Kind) {
    case CellKind::Text:
      SetCellText(text);
      return true;
    case CellKind::Cash:
      if (std::optional<Decimal> amount = ReadCashAmount(text)) {
        SetCash(*amount);  // on the digits as typed, never through a double
        return true;
      }
      return false;
    case CellKind::Percent:
      if (const std::optional<Decimal> percent = ReadPercentAmount(text)) {
        SetPercent(*percent);
        return true;
      }
      return false;
    case CellKind::Integer: {
      const std::optional<int> value = ReadIntegerText(text);
      if (value) SetInteger(*value);
      return value.has_value();
    }
    case CellKind::Date: {
      const std::optional<CalendarDate> date = ReadDateText(text, today);
      if (date) SetDate(*date);
      return date.has_value();
    }
    case CellKind::Email:
      if (!IsEmailAddress(text)) return false;
      SetEmail(text);
      return true;
    case CellKind::Phone:
      if (!IsPhoneNumber(text)) return false;
      SetPhone(text);
      return true;
    case CellKind::IBAN:
      if (!CheckIBAN(text)) return false;
      SetIBAN(text);
      return true;
    // Breaks out to the throw below, as does any value outside the listed kinds.
    case CellKind::Empty:
      break;
  }
  throw EGridError("TCell.ValidateEdit() >> Error 1!");
}

bool TCell::ValidateEdit(std::string_view editorText, CalendarDate today) {
  if (settings_.Kind == CellKind::Empty) throw EGridError("TCell.ValidateEdit() >> Error 1!");
  // "(Nie dotyczy)" and an empty optional value are kept as typed. Totals and list tables are
  // still told when the text changed, so that they never show the value it replaced.
  const bool keptAsTyped = editorText == kNieDotyczy ||
                           (editorText.empty() && (settings_.Kind == CellKind::Email ||
                                                   settings_.Kind == CellKind::Phone || settings_.Kind == CellKind::IBAN));
  // Example: an Email cell edited to "" stores "" and returns true, and OnCellChange runs only if
  // the old text differed. A Cash cell edited to "" is not kept as typed.
  if (keptAsTyped) {
    StoreText(editorText, Notify::IfChanged);
    return true;
  }
  // Non-empty text, or any text for a Text cell, is parsed. Only empty input for Cash, Percent,
  // Integer or Date reaches the switch below.
  if (!editorText.empty() || settings_.Kind == CellKind::Text) return StoreEditedValue(editorText, today);
  // Empty input becomes a zero in the kind's format, so a cleared Cash cell shows a formatted zero
  // rather than a blank; a cleared Date cell stores empty text through SetDate.
  switch (settings_.Kind) {
    case CellKind::Cash:
      SetCash(Decimal());
      break;
    case CellKind::Percent:
      SetPercent(Decimal());
      break;
    case CellKind::Integer:
      SetInteger(0);
      break;
    case CellKind::Date:
      SetDate({});
      break;
    default:  // the other kinds were handled above
      break;
  }
  return true;
}

// Passes Today() as the reference date that ReadDateText receives.
bool TCell::ValidateEdit(std::string_view editorText) { return ValidateEdit(editorText, Today()); }

std::string_view TCell::RefusalMessage() const {
  switch (settings_.Kind) {
    case CellKind::Cash:
      return kCashMessage;
    case CellKind::Date:
      return kDateMessage;
    case CellKind::Integer:
      return kIntegerMessage;
    case CellKind::Percent:
      return kPercentMessage;
    case CellKind::Email:
      return kEmailMessage;
    case CellKind::Phone:
      return kPhoneMessage;
    case CellKind::IBAN:
      return kIbanMessage;
    default:
      return {};
  }
}

void TCell::BeginEdit() {
  RequireWritable("BeginEdit()");
  // Cells that cannot be edited are skipped quietly, but readings still throw because
  // RequireWritable runs first.
  if (settings_.ReadOnly || settings_.Kind == CellKind::Empty || !IsPlaced()) return;
  TStringGridEx& grid = *grid_;
  // Moves the grid's current position to the block's origin first, so the editor opens where the
  // grid points.
  if (grid.Col() != col_ || grid.Row() != row_) grid.SelectCell(col_, row_);
  if (grid.Editor()) grid.Editor()->Show(*this);
}

}  // namespace wzt
