// The full verification over a headless form: every check, table rule, option group, the later
// periods, the payments limit, the budget limits, tasks in turn, and a run without any error.
#include "core/verification/Verification.hpp"

#include "core/Resources.hpp"
#include "core/budget/BudgetGrid.hpp"
#include "core/budget/BudgetRecompute.hpp"
#include "core/document/Configuration.hpp"
#include "core/document/Document.hpp"
#include "core/form/FieldTexts.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/validation/Messages.hpp"
#include "support/FilledApplication.hpp"

#include <gtest/gtest.h>

#include <set>

#include <pugixml.hpp>

namespace wzt {
namespace {

// Fixed today handed to every verification and cell edit, so date checks do not follow the clock.
constexpr CalendarDate kToday{2025, 6, 15};

// Copies the CONFIG resource and replaces the text of the first <value> element after the item
// with the given id; 7 is the length of "<value>". For example, setting "SkipPeriodesCount" to "0"
// gives the configuration the later-period tests use.
std::string ConfigurationWith(std::string_view id, std::string_view value) {
  std::string xml(GetResource("CONFIG"));
  const std::size_t item = xml.find("id=\"" + std::string(id) + "\"");
  EXPECT_NE(item, std::string::npos) << id;
  const std::size_t start = xml.find("<value>", item) + 7;
  xml.replace(start, xml.find("</value>", start) - start, value);
  return xml;
}

// Records the maximum announced at the start and counts the items begun, so a test can compare
// both with the entries produced.
class CountingObserver : public VerificationObserver {
 public:
  void Started(int maximum) override { maximumSteps = maximum; }
  void ItemBegins() override { ++steps; }
  int maximumSteps = 0;
  int steps = 0;
};

class VerificationTest : public ::testing::Test {
 protected:
  // Configuration problems are reported as test failures through the callback.
  explicit VerificationTest(std::string configurationXml = std::string(GetResource("CONFIG")))
      : configuration(configurationXml, [](const std::string& message) { ADD_FAILURE() << message; }) {}

  // Control names carry the task number, one-based, so the same field name reaches the control of
  // whichever task is shown.
  HeadlessControl& C(std::string_view field) {
    return form.Control(FieldControlName(field, document.CurrentJob() + 1));
  }
  // Each run builds a fresh Verification over the fixture's document, form and configuration, and
  // keeps the status for the tests to check.
  std::vector<VerificationEntry> Run() {
    Verification verification(document, form, configuration, kToday, observer);
    status = verification.Run();
    return verification.Entries();
  }
  // The first entry whose text begins with the text given.
  static const VerificationEntry* Find(const std::vector<VerificationEntry>& entries, std::string_view begin) {
    for (const VerificationEntry& entry : entries)
      if (entry.Text.compare(0, begin.size(), begin) == 0) return &entry;
    return nullptr;
  }
  // Builds the exact failure text with its CRLF line break, which Find then matches as a prefix.
  static std::string FieldError(std::string_view caption, std::string_view description) {
    return "Pole \"" + std::string(caption) + "\" nie zostało zweryfikowane jako poprawne.\r\nOpis błędu: " +
           std::string(description);
  }
  static std::string FieldPassed(std::string_view caption) {
    return "Pole \"" + std::string(caption) + "\" spełnia wszystkie warunki i zostało zweryfikowane jako poprawne.";
  }
  // Lays a budget out in the task's grid with the items given as (number, column, amount).
  void TypeBudget(std::initializer_list<std::tuple<std::string_view, int, std::string_view>> items) {
    // Each call starts from an empty grid and saves it, so amounts from an earlier call are not
    // carried into this copy before it is loaded into the task's budget grid.
    TStringGridEx costs, summary;
    BuildBudgetGrid(costs, summary);
    ConnectBudget(costs, summary, [](const FieldTexts&) {});
    // The first row whose number column holds the item's number takes the amount.
    for (const auto& [number, col, amount] : items)
      for (int row = costs.FixedRows(); row < costs.RowCount(); ++row)
        if (costs.Cells(kNumberColumn, row) == number) {
          EXPECT_TRUE(costs.GetCell(col, row).ValidateEdit(amount, kToday));
          break;
        }
    pugi::xml_document scratch;
    pugi::xml_node holder = scratch.append_child("div");
    costs.SaveToXHtml(holder);
    C("BZ5_Grid").ExtendedGrid()->LoadFromXHtml(holder);
  }

