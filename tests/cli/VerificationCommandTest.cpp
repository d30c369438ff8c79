/*
 * Tests the weryfikuj command, also called verify, on applications made by the tool's own nowy
 * command in a temporary folder. Each checked entry prints one tab-separated line: status, task
 * number or "-", and the message with CR LF shown as \n, and a verdict line closes the report.
 * With several files each gets a "== path" heading, and the exit status is the worst of them. A
 * file whose stored checksum is stale is reported on err but still verified.
 */
#include "cli/Commands.hpp"

#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace wzt::cli {
namespace {

class VerificationCommand : public ::testing::Test {
 protected:
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return RunWzt(args, out, err);
  }
  // Makes a new application through nowy and returns its path; a failed nowy is only recorded by
  // EXPECT_EQ, so the test goes on with the path.
  std::string NewApplication(const std::string& name) {
    const std::string path = dir.File(name);
    EXPECT_EQ(Run({"nowy", path}), kExitOk);
    return path;
  }

  wzt::testing::TempDir dir;
  std::ostringstream out, err;
};

TEST_F(VerificationCommand, EveryEntryALineThenTheResult) {
  const std::string path = NewApplication("wniosek.wzt");
  ASSERT_EQ(Run({"dodaj-zadanie", path}), kExitOk);
  ASSERT_EQ(Run({"ustaw", path, "A1_PelnaNazwa=Fundacja"}), kExitOk);
  ASSERT_EQ(Run({"weryfikuj", path}), kExitCheckFailed) << err.str();
  const std::string printed = out.str();
  EXPECT_EQ(printed.rfind("OK\t-\tPole \"Pełna nazwa Wnioskodawcy\" spełnia wszystkie warunki i zostało "
                          "zweryfikowane jako poprawne.\n",
                          0),
            0u)
      << printed;
  EXPECT_NE(printed.find("BŁĄD\t-\tPole \"Miejscowość\" nie zostało zweryfikowane jako poprawne.\\nOpis błędu: Pole "
                         "nie zostało wypełnione!\n"),
            std::string::npos);
  EXPECT_NE(printed.find("BŁĄD\t2\tPole \"Tytuł zadania, ustalony (nadany) przez Wnioskodawcę\""), std::string::npos);
  // The new file has one task and dodaj-zadanie adds a second, so entries carry task numbers up to
  // 2 and none carries 3.
  EXPECT_EQ(printed.find("\t3\t"), std::string::npos);
  EXPECT_TRUE(printed.ends_with("\nWeryfikacja zakończona z błędami.\n"));
  EXPECT_EQ(err.str(), "");
}

TEST_F(VerificationCommand, SeveralFilesEachUnderItsNameAndTheWorstStatus) {
  const std::string first = NewApplication("pierwszy.wzt");
  const std::string missing = dir.File("brak.wzt");
  // The missing second file raises the status to kExitUnusableInput although the first one only
  // failed its checks.
  EXPECT_EQ(Run({"verify", first, missing}), kExitUnusableInput);
  EXPECT_EQ(out.str().rfind("== " + first + "\n", 0), 0u);
  EXPECT_NE(out.str().find("Weryfikacja zakończona z błędami.\n== " + missing + "\n"), std::string::npos);
  EXPECT_NE(err.str().find("brak.wzt"), std::string::npos);
  // Without any file the command refuses to run rather than report nothing.
  EXPECT_EQ(Run({"weryfikuj"}), kExitUnusableInput);
}

TEST_F(VerificationCommand, AWrongChecksumIsReportedAndTheFileStillVerified) {
  const std::string path = NewApplication("wniosek.wzt");
  std::string bytes = wzt::testing::TempDir::Read(path);
  // The competition number changed behind the program's back: "4" becomes "5".
  const std::size_t value = bytes.find("NA==", bytes.find("id=\"W_NumerKonkursu\""));
  ASSERT_NE(value, std::string::npos);
  // Only one byte of the stored value changes and crc is not recomputed, so the checksum kept in
  // the file no longer matches.
  bytes[value + 1] = 'Q';
  dir.Write("wniosek.wzt", bytes);
  EXPECT_EQ(Run({"weryfikuj", path}), kExitCheckFailed);
  EXPECT_NE(err.str().find("Błędna suma kontrolna!"), std::string::npos) << err.str();
  EXPECT_NE(out.str().find("Weryfikacja zakończona z błędami.\n"), std::string::npos);
}

}  // namespace
}  // namespace wzt::cli
