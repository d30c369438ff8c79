/*
 * Tests the sprawdz-wartosc command, also called check-value, by running RunWzt with string
 * streams in place of the terminal. The word after the command names a kind of value, and each
 * further argument is one text to check. Each text gets exactly one output line: OK, or OK with a
 * tab and the value rewritten in the program's own form, or the kind's message with its CR LF
 * shown as \n. One failing text makes the exit status kExitCheckFailed. Bad usage gives
 * kExitUnusableInput, empty out and the list of kinds on err.
 */
#include "cli/Commands.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace wzt::cli {
namespace {

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the tool once on fresh streams and returns the status with both captured texts, so no case
// sees output left by another.
ToolRun RunTool(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = RunWzt(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(CheckValueCommand, PrintsOneLinePerTextAndFailsWhenAnyTextFails) {
  const ToolRun run = RunTool({"sprawdz-wartosc", "nip", "123-456-32-18", "1234563219", " 1234563218 "});
  EXPECT_EQ(run.status, kExitCheckFailed);
  // The failing text's line is kNipMessage with CR LF written as a backslash and n, which keeps
  // one line per text; the third text still passes although it is padded with spaces.
  EXPECT_EQ(run.out,
            "OK\n"
            "To nie jest prawidłowy NIP!\\nPrawidłowy NIP zawiera dokładnie 10 cyfr, opcjonalnie rozdzielonych "
            "spacjami lub znakami \"-\". Ostatnia cyfra jest sumą kontrolną.\n"
            "OK\n");
  EXPECT_EQ(run.err, "");
}

TEST(CheckValueCommand, ShowsAmountsPercentagesAndAccountsInTheProgramsWriting) {
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"sprawdz-wartosc", "kwota", "1234,5", "100 PLN", "1,005"}, "OK\t1 234,50 zł\nOK\t100,00 zł\nOK\t1,01 zł\n"},
      {{"check-value", "procent", "12,50%", "40"}, "OK\t12,5 %\nOK\t40 %\n"},
      {{"check-value", "iban", "70102030400000000012345678"}, "OK\tPL70 1020 3040 0000 0000 1234 5678\n"},
      {{"check-value", "regon", "123456785", "1234562"}, "OK\nOK\n"},
      {{"check-value", "krs", "0000012345"}, "OK\n"},
      {{"check-value", "dorva", "22Q1234A8"}, "OK\n"},
      {{"check-value", "data", "2009-1-5", "01-05"}, "OK\nOK\n"},
      {{"check-value", "telefon", "+48 12 345 67 89"}, "OK\n"},
      {{"check-value", "email", "biuro@fundacja.pl"}, "OK\n"},
      {{"check-value", "www", "HTTPS://fundacja.pl"}, "OK\n"},
      {{"check-value", "kod-pocztowy", "00-950"}, "OK\n"},
  };
  // The rows show the rewriting: 1234,5 becomes 1 234,50 zł, 1,005 is rounded to 1,01 zł, and a
  // bare IBAN gains PL and groups of four digits.
  for (const auto& c : cases) {
    const ToolRun run = RunTool(c.args);
    // args[1] is the kind, streamed into each failure so the failing row is named.
    EXPECT_EQ(run.status, kExitOk) << c.args[1];
    EXPECT_EQ(run.out, c.out) << c.args[1];
  }
}

TEST(CheckValueCommand, ChecksValuesNotFieldsSoEmptyAndNotApplicableFail) {
  const ToolRun run = RunTool({"sprawdz-wartosc", "regon", "", "(Nie dotyczy)"});
  EXPECT_EQ(run.status, kExitCheckFailed);
  EXPECT_EQ(run.out.find("OK"), std::string::npos) << run.out;
  // Two newlines mean one line for each text, the empty text included.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2);
  // rfind at position 0 checks that the output begins with the message, not merely contains it.
  EXPECT_EQ(RunTool({"check-value", "kwota", "abc"}).out.rfind("To nie jest prawidłowa kwota pieniężna!\\n", 0), 0u);
}

TEST(CheckValueCommand, RefusesUnknownKindsAndMissingTexts) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"sprawdz-wartosc", "pesel", "123"}, std::vector<std::string>{"sprawdz-wartosc", "nip"},
        std::vector<std::string>{"check-value"}}) {
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, kExitUnusableInput) << args.size();
    EXPECT_EQ(run.out, "");
    // Each of the three refusals, an unknown kind, no texts and no kind at all, lists the kinds on
    // err; kod-pocztowy stands for the whole list.
    EXPECT_NE(run.err.find("kod-pocztowy"), std::string::npos) << "names the kinds: " << run.err;
  }
  EXPECT_NE(RunTool({"sprawdz-wartosc", "pesel", "1"}).err.find("Nieznany rodzaj wartości „pesel”"), std::string::npos);
}

TEST(CheckValueCommand, IsListedInTheHelp) {
  const ToolRun run = RunTool({"--help"});
  EXPECT_NE(run.out.find("sprawdz-wartosc (check-value) RODZAJ TEKST..."), std::string::npos) << run.out;
}

}  // namespace
}  // namespace wzt::cli
