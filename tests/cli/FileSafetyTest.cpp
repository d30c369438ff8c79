// What the tool does with hostile, damaged and shared files, and with values the form would not
// keep: nothing is laundered, lost or written half.
#include "cli/Commands.hpp"

#include "core/document/Crc.hpp"
#include "core/document/FileLock.hpp"
#include "core/text/FileIO.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wzt::cli {
namespace {

namespace fs = std::filesystem;
using wzt::testing::TempDir;

class FileSafety : public ::testing::Test {
 protected:
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return RunWzt(args, out, err);
  }

  // The default name matters: ExpectRefused only checks for the backup "wniosek.bak", which is the
  // backup of this file.
  std::string NewApplication(const std::string& name = "wniosek.wzt") {
    std::string path = dir.File(name);
    EXPECT_EQ(Run({"nowy", path}), kExitOk) << err.str();
    return path;
  }

  // The file changed as another program (or a hand) would change it.
  std::string Edited(const std::string& path, const std::string& name,
                     const std::function<void(pugi::xml_document&)>& edit) {
    pugi::xml_document xml;
    LoadXmlFromBytes(xml, ReadFileBytes(path));
    edit(xml);
    return dir.Write(name, SaveXmlToString(xml));
  }

  static void Store(pugi::xml_document& xml, const char* id, const std::string& value) {
    SetNodeValue(FindNodeById(xml, id), value);
  }

