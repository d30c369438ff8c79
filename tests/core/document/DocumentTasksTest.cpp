// Tasks, attachments, sub-tasks and the binding of controls to the current task.
#include "core/document/Document.hpp"

#include "core/xml/XmlHelpers.hpp"
#include "support/RecordingForm.hpp"
#include "core/form/Navigator.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace wzt {
namespace {

// Works on a new application, created in the constructor with an empty file name, against a
// RecordingForm. Form is declared before document, so the form is built first and outlives it.
class DocumentTasks : public ::testing::Test {
 protected:
  HeadlessControl& Control(std::string_view name) { return form.Control(name); }
  // Reads a value straight from the document's tree, not from a control, so it shows what was
  // stored.
  std::string Value(std::string_view id) { return GetNodeValue(FindNodeById(document.XmlDoc(), id)); }
  // True when the document's tree has an element with this id.
  bool Has(std::string_view id) { return static_cast<bool>(FindNodeById(document.XmlDoc(), id)); }

  std::vector<std::string> Captions(const NavigatorNode* node) {
    std::vector<std::string> captions;
    for (const auto& child : node->Children) captions.push_back(child->Caption);
    return captions;
  }
  // The navigator node whose children are the task entries; Captions lists their captions in
  // order.
  NavigatorNode* TasksNode() { return form.Navigator().Root().FindChild("Wniosek")->FindChild("Informacje dotyczące zadań"); }

  // Three tasks, each with its title typed into the per-task field.
  void MakeThreeTasks() {
    // Each task's title goes into the control numbered for the task shown at the time; SelectJob
    // renames the controls first. Task 3 (index 2) stays shown at the end.
    Control("B1_1_TytulZadania").SetText("Pierwsze");
    document.AddJob();
    document.SelectJob(1, false);
    Control("B1_2_TytulZadania").SetText("Drugie");
    document.AddJob();
    document.SelectJob(2, false);
    Control("B1_3_TytulZadania").SetText("Trzecie");
  }

