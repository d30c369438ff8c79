/*
 * Tests TDocument, the object that holds one application as a pugixml tree. It runs headless
 * against a RecordingForm, which logs every message shown, and a temporary directory. The fixture
 * first saves a sample application through the form's controls. Edited copies are then made by
 * rewriting the saved XML directly, and each copy is loaded into a fresh TDocument. Tests call
 * form.ClearMessages() before the load under test, so the messages checked are only that load's
 * checksum report. Further tests cover the backup file, the lock file, a failed write, the size
 * limit, damaged or nested structure, and the cost of loading many tasks.
 */
#include "core/document/Document.hpp"

#include "core/document/Crc.hpp"
#include "core/text/FileIO.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "support/RecordingForm.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <csignal>

namespace wzt {
namespace {

using Messages = std::vector<std::pair<MessageKind, std::string>>;

// Every test gets a new RecordingForm and temporary directory. Several TDocument objects made in
// turn share the one form, so each later document rebinds and overwrites the same controls.
class DocumentLifecycle : public ::testing::Test {
 protected:
  HeadlessControl& Control(std::string_view name) { return form.Control(name); }

  // A saved application with a few values typed in.
  std::string SaveSample(const std::string& name) {
    // An empty file name makes a new application bound to the form; values typed into the controls
    // below reach the tree only when the document saves.
    TDocument document(form, "");
    // Polish letters, typographic quotes and a CRLF line break test that text survives the Base64
    // round trip byte for byte.
    Control("A1_PelnaNazwa").SetText("Stowarzyszenie „Łączy nas pasja”");
    Control("A6_Odplatna").SetText("Wiersz pierwszy\r\nWiersz drugi");
    Control("A4_Zobowiazany_Tak").SetChecked(true);
    Control("B1_1_TytulZadania").SetText("Warsztaty dla rodzin");
    // A check box carries both a state and a caption; both are set so the saved element can be
    // checked for the checked attribute and the clear-text caption.
    Control("B1_1_NazwaZadania_Podzadanie2").SetChecked(true);
    Control("B1_1_NazwaZadania_Podzadanie2").SetText("b) Rozwijają umiejętności");
    std::string path = dir.File(name);
    // SaveAs reports one plain message, "Dokument zapisany!", which
    // SavedApplicationLoadsBackWithEveryValue asserts before clearing it.
    document.SaveAs(path);
    return path;
  }

  // The saved file with one change made by hand (or by another program).
  std::string EditFile(const std::string& path, const std::function<void(pugi::xml_document&)>& edit) {
    pugi::xml_document xml;
    LoadXmlFromBytes(xml, ReadFileBytes(path));
    edit(xml);
    // The stored checksum is left as it was unless the edit recomputes it, so an edit of field
    // data turns a valid file into one with a wrong checksum. The counter gives each copy its own
    // name (zmieniony-1.wzt, zmieniony-2.wzt, ...), so one test can keep several edited files at
    // once.
    return dir.Write("zmieniony-" + std::to_string(++edits_) + ".wzt", SaveXmlToString(xml));
  }

  // Sets the value of the element that FindNodeById returns for the id; used by edits to change
  // fields, the checksum, the task count or version parts.
  static void Store(pugi::xml_document& xml, const char* id, const std::string& value) {
    SetNodeValue(FindNodeById(xml, id), value);
  }

  RecordingForm form;
  testing::TempDir dir;