  // Like the other command tests, any line without a tab becomes both key and value; a later
  // duplicate id replaces the earlier one.
  std::map<std::string, std::string> Dump(const std::string& path) {
    EXPECT_EQ(Run({"wypisz", path}), kExitOk) << err.str();
    std::map<std::string, std::string> values;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
      std::size_t tab = line.find('\t');
      values[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return values;
  }

  // A refusal: the status, the phrase in the message, and the file as it was, without a backup.
  void ExpectRefused(const std::vector<std::string>& args, int status, const std::string& phrase) {
    const std::string& path = args[1];
    std::string before = TempDir::Read(path);
    bool hadBackup = fs::exists(dir.File("wniosek.bak"));
    EXPECT_EQ(Run(args), status) << args[2] << "\n" << err.str();
    EXPECT_NE(err.str().find(phrase), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("Nic nie zostało zmienione"), std::string::npos) << err.str();
    EXPECT_EQ(TempDir::Read(path), before) << args[2];
    EXPECT_EQ(fs::exists(dir.File("wniosek.bak")), hadBackup);
  }

  TempDir dir;
  std::ostringstream out, err;
};

TEST_F(FileSafety, AValueNoAnswerOrListItemNamesIsRefusedNamingTheAcceptedOnes) {
  std::string path = NewApplication();
  // The match is exact, case included: "TAK" is refused. The accepted answers then follow, one per
  // line, indented by four spaces.
  ExpectRefused({"ustaw", path, "A8_Prowadzi=TAK"}, kExitCheckFailed, "„TAK” nie jest odpowiedzią na pytanie „A8_Prowadzi”");
  EXPECT_NE(err.str().find("\n    „Tak”\n    „Nie”"), std::string::npos) << err.str();
  ExpectRefused({"ustaw", path, "A1_Wojewodztwo=mazowsze"}, kExitCheckFailed, "nie jest pozycją listy");
  EXPECT_NE(err.str().find("„mazowieckie”"), std::string::npos) << err.str();
  // The list item itself ends in a space, so "regionalne" without it is refused, and the message
  // quotes the item with its space.
  ExpectRefused({"ustaw", path, "B1_1_ZakresTeryt=regionalne"}, kExitCheckFailed, "„regionalne ”");
  ExpectRefused({"ustaw", path, "B1_1_NazwaZadania=Rehabilitacja"}, kExitCheckFailed,
                "„1) Prowadzenie rehabilitacji osób niepełnosprawnych”");

  // Given exactly, with the trailing space, the values are accepted. An empty value for
  // A5_ZawieraZapis is accepted too.
  ASSERT_EQ(Run({"ustaw", path, "A1_Wojewodztwo=mazowieckie", "B1_1_ZakresTeryt=regionalne ",
                 "B1_1_NazwaZadania=1) Prowadzenie rehabilitacji osób niepełnosprawnych", "A5_JestOrgPub=Nie",
                 "A5_ZawieraZapis="}),
            kExitOk)
      << err.str();
  auto values = Dump(path);
  EXPECT_EQ(values["A1_Wojewodztwo"], "mazowieckie");
  EXPECT_EQ(values["B1_1_ZakresTeryt"], "regionalne ");
  EXPECT_EQ(values["A5_JestOrgPub"], "Nie");
}

TEST_F(FileSafety, AValueTheFormsRulesWouldReplaceIsRefusedNamingTheAnswer) {
  std::string path = NewApplication();
  // A4_IdDorva only applies after the answer "Tak" to A4_Zobowiazany, so the whole command is
  // refused, A8_Opis=x included. The message names the answer to give.
  ExpectRefused({"ustaw", path, "A4_IdDorva=22Q1234A8", "A8_Opis=x"}, kExitCheckFailed,
                "Pole „A4_IdDorva” dotyczy wniosku tylko przy odpowiedzi „Tak” na pytanie „A4_Zobowiazany”");
  EXPECT_NE(err.str().find("Podaj też A4_Zobowiazany=Tak"), std::string::npos) << err.str();
  ExpectRefused({"ustaw", path, "A4_Zalega=Tak"}, kExitCheckFailed, "Podaj też A4_Zobowiazany=Tak");

  // Giving the controlling answers in the same command lets the dependent fields be set.
  ASSERT_EQ(Run({"ustaw", path, "A4_Zobowiazany=Tak", "A4_IdDorva=22Q1234A8", "A4_Zalega=Nie", "A8_Prowadzi=Tak",
                 "A8_Opis=Warsztaty", "A8_Data=2001-05-01"}),
            kExitOk)
      << err.str();
  auto values = Dump(path);
  EXPECT_EQ(values["A4_IdDorva"], "22Q1234A8");
  EXPECT_EQ(values["A4_Zalega"], "Nie");
  EXPECT_EQ(values["A8_Opis"], "Warsztaty");

  // An answer given on purpose closes its fields as the window closes them, and says so.
  ASSERT_EQ(Run({"ustaw", path, "A8_Prowadzi=Nie"}), kExitOk) << err.str();
  EXPECT_NE(err.str().find("A8_Data"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("A8_Opis"), std::string::npos) << err.str();
  EXPECT_EQ(Dump(path)["A8_Opis"], "(Nie dotyczy)");

  // The rules of a task that is not the one shown hold as well, named in that task.
  ASSERT_EQ(Run({"dodaj-zadanie", path}), kExitOk) << err.str();
  // The same rule holds in task 2, which is not the task shown, and the message names task 2's own
  // answer field.
  ExpectRefused({"ustaw", path, "B8_2_Opis=Firma szkoleniowa"}, kExitCheckFailed, "Podaj też B8_2_Udzial=Tak");
  ASSERT_EQ(Run({"ustaw", path, "B8_2_Udzial=Tak", "B8_2_Opis=Firma szkoleniowa"}), kExitOk) << err.str();
  EXPECT_EQ(Dump(path)["B8_2_Opis"], "Firma szkoleniowa");
}

TEST_F(FileSafety, AComputedFieldIsRefusedNamingWhatComputesIt) {
  std::string path = NewApplication();
  const struct {
    std::string assignment;
    std::string what;
  } cases[] = {
      {"A9_TotalPrzyznana=5,00", "suma kolumny „Kwota przyznana” tabeli A9_InfoOKorzystaniu"},
      {"B9R2_1_LaczneKoszty=5,00", "suma A = B + C"},
      {"B3_1_1_5=7", "suma wiersza „Dzieci i młodzież niepełnosprawna” tabeli beneficjentów"},
      {"B9_1_CalkowityKoszt=5,00", "budżet zadania (załącznik nr 5)"},
      {"W_NumerKonkursu=5", "numer konkursu z konfiguracji programu"},
  };
  for (const auto& c : cases)
    ExpectRefused({"ustaw", path, c.assignment}, kExitCheckFailed, "wypełnia je program (" + c.what);
  // An input field in the same budget area is still accepted.
  EXPECT_EQ(Run({"ustaw", path, "B9R2_1_KosztyBiezace=5,00"}), kExitOk) << err.str();
}

TEST_F(FileSafety, AFileWithAWrongChecksumIsChangedOnlyWhenAskedExplicitly) {
  std::string path = NewApplication();
  // Changing a value by hand without resealing leaves the stored checksum wrong.
  std::string tampered =
      Edited(path, "wniosek.wzt", [](pugi::xml_document& xml) { Store(xml, "A1_Gmina", "zmieniona ręcznie"); });
  ExpectRefused({"ustaw", tampered, "A1_Ulica=Polna"}, kExitCheckFailed, "ma błędną sumę kontrolną");
  EXPECT_NE(err.str().find("Błędna suma kontrolna!"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("--przyjmij-sume"), std::string::npos) << err.str();
  std::string before = TempDir::Read(tampered);
  // Adding or removing a task is refused in the same way, and the file stays unchanged.
  EXPECT_EQ(Run({"dodaj-zadanie", tampered}), kExitCheckFailed);
  EXPECT_EQ(Run({"usun-zadanie", tampered, "1"}), kExitCheckFailed);
  EXPECT_NE(err.str().find("ma błędną sumę kontrolną"), std::string::npos) << err.str();
  EXPECT_EQ(TempDir::Read(tampered), before);

  // With --przyjmij-sume the change is saved with a new checksum, so sprawdz then passes and the
  // hand-made value is kept.
  ASSERT_EQ(Run({"ustaw", tampered, "A1_Ulica=Polna", "--przyjmij-sume"}), kExitOk) << err.str();
  EXPECT_EQ(Run({"sprawdz", tampered}), kExitOk) << out.str();
  EXPECT_EQ(Dump(tampered)["A1_Gmina"], "zmieniona ręcznie");
}

TEST_F(FileSafety, CheckOpensTheFileAsTheProgramDoesAndReportsWhyItCannot) {
  std::string path = NewApplication();
  // Recomputes "crc" after the edit, so the checksum passes and only the opening of the file can
  // fail, as the first check in the loop confirms.
  auto resealed = [&](const std::string& name, const std::function<void(pugi::xml_document&)>& edit) {
    return Edited(path, name, [&](pugi::xml_document& xml) {
      edit(xml);
      Store(xml, "crc", GetCRC(xml));
    });
  };
  const struct {
    std::string file;
    std::string reason;
  } cases[] = {
      {resealed("bez-liczby.wzt",
                [](pugi::xml_document& xml) {
                  pugi::xml_node count = FindNodeById(xml, "Zadania_Count");
                  count.parent().remove_child(count);
                }),
       "\"Zadania_Count\" node not found"},
      {resealed("abc.wzt", [](pugi::xml_document& xml) { Store(xml, "Zadania_Count", "abc"); }),
       "Nieprawidłowa liczba zadań w pliku wniosku: „abc”"},
      {resealed("kolumny.wzt",
                [](pugi::xml_document& xml) {
                  // An absurd column count: the report has to quote the number instead of trying
                  // to lay out the table.
                  FindNodeById(xml, "A2_Reprezentanci").child("table").attribute("ColCount") = "1000000000";
                }),
       "1000000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run({"sprawdz", c.file}), kExitUnusableInput) << out.str();
    EXPECT_NE(out.str().find("Suma kontrolna poprawna!"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("ten program nie może otworzyć pliku"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(c.reason), std::string::npos) << out.str();
  }
}

TEST_F(FileSafety, ControlCharactersFromTheFileNeverReachTheTerminal) {
  std::string path = NewApplication();
  std::string hostile = Edited(path, "wrogi.wzt", [](pugi::xml_document& xml) {
    // An ANSI escape sequence, a bell, a DEL and a CR LF, each of which would act on a terminal if
    // it were printed raw.
    Store(xml, "A1_Gmina", "A\x1b[31mB\x07\x7f" "C\r\nD");
    // The escape sequence pretends to be the tool's own "checksum correct" line; the 5000 x's test
    // how the report cuts it short.
    Store(xml, "crc", "\x1b]0;Suma kontrolna poprawna!\x07" + std::string(5000, 'x'));
  });
  ASSERT_EQ(Run({"wypisz", hostile}), kExitOk) << err.str();
  EXPECT_EQ(out.str().find('\x1b'), std::string::npos);
  // Control characters are shown as \x escapes, and the CR LF as \n.
  EXPECT_NE(out.str().find("A1_Gmina\tA\\x1b[31mB\\x07\\x7fC\\nD\n"), std::string::npos) << out.str();

  EXPECT_EQ(Run({"sprawdz", hostile}), kExitCheckFailed);
  const std::string report = out.str();
  EXPECT_EQ(report.find('\x1b'), std::string::npos) << report;
  EXPECT_EQ(report.find('\x07'), std::string::npos) << report;
  EXPECT_NE(report.find("Błędna suma kontrolna!"), std::string::npos) << report;
  // The 29 characters before the x's (escape, "]0;", 24 letters of text, bell) plus 5000 give the
  // 5029 reported. Only the first few are shown.
  EXPECT_NE(report.find("  [uszkodzona: \\x1b]0;Suma kontrol… (razem 5029 znaków)] - Suma kontrolna z pliku"),
            std::string::npos)
      << report;
  EXPECT_LT(report.size(), 1000u);
}

TEST_F(FileSafety, DumpRefusesWhatIsNotAnApplication) {
  for (const auto& [name, xml] : std::vector<std::pair<std::string, std::string>>{
           {"strona.wzt", "<html><body id=\"a\">x</body></html>"},
           {"pusty.wzt", "<wniosek/>"},
           {"bez-zadan.wzt", "<wniosek><input id=\"crc\" value=\"\"/><span id=\"VersionMajor\"/></wniosek>"}}) {
    // An HTML page, an empty root and a file with a checksum but no task count are each refused,
    // with nothing written to out.
    EXPECT_EQ(Run({"wypisz", dir.Write(name, xml)}), kExitUnusableInput) << name;
    EXPECT_NE(err.str().find("nie jest plikiem wniosku"), std::string::npos) << err.str();
    EXPECT_TRUE(out.str().empty());
  }
}

TEST_F(FileSafety, AFileHeldByAnotherProgramIsNotChanged) {
  std::string path = NewApplication();
  // This name is written into the lock, and the refusal message below quotes it.
  SetLockProgramName("Generator Wniosków WZT");
  // The lock is held by the test's own process, so the message has to name this process's pid.
  FileLock held = FileLock::Acquire(path);
  ASSERT_TRUE(held.Held());
  std::string before = TempDir::Read(path);
  EXPECT_EQ(Run({"ustaw", path, "A1_Ulica=Polna"}), kExitUnusableInput);
  EXPECT_NE(err.str().find("jest otwarty w innym programie (program Generator Wniosków WZT, proces nr " +
                           std::to_string(::getpid())),
            std::string::npos)
      << err.str();
  EXPECT_EQ(TempDir::Read(path), before);
  // Only reading is not refused.
  EXPECT_EQ(Run({"sprawdz", path}), kExitOk) << out.str();
  EXPECT_EQ(Run({"wypisz", path}), kExitOk);
}

TEST_F(FileSafety, ConcurrentChangesNeverLoseOneSilently) {
  std::string path = NewApplication();
  const std::vector<std::string> fields = {"A1_Miejscowosc", "A1_Ulica", "A1_NrPosesji", "A1_Gmina",
                                           "A1_Powiat",      "A5_Organ", "A7_Numer",     "A6_Odplatna"};
  // A start gate: every child blocks in read until the parent closes the write end. Each child
  // closes its own copy first, or the read would never see end of file.
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  std::vector<pid_t> children;
  for (std::size_t run = 0; run < fields.size(); ++run) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(start[1]);
      char go;
      [[maybe_unused]] ssize_t got = ::read(start[0], &go, 1);  // all start together
      std::ostringstream quiet, problems;
      int status = RunWzt({"ustaw", path, fields[run] + "=Wartość " + std::to_string(run)}, quiet, problems);
      bool refusedForTheLock = problems.str().find("jest otwarty w innym programie") != std::string::npos;
      ::_exit(status == kExitOk ? 0 : refusedForTheLock ? 10 : 20);
    }
    children.push_back(child);
  }
  ::close(start[0]);
  ::close(start[1]);
  std::vector<bool> saved;
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    int code = WEXITSTATUS(status);
    // Only a save or a lock refusal is allowed. Any other outcome fails the test.
    EXPECT_TRUE(code == 0 || code == 10) << "a run failed otherwise: " << code;
    saved.push_back(code == 0);
  }
  // Every run either was refused with a message or saved its value for good: no run reports a
  // save whose value another run then overwrote with the file as it read it before.
  EXPECT_EQ(Run({"sprawdz", path}), kExitOk) << out.str();
  auto values = Dump(path);
  for (std::size_t run = 0; run < fields.size(); ++run)
    if (saved[run]) {
      EXPECT_EQ(values[fields[run]], "Wartość " + std::to_string(run)) << fields[run] << " was lost";
    }
  // The lock must not refuse every run: at least one has to save.
  EXPECT_GE(std::count(saved.begin(), saved.end(), true), 1);
}

TEST_F(FileSafety, AFileSizeLimitIsAPolishWriteErrorNotASilentKill) {
  std::string log = dir.File("bledy.txt");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Both stdout and stderr go into the log, so the message is read from the file after the child
    // exits.
    int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 2);
    ::dup2(fd, 1);
    ::execl(WZT_TOOL, WZT_TOOL, "nowy", dir.File("wniosek.wzt").c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), kExitRefused);
  std::string message = TempDir::Read(log);
  EXPECT_NE(message.find("plik przekracza dozwolony rozmiar"), std::string::npos) << message;
  EXPECT_EQ(message.find('\r'), std::string::npos) << message;
  // A write that was refused leaves no file at the target path.
  EXPECT_FALSE(fs::exists(dir.File("wniosek.wzt")));
}

TEST_F(FileSafety, AReadOnlyFileIsRefusedInPolishWithoutStrayLineBreaks) {
  std::string path = NewApplication();
  ::chmod(path.c_str(), 0444);
  std::string before = TempDir::Read(path);
  EXPECT_EQ(Run({"ustaw", path, "A1_Ulica=Polna"}), kExitRefused);
  EXPECT_NE(err.str().find("plik jest tylko do odczytu"), std::string::npos) << err.str();
  EXPECT_EQ(err.str().find('\r'), std::string::npos) << err.str();
  EXPECT_EQ(TempDir::Read(path), before);
}

}  // namespace
}  // namespace wzt::cli
