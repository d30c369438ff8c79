// wzt drukuj and wzt eksport write their outputs the way applications are saved: the table of
// fault points and of targets they must not write to, through the same seam as saving.
#include "cli/Commands.hpp"

#include "core/document/FileLock.hpp"
#include "support/FaultyOperations.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <sys/stat.h>

namespace wzt::cli {
namespace {

namespace fs = std::filesystem;
using wzt::testing::FaultyOperations;
using wzt::testing::Step;
using wzt::testing::TempDir;
using Args = std::vector<std::string>;

// One command that writes an output, and how its output begins.
struct OutputCommand {
  // Used only in the trace label, so that a failure names the command and the case together.
  std::string name;
  // Builds the command line from the application's path and the target's path. The case table only
  // chooses the target, so both commands run the same rows.
  std::function<Args(const std::string& application, const std::string& target)> args;
  // After a successful write to a regular file, the target must start with these bytes. The test
  // checks this with rfind(magic, 0) == 0.
  std::string magic;
};

// The fixture's application is freshly made by nowy, so it has not been verified. PrintCommandTest
// shows that a final print of such a file ends with status 1, so printing here uses --proba.
const OutputCommand kPrint{"drukuj",
                           [](const std::string& application, const std::string& target) {
                             return Args{"drukuj", application, target, "--proba"};
                           },
                           "%PDF-"};
const OutputCommand kExport{"eksport",
                            [](const std::string& application, const std::string& target) {
                              return Args{"eksport", application, "1", target};
                            },
                            "PK"};

// Where the output is to go.
enum class Target {
  PreviousOutput,       // a regular file, an earlier output: "poprzedni"
  ReadOnlyOutput,       // the same, without write permission
  Application,          // the application printed or exported, by its own name
  LinkToApplication,    // ... through a symbolic link
  // The name differs from the application's, yet the expected refusal is the same-file one. The
  // target must therefore be recognised as the application by the file itself, not by its path.
  HardLinkToApplication,
  LockedApplication,    // another application, which a program holds open
  Pipe,                 // a pipe no one reads from
  NullDevice,           // /dev/null
};

// One row of the table: where the output goes, an optional injected failure with its errno, the
// exit status expected, and the phrase expected in the error output.
struct Case {
  std::string what;
  Target target;
  // Without a value, no fault is injected and the command must run as it normally would.
  std::optional<Step> failing;  // the step of the write that fails
  // The errno the failing step reports. It is 0 in rows without a failing step.
  int error;
  int status;
  std::string phrase;  // in the message; empty for success
};

// Every row runs for each command in turn. PreviousOutput is reused by several rows, which works
// only because Clean removes "wynik" after each row.
const Case kCases[] = {
    {"zapis", Target::PreviousOutput, std::nullopt, 0, kExitOk, ""},
    {"wynik to wniosek", Target::Application, std::nullopt, 0, kExitRefused, "to ten sam plik co wniosek"},
    {"dowiązanie do wniosku", Target::LinkToApplication, std::nullopt, 0, kExitRefused, "to ten sam plik co wniosek"},
    {"druga nazwa wniosku", Target::HardLinkToApplication, std::nullopt, 0, kExitRefused, "to ten sam plik co wniosek"},
    {"wniosek otwarty", Target::LockedApplication, std::nullopt, 0, kExitRefused, "to wniosek otwarty w tym programie"},
    {"błąd zapisu", Target::PreviousOutput, Step::Write, EIO, kExitRefused, "błąd wejścia-wyjścia nośnika"},
    {"pełny dysk", Target::PreviousOutput, Step::Write, ENOSPC, kExitRefused, "brak miejsca na dysku"},
    {"błąd opróżnienia", Target::PreviousOutput, Step::Flush, EIO, kExitRefused, "błąd wejścia-wyjścia nośnika"},
    {"błąd zmiany nazwy", Target::PreviousOutput, Step::Rename, EACCES, kExitRefused, "brak uprawnień do zapisu"},
    {"plik tylko do odczytu", Target::ReadOnlyOutput, std::nullopt, 0, kExitRefused, "plik jest tylko do odczytu"},
    {"potok bez odbiorcy", Target::Pipe, std::nullopt, 0, kExitRefused, "nikt nie odbiera danych z tego potoku"},
    {"urządzenie", Target::NullDevice, std::nullopt, 0, kExitOk, ""},
    {"pełne urządzenie", Target::NullDevice, Step::Write, ENOSPC, kExitRefused, "brak miejsca na dysku"},
};

class OutputSafety : public ::testing::Test {
 protected:
  // Both streams are emptied first, so each check sees only the output of this run.
  int Run(const Args& args) {
    out.str("");
    err.str("");
    return RunWzt(args, out, err);
  }