 private:
  // Number of EditFile calls so far in this test, used only to name the edited copies.
  int edits_ = 0;
};

// A fresh application is modified from the start because it has never been saved, and it comes
// with the competition number and date already filled in.
TEST_F(DocumentLifecycle, NewApplicationHasOneTaskAndTheCompetitionData) {
  TDocument document(form, "");
  EXPECT_EQ(document.JobsCount(), 1);
  EXPECT_EQ(document.CurrentJob(), 0);
  EXPECT_EQ(document.FileName(), "");
  EXPECT_TRUE(document.IsModified());
  EXPECT_EQ(Control("W_NumerKonkursu").Text(), "4");
  EXPECT_EQ(Control("W_DataKonkursu").Text(), "2009-08-31");
  // Three fixed attachments plus one budget for the single task; the budget is tied to task 1 by
  // its XmlId and shown on the BZ5 page.
  ASSERT_EQ(document.GetAttachmentsCount(), 4);
  EXPECT_EQ(document.GetAttachmentName(0), "Oświadczenie o nieposiadaniu wymagalnych zobowiązań");
  EXPECT_EQ(document.GetAttachmentName(1), "Oświadczenie o posiadaniu rachunku bankowego");
  EXPECT_EQ(document.GetAttachmentName(2), "Harmonogram realizacji projektu");
  EXPECT_EQ(document.GetAttachmentName(3), "Zadanie 1: Budżet zadania");
  EXPECT_EQ(document.GetAttachment(3).XmlId, "B_1_AttBudzet");
  EXPECT_EQ(document.GetAttachment(3).ShownOn, Page::BZ5);
  EXPECT_TRUE(FindNodeById(document.XmlDoc(), "B1_1_NazwaZadania"));
  // Nothing is written without a file name, and nothing is said.
  EXPECT_FALSE(document.Save());
  EXPECT_TRUE(form.Messages().empty());
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(DocumentLifecycle, SavedApplicationLoadsBackWithEveryValue) {
  std::string path = SaveSample("wniosek.wzt");
  ASSERT_EQ(form.Messages().size(), 1u);
  EXPECT_EQ(form.Messages()[0], (std::pair<MessageKind, std::string>{MessageKind::Plain, "Dokument zapisany!"}));

  pugi::xml_document saved;
  LoadXmlFromBytes(saved, ReadFileBytes(path));
  // The stored checksum equals GetCRC of the tree read back from disk, so the checksum is computed
  // over the saved tree itself, its own crc element aside.
  EXPECT_EQ(GetNodeValue(FindNodeById(saved, "crc")), GetCRC(saved));
  EXPECT_EQ(GetNodeValue(FindNodeById(saved, "Zadania_Count")), "1");
  // Version parts are stored as text with their padding, e.g. release "004", so comparisons later
  // work on these exact strings.
  for (auto [id, value] : {std::pair{"VersionMajor", "1"}, {"VersionMinor", "2"}, {"VersionRelease", "004"},
                           {"VersionBuild", "006"}})
    EXPECT_EQ(GetNodeValue(FindNodeById(saved, id)), value) << id;
  // A field never touched is still written, as an empty Base64 text.
  EXPECT_STREQ(FindNodeById(saved, "A1_Ulica").attribute("encoding").value(), "base64");
  // A check box keeps its caption in clear text.
  pugi::xml_node box = FindNodeById(saved, "B1_1_NazwaZadania_Podzadanie2");
  EXPECT_STREQ(box.child_value(), "b) Rozwijają umiejętności");
  EXPECT_STREQ(box.attribute("checked").value(), "true");

  // Only the load's own report should remain, not the earlier save message.
  form.ClearMessages();
  TDocument loaded(form, path);
  EXPECT_EQ(loaded.FileName(), path);
  // A file just loaded counts as unmodified until a control changes.
  EXPECT_FALSE(loaded.IsModified());
  EXPECT_EQ(Control("A1_PelnaNazwa").Text(), "Stowarzyszenie „Łączy nas pasja”");
  EXPECT_EQ(Control("A6_Odplatna").Text(), "Wiersz pierwszy\r\nWiersz drugi");
  EXPECT_TRUE(Control("A4_Zobowiazany_Tak").Checked());
  // The radio pair is exclusive: loading "Tak" leaves its partner "Nie" unchecked.
  EXPECT_FALSE(Control("A4_Zobowiazany_Nie").Checked());
  EXPECT_EQ(Control("B1_1_TytulZadania").Text(), "Warsztaty dla rodzin");
  EXPECT_TRUE(Control("B1_1_NazwaZadania_Podzadanie2").Checked());
  EXPECT_FALSE(Control("B1_1_NazwaZadania_Podzadanie1").Checked());
  ASSERT_EQ(form.Messages().size(), 1u);
  EXPECT_EQ(form.Messages()[0].first, MessageKind::Information);
  std::string crc = GetCRC(saved);
  // On a match the report shows the same checksum twice: file value first, computed value second,
  // separated by CRLF.
  EXPECT_EQ(form.Messages()[0].second, "Suma kontrolna poprawna!\r\n\r\n  [" + crc + "] - Suma kontrolna z pliku\r\n  [" +
                                           crc + "] - Suma kontrolna obliczona");
}

// Saving over an existing file first keeps its old bytes as a .bak next to it.
TEST_F(DocumentLifecycle, SavingKeepsThePreviousFileAsBackup) {
  std::string path = SaveSample("wniosek.wzt");
  std::string first = testing::TempDir::Read(path);
  {
    TDocument document(form, path);
    Control("A1_Miejscowosc").SetText("Łódź");
    EXPECT_TRUE(document.Save());
  }
  // The backup name replaces the .wzt extension: wniosek.wzt gives wniosek.bak.
  EXPECT_EQ(testing::TempDir::Read(dir.File("wniosek.bak")), first);
  EXPECT_NE(testing::TempDir::Read(path), first);
  // Only the application and its backup: no temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

// A value changed without recomputing the checksum still loads and is shown, but the report
// becomes an Error whose text starts with "Błędna suma kontrolna!".
TEST_F(DocumentLifecycle, HandEditedFileLoadsWithAWrongChecksumReport) {
  std::string edited = EditFile(SaveSample("wniosek.wzt"), [](pugi::xml_document& xml) {
    Store(xml, "A1_Miejscowosc", "Gdańsk");
  });
  form.ClearMessages();
  TDocument document(form, edited);
  EXPECT_EQ(Control("A1_Miejscowosc").Text(), "Gdańsk");
  ASSERT_EQ(form.Messages().size(), 1u);
  EXPECT_EQ(form.Messages()[0].first, MessageKind::Error);
  const std::string& report = form.Messages()[0].second;
  EXPECT_EQ(report.rfind("Błędna suma kontrolna!\r\n\r\n  [", 0), 0u) << report;
  EXPECT_NE(report.find("] - Suma kontrolna z pliku\r\n  ["), std::string::npos);
  EXPECT_NE(report.find("] - Suma kontrolna obliczona"), std::string::npos);
}

TEST_F(DocumentLifecycle, VersionRuleComparesAllButTheBuildNumber) {
  std::string path = SaveSample("wniosek.wzt");
  auto withVersion = [&](const char* release, const char* build) {
    return EditFile(path, [&](pugi::xml_document& xml) {
      Store(xml, "VersionRelease", release);
      Store(xml, "VersionBuild", build);
    });
  };
  // A temporary TDocument is built and destroyed at once; only the lack of an exception is tested.
  EXPECT_NO_THROW(TDocument(form, withVersion("004", "009")));

  form.ClearMessages();
  try {
    // Release 005 differs from the program's 004, so the load throws; the message names both
    // versions and asks for 1.2.005.XXX.
    TDocument document(form, EditFile(path, [](pugi::xml_document& xml) {
      Store(xml, "VersionMinor", "2");
      Store(xml, "VersionRelease", "005");
      Store(xml, "VersionBuild", "006");
    }));
    FAIL() << "a file of 1.2.5.6 was accepted";
  } catch (const EDocumentError& e) {
    std::string message = e.what();
    EXPECT_EQ(message.rfind("Plik Wniosku który chcesz wczytać został utworzony w innej wersji Generatora Wniosków "
                            "(1.2.005.006).",
                            0),
              0u)
        << message;
    EXPECT_NE(message.find("z tą wersją Generatora (1.2.004.006)"), std::string::npos);
    EXPECT_NE(message.find("w wersji 1.2.005.XXX (ostatnia cyfra"), std::string::npos);
  }
  // The checksum report comes first.
  ASSERT_EQ(form.Messages().size(), 1u);
  EXPECT_EQ(form.Messages()[0].second.rfind("Suma kontrolna poprawna!", 0), 0u);

  // With no VersionBuild element the version cannot be read at all, which is a separate error from
  // a mismatch.
  std::string noBuild = EditFile(path, [](pugi::xml_document& xml) {
    pugi::xml_node build = FindNodeById(xml, "VersionBuild");
    build.parent().remove_child(build);
  });
  EXPECT_THROW(
      {
        try {
          TDocument document(form, noBuild);
        } catch (const EDocumentError& e) {
          EXPECT_EQ(std::string(e.what()).rfind("Nie udało się odczytać numeru wersji z pliku wniosku!", 0), 0u);
          throw;
        }
      },
      EDocumentError);
}

// An empty crc value is taken as no checksum: no report either way, and the file loads unmodified.
TEST_F(DocumentLifecycle, EmptyStoredChecksumLoadsSilently) {
  std::string edited = EditFile(SaveSample("wniosek.wzt"), [](pugi::xml_document& xml) { Store(xml, "crc", ""); });
  form.ClearMessages();
  TDocument document(form, edited);
  EXPECT_TRUE(form.Messages().empty());
  EXPECT_FALSE(document.IsModified());
}

// A count of 0 with an empty chapter container loads as one fresh, empty task, while part A keeps
// its saved values.
TEST_F(DocumentLifecycle, FileWithoutTasksGetsOneNewTask) {
  std::string edited = EditFile(SaveSample("wniosek.wzt"), [](pugi::xml_document& xml) {
    Store(xml, "Zadania_Count", "0");
    pugi::xml_node container = FindNodeById(xml, "ChaptersB_Container");
    while (container.first_child()) container.remove_child(container.first_child());
  });
  TDocument document(form, edited);
  EXPECT_EQ(document.JobsCount(), 1);
  EXPECT_TRUE(FindNodeById(document.XmlDoc(), "B_1_Chapter"));
  EXPECT_EQ(Control("B1_1_TytulZadania").Text(), "");
  EXPECT_EQ(Control("A1_PelnaNazwa").Text(), "Stowarzyszenie „Łączy nas pasja”");
}

// Each case's phrase is a fragment of the expected Polish message. Any std::runtime_error or
// derived type is accepted, which covers both file and document errors.
TEST_F(DocumentLifecycle, FilesThatCannotBeReadFailWithAPolishMessage) {
  std::string path = SaveSample("wniosek.wzt");
  std::string tooManyTasks = EditFile(path, [](pugi::xml_document& xml) { Store(xml, "Zadania_Count", "7"); });
  std::string countNotNumber = EditFile(path, [](pugi::xml_document& xml) { Store(xml, "Zadania_Count", "dwa"); });
  std::string withoutChecksum = EditFile(path, [](pugi::xml_document& xml) {
    pugi::xml_node crc = FindNodeById(xml, "crc");
    crc.parent().remove_child(crc);
  });
  const struct {
    std::string path;
    std::string phrase;
  } cases[] = {
      {dir.File("brak.wzt"), "nie istnieje"},
      {dir.Path().string(), "jest folderem"},
      {dir.Write("tekst.wzt", "zwykły tekst"), "nie jest plikiem wniosku"},
      {withoutChecksum, "Nie udało się odczytać sumy kontrolnej z pliku wniosku!"},
      {tooManyTasks, "liczba zadań (7)"},
      {countNotNumber, "Nieprawidłowa liczba zadań"},
  };
  for (const auto& c : cases) {
    try {
      TDocument document(form, c.path);
      ADD_FAILURE() << "loaded " << c.path;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.phrase), std::string::npos) << e.what();
    }
    // The window is left empty and the task controls keep their base names.
    EXPECT_EQ(form.currentPage, Page::Welcome);
    EXPECT_TRUE(form.Navigator().Root().Children.empty());
    EXPECT_NE(form.FindControl("B1_TytulZadania"), nullptr);
    EXPECT_EQ(Control("A1_PelnaNazwa").Text(), "");
  }
}

// IsModified compares the controls with the tree at most once a second and otherwise returns the
// last answer; a ManualClock makes the timing exact.
TEST_F(DocumentLifecycle, ModifiedStateFollowsTheControlsAtMostOnceASecond) {
  std::string path = SaveSample("wniosek.wzt");
  ManualClock clock;
  // The clock is moved an hour before the document is made, so the load's time and every later
  // step are well past the clock's start.
  clock.Advance(std::chrono::hours(1));
  TDocument document(form, path, clock);
  EXPECT_FALSE(document.IsModified());
  // 1.5 s since the load is more than a second, so this call really compares and records its time
  // as the last check.
  clock.Advance(std::chrono::milliseconds(1500));
  EXPECT_FALSE(document.IsModified());  // checked now: unchanged
  Control("A1_Gmina").SetText("Kórnik");
  clock.Advance(std::chrono::milliseconds(500));
  // Only 0.5 s after the last check, so the cached false comes back even though the text changed.
  EXPECT_FALSE(document.IsModified());  // within the second after the last check
  clock.Advance(std::chrono::milliseconds(600));
  // 1.1 s after the last check: the comparison runs and sees the new text.
  EXPECT_TRUE(document.IsModified());
  Control("A1_Gmina").SetText("");  // back as saved, but a change once seen stays until saving
  clock.Advance(std::chrono::seconds(5));
  EXPECT_TRUE(document.IsModified());
  // Save clears the flag; the next call reports unmodified without needing another second to pass.
  document.Save();
  EXPECT_FALSE(document.IsModified());
}

// Writing is refused beyond a few bytes: a disk that fills up half way through.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Restores both limits as they were; the signal stays ignored.
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &previous_); }

 private:
  // The limits in force before this object changed them.
  rlimit previous_{};
};