  RecordingForm form;
  TDocument document{form, ""};
};

// A new task adds its chapter, its budget attachment and its navigator entry.
TEST_F(DocumentTasks, AddingATaskAppendsItsChapterAndBudget) {
  // AddJob returns the zero-based index of the new task.
  int index = document.AddJob();
  EXPECT_EQ(index, 1);
  EXPECT_EQ(document.JobsCount(), 2);
  pugi::xml_node container = FindNodeById(document.XmlDoc(), "ChaptersB_Container");
  EXPECT_STREQ(container.last_child().attribute("id").value(), "B_2_Chapter");
  // The budget element goes at the end of the root element, after the chapters' container.
  EXPECT_STREQ(ElementRoot(document.XmlDoc()).last_child().attribute("id").value(), "B_2_AttBudzet");
  // Index 4 follows the three fixed attachments and the first task's budget.
  EXPECT_EQ(document.GetAttachmentName(4), "Zadanie 2: Budżet zadania");
  EXPECT_EQ(Captions(TasksNode()), (std::vector<std::string>{"Zadanie 1", "Zadanie 2"}));
  // Each task entry in the navigator has 12 pages.
  EXPECT_EQ(TasksNode()->Children[1]->Children.size(), 12u);
  EXPECT_TRUE(form.projectScheduleMarked);
  // A new task changes the checksum even with nothing typed: its check boxes count.
  EXPECT_NE(document.GetCRC(), TDocument(form, "").GetCRC());
}

TEST_F(DocumentTasks, RemovingTheFirstOfThreeRenumbersEverything) {
  MakeThreeTasks();
  // The sub-task is added to task 2, so that renumbering must carry it to task 1.
  document.AddAZ4SubJob(1);
  document.SetAZ4SubJobName(1, 0, "Podzadanie drugiego");
  document.RemoveJob(0);

  EXPECT_EQ(document.JobsCount(), 2);
  // After removing task 1, the old B_2 and B_3 ids are renamed to B_1 and B_2, including nested
  // ids such as B3R2_2_1_1 and BZ5_2_Grid.
  for (const char* id : {"B_1_Chapter", "B_2_Chapter", "B_1_AttBudzet", "B_2_AttBudzet", "B_1_AZ4_SubJobs",
                         "B_2_AZ4_SubJobs", "B3R2_2_1_1", "BZ5_2_Grid"})
    EXPECT_TRUE(Has(id)) << id;
  for (const char* id : {"B_3_Chapter", "B_3_AttBudzet", "B1_3_TytulZadania"}) EXPECT_FALSE(Has(id)) << id;
  EXPECT_EQ(Value("B1_1_TytulZadania"), "Drugie");
  EXPECT_EQ(Value("B1_2_TytulZadania"), "Trzecie");
  EXPECT_EQ(document.GetAZ4SubJobName(0, 0), "Podzadanie drugiego");
  EXPECT_EQ(document.GetAttachmentName(3), "Zadanie 1: Budżet zadania");
  EXPECT_EQ(document.GetAttachmentName(4), "Zadanie 2: Budżet zadania");
  EXPECT_EQ(document.GetAttachment(4).XmlId, "B_2_AttBudzet");
  // JobNo is zero-based: the second task's budget has JobNo 1.
  EXPECT_EQ(document.GetAttachment(4).JobNo, 1);
  EXPECT_EQ(Captions(TasksNode()), (std::vector<std::string>{"Zadanie 1", "Zadanie 2"}));
  EXPECT_EQ(Captions(form.Navigator().Root().FindChild("Załączniki")).back(), "Zadanie 2: Budżet zadania");
  // Task 3 was shown; it is now task 2, and the controls follow it.
  EXPECT_EQ(document.CurrentJob(), 1);
  EXPECT_EQ(Control("B1_2_TytulZadania").Text(), "Trzecie");
}

TEST_F(DocumentTasks, RemovingTheShownTaskShowsAnExistingOne) {
  MakeThreeTasks();
  // Removing the shown last task shows the one before it.
  document.RemoveJob(2);  // the last, and the one shown
  EXPECT_EQ(document.CurrentJob(), 1);
  EXPECT_EQ(Control("B1_2_TytulZadania").Text(), "Drugie");
  document.SelectJob(0, false);
  // The task after the removed one takes index 0, so the shown index stays 0 while the content
  // moves.
  document.RemoveJob(0);  // the first, shown: the next one moves into its place
  EXPECT_EQ(document.CurrentJob(), 0);
  EXPECT_EQ(Control("B1_1_TytulZadania").Text(), "Drugie");
  // The last task cannot go, and nothing changes in the attempt.
  std::string crc = document.GetCRC();
  try {
    document.RemoveJob(0);
    FAIL();
  } catch (const EDocumentError& e) {
    EXPECT_STREQ(e.what(), "TDocument.RemoveJob() >> can't remove last job.");
  }
  EXPECT_EQ(document.GetCRC(), crc);
}

TEST_F(DocumentTasks, SelectingATaskSavesTheShownOneAndShowsTheOther) {
  document.AddJob();
  Control("B1_1_TytulZadania").SetText("Pierwsze");
  // SelectJob(1, true) first stores the shown task's controls in the tree, then renumbers them.
  // Here it also recorded one navigation sound, opened the Task page and selected "Zadanie 2".
  document.SelectJob(1, true);
  EXPECT_EQ(Value("B1_1_TytulZadania"), "Pierwsze");
  // After renumbering no control carries task 1's number.
  EXPECT_EQ(form.FindControl("B1_1_TytulZadania"), nullptr);
  EXPECT_EQ(Control("B1_2_TytulZadania").Text(), "");
  EXPECT_EQ(form.currentPage, Page::Task);
  EXPECT_EQ(form.navigationSounds, 1);
  ASSERT_NE(form.Navigator().SelectedNode(), nullptr);
  EXPECT_EQ(form.Navigator().SelectedNode()->Caption, "Zadanie 2");

  // Selecting the task already shown records no sound and changes nothing.
  document.SelectJob(1, true);  // the shown task: nothing at all happens
  EXPECT_EQ(form.navigationSounds, 1);
  // With two tasks, valid indices are 0 and 1; both 2 and -1 throw.
  EXPECT_THROW(document.SelectJob(2, false), EDocumentError);
  EXPECT_THROW(document.SelectJob(-1, false), EDocumentError);
  document.SelectJob(0, false);
  EXPECT_EQ(Control("B1_1_TytulZadania").Text(), "Pierwsze");
}

// Only part B controls carry the task number; part A controls keep their names.
TEST_F(DocumentTasks, TaskControlsCarryTheNumberOfTheShownTask) {
  document.AddJob();
  document.AddJob();
  document.SelectJob(2, false);
  EXPECT_NE(form.FindControl("B3R2_3_1_1"), nullptr);
  EXPECT_NE(form.FindControl("B1_3_ZakresTeryt_Reg"), nullptr);  // radio buttons too
  EXPECT_NE(form.FindControl("BZ5_3_Grid"), nullptr);
  EXPECT_NE(form.FindControl("A1_PelnaNazwa"), nullptr);  // part A is not numbered
  document.SelectJob(0, false);
  EXPECT_NE(form.FindControl("B3R2_1_1_1"), nullptr);
  EXPECT_EQ(form.FindControl("B3R2_3_1_1"), nullptr);
  // Index -1 unbinds the task controls, giving them base names without a task number, e.g.
  // B3R2_1_1.
  document.BindJobControls(-1, false);
  EXPECT_NE(form.FindControl("B3R2_1_1"), nullptr);
  EXPECT_NE(form.FindControl("B_ScrollBox"), nullptr);
}

// Radio values must equal the buttons' captions byte for byte, trailing spaces included.
TEST_F(DocumentTasks, RadioAndListValuesMatchTheirCaptionsExactly) {
  pugi::xml_node scope = FindNodeById(document.XmlDoc(), "B1_1_ZakresTeryt");
  // "regionalne" without the trailing space matches no caption, so no button is ticked.
  SetNodeValue(scope, "regionalne");  // without the trailing space of the caption
  document.SyncAllControlsFromXml();
  for (const char* button : {"B1_1_ZakresTeryt_Ponad", "B1_1_ZakresTeryt_Reg", "B1_1_ZakresTeryt_Lok"})
    EXPECT_FALSE(Control(button).Checked()) << button;
  SetNodeValue(scope, "regionalne ");
  document.SyncAllControlsFromXml();
  EXPECT_TRUE(Control("B1_1_ZakresTeryt_Reg").Checked());

  // A question with no answer ticked leaves its stored value alone.
  Control("B1_1_ZakresTeryt_Reg").SetChecked(false);
  // With no button ticked, storing leaves the old value, trailing space included.
  document.SyncAllControlsToXml();
  EXPECT_EQ(Value("B1_1_ZakresTeryt"), "regionalne ");
  Control("B1_1_ZakresTeryt_Lok").SetChecked(true);
  document.SyncAllControlsToXml();
  // The stored value is the ticked button's caption with its two trailing spaces.
  EXPECT_EQ(Value("B1_1_ZakresTeryt"), "lokalne  ");

  // A list value among its items is chosen ignoring case; another one is kept as text.
  HeadlessControl& region = Control("A1_Wojewodztwo");
  region.SetItems({"mazowieckie", "śląskie"});
  // The match ignores case for Polish letters too: "ŚLĄSKIE" selects item 1.
  SetNodeValue(FindNodeById(document.XmlDoc(), "A1_Wojewodztwo"), "ŚLĄSKIE");
  document.SyncAllControlsFromXml();
  EXPECT_EQ(region.ItemIndex(), 1);
  // A value that matches no item gives index -1 and is shown as text.
  SetNodeValue(FindNodeById(document.XmlDoc(), "A1_Wojewodztwo"), "inne");
  document.SyncAllControlsFromXml();
  EXPECT_EQ(region.ItemIndex(), -1);
  EXPECT_EQ(region.Text(), "inne");
}

TEST_F(DocumentTasks, PlainGridWritesOnlyItsFilledRows) {
  // The task schedule grid exists only when the configuration uses it; its binding is the same
  // for any task container, so its element is made here from the template.
  TDocument& doc = document;
  // Job 0 gives the new element the first task's number, BZ4_1_Grid.
  doc.AddAttachment("Harmonogram realizacji zadania", Page::BZ4, "B_AttHarmonogram", 0, "BZ4_ScrollBox");
  ASSERT_TRUE(Has("BZ4_1_Grid"));
  PlainGridAccess& grid = *Control("BZ4_1_Grid").PlainGrid();
  grid.SetRowCount(5);
  // SetCell takes column first, then row; row 0 is the title row.
  grid.SetCell(0, 1, "Rekrutacja");
  grid.SetCell(3, 1, "X");
  grid.SetCell(0, 3, "Szkolenia");
  // Row 2 is empty and is skipped, so only rows 1 and 3 are written as tr elements.
  doc.SyncAllControlsToXml();
  pugi::xml_node table = FindNodeById(doc.XmlDoc(), "BZ4_1_Grid");
  std::vector<std::string> firstCells;
  for (pugi::xml_node tr : table.children("tr")) firstCells.push_back(GetNodeValue(tr.first_child()));
  EXPECT_EQ(firstCells, (std::vector<std::string>{"Rekrutacja", "Szkolenia"}));
  // The X from column 3 of row 1 is in the fourth td of the first written row.
  EXPECT_EQ(GetNodeValue(table.first_child().child("td").next_sibling().next_sibling().next_sibling()), "X");

  doc.SyncAllControlsFromXml();
  EXPECT_EQ(grid.RowCount(), 4);  // title row, two rows, one empty row
  EXPECT_EQ(grid.Cell(0, 1), "Rekrutacja");
  // The Szkolenia row read back moves up from row 3 to row 2, because the empty row was never
  // stored.
  EXPECT_EQ(grid.Cell(0, 2), "Szkolenia");
  EXPECT_EQ(grid.Cell(0, 3), "");
}

TEST_F(DocumentTasks, SubTasksKeepTheirNamesAndMonths) {
  document.AddAZ4SubJob(0);
  document.AddAZ4SubJob(0);
  document.SetAZ4SubJobName(0, 1, "Wyjazd integracyjny");
  // Month numbers go beyond 12: month 14 is stored and read back like month 3.
  document.SetAZ4SubJobMonthChecked(0, 1, 3, true);
  document.SetAZ4SubJobMonthChecked(0, 1, 14, true);
  EXPECT_EQ(document.GetAZ4SubJobsCount(0), 2);
  EXPECT_TRUE(document.GetAZ4SubJobMonthChecked(0, 1, 3));
  EXPECT_TRUE(document.GetAZ4SubJobMonthChecked(0, 1, 14));
  EXPECT_FALSE(document.GetAZ4SubJobMonthChecked(0, 0, 3));
  document.SetAZ4SubJobMonthChecked(0, 1, 3, false);
  // Unticking a month removes its attribute (m3) rather than storing false.
  EXPECT_FALSE(FindNodeById(document.XmlDoc(), "B_1_AZ4_SubJobs").last_child().attribute("m3"));
  // Removing sub-task 0 moves the remaining one to index 0.
  document.RemoveAZ4SubJob(0, 0);
  EXPECT_EQ(document.GetAZ4SubJobName(0, 0), "Wyjazd integracyjny");

  const struct {
    std::function<void()> call;
    std::string message;
  } failures[] = {
      {[&] { document.AddAZ4SubJob(1); }, "TDocument.AddAZ4SubJob() >> JobNo out of bounds"},
      {[&] { document.GetAZ4SubJobsCount(5); }, "TDocument.GetAZ4SubJobsCount() >> JobNo out of bounds"},
      {[&] { document.GetAZ4SubJobName(0, 1); }, "TDocument.GetAZ4SubJobName() >> Z4SubJob out of bounds"},
      {[&] { document.RemoveAZ4SubJob(0, 1); }, "TDocument.RemoveAZ4SubJob() >> Z4SubJob out of bounds"},
      {[&] { document.SetAZ4SubJobMonthChecked(0, 3, 1, true); },
       "TDocument.SetAZ4SubJobMonthChecked() >> Z4SubJob out of bounds"},
  };
  // Each call is expected to throw std::out_of_range with exactly the given text; only one task
  // and, after the removal, one sub-task exist.
  for (const auto& failure : failures) {
    try {
      failure.call();
      ADD_FAILURE() << failure.message;
    } catch (const std::out_of_range& e) {
      EXPECT_EQ(e.what(), failure.message);
    }
  }
}

TEST_F(DocumentTasks, TaskNamesReadTheTreeWithPlaceholders) {
  EXPECT_EQ(document.GetJobName(0), "<Nazwa zadania jeszcze nie wybrana>");
  EXPECT_EQ(document.GetJobTitle(0), "<Tytuł zadania jeszcze nie został wprowadzony>");
  // An index outside the tasks returns "<błąd>" instead of throwing.
  EXPECT_EQ(document.GetJobName(4), "<błąd>");
  SetNodeValue(FindNodeById(document.XmlDoc(), "B1_1_NazwaZadania"), "  ");
  // A name of only spaces trims to empty, which returns "" rather than the placeholder.
  EXPECT_EQ(document.GetJobName(0), "");
  SetNodeValue(FindNodeById(document.XmlDoc(), "B1_1_TytulZadania"), "\t Warsztaty \r\n");
  // Tabs, spaces and CRLF around the title are trimmed.
  EXPECT_EQ(document.GetJobTitle(0), "Warsztaty");
}

TEST_F(DocumentTasks, AttachmentsAreFoundByCaptionIgnoringCase) {
  // The lookup ignores case for Polish letters as well.
  EXPECT_EQ(document.GetAttachmentByName("zadanie 1: BUDŻET ZADANIA").XmlId, "B_1_AttBudzet");
  // Only whole captions match; "Budżet" alone is not found.
  EXPECT_THROW(document.GetAttachmentByName("Budżet"), EDocumentError);
  int before = document.GetAttachmentsCount();
  try {
    // A duplicate caption is found whatever its case, and the attachment count stays the same.
    document.AddAttachment("oświadczenie o posiadaniu rachunku BANKOWEGO", Page::AZ3, "A_OswOPosRachBank", -1, "AZ3_ScrollBox");
    FAIL();
  } catch (const EDocumentError& e) {
    EXPECT_EQ(std::string(e.what()),
              "TDocument.AddAttachment() attachment named \"oświadczenie o posiadaniu rachunku BANKOWEGO\" already exists!");
  }
  EXPECT_EQ(document.GetAttachmentsCount(), before);
  EXPECT_THROW(document.AddAttachment("Inny", Page::BZ5, "X_Att", 0, "BZ5_ScrollBox"), EDocumentError);
}

}  // namespace
}  // namespace wzt

