/*
 * Tests carrying an earlier application into a fresh document. SaveEarlier fills a two-task
 * application, lets the caller change it, settles and saves it, then records chosen values and
 * printed tables in earlier. Each test reads that file with ReadEarlierApplication and passes the
 * result to CarryOver, whose flag says whether tasks come too; CarryOver returns the values a
 * field check refused, which RefusedValuesMessage turns into text. Other tests cover damaged
 * files, a file of another version, and which control specs IsCarriedOver lets through.
 */
#include "core/carryover/CarryOver.hpp"
#include "core/document/DocumentError.hpp"
#include "core/document/TaskList.hpp"
#include "core/form/ConditionalFields.hpp"
#include "core/form/FormDescription.hpp"
#include "core/refresh/TaskRefresh.hpp"
#include "core/text/FileIO.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "support/FilledApplication.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

namespace wzt {
namespace {

using testing::FilledApplication;
using testing::TempDir;

// Returns <brak> for an absent id, so a missing element never equals an empty value.
std::string ValueOf(const TDocument& document, const std::string& id) {
  pugi::xml_node element = FindNodeById(document.XmlDoc(), id);
  return element ? GetNodeValue(element) : "<brak>";
}

// Prints the element's whole XML subtree, so a table compares with its structure and every cell.
std::string TableOf(const TDocument& document, const std::string& id) {
  std::ostringstream text;
  FindNodeById(document.XmlDoc(), id).print(text);
  return text.str();
}

// A filled two-task application saved to a file, edited by change before it is saved.
class CarryOverTest : public ::testing::Test {
 protected:
  // The values set here pass each field's own check; change runs after them, so it can overwrite
  // them with values the check refuses.
  std::string SaveEarlier(const std::function<void(FilledApplication&)>& change = {}) {
    FilledApplication filled(2);
    // Values each field's own check takes (the verification asks less of some).
    const std::pair<const char*, const char*> valid[] = {
        {"AZ2_Podpis", "Jan Kowalski"},          {"A5_DataRejestru", "2001-02-03"}, {"A1_KodPocztowy", "00-950"},
        {"A1_Email", "biuro@fundacja.pl"},        {"A1_Homesite", "http://fundacja.pl"},
        {"A5_NrRejestru", "0000123456"},          {"A8_Data", "1999-09-01"},         {"A4_Kwota", "100,00 zł"},
    };
    for (const auto& [field, value] : valid) filled.C(field).SetText(value);
    if (change) change(filled);
    // Settled as the window leaves every field before a save.
    ConditionalFields conditionalFields;
    SettleEveryTask(filled.form, filled.document, ReadTaskList(), conditionalFields);
    const std::string path = folder.File("zeszloroczny.wzt");
    filled.document.SaveAs(path);
    // earlier is read from the XML only after this sync, so it holds the texts the controls had at
    // the save.
    filled.document.SyncAllControlsToXml();
    for (const char* id : {"A1_PelnaNazwa", "A5_NIP", "A5_DataRejestru", "AZ2_Nazwa", "AZ3_NIP", "B1_1_TytulZadania",
                           "B5_2_Opis", "B9R2_2_WysSrotFinans", "BZ4_1_Podpis"})
      earlier[id] = ValueOf(filled.document, id);
    for (const char* id : {"A2_Reprezentanci", "AZ3_Rachunki", "BZ5_2_Grid", "B_1_AZ4_SubJobs"})
      earlier[id] = TableOf(filled.document, id);
    return path;
  }