TEST_F(DocumentLifecycle, FailedSaveLeavesThePreviousFileIntact) {
  std::string path = SaveSample("wniosek.wzt");
  std::string before = testing::TempDir::Read(path);
  TDocument document(form, path);
  Control("A1_Miejscowosc").SetText("Poznań");
  {
    // Half the size of the saved file, so the new file, at least as large, cannot be written
    // whole.
    FileSizeLimit limit(before.size() / 2);
    try {
      document.Save();
      ADD_FAILURE() << "the save was reported as done";
    } catch (const EFileError& e) {
      EXPECT_NE(std::string(e.what()).find("Nie udało się zapisać wniosku do pliku „" + path + "”"), std::string::npos)
          << e.what();
    }
  }
  // The failed save did not touch the original file.
  EXPECT_EQ(testing::TempDir::Read(path), before);
  // The application and the lock the open document holds; no temporary file is left.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  // The lock file is a hidden file named after the application with the suffix .blokada; no backup
  // or temporary file survives the failed save.
  EXPECT_EQ(names, (std::vector<std::string>{".wniosek.wzt.blokada", "wniosek.wzt"}));
  // A failed save keeps the document modified, so the change is not reported as saved.
  EXPECT_TRUE(document.IsModified());

  // A path inside a folder that does not exist also fails with EFileError.
  EXPECT_THROW(document.SaveAs(dir.File("brak-folderu/wniosek.wzt")), EFileError);
}

}  // namespace
}  // namespace wzt