namespace wzt {
namespace {

// The modified test reads only the parts of the tree that changed; after every kind of change
// it must agree with a checksum of the whole tree.
TEST(DocumentModifiedState, SeesEveryKindOfChangeAndNothingElse) {
  // A plain HeadlessForm is enough here; no messages are checked.
  HeadlessForm form;
  ManualClock clock;
  TDocument document(form, "", clock);
  document.AddJob();
  // Two seconds is past the one-second interval, so every IsModified call after a tick really
  // compares.
  auto tick = [&] { clock.Advance(std::chrono::seconds(2)); };
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"text", [&] { form.Control("A1_Ulica").SetText("Długa 5"); }},
      {"memo", [&] { form.Control("A6_Odplatna").SetText("a\r\nb"); }},
      {"check box", [&] { form.Control("B1_1_NazwaZadania_Podzadanie3").SetChecked(true); }},
      {"radio", [&] { form.Control("A4_Zalega_NieDotyczy").SetChecked(true); }},
      {"sub-task", [&] { document.AddAZ4SubJob(1); }},
      {"sub-task name", [&] { document.SetAZ4SubJobName(1, 0, "Nabór"); }},
      {"sub-task month", [&] { document.SetAZ4SubJobMonthChecked(1, 0, 2, true); }},
      {"other task", [&] {
         // The document starts with two tasks; index 1 is the second task, the one the sub-task
         // changes above worked on.
         document.SelectJob(1, false);
         form.Control("B1_2_TytulZadania").SetText("Drugie");
       }},
      {"new task", [&] { document.AddJob(); }},
      {"removed task", [&] { document.RemoveJob(0); }},
      {"removed sub-task", [&] { document.RemoveAZ4SubJob(0, 0); }},
  };
  // The changes run in order and build on each other. "removed task" drops task 1, so the sub-task
  // from task 2 becomes task 0's, and "removed sub-task" removes it there.
  for (const auto& c : changes) {
    document.SetModified(false);
    tick();
    EXPECT_FALSE(document.IsModified()) << "before: " << c.what;
    c.change();
    tick();
    EXPECT_TRUE(document.IsModified()) << c.what;
    document.SetModified(false);
    // Three more checks after the reset stay false, so the change is not reported again.
    for (int i = 0; i < 3; ++i) {
      tick();
      EXPECT_FALSE(document.IsModified()) << "after: " << c.what;
    }
  }
}

