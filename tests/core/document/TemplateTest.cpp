// The built-in application template: every identifier with its element, checksum kind and
// classes, the order of the document, the grid patterns, and the trees a document derives from it
// (a new application, numbered tasks and attachments).

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/Resources.hpp"
#include "core/text/Cp1250.hpp"
#include "core/document/Crc.hpp"
#include "core/document/Document.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "core/xml/XmlIterator.hpp"

namespace {

using Ids = std::vector<std::string>;

// ---- Expected identifiers ----------------------------------------------------------------

const Ids kB3Prefixes = {"B3", "B3R2", "B3R3", "B3R4", "B3R5"};
const Ids kB9Prefixes = {"B9", "B9R2", "B9R3", "B9R4", "B9R5"};
const Ids kB9Fields = {"CalkowityKoszt",      "WkladWlasny",     "LaczneKoszty",
                       "WkladWlasny2",        "WysSrotFinans",   "WysSrotFinansBenefi",
                       "WartWkladuNiefinans", "WartWkladuNiefinansWolont",
                       "WartWkladuRzecz",     "WnioskowanaKwota", "KosztyBiezace",
                       "KosztyInwest"};

Ids B3Family() {
  Ids ids;
  for (const std::string& p : kB3Prefixes) {
    ids.push_back(p + "_LiczbaOsob");
    ids.push_back(p + "_LiczbaInstytucji");
    for (int c = 1; c <= 5; ++c) ids.push_back(p + "_1_" + std::to_string(c));
    for (int r = 2; r <= 3; ++r)
      for (int c = 2; c <= 5; ++c) ids.push_back(p + "_" + std::to_string(r) + "_" + std::to_string(c));
  }
  return ids;
}

Ids B9Family() {
  Ids ids;
  for (const std::string& p : kB9Prefixes)
    for (const std::string& f : kB9Fields) ids.push_back(p + "_" + f);
  return ids;
}

Ids Concat(std::initializer_list<Ids> parts) {
  Ids all;
  for (const Ids& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const Ids kAttachmentIds = {"A_OswONieposWymZobow", "A_OswOPosRachBank", "A_AttHarmonogram", "B_AttHarmonogram",
                            "B_AttBudzet"};

// The children of wniosek up to and including the task container.
const Ids kTopBeforeAttachments = {
    "crc", "VersionMajor", "VersionMinor", "VersionRelease", "VersionBuild", "W_NumerKonkursu", "W_DataKonkursu",
    // A1
    "A1_PelnaNazwa", "A1_Miejscowosc", "A1_Ulica", "A1_NrPosesji", "A1_KodPocztowy", "A1_Gmina", "A1_Powiat",
    "A1_Wojewodztwo", "A1_Kierunkowy", "A1_NrTelefonu", "A1_NrFaxu", "A1_Email", "A1_Homesite",
    // A2, A3
    "A2_Reprezentanci", "A3_OsobyUpowaznione",
    // A4
    "A4_Zobowiazany", "A4_IdDorva", "A4_Podstawa1", "A4_Zalega", "A4_Kwota",
    // A5
    "A5_Status", "A5_NrRejestru", "A5_DataRejestru", "A5_Organ", "A5_REGON", "A5_NIP", "A5_ZawieraZapis",
    "A5_JestOrgPub", "A5_JestPodatnikiem", "A5_PodstawaZw", "A5_JestNieupraw", "A5_PodstawaNieObniz",
    // A6 to A8
    "A6_Nieodplatna", "A6_Odplatna", "A7_Numer", "A7_Przedmiot", "A8_Prowadzi", "A8_Data", "A8_Opis",
    // A9
    "A9_CzyKorzystal", "A9_InfoOKorzystaniu", "A9_TotalPrzyznana", "A9_TotalRozliczona",
    // A10
    "A10_Wypis", "A10_Statut", "A10_Pelno", "A10_Umowa", "A10_OpisPID", "A10_SchematPID",
    // Tasks
    "Zadania_Count", "ChaptersB_Container"};

const Ids kChapter = Concat({
    {"B_AZ4_SubJobs",
     // B1
     "B1_NazwaZadania", "B1_NazwaZadania_Opis", "B1_NazwaZadania_Podzadanie1", "B1_NazwaZadania_Podzadanie2",
     "B1_NazwaZadania_Podzadanie3", "B1_TytulZadania", "B1_ZakresTeryt", "B1_CelZadania", "B1_OpisZadania",
     "B1_DoborInstrum", "B1_Miejsca", "B1_IleLat", "B1_Od", "B1_Do", "B1_RealizWRamach",
     // B2
     "B2_Beneficjenci", "B2_NalezyWykazac"},
    B3Family(),
    {"B4_Rezultaty", "B5_Bazowe", "B5_Wkladu", "B5_Produktu", "B5_Rezultatu", "B5_Opis", "B6_Kadry", "B6_Lokale",
     "B6_Doswiadczenie", "B7_NazwaAdres", "B7_Opis", "B8_Udzial", "B8_Opis"},
    B9Family(),
    {"B10_Powiazane", "B10_Opis", "B11_Uzasadnienie", "B11_DokumentacjaTech", "B11_KwotaWnioskowana", "B11_Inne",
     "B12_Pt4", "B12_Pt7", "B12_Miejscowosc1", "B12_Data1", "B12_Podpis1", "B12_NieDotyczy", "B12_Miejscowosc2",
     "B12_Data2", "B12_Podpis2"},
});

const std::map<std::string, Ids> kAttachmentChildren = {
    {"A_OswONieposWymZobow",
     {"AZ2_Miejscowosc", "AZ2_DataOsw", "AZ2_Data", "AZ2_Nazwa", "AZ2_Adres", "AZ2_NIP", "AZ2_Podpis"}},
    {"A_OswOPosRachBank",
     {"AZ3_Miejscowosc", "AZ3_DataOsw", "AZ3_Data", "AZ3_Nazwa", "AZ3_Adres", "AZ3_NIP", "AZ3_Rachunki",
      "AZ3_Podpis"}},
    {"A_AttHarmonogram", {"AZ4_Sporzadzil", "AZ4_Telefon", "AZ4_Podpis"}},
    {"B_AttHarmonogram", {"BZ4_NazwaZadania", "BZ4_Rok", "BZ4_Grid", "BZ4_Sporzadzil", "BZ4_Telefon", "BZ4_Podpis"}},
    {"B_AttBudzet", {"BZ5_NazwaZadania", "BZ5_Grid", "BZ5_GridSmall", "BZ5_Sporzadzil", "BZ5_Telefon", "BZ5_Podpis"}},
};

// Element name, crc kind (nullptr: no crc attribute) and the exact class attribute (nullptr: none).
struct Kind {
  std::string element;
  const char* crc;
  const char* classes;
};

const Kind kPlainField{"span", "text", nullptr};

// Every identifier that is not a plain span with crc "text" and no class.
std::map<std::string, Kind> IrregularKinds() {
  std::map<std::string, Kind> kinds;
  auto set = [&](const Ids& ids, const Kind& kind) {
    for (const std::string& id : ids) kinds.emplace(id, kind);
  };
  set({"crc"}, {"input", nullptr, nullptr});
  set({"VersionMajor", "VersionMinor", "VersionRelease", "VersionBuild", "Zadania_Count", "B1_NazwaZadania_Opis"},
      {"span", nullptr, nullptr});
  set({"A2_Reprezentanci", "A3_OsobyUpowaznione", "A9_InfoOKorzystaniu", "BZ5_Grid", "BZ5_GridSmall"},
      {"div", nullptr, "TStringGridEx"});
  set({"A4_Zobowiazany", "A4_Zalega", "A5_ZawieraZapis", "A5_JestOrgPub", "A5_JestPodatnikiem", "A5_JestNieupraw",
       "A8_Prowadzi", "A10_Wypis", "A10_Statut", "A10_Pelno", "A10_Umowa", "A10_OpisPID", "A10_SchematPID",
       "B1_ZakresTeryt", "B1_RealizWRamach", "B8_Udzial", "B10_Powiazane", "B11_Uzasadnienie",
       "B11_DokumentacjaTech", "B11_KwotaWnioskowana", "B11_Inne", "B12_Pt4", "B12_Pt7"},
      {"span", "text", "TEMPL_Radio"});
  set({"A9_CzyKorzystal"}, {"span", nullptr, "TEMPL_Radio"});
  set({"A6_Nieodplatna", "A6_Odplatna", "A7_Przedmiot", "A8_Opis", "B1_CelZadania", "B1_OpisZadania",
       "B1_DoborInstrum", "B1_Miejsca", "B2_Beneficjenci", "B2_NalezyWykazac", "B4_Rezultaty", "B5_Bazowe",
       "B5_Wkladu", "B5_Produktu", "B5_Rezultatu", "B5_Opis", "B6_Kadry", "B6_Lokale", "B6_Doswiadczenie",
       "B7_NazwaAdres", "B7_Opis", "B8_Opis", "B10_Opis"},
      {"textarea", "text", nullptr});
  set({"A5_REGON"}, {"span", "regon", nullptr});
  set({"A5_NIP", "AZ2_NIP", "AZ3_NIP"}, {"span", "nip", nullptr});
  set(Concat({{"A9_TotalPrzyznana", "A9_TotalRozliczona"}, B9Family()}), {"span", "cash", nullptr});
  set({"B1_NazwaZadania_Podzadanie1", "B1_NazwaZadania_Podzadanie2", "B1_NazwaZadania_Podzadanie3",
       "B12_NieDotyczy"},
      {"span", "checkbox", nullptr});
  set({"ChaptersB_Container"}, {"container", nullptr, nullptr});
  set({"ChapterB_Template"}, {"template", nullptr, "TEMPL_repeatable"});
  set({"B_AZ4_SubJobs"}, {"item", nullptr, nullptr});
  set(kAttachmentIds, {"attachment", nullptr, "TEMPL_repeatable"});
  set({"AZ3_Rachunki"}, {"table", nullptr, "TEMPL_grid"});
  set({"BZ4_Grid"}, {"table", nullptr, "TEMPL_grid Harmonogram"});
  return kinds;
}

// ---- Tree helpers ------------------------------------------------------------------------

void LoadTemplate(pugi::xml_document& doc) { wzt::LoadXmlFromBytes(doc, wzt::GetResource("XMLTEMPLATE")); }

// The ids of the element children, in order; an element without id shows as "<name>".
Ids ChildIds(pugi::xml_node node) {
  Ids ids;
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    pugi::xml_attribute id = child.attribute("id");
    ids.push_back(id ? id.value() : "<" + std::string(child.name()) + ">");
  }
  return ids;
}

// Every id below root (root included), in document order.
Ids AllIds(pugi::xml_node root) {
  Ids ids;
  for (wzt::TXmlterator it(root, "", "id", wzt::itHasAttribute); !it.End(); it.Next())
    ids.push_back(it.Current().attribute("id").value());
  if (root.attribute("id")) ids.insert(ids.begin(), root.attribute("id").value());
  return ids;
}

Ids Duplicates(const Ids& ids) {
  std::set<std::string> seen;
  Ids repeated;
  for (const std::string& id : ids)
    if (!seen.insert(id).second) repeated.push_back(id);
  return repeated;
}

pugi::xml_node Root(pugi::xml_document& doc) { return doc.document_element(); }

// The checksum of a tree whose only contributions are its four unchecked check boxes: the
// complement of the usual CRC-32 of "not checked" written four times, worked out apart from this
// program.
constexpr const char* kFourUncheckedBoxesCrc = "c01d9c15";

class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadTemplate(tmpl); }
  pugi::xml_document tmpl;
};