namespace wzt {
namespace {

// ---- Damaged files --------------------------------------------------------------------------

TEST_F(DocumentLifecycle, ATaskCountThatDiffersFromTheChaptersIsRefusedAsDamaged) {
  // Cases start from a real two-task file, made by adding a task and saving, so each case breaks
  // exactly one thing about an otherwise good file.
  std::string path = SaveSample("wniosek.wzt");
  std::string twoTasks = [&] {
    TDocument document(form, path);
    document.AddJob();
    document.Save();
    return testing::TempDir::Read(path);
  }();
  std::string withTwo = dir.Write("dwa.wzt", twoTasks);
  const struct {
    std::string name;
    std::function<void(pugi::xml_document&)> edit;
    std::string phrase;
  } cases[] = {
      {"mniej", [](pugi::xml_document& xml) { Store(xml, "Zadania_Count", "1"); }, "liczba zadań (1)"},
      {"zero", [](pugi::xml_document& xml) { Store(xml, "Zadania_Count", "0"); }, "liczba zadań (0)"},
      {"inny-element",
       [](pugi::xml_document& xml) {
         // An extra span in the chapter container is not counted as a task chapter: the message
         // still says the file holds 2.
         Store(xml, "Zadania_Count", "3");
         FindNodeById(xml, "ChaptersB_Container").append_child("span").append_attribute("id") = "Obcy";
       },
       "liczba zadań (3) nie zgadza się z liczbą zadań zapisanych w pliku (2)"},
      {"zly-numer",
       [](pugi::xml_document& xml) { FindNodeById(xml, "B_2_Chapter").attribute("id") = "B_7_Chapter"; },
       "rozdział zadania nr 2 ma identyfikator „B_7_Chapter”"},
      {"abc", [](pugi::xml_document& xml) { Store(xml, "Zadania_Count", "abc"); }, "Nieprawidłowa liczba zadań"},
  };
  for (const auto& c : cases) {
    std::string edited = EditFile(withTwo, c.edit);
    // Each edit leaves the stored checksum stale, so a load that got through would also report it;
    // the refusal is what is checked.
    try {
      TDocument document(form, edited);
      ADD_FAILURE() << c.name << " loaded with " << document.JobsCount() << " tasks";
    } catch (const EDocumentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.phrase), std::string::npos) << c.name << ": " << e.what();
    }
  }
  // The unedited two-task file still loads, so the refusals come from the edits alone.
  TDocument loaded(form, withTwo);
  EXPECT_EQ(loaded.JobsCount(), 2);
}