  // The names are sorted, so comparing the lists from before and after a run does not depend on
  // directory order. A leftover temporary file shows up as an extra name.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The target of the case, made; the file whose content must stay as it is.
  std::string Prepare(Target target) {
    // The returned path is given to the command as its target. It is also the path the error
    // message must quote.
    switch (target) {
      case Target::PreviousOutput:
        return dir.Write("wynik", "poprzedni");
      case Target::ReadOnlyOutput:
        dir.Write("wynik", "poprzedni");
        ::chmod(dir.File("wynik").c_str(), 0444);
        return dir.File("wynik");
      case Target::Application:
        return application;
      case Target::LinkToApplication:
        // The link holds the relative name "wniosek.wzt", which resolves against the link's own
        // directory. That is dir, so the link points at the application.
        fs::create_symlink("wniosek.wzt", dir.File("skrot.wzt"));
        return dir.File("skrot.wzt");
      case Target::HardLinkToApplication:
        fs::create_hard_link(application, dir.File("druga-nazwa.wzt"));
        return dir.File("druga-nazwa.wzt");
      case Target::LockedApplication:
        // SetUp holds a lock on this file for the whole test.
        return other;
      case Target::Pipe:
        // The test never opens the FIFO for reading, so the command finds no reader.
        EXPECT_EQ(::mkfifo(dir.File("potok").c_str(), 0644), 0);
        return dir.File("potok");
      case Target::NullDevice:
        return "/dev/null";
    }
    // No enumerator reaches this line. The return only keeps the function from ending without a
    // value.
    return {};
  }

  // Removes whatever Prepare may have made, so every row starts from the same directory.
  // fs::remove returns false for a name that does not exist, so leftovers from other rows do not
  // matter.
  void Clean() {
    for (const char* name : {"wynik", "skrot.wzt", "druga-nazwa.wzt", "potok"}) fs::remove(dir.File(name));
  }

  void RunTable(const OutputCommand& command) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(command.name + ": " + c.what);
      const std::string target = Prepare(c.target);
      const std::vector<std::string> before = Names();
      const std::string applicationBefore = TempDir::Read(application);
      const std::string otherBefore = TempDir::Read(other);
      // A FIFO is not a regular file, so its content is never read here; reading it would block
      // with no writer. /dev/null is excluded by name as well.
      const bool regularTarget = fs::is_regular_file(target) && target != "/dev/null";
      const std::string targetBefore = regularTarget ? TempDir::Read(target) : "";