  // Every item of one task filled with a value that passes, and a budget within its limits.
  void FillCorrectly() {
    // Set first: B1_IleLat is given a single item and chosen by index, and A9 is answered No so
    // its table is not examined.
    C("B1_IleLat").SetItems({"1 rok"});
    C("B1_IleLat").SetItemIndex(0);
    C("A9_CzyKorzystal_Nie").SetChecked(true);
    std::vector<VerificationItem> items = ApplicationItems();
    items.insert(items.end(), TaskItems().begin(), TaskItems().end());
    for (int period = 2; period <= 5; ++period) {
      const auto later = FurtherYearItems(period);
      items.insert(items.end(), later.begin(), later.end());
    }
    // Fields and payment fields get the first valid value for their item, and option groups with
    // nothing ticked get their first button. The two task-type controls are skipped because they
    // are chosen by index below.
    for (const VerificationItem& item : items) {
      if (item.Kind == ItemKind::Field || item.Kind == ItemKind::BeneficiaryPayments) {
        if (item.Field != "B1_IleLat" && item.Field != "B1_NazwaZadania") C(item.Field).SetText(testing::ValidValue(item, 0));
      } else if (item.Kind == ItemKind::Options) {
        auto buttons = C(item.Field).RadioButtons();
        if (std::none_of(buttons.begin(), buttons.end(), [](FormControl* b) { return b->Checked(); }))
          buttons.front()->SetChecked(true);
      }
    }
    // Type 4 shows three sub-task boxes, so one of them must be ticked.
    C("B1_NazwaZadania").SetItemIndex(4);
    C("B1_NazwaZadania_Podzadanie1").SetChecked(true);
    // Written after the loop, so this amount wins; it sets the limit the payments field must not
    // exceed.
    C("B9_WysSrotFinans").SetText("100,00 zł");
    // Row 1 of each list table gets one valid value per column.
    const std::pair<const char*, std::vector<const char*>> tables[] = {
        {"A2_Reprezentanci", {"Jan Kowalski", "Prezes"}},
        {"A3_OsobyUpowaznione", {"Anna Nowak", "22 123 45 67", "anna@fundacja.pl"}},
        {"AZ3_Rachunki", {"Bank", "PL61109010140000071219812874", "brak"}},
    };
    for (const auto& [table, cells] : tables)
      for (std::size_t col = 0; col < cells.size(); ++col)
        EXPECT_TRUE(C(table).ListGrid()->GetCell(static_cast<int>(col), 1).ValidateEdit(cells[col], kToday)) << table;
    // A schedule sub-task with one month ticked, since one without months fails.
    document.AddAZ4SubJob(0);
    document.SetAZ4SubJobName(0, 0, "Warsztaty");
    document.SetAZ4SubJobMonthChecked(0, 0, 1, true);
    // A single item of 1000 in the fund column fills the budget.
    TypeBudget({{"2.1.1", kFundColumn, "1000"}});
  }
  // The fields of the error entries.
  std::set<std::string> FieldsReported() {
    // A set, so a field reported more than once appears once and the order does not matter.
    std::set<std::string> fields;
    for (const VerificationEntry& entry : Run())
      if (entry.Kind == EntryKind::Error) fields.insert(entry.Field);
    return fields;
  }