// ---- The template itself -----------------------------------------------------------------

TEST_F(TemplateTest, EnvelopeIsUtf8StandaloneWithRootWniosek) {
  // No byte-order mark and nothing before the declaration.
  EXPECT_TRUE(wzt::GetResource("XMLTEMPLATE").starts_with("<?xml"));
  pugi::xml_node declaration = tmpl.first_child();
  ASSERT_EQ(declaration.type(), pugi::node_declaration);
  EXPECT_STREQ(declaration.attribute("version").value(), "1.0");
  EXPECT_STREQ(declaration.attribute("encoding").value(), "UTF-8");
  EXPECT_STREQ(declaration.attribute("standalone").value(), "yes");
  EXPECT_STREQ(Root(tmpl).name(), "wniosek");
  EXPECT_FALSE(Root(tmpl).attribute("crc"));
}

TEST_F(TemplateTest, EveryIdIsUniqueAndNoneIsUnlisted) {
  Ids ids = AllIds(Root(tmpl));
  EXPECT_EQ(Duplicates(ids), Ids{});

  // All ids in document order: nothing outside the lists below carries an id.
  Ids expected = Concat({kTopBeforeAttachments, {"ChapterB_Template"}, kChapter});
  for (const std::string& attachment : kAttachmentIds) {
    expected.push_back(attachment);
    const Ids& children = kAttachmentChildren.at(attachment);
    expected.insert(expected.end(), children.begin(), children.end());
  }
  EXPECT_EQ(ids, expected);
}

