// Files made by hand with a correct checksum, through the tool in a process of its own: a field
// placed inside another field is refused by every command, naming both, with nothing written; a
// budget whose amounts stand outside their columns is reported, never summed in part, and what
// the tool prints, the print and the stored totals agree.
#include "cli/Commands.hpp"

#include "core/document/Crc.hpp"
#include "core/text/Base64.hpp"
#include "core/text/FileIO.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "support/FilledApplication.hpp"
#include "support/Shell.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace wzt::cli {
namespace {

namespace fs = std::filesystem;
using wzt::testing::Normalised;
using wzt::testing::Quoted;
using wzt::testing::Ran;
using wzt::testing::RunShell;

class CraftedFiles : public ::testing::Test {
 protected:
  // The filled application of one task (its item 2.1.1 asks the fund for 1 000,00 zł) with one
  // change made by hand and the checksum made right again.
  std::string Crafted(const std::function<void(pugi::xml_document&)>& edit) {
    const std::string path = dir.File("wniosek.wzt");
    {
      wzt::testing::FilledApplication filled(1);
      filled.document.SaveAs(path);
    }
    pugi::xml_document xml;
    LoadXmlFromBytes(xml, ReadFileBytes(path));
    edit(xml);
    SetNodeValue(FindNodeById(xml, "crc"), GetCRC(xml));
    return dir.Write("wniosek.wzt", SaveXmlToString(xml));
  }

  // The first cell of a budget item's row, by its "L.p.".
  static pugi::xml_node BudgetRow(pugi::xml_document& xml, const std::string& number) {
    for (pugi::xml_node tr : FindNodeById(xml, "BZ5_1_Grid").first_child().children("tr"))
      if (CollectText(tr.first_child()) == Base64Encode(number)) return tr;
    ADD_FAILURE() << "no row " << number;
    return {};
  }

  Ran Tool(const std::string& args) { return RunShell(std::string(WZT_TOOL) + " " + args); }

  wzt::testing::TempDir dir;
};

TEST_F(CraftedFiles, AFieldInsideABudgetCellIsRefusedByEveryCommandNamingIt) {
  const std::string file = Crafted([](pugi::xml_document& xml) {
    BudgetRow(xml, "2.1.1").child("td").append_move(FindNodeById(xml, "A5_Organ"));
  });
  const std::string before = wzt::testing::TempDir::Read(file);
  const std::string pdf = dir.File("wydruk.pdf"), workbook = dir.File("budzet.xlsx");
  const std::string commands[] = {
      "sprawdz " + Quoted(file),
      "weryfikuj " + Quoted(file),
      "budzet " + Quoted(file) + " 1",
      "drukuj " + Quoted(file) + " " + Quoted(pdf) + " --proba",
      "dodaj-zadanie " + Quoted(file),
      "usun-zadanie " + Quoted(file) + " 1",
      "ustaw " + Quoted(file) + " A1_Ulica=Polna",
      "eksport " + Quoted(file) + " 1 " + Quoted(workbook),
  };
  for (const std::string& command : commands) {
    const Ran ran = Tool(command);
    EXPECT_EQ(ran.status, kExitUnusableInput) << command << "\n" << ran.output;
    EXPECT_NE(ran.output.find("pole „A5_Organ” zapisano wewnątrz pola „BZ5_1_Grid”; przy zapisie wniosku jego "
                              "wartość zostałaby utracona."),
              std::string::npos)
        << command << "\n" << ran.output;
  }
  EXPECT_EQ(wzt::testing::TempDir::Read(file), before);
  EXPECT_FALSE(fs::exists(pdf));
  EXPECT_FALSE(fs::exists(workbook));
}

// colspan="50" on the name of item 2.1.1 lays its amounts out past the table's columns.
TEST_F(CraftedFiles, ABudgetWhoseAmountsStandPastTheirColumnsIsReportedAndPrintedAsStored) {
  const std::string file = Crafted([](pugi::xml_document& xml) {
    BudgetRow(xml, "2.1.1").child("td").next_sibling().attribute("colspan") = "50";
  });
  const std::string report = "tabela kosztów, wiersz „2.1.1”, kolumna 6: kwota nie stoi w osobnej komórce kwoty";

  const Ran budget = Tool("budzet " + Quoted(file) + " 1");
  EXPECT_EQ(budget.status, kExitCheckFailed) << budget.output;
  EXPECT_NE(budget.output.find("Tabeli budżetu nie można odczytać: " + report), std::string::npos) << budget.output;
  // The totals stay as the file holds them, the item's amounts counted: nothing summed in part.
  const std::string total = "Razem (całkowite koszty kwalifikowalne zadania)\t\t1 000,00 zł\t1 000,00 zł\t0,00 zł\t0,00 zł";
  EXPECT_NE(budget.output.find(total), std::string::npos) << budget.output;

  const Ran verified = Tool("weryfikuj " + Quoted(file));
  EXPECT_EQ(verified.status, kExitCheckFailed) << verified.output;
  EXPECT_NE(verified.output.find("BŁĄD\t1\tTabela \"Budżet\" nie została zweryfikowana jako poprawna.\\nOpis błędu: "
                                 "Budżetu zadania Nr. 1 nie można odczytać: " + report),
            std::string::npos)
      << verified.output;

  const std::string workbook = dir.File("budzet.xlsx");
  const Ran exported = Tool("eksport " + Quoted(file) + " 1 " + Quoted(workbook));
  EXPECT_EQ(exported.status, kExitUnusableInput) << exported.output;
  EXPECT_NE(exported.output.find("Budżetu nie można wyeksportować, bo jego tabeli nie można odczytać: " + report),
            std::string::npos)
      << exported.output;
  EXPECT_FALSE(fs::exists(workbook));

  const std::string pdf = dir.File("wydruk.pdf");
  EXPECT_EQ(Tool("drukuj " + Quoted(file) + " " + Quoted(pdf)).status, kExitCheckFailed);
  EXPECT_FALSE(fs::exists(pdf));
  const Ran printed = Tool("drukuj " + Quoted(file) + " " + Quoted(pdf) + " --proba");
  ASSERT_EQ(printed.status, kExitOk) << printed.output;
  const std::string text = Normalised(RunShell("pdftotext -layout -enc UTF-8 " + Quoted(pdf) + " -").output);
  EXPECT_NE(text.find("Razem (całkowite koszty kwalifikowalne zadania) 1 000,00 zł 1 000,00 zł 0,00 zł 0,00 zł"),
            std::string::npos);
  EXPECT_NE(text.find("2.1.1 1 000,00 zł 1 000,00 zł 0,00 zł 0,00 zł"), std::string::npos);
}

}  // namespace
}  // namespace wzt::cli