// A copy over another form reads the application as the first form shows it, typing not yet
// stored included, shows the same task, reads the others without storing, and changes nothing of
// the first.
TEST_F(DocumentTasks, ACopyOverAnotherFormReadsWhatTheFormShows) {
  // At the end task 2 is shown with an unstored title edit and a new name. A sub-task is added to
  // task 3.
  MakeThreeTasks();
  document.SelectJob(1, false);
  Control("B1_2_TytulZadania").SetText("Drugie, poprawione");
  Control("A1_PelnaNazwa").SetText("Fundacja");
  document.AddAZ4SubJob(2);

  RecordingForm other;
  // The copy takes the first document's state together with what its form shows, and binds a
  // second form to it; it has no file name.
  TDocument copy(other, document);
  EXPECT_EQ(copy.JobsCount(), 3);
  EXPECT_EQ(copy.CurrentJob(), 1);
  EXPECT_EQ(copy.FileName(), "");
  EXPECT_EQ(copy.GetAttachmentsCount(), document.GetAttachmentsCount());
  EXPECT_EQ(copy.GetAZ4SubJobsCount(2), 1);
  EXPECT_EQ(other.Control("B1_2_TytulZadania").Text(), "Drugie, poprawione");
  EXPECT_EQ(other.Control("A1_PelnaNazwa").Text(), "Fundacja");

  other.Control("B1_2_TytulZadania").SetText("Zmienione w kopii");
  // ReadJob shows another task in the copy's form without first storing the shown one.
  copy.ReadJob(2);
  EXPECT_EQ(other.Control("B1_3_TytulZadania").Text(), "Trzecie");
  copy.ReadJob(1);
  // Reading task 2 again discards the edit made in the copy's form, since nothing was stored.
  EXPECT_EQ(other.Control("B1_2_TytulZadania").Text(), "Drugie, poprawione") << "read, not stored before";
  // With three tasks, index 3 is out of range.
  EXPECT_THROW(copy.ReadJob(3), EDocumentError);

  other.Control("A1_PelnaNazwa").SetText("Inna");
  copy.SyncAllControlsToXml();
  EXPECT_EQ(GetNodeValue(FindNodeById(copy.XmlDoc(), "A1_PelnaNazwa")), "Inna");
  // Storing in the copy changes neither the first form nor the first document's tree.
  EXPECT_EQ(Control("A1_PelnaNazwa").Text(), "Fundacja");
  EXPECT_EQ(Value("A1_PelnaNazwa"), "Fundacja");
  EXPECT_EQ(Control("B1_2_TytulZadania").Text(), "Drugie, poprawione");
}

}  // namespace
}  // namespace wzt