TEST_F(TemplateTest, TopLevelOrder) {
  EXPECT_EQ(ChildIds(Root(tmpl)), Concat({kTopBeforeAttachments, kAttachmentIds}));
  EXPECT_EQ(ChildIds(wzt::FindNodeById(Root(tmpl), "ChaptersB_Container")), Ids{"ChapterB_Template"});
}

TEST_F(TemplateTest, ChapterHoldsSubTasksThenB1ToB12) {
  Ids chapter = ChildIds(wzt::FindNodeById(Root(tmpl), "ChapterB_Template"));
  EXPECT_EQ(chapter, kChapter);
  ASSERT_FALSE(chapter.empty());
  EXPECT_EQ(chapter.front(), "B_AZ4_SubJobs");
  EXPECT_EQ(chapter.back(), "B12_Podpis2");
  // The chapter's first node of any kind is the sub-task holder.
  EXPECT_STREQ(wzt::FindNodeById(Root(tmpl), "ChapterB_Template").first_child().name(), "item");

  auto count = [&](auto pred) { return std::count_if(chapter.begin(), chapter.end(), pred); };
  EXPECT_EQ(count([](const std::string& id) { return id.starts_with("B3_") || id.starts_with("B3R"); }), 75);
  EXPECT_EQ(count([](const std::string& id) { return id.starts_with("B9_") || id.starts_with("B9R"); }), 60);
  // Samples of the families, spelled out.
  for (const char* id : {"B3_1_1", "B3_3_5", "B3R2_LiczbaOsob", "B3R5_2_2", "B9_CalkowityKoszt", "B9R3_KosztyInwest",
                         "B9R5_WartWkladuNiefinansWolont"})
    EXPECT_NE(std::find(chapter.begin(), chapter.end(), id), chapter.end()) << id;
  for (const char* id : {"B3_1_0", "B3_2_1", "B3_3_1", "B3_1_6", "B3R6_LiczbaOsob"})
    EXPECT_EQ(std::find(chapter.begin(), chapter.end(), id), chapter.end()) << id;
}

