/*
 * Checks that a recovery copy survives a round trip. ComposeRecoveryCopy turns a document's file
 * name, a write time, its recorded disk state and its serialized application into text.
 * ReadRecoveryCopy parses that text back into a RecoveryCopy, and a TDocument built from it
 * restores the form. The tests cover a saved application with typing after the save, an
 * application that was never saved, and damaged or foreign copies, which must be refused with
 * ERecoveryRefused carrying a specific message.
 */
#include "core/document/RecoveryCopy.hpp"

#include "core/document/Document.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace wzt {
namespace {

using testing::TempDir;

// Changes only the first occurrence of from, in place, and returns the same string so the call can
// sit inside an initializer. If from is absent, the current test fails naming it and text stays
// unchanged.
std::string& Replaced(std::string& text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The write time is fixed so tests can compare the value read back. The disk state is the one the
// document recorded, not a fresh look at the file.
std::string CopyOf(TDocument& document, std::int64_t writtenAt = 1700000000) {
  return ComposeRecoveryCopy({document.FileName(), writtenAt, document.FileStateOnDisk()},
                             document.SerializedApplication());
}

// A saved application typed on after saving: the copy brings back the typing, the file's name,
// its lock and what the file was when the first session saved it.
TEST(RecoveryCopy, RestoresTheTypingUnderTheOriginalFileAndItsDiskState) {
  TempDir dir;
  const std::string path = dir.File("wniosek ąę.wzt");
  HeadlessForm form;
  std::string copy;
  {
    // The inner scope destroys the first document before anything is restored, so the lock checked
    // below is the one the restored document takes.
    TDocument document(form, "");
    form.FindControl("A1_PelnaNazwa")->SetText("Fundacja Zapisana");
    document.SaveAs(path);
    // Typing after SaveAs makes the copy differ from the saved file, so the restored text can only
    // have come from the copy.
    form.FindControl("A1_PelnaNazwa")->SetText("Fundacja Wpisana Później");
    copy = CopyOf(document);
  }
  RecoveryCopy read = ReadRecoveryCopy(copy);
  EXPECT_EQ(read.Origin.FileName, path);
  EXPECT_EQ(read.Origin.WrittenAt, 1700000000);

  HeadlessForm restoredForm;
  // Restoring gives back the typing and the original path, and the document counts as modified
  // because that typing was never saved.
  TDocument restored(restoredForm, read);
  EXPECT_EQ(restoredForm.FindControl("A1_PelnaNazwa")->Text(), "Fundacja Wpisana Później");
  EXPECT_EQ(restored.FileName(), path);
  EXPECT_TRUE(restored.IsModified());
  EXPECT_FALSE(restored.ChangedOnDisk()) << "the file is still the one the first session saved";
  HeadlessForm other;
  EXPECT_THROW(TDocument(other, path), EFileLocked) << "the restored application holds its file";

  // Appending a newline changes the file behind the restored document. ChangedOnDisk then differs
  // from the state carried in the copy, not from the state at the moment of restoring.
  std::ofstream(path, std::ios::app) << "\n";
  EXPECT_TRUE(restored.ChangedOnDisk()) << "another program changed the file after the first session saved it";
  // The save still goes ahead after the outside change. The reopened file shows the recovered
  // typing, so the save wrote the copy's content.
  restored.Save();
  HeadlessForm reopenedForm;
  // FileLocking::None lets this second document read the file while the restored document still
  // holds its lock.
  TDocument reopened(reopenedForm, path, SystemClock(), FileLocking::None);
  EXPECT_EQ(reopenedForm.FindControl("A1_PelnaNazwa")->Text(), "Fundacja Wpisana Później");
}

TEST(RecoveryCopy, ANeverSavedApplicationComesBackWithoutAFileName) {
  HeadlessForm form;
  TDocument document(form, "");
  // A second job is added so the count of 2 shows that jobs come back, not only control texts.
  document.AddJob();
  form.FindControl("A1_Miejscowosc")->SetText("Łódź");
  HeadlessForm restoredForm;
  TDocument restored(restoredForm, ReadRecoveryCopy(CopyOf(document)));
  EXPECT_EQ(restored.FileName(), "");
  EXPECT_EQ(restored.JobsCount(), 2);
  EXPECT_EQ(restoredForm.FindControl("A1_Miejscowosc")->Text(), "Łódź");
  // A document without a file name refuses Save with false instead of writing anywhere.
  EXPECT_FALSE(restored.Save()) << "a save asks for a name";
}

TEST(RecoveryCopy, RefusesDamagedCopiesAndCopiesOfAnotherVersion) {
  HeadlessForm form;
  TDocument document(form, "");
  form.FindControl("A1_PelnaNazwa")->SetText("Fundacja");
  const std::string good = CopyOf(document);
  struct Case {
    const char* what;
    std::string copy;
    const char* message;
  };
  // Each case edits its own copy of good, because Replaced changes the string it is given.
  std::string otherVersion = good, changedValue = good, noOrigin = good, badNumber = good;
  // The field's text is taken as stored in the document's XML, so the replacement hits the stored
  // value and the copy's checksum no longer matches.
  const std::string value = FindNodeById(document.XmlDoc(), "A1_PelnaNazwa").text().get();
  ASSERT_FALSE(value.empty());
  const Case cases[] = {
      {"cut short", good.substr(0, good.size() / 2), "jest uszkodzona"},
      {"not a copy", "<?xml version=\"1.0\"?><wniosek/>", "to nie jest kopia odzyskiwania"},
      {"empty", "", "jest uszkodzona"},
      {"another version", Replaced(otherVersion, "wersja=\"1.2.4.6\"", "wersja=\"1.2.5.1\""),
       "inną wersję Generatora Wniosków (1.2.5.1) niż ta (1.2.4.6)"},
      {"a value changed", Replaced(changedValue, value, "QUJD"), "suma kontrolna wniosku się nie zgadza"},
      {"no file name", Replaced(noOrigin, " plik=\"", " inny=\""), "brak nazwy pliku"},
      {"a number that is none", Replaced(badNumber, "zapisana=\"", "zapisana=\"x"), "„zapisana”"},
  };
  // Every case must end in ERecoveryRefused whose message contains the case's fragment. An
  // acceptance is reported as a failure, and any other exception escapes and fails the test.
  for (const Case& c : cases) {
    try {
      ReadRecoveryCopy(c.copy);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const ERecoveryRefused& refusal) {
      EXPECT_NE(std::string(refusal.what()).find(c.message), std::string::npos) << c.what << ": " << refusal.what();
    }
  }
}

}  // namespace
}  // namespace wzt