  // Declared before the document, which is built on it, so it exists first.
  HeadlessForm form;
  TDocument document{form, ""};
  TConfiguration configuration;
  CountingObserver observer;
  VerificationStatus status = VerificationStatus::NotVerified;
};

// Each case sets one field of an otherwise empty form, and the text is checked as typed. The
// lower-case not-applicable value fails where the field demands a value but passes in the fax
// number. A single space passes in the e-mail field, and an empty required field gets its own
// message.
TEST_F(VerificationTest, FieldChecksReadTheTextUnchanged) {
  struct Case {
    const char* field;
    const char* text;
    const char* caption;
    std::string_view failure;  // empty: the field passes
  };
  const Case cases[] = {
      {"A1_Ulica", "(nie dotyczy)", "Ulica",
       "To pole musi być wypełnione poprawną wartością, czyli nie może zawierać \"(Nie dotyczy)\"!"},
      {"A1_NrFaxu", "(nie dotyczy)", "Numer faksu", ""},
      {"A1_Email", " ", "Adres Email", ""},
      {"A1_Gmina", "", "Gmina", "Pole nie zostało wypełnione!"},
      {"A1_Kierunkowy", "+48 22", "Numer kierunkowy", ""},
      {"A1_Kierunkowy", "22-33", "Numer kierunkowy", kPhoneMessage},
      {"A5_REGON", "123456785", "REGON", ""},
      {"A5_REGON", "123456786", "REGON", kRegonMessage},
      {"A5_NIP", "1234563218", "Nr identyfikacyjny NIP", ""},
      {"A5_NIP", "1234563219", "Nr identyfikacyjny NIP", kNipMessage},
      {"A5_DataRejestru", "2024-02-30", "Data wpisu do rejestru sądowego", kDateMessage},
      {"A5_DataRejestru", "2024-02-29", "Data wpisu do rejestru sądowego", ""},
      {"A4_IdDorva", "22Q1234A8", "Numer identyfikacyjny DORVA", ""},
      {"A4_IdDorva", "2201234A8", "Numer identyfikacyjny DORVA", kDorvaNoMessage},
      {"AZ2_Data", "(NIE DOTYCZY)", "Oświadczenie: Data",
       "To pole musi być wypełnione poprawną wartością, czyli nie może zawierać \"(Nie dotyczy)\"!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = \"" + c.text + "\"");
    C(c.field).SetText(c.text);
    const auto entries = Run();
    const std::string expected = c.failure.empty() ? FieldPassed(c.caption) : FieldError(c.caption, c.failure);
    const VerificationEntry* entry = Find(entries, expected);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Kind, c.failure.empty() ? EntryKind::Information : EntryKind::Error);
    // Passed entries name no field, while failures name the field that failed.
    EXPECT_EQ(entry->Field, c.failure.empty() ? "" : c.field);
    EXPECT_EQ(entry->Title, c.failure.empty() ? "Poprawna weryfikacja." : "Błąd weryfikacji!");
  }
}

// An empty table fails as a whole. Once a row is typed, its missing cell is reported by row and
// column, and the empty row added after it is not counted.
TEST_F(VerificationTest, TablesNeedAnEntryAndReportTheirFirstBadCellPerColumn) {
  const std::string caption = "Osoby uprawnione do reprezentowania Wnioskodawcy";
  auto entries = Run();
  const VerificationEntry* empty = Find(entries, FieldError(caption, "Ta tabela powinna zawierać co najmniej jeden wpis!"));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->Field, "A2_Reprezentanci");

  TStringGridEx& grid = *C("A2_Reprezentanci").ListGrid();
  EXPECT_TRUE(grid.GetCell(0, 1).ValidateEdit("Jan Kowalski", kToday));
  ASSERT_EQ(grid.RowCount(), 3) << "a typed row gets the empty row after it";
  entries = Run();
  EXPECT_NE(Find(entries, "Tabela \"" + caption +
                              "\", wiersz 1, kolumna \"Funkcja\": Zawartość komórki nie została zweryfikowana jako "
                              "poprawna.\r\nOpis błędu: Pole nie zostało wypełnione!"),
            nullptr);
  EXPECT_EQ(Find(entries, FieldError(caption, "Ta tabela")), nullptr);

  EXPECT_TRUE(grid.GetCell(1, 1).ValidateEdit("Prezes", kToday));
  entries = Run();
  EXPECT_NE(Find(entries, "Tabela \"" + caption + "\" spełnia wszystkie warunki"), nullptr);
}