TEST_F(TemplateTest, AttachmentsHoldTheirFieldsInOrder) {
  for (const auto& [attachment, children] : kAttachmentChildren) {
    pugi::xml_node node = wzt::FindNodeById(Root(tmpl), attachment);
    ASSERT_TRUE(node) << attachment;
    EXPECT_EQ(node.parent(), Root(tmpl)) << attachment;
    EXPECT_EQ(ChildIds(node), children) << attachment;
  }
}

TEST_F(TemplateTest, EveryIdHasItsElementCrcKindAndClasses) {
  const std::map<std::string, Kind> irregular = IrregularKinds();
  std::set<std::string> seen;
  for (wzt::TXmlterator it(Root(tmpl), "", "id", wzt::itHasAttribute); !it.End(); it.Next()) {
    pugi::xml_node node = it.Current();
    std::string id = node.attribute("id").value();
    seen.insert(id);
    auto found = irregular.find(id);
    const Kind& kind = found == irregular.end() ? kPlainField : found->second;
    SCOPED_TRACE(id);
    EXPECT_EQ(node.name(), kind.element);
    if (kind.crc)
      EXPECT_STREQ(node.attribute("crc").value(), kind.crc);
    else
      EXPECT_FALSE(node.attribute("crc")) << "crc=\"" << node.attribute("crc").value() << "\"";
    if (kind.classes)
      EXPECT_STREQ(node.attribute("class").value(), kind.classes);
    else
      EXPECT_FALSE(node.attribute("class")) << "class=\"" << node.attribute("class").value() << "\"";
  }
  for (const auto& [id, kind] : irregular) EXPECT_TRUE(seen.count(id)) << id << " missing";
}