// Wrapping the checksum and a field in an extra element still finds both on loading and saving.
// The checksum is recomputed after wrapping, so it matches.
TEST_F(DocumentLifecycle, AnIdNestedInAnOrdinaryElementIsFoundAsTheWalkFindsIt) {
  std::string edited = EditFile(SaveSample("wniosek.wzt"), [](pugi::xml_document& xml) {
    Store(xml, "A1_Gmina", "Kórnik");
    // The checksum and a field inside ordinary elements; the checksum stays right.
    for (const char* id : {"crc", "A1_Gmina"}) {
      pugi::xml_node element = FindNodeById(xml, id);
      // The wrapper is inserted where the element stood, then the element is moved into it, so
      // document order is unchanged.
      pugi::xml_node wrapper = element.parent().insert_child_before("div", element);
      wrapper.append_move(element);
    }
    Store(xml, "crc", GetCRC(xml));
  });
  form.ClearMessages();
  TDocument document(form, edited);
  EXPECT_EQ(Control("A1_Gmina").Text(), "Kórnik");
  ASSERT_EQ(form.Messages().size(), 1u);
  EXPECT_EQ(form.Messages()[0].second.rfind("Suma kontrolna poprawna!", 0), 0u) << form.Messages()[0].second;
  Control("A1_Gmina").SetText("Mosina");
  // Saving writes into the nested element and refreshes the checksum, checked on the file read
  // back below.
  document.Save();
  pugi::xml_document saved;
  LoadXmlFromBytes(saved, ReadFileBytes(edited));
  EXPECT_EQ(GetNodeValue(FindNodeById(saved, "A1_Gmina")), "Mosina");
  EXPECT_EQ(GetNodeValue(FindNodeById(saved, "crc")), GetCRC(saved));
}