// An option group with nothing chosen is reported under its group name. The past-grants table is
// examined only after Yes is ticked, and while empty it then fails under the question's caption.
TEST_F(VerificationTest, OptionGroupsAndThePastGrantsTable) {
  auto entries = Run();
  const VerificationEntry* none =
      Find(entries, "Czy Wnioskodawca jest zobowiązany do wpłat na rzecz DORVA?: Żadna z opcji nie została wybrana!");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->Field, "A4_Zobowiazany");
  const std::string pastGrants = "Pole \"Czy Wnioskodawca korzystał ze środków DORVA\"";
  EXPECT_EQ(Find(entries, pastGrants), nullptr) << "without Yes the table is not examined";

  C("A4_Zobowiazany_Nie").SetChecked(true);
  C("A9_CzyKorzystal_Tak").SetChecked(true);
  entries = Run();
  EXPECT_NE(Find(entries, "Czy Wnioskodawca jest zobowiązany do wpłat na rzecz DORVA?: Zweryfikowane poprawnie!"),
            nullptr);
  // The table runs under the caption of the question.
  EXPECT_NE(Find(entries, FieldError("Czy Wnioskodawca korzystał ze środków DORVA",
                                     "Ta tabela powinna zawierać co najmniej jeden wpis!")),
            nullptr);
}

// Equal sums pass and one grosz above fails; the error names the payments field and the first
// task.
TEST_F(VerificationTest, PaymentsMayEqualTheFinancialContributionButNotExceedIt) {
  const std::string caption = "Wysokość środków finansowych: W tym wpłaty i opłaty beneficjentów ostatecznych zadania";
  const std::string limit = "Suma w tym polu nie może być wyższa niż suma w polu \"B.1. Wysokość środków finansowych:\"!";
  C("B9_WysSrotFinans").SetText("1 000,00 zł");
  C("B9_WysSrotFinansBenefi").SetText("1 000,00 zł");
  EXPECT_NE(Find(Run(), FieldPassed(caption)), nullptr);
  C("B9_WysSrotFinansBenefi").SetText("1 000,01 zł");
  const auto entries = Run();
  const VerificationEntry* over = Find(entries, FieldError(caption, limit));
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(over->Field, "B9_WysSrotFinansBenefi");
  EXPECT_EQ(over->Task, 0);
}

class LaterPeriods : public VerificationTest {
 protected:
  // Later periods are not skipped in this configuration, and the duration box offers one to three
  // years.
  LaterPeriods() : VerificationTest(ConfigurationWith("SkipPeriodesCount", "0")) {
    C("B1_IleLat").SetItems({"1 rok", "2 lata", "3 lata"});
  }
  // Counts the later-period prefixes that appear in at least one entry's field. Passed entries
  // name no field, so a sheet counts only when it reports an error.
  int SheetsExamined() {
    const auto entries = Run();
    int sheets = 0;
    for (const char* sheet : {"B9R2_", "B9R3_", "B9R4_", "B9R5_"})
      sheets += std::any_of(entries.begin(), entries.end(), [&](const VerificationEntry& e) {
        return e.Field.rfind(sheet, 0) == 0;
      });
    return sheets;
  }
};

// Index 0 means one year and no later sheet; each further year adds the next sheet, starting with
// B9R2_.
TEST_F(LaterPeriods, OnlyThePeriodsTheTaskPlansAreExamined) {
  C("B1_IleLat").SetItemIndex(0);
  EXPECT_EQ(SheetsExamined(), 0);
  C("B1_IleLat").SetItemIndex(1);
  EXPECT_EQ(SheetsExamined(), 1);
  const auto entries = Run();
  EXPECT_NE(Find(entries, FieldError("Całkowita wartość zadania", "Pole nie zostało wypełnione!")), nullptr);
  C("B1_IleLat").SetItemIndex(2);
  EXPECT_EQ(SheetsExamined(), 2);
}