TEST_F(TemplateTest, ValueElementsAreEmpty) {
  // Every checksum-bearing element (fields and grid cells), every grid holder and the sub-task
  // holder: no children at all, so each reads as the empty value.
  for (pugi::xml_node node = Root(tmpl); node; node = wzt::NextInPreOrder(node, Root(tmpl))) {
    if (node.type() != pugi::node_element) continue;
    std::string name = node.name();
    bool leaf = node.attribute("crc") || name == "span" || name == "textarea" || name == "div" || name == "item" ||
                name == "input";
    if (!leaf) continue;
    EXPECT_FALSE(node.first_child()) << wzt::NodeToXmlText(node);
    EXPECT_FALSE(node.attribute("encoding")) << wzt::NodeToXmlText(node);
    EXPECT_FALSE(node.attribute("checked")) << wzt::NodeToXmlText(node);
  }
  pugi::xml_node crc = wzt::FindNodeById(Root(tmpl), "crc");
  EXPECT_TRUE(crc.attribute("value"));
  EXPECT_STREQ(crc.attribute("value").value(), "");
  EXPECT_STREQ(crc.attribute("value_encoding").value(), "base64");
}

TEST_F(TemplateTest, CommentsSitBetweenElementsAndMarkupIsAscii) {
  const std::set<std::string> holders = {"wniosek", "container", "template", "attachment"};
  int comments = 0;
  for (pugi::xml_node node = Root(tmpl); node; node = wzt::NextInPreOrder(node, Root(tmpl))) {
    if (node.type() == pugi::node_comment) {
      ++comments;
      EXPECT_TRUE(holders.count(node.parent().name())) << "comment inside <" << node.parent().name() << ">";
      continue;
    }
    ASSERT_EQ(node.type(), pugi::node_element) << "unexpected node in " << wzt::NodeToXmlText(node.parent());
    EXPECT_TRUE(wzt::IsAscii(node.name())) << node.name();
    for (pugi::xml_attribute attribute : node.attributes())
      EXPECT_TRUE(wzt::IsAscii(attribute.name()) && wzt::IsAscii(attribute.value())) << attribute.value();
  }
  EXPECT_GT(comments, 0);
}

struct PlainGridCase {
  const char* id;
  const char* classes;
  std::size_t cells;
  bool cellHoldsSpan;  // otherwise the cell is the value itself
};