  TempDir folder;
  std::map<std::string, std::string> earlier;
  HeadlessForm form;
  // The carry-over target: a document with an empty path on the fixture's own form, new for each
  // test.
  TDocument fresh{form, ""};
};

TEST_F(CarryOverTest, TakesPartAAndTheStatementsApplicantButNoTasks) {
  const auto source = ReadEarlierApplication(SaveEarlier());
  // The file came unchanged from SaveAs, so its checksum matches.
  EXPECT_TRUE(source->ChecksumHolds);
  EXPECT_EQ(source->Tasks, 2);
  const std::vector<RefusedValue> refused = CarryOver(*source, fresh, form, false, testing::kFilledOn);
  EXPECT_TRUE(refused.empty()) << RefusedValuesMessage(refused);
  for (const char* id : {"A1_PelnaNazwa", "A5_NIP", "A5_DataRejestru", "AZ2_Nazwa", "AZ3_NIP"}) {
    // Guards against two empty values comparing equal and passing trivially.
    EXPECT_FALSE(earlier[id].empty()) << id;
    EXPECT_EQ(ValueOf(fresh, id), earlier[id]) << id;
  }
  for (const char* id : {"A2_Reprezentanci", "AZ3_Rachunki"}) EXPECT_EQ(TableOf(fresh, id), earlier[id]) << id;
  // Dates and signatures of the statements stay for the new year; no task comes.
  EXPECT_EQ(ValueOf(fresh, "AZ2_Podpis"), "");
  EXPECT_EQ(ValueOf(fresh, "AZ2_Data"), "");
  // Without tasks the fresh document keeps its single empty task and no AZ4 sub-jobs.
  EXPECT_EQ(fresh.JobsCount(), 1);
  EXPECT_EQ(ValueOf(fresh, "B1_1_TytulZadania"), "");
  EXPECT_EQ(fresh.GetAZ4SubJobsCount(0), 0);
}

TEST_F(CarryOverTest, WithTasksTakesTheirFieldsSchedulesAndBudgets) {
  const auto source = ReadEarlierApplication(SaveEarlier());
  const std::vector<RefusedValue> refused = CarryOver(*source, fresh, form, true, testing::kFilledOn);
  EXPECT_TRUE(refused.empty()) << RefusedValuesMessage(refused);
  // With tasks the fresh document takes both tasks of the source.
  ASSERT_EQ(fresh.JobsCount(), 2);
  for (const char* id : {"B1_1_TytulZadania", "B5_2_Opis", "B9R2_2_WysSrotFinans"}) {
    EXPECT_FALSE(earlier[id].empty()) << id;
    EXPECT_EQ(ValueOf(fresh, id), earlier[id]) << id;
  }
  EXPECT_EQ(TableOf(fresh, "BZ5_2_Grid"), earlier["BZ5_2_Grid"]);
  EXPECT_EQ(TableOf(fresh, "B_1_AZ4_SubJobs"), earlier["B_1_AZ4_SubJobs"]);
  EXPECT_EQ(fresh.GetAZ4SubJobName(0, 0), "Warsztaty zadania 1");
  // The budget's total reached B9 as the window computes it: the fund pays 2000 in task 2.
  EXPECT_EQ(ValueOf(fresh, "B9_2_WnioskowanaKwota"), "2 000,00 zł");
}

TEST_F(CarryOverTest, AValueTheCheckRefusesIsLeftEmptyAndListed) {
  // Two values that fail their checks: both must come back as refused, and the fresh field stays
  // empty.
  const auto source = ReadEarlierApplication(SaveEarlier([](FilledApplication& filled) {
    filled.C("A5_NIP").SetText("12345");
    filled.C("A1_KodPocztowy").SetText("00-95");
  }));
  const std::vector<RefusedValue> refused = CarryOver(*source, fresh, form, false, testing::kFilledOn);
  ASSERT_EQ(refused.size(), 2u) << RefusedValuesMessage(refused);
  // The refused list puts A1_KodPocztowy first even though the change set A5_NIP first.
  EXPECT_EQ(refused[0].Field, "A1_KodPocztowy");
  EXPECT_EQ(refused[1].Field, "A5_NIP");
  EXPECT_EQ(refused[1].Value, "12345");
  EXPECT_EQ(ValueOf(fresh, "A5_NIP"), "");
  const std::string message = RefusedValuesMessage(refused);
  // The message quotes each refused value in „” marks and includes the reason of its check.
  EXPECT_NE(message.find("„12345”"), std::string::npos);
  EXPECT_NE(message.find(std::string(refused[1].Reason)), std::string::npos);
}

// With VersionMajor and A1_Ulica edited outside the program, the file can no longer be opened as a
// TDocument, yet ReadEarlierApplication still accepts it, reports the failed checksum, and the
// edited street is carried over as written.
TEST_F(CarryOverTest, AFileOfAnotherVersionStillServesAsASource) {
  const std::string path = SaveEarlier();
  std::string text = TempDir::Read(path);
  pugi::xml_document xml;
  LoadXmlFromBytes(xml, text);
  SetNodeValue(FindNodeById(xml, "VersionMajor"), "9");
  SetNodeValue(FindNodeById(xml, "A1_Ulica"), "Zmieniona poza programem");
  std::ostringstream changed;
  xml.save(changed);
  folder.Write("inna-wersja.wzt", changed.str());
  HeadlessForm other;
  EXPECT_THROW(TDocument(other, folder.File("inna-wersja.wzt"), SystemClock(), FileLocking::None), EDocumentError);
  const auto source = ReadEarlierApplication(folder.File("inna-wersja.wzt"));
  EXPECT_FALSE(source->ChecksumHolds);
  CarryOver(*source, fresh, form, false, testing::kFilledOn);
  EXPECT_EQ(ValueOf(fresh, "A1_PelnaNazwa"), earlier["A1_PelnaNazwa"]);
  EXPECT_EQ(ValueOf(fresh, "A1_Ulica"), "Zmieniona poza programem");
}

// Text that is not XML and XML with another root are both said to be no application; a root
// holding only the crc input and a task count is said to be damaged. A missing file throws
// EFileError instead.
TEST_F(CarryOverTest, ADamagedFileOrNoApplicationIsSaidClearly) {
  const struct {
    const char* content;
    const char* said;
  } cases[] = {
      {"to nie jest XML", "nie jest plikiem wniosku"},
      {"<?xml version=\"1.0\"?><lista/>", "nie jest plikiem wniosku"},
      {"<?xml version=\"1.0\"?><wniosek><input id=\"crc\"/><span id=\"Zadania_Count\">Mw==</span></wniosek>",
       "jest uszkodzony"},
  };
  for (const auto& c : cases) {
    const std::string path = folder.Write("zly.wzt", c.content);
    try {
      ReadEarlierApplication(path);
      ADD_FAILURE() << c.content;
    } catch (const EDocumentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(ReadEarlierApplication(folder.File("brak.wzt")), EFileError);
}

// IsCarriedOver(spec, false) must match partA and (spec, true) must match withTasks. Part A fields
// come either way, task fields only with tasks, and places, dates, signatures, A9_TotalPrzyznana,
// AZ4_Grid and W_NumerKonkursu never come.
TEST(CarriedFields, DatesAndSignaturesOfStatementsStayBehind) {
  const struct {
    const char* name;
    bool partA;
    bool withTasks;
  } cases[] = {
      {"A1_PelnaNazwa", true, true},    {"A2_Reprezentanci", true, true}, {"A9_TotalPrzyznana", false, false},
      {"AZ3_Rachunki", true, true},     {"AZ2_Miejscowosc", false, false}, {"AZ3_DataOsw", false, false},
      {"AZ2_Podpis", false, false},     {"B1_OpisZadania", false, true},  {"B12_Data1", false, false},
      {"B12_Podpis2", false, false},    {"BZ5_Grid", false, true},        {"BZ5_Podpis", false, false},
      {"AZ4_Sporzadzil", false, true},  {"AZ4_Grid", false, false},       {"W_NumerKonkursu", false, false},
  };
  for (const auto& c : cases) {
    const ControlSpec* entry = FindControlSpec(c.name);
    // FindControlSpec gives null for an unknown name; the ASSERT stops before it is dereferenced.
    ASSERT_TRUE(entry) << c.name;
    EXPECT_EQ(IsCarriedOver(*entry, false), c.partA) << c.name;
    EXPECT_EQ(IsCarriedOver(*entry, true), c.withTasks) << c.name;
  }
}

}  // namespace
}  // namespace wzt