TEST_F(VerificationTest, BudgetMustBeFilledAndKeepItsSectionsWithinTheirLimits) {
  const std::string table = "Tabela \"Budżet\" nie została zweryfikowana jako poprawna.\r\nOpis błędu: ";
  auto entries = Run();
  const VerificationEntry* empty = Find(entries, table + "Budżet dla zadania Nr. 1 nie został wypełniony!");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->Field, "BZ5_Grid");

  // Section 6 may take 5 % of the whole: 50 of 1000 passes, 50,10 of 1000,10 is 5,01 % and fails.
  TypeBudget({{"6.1.1", kFundColumn, "50"}, {"2.1.1", kFundColumn, "950"}});
  EXPECT_EQ(Find(Run(), table), nullptr);
  EXPECT_NE(Find(Run(), "Tabela \"Budżet\" spełnia wszystkie warunki"), nullptr);
  // The share is the fund's: own contributions of section 6 far above 5 % of the whole do not count.
  TypeBudget({{"6.1.1", kFundColumn, "50"}, {"6.1.1", kOwnFinancialColumn, "5000"},
              {"6.2.1", kOwnNonFinancialColumn, "900"}, {"2.1.1", kFundColumn, "950"}});
  EXPECT_EQ(Find(Run(), table), nullptr);
  TypeBudget({{"6.1.1", kFundColumn, "50,10"}, {"2.1.1", kFundColumn, "950"}});
  entries = Run();
  // Only the start and end of the message are checked, and the section's name sits between the
  // quotes.
  const VerificationEntry* over = Find(entries, table + "Zadanie Nr. 1, sekcja 6. \"");
  ASSERT_NE(over, nullptr);
  EXPECT_NE(over->Text.find("\": Przekroczony limit kosztów!"), std::string::npos) << over->Text;
}

// Sub-task boxes are checked only while the task type shows them. A task without a type shows
// none, type 4 needs one tick, and a tick left after switching to a type without sub-tasks is
// ignored.
TEST_F(VerificationTest, SubTaskBoxesAreCheckedAsTheTaskTypeShowsThem) {
  const std::string none = "Nazwa zadania o zlecenie realizacji którego ubiega się Wnioskodawca: Żadna z opcji";
  EXPECT_EQ(Find(Run(), none), nullptr) << "a task without a type shows no boxes";
  C("B1_NazwaZadania").SetItemIndex(4);  // a type with three sub-tasks
  EXPECT_NE(Find(Run(), none), nullptr);
  EXPECT_TRUE(C("B1_NazwaZadania_Podzadanie3").Visible());
  C("B1_NazwaZadania_Podzadanie3").SetChecked(true);
  EXPECT_EQ(Find(Run(), none), nullptr);
  C("B1_NazwaZadania").SetItemIndex(0);  // a type without sub-tasks: the tick left over does not count
  const auto entries = Run();
  EXPECT_FALSE(C("B1_NazwaZadania_Podzadanie3").Visible());
  EXPECT_EQ(Find(entries, "Nazwa zadania o zlecenie realizacji którego ubiega się Wnioskodawca: "), nullptr);
}

TEST_F(VerificationTest, EveryTaskIsVerifiedInTurnAndTheLastStaysSelected) {
  // A second task is added, and SelectJob switches the task that C reaches, so each task gets its
  // own title.
  document.AddJob();
  document.SelectJob(1, false);
  C("B1_TytulZadania").SetText("Drugie");
  document.SelectJob(0, false);
  C("B1_TytulZadania").SetText("Pierwsze");
  const auto entries = Run();
  // Verification leaves the last task selected.
  EXPECT_EQ(document.CurrentJob(), 1);
  std::vector<int> titleTasks, scheduleTasks;
  for (const VerificationEntry& entry : entries) {
    if (entry.Text == FieldPassed("Ulica") || entry.Text == FieldError("Ulica", "Pole nie zostało wypełnione!")) {
      // Part A entries carry VerifiedTask -1 rather than a task index.
      EXPECT_EQ(entry.VerifiedTask, -1);
      EXPECT_EQ(entry.Task, 0) << "part A is verified while the first task is shown";
    }
    if (entry.Text == FieldPassed("Tytuł zadania, ustalony (nadany) przez Wnioskodawcę")) titleTasks.push_back(entry.Task);
    if (entry.Text.find("Nie zostało dodane żadne pod-zadanie!") != std::string::npos) scheduleTasks.push_back(entry.Task);
  }
  EXPECT_EQ(titleTasks, (std::vector<int>{0, 1}));
  EXPECT_EQ(entries.back().VerifiedTask, 1);
  // The project schedule belongs to the application but is examined under every task: two tasks
  // without sub-tasks, twice.
  EXPECT_EQ(scheduleTasks, (std::vector<int>{0, 0, 1, 1}));
  // The form is otherwise empty, so the run fails.
  EXPECT_EQ(status, VerificationStatus::Failed);
}