TEST_F(TemplateTest, PlainGridsHaveOnePatternRow) {
  const PlainGridCase cases[] = {
      {"BZ4_Grid", "TEMPL_grid Harmonogram", 13, false},
      {"AZ3_Rachunki", "TEMPL_grid", 3, true},
  };
  for (const PlainGridCase& c : cases) {
    SCOPED_TRACE(c.id);
    pugi::xml_node table = wzt::FindNodeById(Root(tmpl), c.id);
    ASSERT_TRUE(table);
    EXPECT_STREQ(table.name(), "table");
    EXPECT_TRUE(wzt::HasClass(table, "TEMPL_grid"));
    EXPECT_STREQ(table.attribute("class").value(), c.classes);

    // The row a grid save copies: the first TEMPL_repeatable element below the table.
    wzt::TXmlterator pattern(table, "TEMPL_repeatable", "", wzt::itClass);
    ASSERT_FALSE(pattern.End());
    pugi::xml_node row = pattern.Current();
    EXPECT_EQ(row, table.first_child());
    EXPECT_EQ(ChildIds(table), Ids{"<tr>"});
    EXPECT_STREQ(row.attribute("class").value(), "TEMPL_repeatable");

    Ids cells = ChildIds(row);
    EXPECT_EQ(cells, Ids(c.cells, "<td>"));
    for (pugi::xml_node td : row.children("td")) {
      if (c.cellHoldsSpan) {
        EXPECT_FALSE(td.attribute("crc"));
        EXPECT_EQ(ChildIds(td), Ids{"<span>"});
        EXPECT_STREQ(td.first_child().attribute("crc").value(), "text");
        EXPECT_FALSE(td.first_child().first_child());
      } else {
        EXPECT_STREQ(td.attribute("crc").value(), "text");
        EXPECT_FALSE(td.first_child());
      }
    }
  }
}

TEST_F(TemplateTest, ChecksumOfTemplateCountsItsFourCheckBoxes) {
  std::string crc;
  ASSERT_NO_THROW(crc = wzt::GetCRC(tmpl));
  EXPECT_EQ(crc, kFourUncheckedBoxesCrc);
}

// ---- Trees of a document -----------------------------------------------------------------

// A new application, whose tree the document derives from the template: one task, the project
// schedule in use and no task schedule, as the built-in configuration has it.
class DocumentTree : public ::testing::Test {
 protected:
  pugi::xml_node Root() { return document.XmlDoc().document_element(); }
  pugi::xml_node Find(const char* id) { return wzt::FindNodeById(Root(), id); }

  // The configuration leaves the task schedule out; the document adds it as any attachment.
  void AddTaskSchedule(int jobNo) {
    document.AddAttachment("Harmonogram realizacji zadania", wzt::Page::BZ4, "B_AttHarmonogram", jobNo,
                           "BZ4_ScrollBox");
  }

  wzt::HeadlessForm form;
  wzt::TDocument document{form, ""};
};

// The competition's number "4" and date "2009-08-31" as stored ("NA==", "MjAwOS0wOC0zMQ==") and
// then four or eight unchecked boxes ("not checked" each): the complement of the usual CRC-32 of
// those texts, worked out apart from this program. With two tasks the first task's budget, written
// whole when the second is added, adds the texts of its laid-out cells.
constexpr const char* kOneTaskCrc = "491ae82a";
constexpr const char* kTwoTasksCrc = "8c2f96d8";

