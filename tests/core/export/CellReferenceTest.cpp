// Cell names, the reference clamping and formulas turned from R1C1 into A1.
#include "core/export/CellReference.hpp"
#include "core/export/ExportError.hpp"
#include "core/export/NumberFormat.hpp"

#include <gtest/gtest.h>

namespace wzt {
namespace {

// ColumnName names columns in base 26 with no zero digit. For example 27 is one full run of 26
// plus 1, giving "AA", and 703 is 26*26 + 26 + 1, giving "AAA".
TEST(ExportCellReference, ColumnsAreNamedByLetters) {
  const struct {
    int col;
    const char* name;
  } cases[] = {{1, "A"},   {9, "I"},    {26, "Z"},   {27, "AA"},  {52, "AZ"},
               {53, "BA"}, {256, "IV"}, {702, "ZZ"}, {703, "AAA"}};
  for (const auto& c : cases) EXPECT_EQ(ColumnName(c.col), c.name) << c.col;
  // SheetCell is given as {row, column}, so {37, 7} is row 37, column G.
  EXPECT_EQ(CellName({37, 7}), "G37");
}

// Rows are capped at 65000 and columns at 256, and a number below 1 yields no cell at all.
TEST(ExportCellReference, ReferencesAreClampedToTheSheet) {
  // Values past the edge are pulled back to the last row and column instead of being refused.
  EXPECT_EQ(ClampSheetCell(70000, 300), (SheetCell{65000, 256}));
  EXPECT_EQ(ClampSheetCell(65000, 256), (SheetCell{65000, 256}));
  EXPECT_EQ(ClampSheetCell(1, 1), (SheetCell{1, 1}));
  // The result tests false here, so callers must check it before using the cell.
  EXPECT_FALSE(ClampSheetCell(0, 5));
  EXPECT_FALSE(ClampSheetCell(5, -1));
}

// Every shape of formula the budget sheet writes, read from the cell that holds it.
TEST(ExportCellReference, FormulasOfTheBudgetSheetTurnIntoA1) {
  // Each case gives the formula, the cell it sits in as {row, column}, and the A1 text expected.
  const struct {
    const char* r1c1;
    SheetCell at;
    const char* a1;
  } cases[] = {
      {"=SUM(RC[1]:RC[3])", {11, 6}, "=SUM(G11:I11)"},
      {"=SUM(R[1]C)", {10, 7}, "=SUM(G11)"},
      {"=SUM(R[1]C:R[2]C)", {10, 7}, "=SUM(G11:G12)"},
      {"=SUM(R[1]C,R[4]C:R[5]C)", {15, 8}, "=SUM(H16,H19:H20)"},
      {"=SUM(R[-28]C,R[-24]C,R[-1]C)", {37, 9}, "=SUM(I9,I13,I36)"},
      {"=RC[2]*1000/R[28]C[2]", {9, 5}, "=G9*1000/G37"},
      {"=IF(R[28]C[2]=0,0,RC[2]/R[28]C[2])", {9, 5}, "=IF(G37=0,0,G9/G37)"},
      {"=R[-5]C[2]", {42, 4}, "=F37"},
      {"=R[-4]C+R[-3]C", {46, 4}, "=D42+D43"},
      {"=R5C3+R[1]C3+R2C[-1]", {10, 4}, "=$C$5+$C11+C$2"},
      {"=RC", {3, 3}, "=C3"},
      {"=ROUND(RC[-1],2)&\"RC[1]\"", {4, 2}, "=ROUND(A4,2)&\"RC[1]\""},
  };
  // A bracketed number is an offset from the cell `at`, and a bare R or C keeps that cell's row or
  // column. For example RC[1] at {11, 6} becomes row 11, column 7, that is G11.
  for (const auto& c : cases) EXPECT_EQ(R1C1ToA1(c.r1c1, c.at), c.a1) << c.r1c1;
}

// A relative offset that leaves the sheet throws EExportError rather than being clamped the way
// ClampSheetCell clamps.
TEST(ExportCellReference, AReferenceOutsideTheSheetIsRefused) {
  // Row 9 moved by -9 gives row 0, which is above the first row.
  EXPECT_THROW(R1C1ToA1("=R[-9]C", {9, 1}), EExportError);
  EXPECT_THROW(R1C1ToA1("=RC[-1]", {9, 1}), EExportError);
  // Row 65000 plus 1 passes the 65000-row limit, just as column 256 plus 1 does on the next line.
  EXPECT_THROW(R1C1ToA1("=R[1]C", {65000, 1}), EExportError);
  EXPECT_THROW(R1C1ToA1("=RC[1]", {1, 256}), EExportError);
}

TEST(ExportNumberFormat, PolishFormatsAreStoredInTheNeutralNotation) {
  const struct {
    std::string_view polish;
    std::string_view neutral;
  } cases[] = {
      {kSheetShareFormat, "0.00\\ %"},
      {kSheetMoneyFormat, "#,##0.00\\ \"zł\";-#,##0.00\\ \"zł\""},
      {kSheetTextFormat, "@"},
      {"0,00%", "0.00%"},
      {"# ##0", "#,##0"},
      {"0 \"Sek.\"", "0\\ \"Sek.\""},
      {"\\z0", "\\z0"},
      {"0,0 PLN", "0.0\\ \"PLN\""},
  };
  for (const auto& c : cases) EXPECT_EQ(NeutralNumberFormat(c.polish), c.neutral) << c.polish;
}

}  // namespace
}  // namespace wzt
