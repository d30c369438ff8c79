/*
 * Checks RecoveryCopyWriter, which takes copies through Write and reports each failure as a text
 * reason to the callback given at construction. Cancel drops writes under way or waiting, and
 * Finish is called before every look at the disk. TypedApplication takes a snapshot each time it
 * changes the name field. NameInCopy reads a written copy back through ReadRecoveryCopy to tell
 * which snapshot reached the disk.
 */
#include "core/document/RecoveryCopyWriter.hpp"

#include "core/document/Document.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/text/FileIO.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace wzt {
namespace {

using testing::TempDir;

// Snapshots of one application typed on, each written as soon as it is taken.
struct TypedApplication {
  HeadlessForm form;
  // document is declared after form, so form is already constructed when the document is given it.
  TDocument document{form, ""};

  RecoveryCopyWriter::Copy Typed(const std::string& path, const std::string& name) {
    form.FindControl("A1_PelnaNazwa")->SetText(name);
    // Each copy has an empty Origin and LockHeld false, as for an application with no file.
    return {.Path = path, .Origin = {}, .Application = document.SnapshotApplication(), .LockHeld = false};
  }
};

std::string NameInCopy(const std::string& path) {
  HeadlessForm form;
  // FileLocking::None keeps the read-back independent of any lock.
  TDocument restored(form, ReadRecoveryCopy(ReadFileBytes(path)), SystemClock(), FileLocking::None);
  return form.FindControl("A1_PelnaNazwa")->Text();
}

TEST(RecoveryCopyWriter, TheNewestCopyHandedOverIsTheOneOnDisk) {
  TempDir dir;
  const std::string path = dir.File("odzysk/sesja.odzysk");
  TypedApplication application;
  std::vector<std::string> failures;
  RecoveryCopyWriter writer([&](const std::string& reason) { failures.push_back(reason); });
  // Five copies to the same path in a row. Only the last must be on disk after Finish; earlier
  // ones may be skipped or overwritten.
  for (int typed = 1; typed <= 5; ++typed) writer.Write(application.Typed(path, "Fundacja " + std::to_string(typed)));
  writer.Finish();
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(NameInCopy(path), "Fundacja 5");
}

TEST(RecoveryCopyWriter, AFailureIsToldWithItsReason) {
  TempDir dir;
  // A regular file stands where the copy's folder should be, so creating that folder fails.
  const std::string notAFolder = dir.Write("plik", "zwykły plik");
  TypedApplication application;
  std::vector<std::string> failures;
  RecoveryCopyWriter writer([&](const std::string& reason) { failures.push_back(reason); });
  writer.Write(application.Typed(notAFolder + "/sesja.odzysk", "Fundacja"));
  writer.Finish();
  // The failure is reported exactly once, and its reason names the folder step.
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures.front().find("Nie udało się utworzyć folderu"), std::string::npos) << failures.front();
}

// After Cancel the copy may be removed: no write under way or waiting brings it back, and the
// writer takes new copies afterwards.
TEST(RecoveryCopyWriter, NothingComesBackAfterCancelling) {
  TempDir dir;
  const std::string path = dir.File("sesja.odzysk");
  TypedApplication application;
  // A null callback is accepted when no failures are to be reported.
  RecoveryCopyWriter writer(nullptr);
  // Twenty rounds of two queued writes followed by Cancel give a write still under way many
  // chances to recreate the removed file.
  for (int round = 0; round < 20; ++round) {
    writer.Write(application.Typed(path, "Fundacja " + std::to_string(round)));
    writer.Write(application.Typed(path, "Fundacja " + std::to_string(round) + "b"));
    writer.Cancel();
    std::filesystem::remove(path);
    writer.Finish();
    ASSERT_FALSE(std::filesystem::exists(path)) << round;
  }
  // After all the cancels the writer still takes and writes a new copy.
  writer.Write(application.Typed(path, "Fundacja po"));
  writer.Finish();
  EXPECT_EQ(NameInCopy(path), "Fundacja po");
}

}  // namespace
}  // namespace wzt