TEST_F(VerificationTest, AFullyAndCorrectlyFilledApplicationPasses) {
  FillCorrectly();

  const auto entries = Run();
  for (const VerificationEntry& entry : entries) EXPECT_NE(entry.Kind, EntryKind::Error) << entry.Text;
  EXPECT_EQ(status, VerificationStatus::Passed);
  // ItemBegins is called once per entry, and the announced maximum works out to 67 + 60 + 4 = 131.
  EXPECT_EQ(observer.steps, static_cast<int>(entries.size()));
  EXPECT_EQ(observer.maximumSteps, 1 * (9 * 2 + 9 * 1 + 40) + 60 + 4);
}

TEST_F(VerificationTest, AnApplicationWithKnownGapsIsReportedAtExactlyTheseFields) {
  // Each gap is one field: an empty number, a registry number with a digit where the letter
  // belongs, payments one grosz above the 100,00 zł set by FillCorrectly, and a phone number with
  // a hyphen.
  FillCorrectly();
  C("A7_Numer").SetText("");
  C("A4_IdDorva").SetText("2201234A8");
  C("B9_WysSrotFinansBenefi").SetText("100,01 zł");
  C("B12_Miejscowosc2").SetText("");
  C("B12_Podpis2").SetText("(Nie dotyczy)");
  C("BZ5_Telefon").SetText("22-33");
  const std::set<std::string> gaps = {"A7_Numer", "A4_IdDorva", "B9_WysSrotFinansBenefi", "BZ5_Telefon"};
  std::set<std::string> withPartTwo = gaps;
  withPartTwo.insert({"B12_Miejscowosc2", "B12_Podpis2"});

  // With the not-applicable box unticked, the statement's second part is examined, so its empty
  // place and its not-applicable signature are reported too.
  C("B12_NieDotyczy").SetChecked(false);
  EXPECT_EQ(FieldsReported(), withPartTwo);
  C("B12_NieDotyczy").SetChecked(true);
  EXPECT_EQ(FieldsReported(), gaps) << "the statement's second part does not apply";
}

// A sub-task without any ticked month is reported by name, and ticking month 15 alone satisfies
// the schedule.
TEST_F(VerificationTest, ScheduleNamesTheSubTaskWithoutMonths) {
  document.AddAZ4SubJob(0);
  document.SetAZ4SubJobName(0, 0, "Warsztaty");
  auto entries = Run();
  EXPECT_NE(Find(entries, "Tabela \"Harmonogram\" nie została zweryfikowana jako poprawna.\r\nOpis błędu: Pod-zadanie "
                          "\"Warsztaty\": Żaden miesiąc nie został zaznaczony!"),
            nullptr);
  document.SetAZ4SubJobMonthChecked(0, 0, 15, true);
  entries = Run();
  EXPECT_NE(Find(entries, "Tabela \"Harmonogram\" spełnia wszystkie warunki"), nullptr);
}

}  // namespace
}  // namespace wzt

namespace wzt {
namespace {

// Codes 0 to 3 have their own texts, and any other code, such as 7, gets the unknown-code text.
TEST(VerificationStatusText, NamesEveryStatusAndAnUnknownCode) {
  EXPECT_EQ(VerificationStatusText(0), "Wniosek nie został jeszcze zweryfikowany.");
  EXPECT_EQ(VerificationStatusText(1), "Trwa weryfikacja...");
  EXPECT_EQ(VerificationStatusText(2), "Weryfikacja zakończona sukcesem.");
  EXPECT_EQ(VerificationStatusText(3), "Weryfikacja zakończona z błędami.");
  EXPECT_EQ(VerificationStatusText(7), "Nieznany kod statusu!");
}

}  // namespace
}  // namespace wzt
