// Every message the core shows a user, pinned word for word: the constants and the texts the
// document, the checks and the budget put together. Each row names its source and holds the text
// written out in full, so a changed word fails here even where the behaviour tests compare with
// the code's own constants. Misspellings, doubled words and the CR LF line breaks are the
// program's known texts and stay as they are.
#include "core/budget/PeriodSums.hpp"
#include "core/document/Configuration.hpp"
#include "core/document/Crc.hpp"
#include "core/document/Document.hpp"
#include "core/document/VersionRule.hpp"
#include "core/grid/Cell.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/text/CharSets.hpp"
#include "core/text/FileIO.hpp"
#include "core/validation/Amounts.hpp"
#include "core/validation/Messages.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "core/xml/XmlIterator.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace wzt {
namespace {

// One row of the table: the text the code produced beside the text written out in full, with
// source naming the row when they differ.
struct MessageText {
  const char* source;  // the constant, or the call that produced the text
  // Filled while the rows array is initialised, in the order the rows are written, before any
  // comparison runs.
  std::string actual;
  std::string expected;
};

// The message of the failure an action raises; empty when it raises none.
std::string FailureOf(const std::function<void()>& action) {
  // Runs the action and returns what() of any std::exception it throws; an action that throws with
  // an empty message reads the same as one that throws nothing, and a throw of another type leaves
  // FailureOf unhandled.
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// Wraps the element in a wniosek root, loads it and computes GetCRC over it. The rows pass spans
// with the crc kinds text, cash, nip and subjob, each holding two <b> children, and expect
// failures numbered 1 to 4 in that order, each quoting the element after CR LF.
std::string CrcFailure(std::string_view element) {
  return FailureOf([&] {
    pugi::xml_document doc;
    LoadXmlFromBytes(doc, "<wniosek>" + std::string(element) + "</wniosek>");
    GetCRC(doc);
  });
}

// Builds a TConfigurationItem from the first element named item, found by find_node's depth-first
// search; an item alone and an item inside a group without an id reach the two different failures.
std::string ConfigurationItemFailure(std::string_view xml) {
  return FailureOf([&] {
    pugi::xml_document doc;
    LoadXmlFromBytes(doc, std::string(xml));
    TConfigurationItem::FromElement(
        doc.find_node([](pugi::xml_node node) { return node.name() == std::string("item"); }));
  });
}

// Asks BeneficiaryPaymentsHint with false as its last argument and returns the hint's text, or
// empty when there is no hint. The rows pass 100,00 zł as the financial sum and 150,00 zł as
// payments, so payments exceed the financial sum, and the field named as changed picks which of
// the two messages is shown.
std::string HintText(WatchedFinancingField changed, std::string_view financial, std::string_view payments) {
  const std::optional<BalloonHint> hint = BeneficiaryPaymentsHint(changed, financial, payments, false);
  return hint ? hint->text : "";
}

// Gives the tests a form that collects every message of the documents the helpers create, a
// temporary folder for their files, and a counter that keeps file names apart.
class MessageTexts : public ::testing::Test {
 protected:
  // A saved new application, changed by hand as edit says.
  std::string SavedApplication(const std::function<void(pugi::xml_document&)>& edit) {
    // ++files_ numbers both the pristine file and its edited copy, so several calls in one test
    // write to different paths.
    const std::string path = dir.File("wniosek-" + std::to_string(++files_) + ".wzt");
    // A new document saved through TDocument gives a file as the program writes it; edit then
    // works on the XML directly, so the stored checksum is not recomputed.
    TDocument(form, "").SaveAs(path);
    pugi::xml_document xml;
    LoadXmlFromBytes(xml, ReadFileBytes(path));
    edit(xml);
    return dir.Write("zmieniony-" + std::to_string(files_) + ".wzt", SaveXmlToString(xml));
  }

  std::string SavedWithout(const char* id) {
    // RemoveNode drops the element with that id, leaving the rest of the saved file as it was.
    return SavedApplication([id](pugi::xml_document& xml) { RemoveNode(FindNodeById(xml, id)); });
  }

  std::string SavedWithTaskCount(const char* count) {
    // The rows set Zadania_Count to "dwa", which is no number, and to 7 while the file holds a
    // single task, reaching two different load failures.
    return SavedApplication(
        [count](pugi::xml_document& xml) { SetNodeValue(FindNodeById(xml, "Zadania_Count"), count); });
  }

  // A saved application whose elements were all stripped of their crc attribute: its checksum is
  // the start value "ffffffff", and the file claims storedCrc.
  std::string SavedWithoutChecksumParts(const std::string& storedCrc) {
    return SavedApplication([&](pugi::xml_document& xml) {
      // The walk starts at the root and ends when NextInPreOrder returns null after the root's
      // last descendant, so every element, the crc element included, loses its crc attribute.
      for (pugi::xml_node node = xml.document_element(); node; node = NextInPreOrder(node, xml.document_element()))
        node.remove_attribute("crc");
      // The crc element's value is set after the walk, so only the stored value differs from the
      // start value the file's checksum now has.
      SetNodeValue(FindNodeById(xml, "crc"), storedCrc);
    });
  }

  std::string LoadFailure(const std::string& path) {
    // Constructing TDocument with a path loads the file; the result is the failure text, or empty
    // if loading succeeds.
    return FailureOf([&] { TDocument document(form, path); });
  }

  // Every message that loading the file showed, one after another.
  std::string LoadMessages(const std::string& path) {
    // form is shared by every helper, so its messages are cleared first and only this load's
    // messages are joined, with no separator between them.
    form.ClearMessages();
    TDocument document(form, path);
    std::string shown;
    for (const auto& [kind, text] : form.Messages()) shown += text;
    return shown;
  }

  std::string SaveFailureWithout(const char* id) {
    // The element is removed from the document's own XML and TreeChanged follows the removal
    // before SaveAs runs.
    TDocument document(form, "");
    RemoveNode(FindNodeById(document.XmlDoc(), id));
    document.TreeChanged();
    return FailureOf([&] { document.SaveAs(dir.File("bez-elementu.wzt")); });
  }

  std::string SavedMessage() {
    form.ClearMessages();
    TDocument(form, "").SaveAs(dir.File("zapisany.wzt"));
    // The last message is the one the save showed; empty when the form holds none.
    return form.Messages().empty() ? "" : form.Messages().back().second;
  }

  // Receives the messages of every TDocument the helpers create; the rows built by LoadMessages
  // and SavedMessage read it back.
  HeadlessForm form;
  testing::TempDir dir;

 private:
  int files_ = 0;
};

// Every row is computed first and compared afterwards, each mismatch reported with its source, so
// one run shows every changed text rather than stopping at the first.
TEST_F(MessageTexts, EveryMessageReadsWordForWord) {
  // Documents of their own forms, apart from the one the file helpers load into.
  HeadlessForm documentForm, damagedForm;
  // A fresh application has one task at index 0: rows ask for task 5 or SelectJob(1) to reach the
  // out-of-range messages, and GetAttachmentName(3) names task 1's budget. Both documents have
  // forms of their own, so their messages never reach form.
  TDocument document(documentForm, "");
  TDocument withoutTaskContainer(damagedForm, "");
  // Without ChaptersB_Container the AddJob row reaches its "container node not found" failure.
  RemoveNode(FindNodeById(withoutTaskContainer.XmlDoc(), "ChaptersB_Container"));
  withoutTaskContainer.TreeChanged();
  // This file is never created, so ReadFileBytes reports it as missing.
  const std::string missingFile = dir.File("brak.wzt");

  const MessageText rows[] = {
      // ---- Identifiers -------------------------------------------------------------------------
      {"kNieDotyczy", std::string(kNieDotyczy), "(Nie dotyczy)"},
      {"kVerificationErrorTitle", std::string(kVerificationErrorTitle), "Błąd weryfikacji!"},
      {"kHintTitle", std::string(kHintTitle), "Wskazówka"},
      {"kNipMessage", std::string(kNipMessage),
       "To nie jest prawidłowy NIP!\r\nPrawidłowy NIP zawiera dokładnie 10 cyfr, opcjonalnie rozdzielonych spacjami "
       "lub znakami \"-\". Ostatnia cyfra jest sumą kontrolną."},
      {"kRegonMessage", std::string(kRegonMessage),
       "To nie jest prawidłowy REGON!\r\nPrawidłowy REGON zawiera 9 lub 14 cyfr, opcjonalnie rozdzielonych spacjami "
       "lub znakami \"-\". Ostatnia cyfra jest sumą kontrolną."},
      {"kKrsMessage", std::string(kKrsMessage),
       "To nie jest prawidłowy numer KRS!\r\nPrawidłowy numer KRS zawiera dokładnie 10 cyfr, z czego pierwsze trzy są "
       "zawsze zerami."},
      {"kIbanMessage", std::string(kIbanMessage),
       "To nie jest prawidłowy numer polskiego rachunku bankowego!\r\nPrawidłowy numer powinien składać się z 26 cyfr "
       "(opcjonalnie rozdzielonych spacjami), plus opcjonalny kod Polski \"PL\" na początku."},
      {"kDorvaNoMessage", kDorvaNoMessage,
       "To nie jest prawidłowy numer rejestru DORVA!\r\nPrawidłowy numer rejestru DORVA składa się z dużych liter i "
       "cyfr, wg schematu dwie cyfry, litera, cztery cyfry, litera, cyfra (np. 22Q1234A8)."},
      {"kDigitExpectedHint", kDigitExpectedHint,
       "Oczekiwano cyfry!\r\nPrawidłowy numer rejestru DORVA składa się z dużych liter i cyfr, wg schematu dwie "
       "cyfry, litera, cztery cyfry, litera, cyfra (np. 22Q1234A8)."},
      {"kLetterExpectedHint", kLetterExpectedHint,
       "Oczekiwano litery!\r\nPrawidłowy numer rejestru DORVA składa się z dużych liter i cyfr, wg schematu dwie "
       "cyfry, litera, cztery cyfry, litera, cyfra (np. 22Q1234A8)."},
      {"kDorvaNoValidHint", std::string(kDorvaNoValidHint), "Numer DORVA jest prawidłowy."},
      {"CharDigitToValue('x')", FailureOf([] { CharDigitToValue(U'x'); }), "CharDigitToValue() >> invalid char!"},

      // ---- Value formats and typed cells -------------------------------------------------------
      {"kCashMessage", std::string(kCashMessage),
       "To nie jest prawidłowa kwota pieniężna!\r\nPrawidłowa kwota pieniężna ma ma format \"9 999,00\", plus "
       "opcjonalnie \"zł\" lub \"PLN\"."},
      {"kPercentMessage", std::string(kPercentMessage),
       "To nie jest prawidłowy zapis procentów!\r\nprawidłowy zapis procentów składa się ze cyfr, spacji i znaku "
       "\",\", może też zawierać znak \"-\" na początku oraz znak \"%\" na końcu."},
      {"kIntegerMessage", std::string(kIntegerMessage),
       "To nie jest prawidłowa liczba!\r\nPrawidłowa liczba składa się ze cyfr i spacji, może też zawierać znak \"-\" "
       "na początku."},
      {"kDateMessage", std::string(kDateMessage),
       "To nie jest prawidłowa data!\r\nPrawidłowa data składa się z trzech grup cyfr i dwóch separatorów \"-\", w "
       "formacie \"RRRR-MM-DD\"."},
      {"kPhoneMessage", std::string(kPhoneMessage),
       "To nie jest prawidłowy numer telefoniczny!\r\nPrawidłowy numer telefoniczny składa się ze cyfr i spacji, może "
       "też zawierać znak \"+\" na początku."},
      {"kEmailMessage", std::string(kEmailMessage),
       "To nie jest prawidłowy adres e-mail!\r\nPrawidłowy adres e-mail ma format \"user@example.com\"."},
      {"kWebAddressMessage", std::string(kWebAddressMessage),
       "To nie jest prawidłowy adres strony internetowej!\r\nPrawidłowy adres strony internetowej ma ma format "
       "\"http://domena.tld\" plus opcjonalnie nazwę podstrony."},
      {"kPostalCodeMessage", std::string(kPostalCodeMessage),
       "To nie jest prawidłowy kod pocztowy!\r\nPrawidłowy kod pocztowy ma format \"XX-XXX\", gdzie X to cyfry od 0 "
       "do 9."},
      {"kDateFormatHint", std::string(kDateFormatHint), "prawidłowy format Daty to \"RRRR-MM-DD\""},
      {"kEditNieDotyczyCaption", std::string(kEditNieDotyczyCaption), "Wstaw \"(Nie dotyczy)\""},
      {"kEditNieDotyczyHint", std::string(kEditNieDotyczyHint), "Wstawia tekst \"(Nie dotyczy)\" do aktualnego pola."},
      {"kEditNieDotyczyQuestion", std::string(kEditNieDotyczyQuestion),
       "Aktualna kontrolka nie jest pusta!\r\nCzy na pewno chcesz wypełnić ją tekstem \"(Nie dotyczy)\"?"},
      // The program's own wording, not quoted from elsewhere.
      {"kUnstorableCharHint", std::string(kUnstorableCharHint),
       "Tego znaku nie można zapisać we wniosku!\r\nDozwolone są znaki strony kodowej Windows-1250, w tym wszystkie "
       "polskie litery."},
      {"CashTextToFloat(\"abc\")", FailureOf([] { CashTextToFloat("abc"); }),
       "„abc” nie jest prawidłową wartością liczbową."},

      // ---- Period sums ---------------------------------------------------------------------------
      {"BeneficiaryPaymentsHint(BeneficiaryPayments)",
       HintText(WatchedFinancingField::BeneficiaryPayments, "100,00 zł", "150,00 zł"),
       "Suma w tym polu nie może być wyższa niż suma w polu \"B.1. Wysokość środków finansowych:\"."},
      {"BeneficiaryPaymentsHint(FinancialContribution)",
       HintText(WatchedFinancingField::FinancialContribution, "100,00 zł", "150,00 zł"),
       "Suma w tym polu nie może być niższa niż suma w polu \"W tym wpłaty i opłaty beneficjentów ostatecznych "
       "zadania:\"."},

      // ---- Loading and saving --------------------------------------------------------------------
      {"loading a file without crc", LoadFailure(SavedWithout("crc")),
       "Nie udało się odczytać sumy kontrolnej z pliku wniosku!\r\nPlik może być uszkodzony lub zmodyfikowany.\r\n"
       "Wczytywanie wniosku zostało wstrzymane!"},
      {"kProgramVersionUnreadableOnLoad", kProgramVersionUnreadableOnLoad,
       "Nie udało się odczytać numeru wersji prgramu!\r\nNumer ten jest konieczny aby dało się poprawnie wczytać "
       "Wniosek.\r\nWczytywanie wniosku zostało wstrzymane!"},
      {"loading a file without VersionBuild", LoadFailure(SavedWithout("VersionBuild")),
       "Nie udało się odczytać numeru wersji z pliku wniosku!\r\nNumer ten jest konieczny aby dało się poprawnie "
       "wczytać Wniosek.\r\nWczytywanie wniosku zostało wstrzymane!"},
      {"IncompatibilityMessage(1.2.5.6, 1.2.4.6)", IncompatibilityMessage({1, 2, 5, 6}, {1, 2, 4, 6}),
       "Plik Wniosku który chcesz wczytać został utworzony w innej wersji Generatora Wniosków (1.2.005.006).\r\n\r\n"
       "Niestety plik nie jest kompatybilny z tą wersją Generatora (1.2.004.006), i w związku z tym nie może być "
       "poprawnie wczytany.\r\nAby poprawnie wczytać ten plik powinieneś użyć Generatora w wersji 1.2.005.XXX "
       "(ostatnia cyfra nie jest istotna z punktu widzenia kompatybilności)."},
      {"loading a file without Zadania_Count", LoadFailure(SavedWithout("Zadania_Count")),
       "TDocument.Load() >> \"Zadania_Count\" node not found!"},
      {"loading a file whose checksum matches", LoadMessages(SavedWithoutChecksumParts("ffffffff")),
       "Suma kontrolna poprawna!\r\n\r\n  [ffffffff] - Suma kontrolna z pliku\r\n  [ffffffff] - Suma kontrolna "
       "obliczona"},
      {"loading a file whose checksum differs", LoadMessages(SavedWithoutChecksumParts("0badc0de")),
       "Błędna suma kontrolna!\r\n\r\n  [0badc0de] - Suma kontrolna z pliku\r\n  [ffffffff] - Suma kontrolna "
       "obliczona"},
      {"saving", SavedMessage(), "Dokument zapisany!"},
      {"saving without Zadania_Count", SaveFailureWithout("Zadania_Count"),
       "TDocument.Save() >> \"Zadania_Count\" node not found!"},
      {"saving without crc", SaveFailureWithout("crc"), "Plik Wniosku jest nieprawidłowy! Brak noda \"crc\""},
      {"saving without VersionMajor", SaveFailureWithout("VersionMajor"),
       "Plik Wniosku jest nieprawidłowy! Brak noda \"VersionMajor\""},
      {"saving without VersionMinor", SaveFailureWithout("VersionMinor"),
       "Plik Wniosku jest nieprawidłowy! Brak noda \"VersionMinor\""},
      {"saving without VersionRelease", SaveFailureWithout("VersionRelease"),
       "Plik Wniosku jest nieprawidłowy! Brak noda \"VersionRelease\""},
      {"saving without VersionBuild", SaveFailureWithout("VersionBuild"),
       "Plik Wniosku jest nieprawidłowy! Brak noda \"VersionBuild\""},
      // The program's own wording, not quoted from elsewhere.
      {"loading a file whose task count is no number", LoadFailure(SavedWithTaskCount("dwa")),
       "Nieprawidłowa liczba zadań w pliku wniosku: „dwa”."},
      {"loading a file that counts more tasks than it holds", LoadFailure(SavedWithTaskCount("7")),
       "Plik wniosku jest uszkodzony: podana liczba zadań (7) nie zgadza się z liczbą zadań zapisanych w pliku (1)."},
      {"ReadFileBytes of a folder", FailureOf([&] { ReadFileBytes(dir.Path().string()); }),
       "„" + dir.Path().string() + "” jest folderem, a nie plikiem."},
      {"ReadFileBytes of a missing file", FailureOf([&] { ReadFileBytes(missingFile); }),
       "Plik „" + missingFile + "” nie istnieje."},

      // ---- Tasks, attachments and sub-tasks ------------------------------------------------------
      {"GetJobName of a task without a name", document.GetJobName(0), "<Nazwa zadania jeszcze nie wybrana>"},
      {"GetJobTitle of a task without a title", document.GetJobTitle(0),
       "<Tytuł zadania jeszcze nie został wprowadzony>"},
      {"GetJobName of a missing task", document.GetJobName(5), "<błąd>"},
      {"GetJobTitle of a missing task", document.GetJobTitle(5), "<błąd>"},
      {"GetAttachmentName(3)", document.GetAttachmentName(3), "Zadanie 1: Budżet zadania"},
      {"RemoveJob of the only task", FailureOf([&] { document.RemoveJob(0); }),
       "TDocument.RemoveJob() >> can't remove last job."},
      {"SelectJob(JobsCount)", FailureOf([&] { document.SelectJob(1, false); }),
       "TDocument.SelectJob() >> JobNo out of range"},
      {"AddJob without the task container", FailureOf([&] { withoutTaskContainer.AddJob(); }),
       "TDocument.AddJobImpl() >> ChaptersB container node not found!"},
      {"AddAttachment of a registered caption",
       FailureOf([&] { document.AddAttachment("Budżet zadania", Page::BZ5, "B_AttBudzet", 0, "BZ5_ScrollBox"); }),
       "TDocument.AddAttachment() attachment named \"Zadanie 1: Budżet zadania\" already exists!"},
      {"AddAttachment of a task with an id not beginning with B",
       FailureOf([&] { document.AddAttachment("Oświadczenie", Page::AZ2, "A_OswOPosRachBank", 0, "AZ2_ScrollBox"); }),
       "XML ID of Attachment for Job must begin with letter \"B\" "},
      {"AddAttachment without a template element",
       FailureOf([&] { document.AddAttachment("Nieznany", Page::AZ2, "A_Nieznany", -1, "AZ2_ScrollBox"); }),
       "TDocument.AddAttachment() >> template node not found!"},
      {"GetAttachmentByName of an unknown caption", FailureOf([&] { document.GetAttachmentByName("Brak"); }),
       "TDocument.GetAttachmentByName() >> unknown attachment \"Brak\""},
      {"AddAZ4SubJob(5)", FailureOf([&] { document.AddAZ4SubJob(5); }),
       "TDocument.AddAZ4SubJob() >> JobNo out of bounds"},
      {"RemoveAZ4SubJob(5, 0)", FailureOf([&] { document.RemoveAZ4SubJob(5, 0); }),
       "TDocument.RemoveAZ4SubJob() >> JobNo out of bounds"},
      {"RemoveAZ4SubJob(0, 0)", FailureOf([&] { document.RemoveAZ4SubJob(0, 0); }),
       "TDocument.RemoveAZ4SubJob() >> Z4SubJob out of bounds"},
      {"GetAZ4SubJobsCount(5)", FailureOf([&] { document.GetAZ4SubJobsCount(5); }),
       "TDocument.GetAZ4SubJobsCount() >> JobNo out of bounds"},
      {"GetAZ4SubJobName(5, 0)", FailureOf([&] { document.GetAZ4SubJobName(5, 0); }),
       "TDocument.GetAZ4SubJobName() >> JobNo out of bounds"},
      {"GetAZ4SubJobName(0, 0)", FailureOf([&] { document.GetAZ4SubJobName(0, 0); }),
       "TDocument.GetAZ4SubJobName() >> Z4SubJob out of bounds"},
      {"SetAZ4SubJobName(5, 0)", FailureOf([&] { document.SetAZ4SubJobName(5, 0, "A"); }),
       "TDocument.SetAZ4SubJobName() >> JobNo out of bounds"},
      {"SetAZ4SubJobName(0, 0)", FailureOf([&] { document.SetAZ4SubJobName(0, 0, "A"); }),
       "TDocument.SetAZ4SubJobName() >> Z4SubJob out of bounds"},
      {"GetAZ4SubJobMonthChecked(5, 0)", FailureOf([&] { document.GetAZ4SubJobMonthChecked(5, 0, 1); }),
       "TDocument.GetAZ4SubJobMonthChecked() >> JobNo out of bounds"},
      {"GetAZ4SubJobMonthChecked(0, 0)", FailureOf([&] { document.GetAZ4SubJobMonthChecked(0, 0, 1); }),
       "TDocument.GetAZ4SubJobMonthChecked() >> Z4SubJob out of bounds"},
      {"SetAZ4SubJobMonthChecked(5, 0)", FailureOf([&] { document.SetAZ4SubJobMonthChecked(5, 0, 1, true); }),
       "TDocument.SetAZ4SubJobMonthChecked() >> JobNo out of bounds"},
      {"SetAZ4SubJobMonthChecked(0, 0)", FailureOf([&] { document.SetAZ4SubJobMonthChecked(0, 0, 1, true); }),
       "TDocument.SetAZ4SubJobMonthChecked() >> Z4SubJob out of bounds"},

      // ---- Checksum --------------------------------------------------------------------------------
      {"GetCRC of an unreadable text", CrcFailure("<span crc=\"text\"><b/><b/></span>"),
       "TDocument.GetCRC() >> unable to rertieve node value for CRC 1!\r\n<span crc=\"text\"><b/><b/></span>"},
      {"GetCRC of an unreadable amount", CrcFailure("<span crc=\"cash\"><b/><b/></span>"),
       "TDocument.GetCRC() >> unable to rertieve node value for CRC 2!\r\n<span crc=\"cash\"><b/><b/></span>"},
      {"GetCRC of an unreadable NIP", CrcFailure("<span crc=\"nip\"><b/><b/></span>"),
       "TDocument.GetCRC() >> unable to rertieve node value for CRC 3!\r\n<span crc=\"nip\"><b/><b/></span>"},
      {"GetCRC of an unreadable sub-task", CrcFailure("<subjob crc=\"subjob\"><b/><b/></subjob>"),
       "TDocument.GetCRC() >> unable to rertieve node value for CRC 4!\r\n<subjob crc=\"subjob\"><b/><b/></subjob>"},

      // ---- Configuration -------------------------------------------------------------------------
      {"configuration item without an id", ConfigurationItemFailure("<config><item/></config>"),
       "TConfigurationItem.Create() >> passed node have no ID!"},
      {"configuration item in a group without an id",
       ConfigurationItemFailure("<config><group><item id=\"x\"/></group></config>"),
       "TConfigurationItem.Create() >> passed node parent group have no ID!"},
  };
  // EXPECT_EQ does not stop the test, so every row is compared even after a mismatch.
  for (const MessageText& row : rows) EXPECT_EQ(row.actual, row.expected) << row.source;
}

}  // namespace
}  // namespace wzt