// Writing a value replaces everything below its element, so a field that a file puts inside
// another field (a cell of the budget, a check box, the checksum) would lose its value at the next
// save: such a file is refused, naming both, even with a correct checksum.
TEST_F(DocumentLifecycle, AFieldInsideAnotherFieldIsRefusedNamingBoth) {
  const std::string sample = SaveSample("wniosek.wzt");
  const struct {
    const char* inner;
    const char* outer;
    bool intoCell;  // into a cell of the outer element's table, else directly into it
  } cases[] = {
      {"A5_Organ", "BZ5_1_Grid", true},
      {"B1_1_TytulZadania", "BZ5_1_GridSmall", true},
      {"A1_PelnaNazwa", "B1_1_NazwaZadania_Podzadanie2", false},
      {"A1_Gmina", "crc", false},
      {"AZ2_Nazwa", "B_1_AZ4_SubJobs", false},
      {"BZ5_1_Sporzadzil", "A2_Reprezentanci", false},
  };
  for (const auto& c : cases) {
    std::string edited = EditFile(sample, [&](pugi::xml_document& xml) {
      pugi::xml_node outer = FindNodeById(xml, c.outer);
      // find_node searches depth-first and returns the first td under the outer element.
      if (c.intoCell) outer = outer.find_node([](pugi::xml_node n) { return std::string_view(n.name()) == "td"; });
      // Inside the lambda, a failing ASSERT returns only from the lambda, so EditFile still writes
      // the copy.
      ASSERT_TRUE(outer) << c.outer;
      // append_move takes the inner element out of its place and makes it the last child of the
      // outer one.
      outer.append_move(FindNodeById(xml, c.inner));
      Store(xml, "crc", GetCRC(xml));
    });
    try {
      TDocument document(form, edited);
      ADD_FAILURE() << c.inner << " in " << c.outer << " was loaded";
    } catch (const EDocumentError& e) {
      const std::string expected = std::string("pole „") + c.inner + "” zapisano wewnątrz pola „" + c.outer + "”";
      EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
    }
  }
}