TEST_F(DocumentTree, NewApplicationHasTheIdsOfTheWorkedExample) {
  EXPECT_EQ(ChildIds(Root()), Concat({kTopBeforeAttachments, {"A_OswONieposWymZobow", "A_OswOPosRachBank",
                                                              "A_AttHarmonogram", "B_1_AttBudzet"}}));
  EXPECT_EQ(ChildIds(Find("ChaptersB_Container")), Ids{"B_1_Chapter"});
  EXPECT_EQ(Duplicates(AllIds(Root())), Ids{});
  // No pattern is left over: neither the chapter's nor an unused attachment's.
  for (const char* id : {"ChapterB_Template", "B_AZ4_SubJobs", "B1_NazwaZadania", "BZ5_Grid", "B_AttHarmonogram",
                         "B_1_AttHarmonogram", "BZ4_1_Grid"})
    EXPECT_FALSE(Find(id)) << id;

  pugi::xml_node chapter = Find("B_1_Chapter");
  ASSERT_TRUE(chapter);
  EXPECT_STREQ(chapter.name(), "template");
  EXPECT_TRUE(wzt::HasClass(chapter, "TEMPL_repeatable"));
  Ids fields = ChildIds(chapter);
  ASSERT_EQ(fields.size(), kChapter.size());
  EXPECT_EQ(fields.front(), "B_1_AZ4_SubJobs");
  EXPECT_EQ(fields[1], "B1_1_NazwaZadania");
  EXPECT_EQ(fields.back(), "B12_1_Podpis2");
  for (const char* id : {"B1_1_NazwaZadania_Podzadanie3", "B3_1_1_1", "B3R2_1_1_1", "B3R5_1_3_5",
                         "B9R3_1_KosztyInwest", "B10_1_Opis", "B12_1_NieDotyczy"})
    EXPECT_NE(std::find(fields.begin(), fields.end(), id), fields.end()) << id;

  pugi::xml_node budget = Find("B_1_AttBudzet");
  ASSERT_TRUE(budget);
  EXPECT_EQ(ChildIds(budget), (Ids{"BZ5_1_NazwaZadania", "BZ5_1_Grid", "BZ5_1_GridSmall", "BZ5_1_Sporzadzil",
                                   "BZ5_1_Telefon", "BZ5_1_Podpis"}));
  EXPECT_TRUE(wzt::HasClass(Find("BZ5_1_Grid"), "TStringGridEx"));
  // The application's own attachments keep the template's ids.
  for (const char* attachment : {"A_OswONieposWymZobow", "A_OswOPosRachBank", "A_AttHarmonogram"})
    EXPECT_EQ(ChildIds(Find(attachment)), kAttachmentChildren.at(attachment)) << attachment;
  EXPECT_FALSE(Find("AZ3_Rachunki").first_child()) << "the grid's pattern row stays in the template";

  std::string crc;
  ASSERT_NO_THROW(crc = document.GetCRC());
  EXPECT_EQ(crc, kOneTaskCrc);
}

TEST_F(DocumentTree, TwoTasksWithAllAttachmentsNeverShareAnId) {
  // Every task id must take the task number; one that does not would appear once per task.
  document.AddJob();
  AddTaskSchedule(0);
  AddTaskSchedule(1);

  EXPECT_EQ(Duplicates(AllIds(Root())), Ids{});
  EXPECT_EQ(ChildIds(Find("ChaptersB_Container")), (Ids{"B_1_Chapter", "B_2_Chapter"}));
  for (const char* id : {"B_2_AZ4_SubJobs", "B12_2_Podpis2", "B_1_AttHarmonogram", "B_2_AttHarmonogram", "BZ4_2_Grid",
                         "B_2_AttBudzet", "BZ5_2_GridSmall"})
    EXPECT_TRUE(Find(id)) << id;
  EXPECT_EQ(ChildIds(Find("B_2_AttHarmonogram")),
            (Ids{"BZ4_2_NazwaZadania", "BZ4_2_Rok", "BZ4_2_Grid", "BZ4_2_Sporzadzil", "BZ4_2_Telefon", "BZ4_2_Podpis"}));

  // Copied plain grids start without rows; the patterns stay in the template.
  for (const char* id : {"BZ4_1_Grid", "BZ4_2_Grid"}) {
    pugi::xml_node table = Find(id);
    ASSERT_TRUE(table) << id;
    EXPECT_FALSE(table.first_child()) << id;
  }

  std::string crc;
  ASSERT_NO_THROW(crc = document.GetCRC());
  EXPECT_EQ(crc, kTwoTasksCrc);
}

}  // namespace