      // Rows without a failing step still have to pass a step, so Write is given with a count of
      // 0.
      FaultyOperations faulty(c.failing.value_or(Step::Write), c.failing ? 1 : 0, c.error);
      int status;
      {
        // The enclosing block limits the seam's lifetime to the command's run.
        ScopedFileOperations seam(faulty);
        status = Run(command.args(application, target));
      }
      EXPECT_EQ(status, c.status) << err.str();
      // For example, after a refused export the names must still be exactly those listed before
      // the run, with no extra temporary file.
      EXPECT_EQ(Names(), before) << "a temporary file was left, or a file replaced by another kind";
      EXPECT_EQ(TempDir::Read(application), applicationBefore);
      EXPECT_EQ(TempDir::Read(other), otherBefore);
      if (c.status == kExitOk) {
        // Success must be reported on standard output, matched here by a fragment of the message.
        EXPECT_NE(out.str().find("apisano"), std::string::npos) << out.str();
        if (regularTarget) {
          // This is a prefix test, for example "%PDF-" at position 0 for a print.
          EXPECT_EQ(TempDir::Read(target).rfind(command.magic, 0), 0u);
        }
      } else {
        // A failure must put nothing on standard output.
        EXPECT_EQ(out.str(), "") << "success said before the file was written";
        EXPECT_NE(err.str().find(c.phrase), std::string::npos) << err.str();
        // The error must name the target exactly as it was passed, inside the „…” quotes.
        EXPECT_NE(err.str().find("„" + target + "”"), std::string::npos) << err.str();
        if (regularTarget) {
          // For example, the file must still read "poprzedni".
          EXPECT_EQ(TempDir::Read(target), targetBefore);
        }
      }
      if (c.target == Target::Pipe) {
        // The FIFO must not have been replaced by a regular file of the same name.
        EXPECT_TRUE(fs::is_fifo(target));
      }
      // This is checked in every row, including the failing write to /dev/null.
      EXPECT_TRUE(fs::is_character_file("/dev/null"));
      Clean();
    }
  }

  // Two applications are made with nowy. The second one is locked so that the LockedApplication
  // target finds a file another holder keeps.
  void SetUp() override {
    ASSERT_EQ(Run({"nowy", application}), kExitOk) << err.str();
    ASSERT_EQ(Run({"nowy", other}), kExitOk) << err.str();
    // The lock is a member, so it is held until the fixture is destroyed.
    otherLock = FileLock::Acquire(other);
    ASSERT_TRUE(otherLock.Held());
  }

  TempDir dir;
  // Members are initialised in declaration order, so dir already exists when these paths are
  // formed.
  const std::string application = dir.File("wniosek.wzt");
  const std::string other = dir.File("inny.wzt");
  FileLock otherLock;
  std::ostringstream out, err;
};

TEST_F(OutputSafety, ExportRefusesOrFailsWithTheFilesAsTheyWere) { RunTable(kExport); }

TEST_F(OutputSafety, PrintRefusesOrFailsWithTheFilesAsTheyWere) {
  // A build without printing rejects drukuj as an unknown command. That is detected before the
  // table runs, and the test is skipped instead of failing.
  if (Run({"drukuj", "--help"}) == kExitUnusableInput && err.str().find("Nieznane polecenie") != std::string::npos)
    GTEST_SKIP() << "the tool is built without printing";
  RunTable(kPrint);
}

// A command that changes an application says what it did only once the file is written: on a full
// disk it says nothing of success, fails with status 1 and leaves the file as it was.
TEST_F(OutputSafety, AChangeIsReportedOnlyOnceTheApplicationIsWritten) {
  // This gives the application two tasks, so that usun-zadanie "2" has a second task to remove.
  // The failed dodaj-zadanie in the loop leaves the count unchanged.
  ASSERT_EQ(Run({"dodaj-zadanie", application}), kExitOk) << err.str();
  const std::vector<Args> changes = {
      {"dodaj-zadanie", application},
      {"usun-zadanie", application, "2"},
      {"ustaw", application, "A1_Ulica=Polna"},
  };
  for (const Args& change : changes) {
    SCOPED_TRACE(change.front());
    const std::string before = TempDir::Read(application);
    const std::vector<std::string> names = Names();
    // Each change gets its own fault source, which fails the first write with ENOSPC.
    FaultyOperations full(Step::Write, 1, ENOSPC);
    // The seam lives in the loop body, so it ends with each iteration.
    ScopedFileOperations seam(full);
    EXPECT_EQ(Run(change), kExitRefused);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("brak miejsca na dysku"), std::string::npos) << err.str();
    // The file must still hold exactly the bytes it had before the refused change.
    EXPECT_EQ(TempDir::Read(application), before);
    EXPECT_EQ(Names(), names);
  }
}

}  // namespace
}  // namespace wzt::cli