// Whatever the tree holds, a write that removes elements with ids never leaves the document's
// lookups on them: fields moved into the budget, a check box and a long text after loading are
// removed by the next save, and every later lookup, task change and save works on the living tree.
TEST_F(DocumentLifecycle, WritesThatRemoveElementsWithIdsKeepTheLookupsTrue) {
  std::string file;
  {
    TDocument document(form, SaveSample("wniosek.wzt"));
    file = document.FileName();
    pugi::xml_document& xml = document.XmlDoc();
    pugi::xml_node cell = FindNodeById(xml, "BZ5_1_Grid").find_node([](pugi::xml_node n) {
      return std::string_view(n.name()) == "td";
    });
    cell.append_move(FindNodeById(xml, "A5_Organ"));
    FindNodeById(xml, "B1_1_NazwaZadania_Podzadanie2").append_move(FindNodeById(xml, "A5_NrRejestru"));
    FindNodeById(xml, "A6_Odplatna").append_move(FindNodeById(xml, "AZ2_Nazwa"));
    // The lookups are refreshed once, after all three moves.
    document.TreeChanged();
    // The changes below give each outer element a new value: a budget cell, the check box
    // unchecked, and the A5_Organ text. Writing each outer value replaces its children, removing
    // the moved elements with ids.
    Control("A1_Ulica").SetText("Polna");
    Control("B1_1_NazwaZadania_Podzadanie2").SetChecked(false);
    form.Budget().Costs().GetCell(6, 5).ValidateEdit("12,00 zł", {2025, 6, 15});
    Control("A5_Organ").SetText("Sąd Rejonowy");
    // A5_Organ's control still has a value, but its element went with the budget cell; the save
    // must not write through a stale lookup.
    ASSERT_TRUE(document.Save());
    // Adding and switching tasks after the save shows that the later lookups work on the tree as
    // it now is.
    document.AddJob();
    document.SelectJob(1, false);
    document.SelectJob(0, false);
    ASSERT_TRUE(document.Save());
    // The moved elements are gone from the tree held in xml, not only hidden from the document.
    for (const char* removed : {"A5_Organ", "A5_NrRejestru", "AZ2_Nazwa"})
      EXPECT_FALSE(FindNodeById(xml, removed)) << removed;
  }
  TDocument reloaded(form, file);
  EXPECT_EQ(reloaded.JobsCount(), 2);
  EXPECT_EQ(Control("A1_Ulica").Text(), "Polna");
  // The memo's own text is kept even though an element moved into it was removed.
  EXPECT_EQ(Control("A6_Odplatna").Text(), "Wiersz pierwszy\r\nWiersz drugi");
  // The reloaded file's stored and computed checksums match, so the saves wrote a consistent file.
  EXPECT_EQ(reloaded.StoredChecksumAtLoad(), reloaded.ComputedChecksumAtLoad());
}

TEST_F(DocumentLifecycle, TextsFromTheFileAreBoundedInMessages) {
  // 10 MiB of one letter, i.e. 10485760 bytes.
  std::string huge(10 * 1024 * 1024, 'A');
  std::string edited = EditFile(SaveSample("wniosek.wzt"), [&](pugi::xml_document& xml) {
    // A terminal escape sequence of four bytes is put in front; 10485760 + 4 gives the 10485764
    // the report names as the full length.
    Store(xml, "crc", "\x1b[2J" + huge);
  });
  form.ClearMessages();
  TDocument document(form, edited);
  ASSERT_EQ(form.Messages().size(), 1u);
  const std::string& report = form.Messages()[0].second;
  EXPECT_LT(report.size(), 400u);
  // The escape byte appears written out as the four characters \x1b, followed by the start of the
  // text, so the report stays printable.
  EXPECT_NE(report.find("[\\x1b[2JAAA"), std::string::npos) << report;
  EXPECT_NE(report.find("(razem 10485764 znaków)"), std::string::npos) << report;

  // The same 10 MiB as the task count must also give a short error message.
  std::string longCount = EditFile(edited, [&](pugi::xml_document& xml) { Store(xml, "Zadania_Count", huge); });
  try {
    TDocument refused(form, longCount);
    ADD_FAILURE() << "loaded";
  } catch (const EDocumentError& e) {
    EXPECT_LT(std::string(e.what()).size(), 300u);
  }
}

// Checks that the size limit refuses a file before reading its content.
TEST_F(DocumentLifecycle, FilesAboveTheSizeLimitAreRefusedAtOnce) {
  std::string path = dir.File("ogromny.wzt");
  {
    std::ofstream create(path);
  }
  // One byte over kMaxApplicationFileBytes; a sparse file costs no disk space or time to create.
  std::filesystem::resize_file(path, kMaxApplicationFileBytes + 1);  // sparse: nothing is written
  auto start = std::chrono::steady_clock::now();
  try {
    TDocument document(form, path);
    ADD_FAILURE() << "loaded";
  } catch (const EFileError& e) {
    EXPECT_NE(std::string(e.what()).find("jest za duży, aby mógł być wnioskiem (największy dopuszczalny plik ma 256 MB)"),
              std::string::npos)
        << e.what();
  }
  // Refusal within a second shows the size is checked before any content is read.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// The file is rejected when anything follows its root element. That tail would be lost when the
// application is saved again.
TEST_F(DocumentLifecycle, ContentAfterTheRootElementIsRefusedNotDroppedOnSaving) {
  std::string path = SaveSample("wniosek.wzt");
  std::string bytes = testing::TempDir::Read(path);
  // The length 9 given explicitly keeps the leading NUL in the string. Each tail is written to the
  // same file name, replacing the previous one.
  for (std::string tail : {std::string("\0śmieci", 9), std::string("<wniosek/>"), std::string("tekst")}) {
    std::string edited = dir.Write("ogon.wzt", bytes + tail);
    try {
      TDocument document(form, edited);
      ADD_FAILURE() << "loaded with a tail";
    } catch (const EDocumentError& e) {
      EXPECT_NE(std::string(e.what()).find("nie jest plikiem wniosku"), std::string::npos) << e.what();
    }
  }
}

// Loading registers every task; done for each task against all the others it took the square of
// their number (8,000 empty chapters: minutes).
TEST_F(DocumentLifecycle, LoadingTimeGrowsWithTheNumberOfTasksNotItsSquare) {
  std::string path = SaveSample("wniosek.wzt");
  auto withTasks = [&](int tasks) {
    return EditFile(path, [&](pugi::xml_document& xml) {
      Store(xml, "Zadania_Count", std::to_string(tasks));
      pugi::xml_node container = FindNodeById(xml, "ChaptersB_Container");
      // Empty chapters: their attachments are made at loading, as in the crafted files.
      for (pugi::xml_node attachment = FindNodeById(xml, "B_1_AttBudzet"); attachment;
           attachment = FindNodeById(xml, "B_1_AttBudzet"))
        attachment.parent().remove_child(attachment);
      RemoveChildren(container);
      for (int n = 1; n <= tasks; ++n) {
        // Chapters hold only an id, B_1_Chapter up to B_n_Chapter, in the order the loader
        // expects.
        pugi::xml_node chapter = container.append_child("template");
        chapter.append_attribute("id") = ("B_" + std::to_string(n) + "_Chapter").c_str();
      }
    });
  };
  std::string small = withTasks(150), large = withTasks(600);
  // Processor time of this thread, the best of a few runs: the wall clock of a shared machine
  // measures the neighbours.
  auto loadTime = [&](const std::string& file) {
    auto cpu = [] {
      timespec now{};
      ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
      // Thread CPU time in seconds, seconds and nanoseconds added together.
      return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    };
    double best = 1e9;
    // The shortest of five loads is taken, since it is the run least disturbed by anything else.
    for (int run = 0; run < 5; ++run) {
      double start = cpu();
      TDocument document(form, file);
      best = std::min(best, cpu() - start);
    }
    return best;
  };
  double ratio = loadTime(large) / loadTime(small);
  // 600 tasks against 150 is a factor of 4: linear loading gives about 4, quadratic about 16, and
  // the bound of 8 lies between.
  EXPECT_LT(ratio, 8.0) << "600 tasks took " << ratio << " times as long as 150";
}

}  // namespace
}  // namespace wzt
