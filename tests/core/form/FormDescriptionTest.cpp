// The declarative description of the form: what each field shows, how it is checked, and where
// it stands.
#include "core/text/TextCase.hpp"
#include "core/form/FormDescription.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wzt {
namespace {

// The names of the same fields on the five period sheets: "B9_...", then "B9R2_" to "B9R5_...".
std::vector<std::string> PerPeriod(const std::string& sheet, std::initializer_list<const char*> suffixes) {
  std::vector<std::string> names;
  // Builds five names per suffix, period by period, so the result holds 5 × the number of
  // suffixes; for example PerPeriod("B9", {"X"}) gives B9_X, B9R2_X, B9R3_X, B9R4_X, B9R5_X.
  for (int period = 1; period <= 5; ++period) {
    // Period 1 uses the bare sheet name and every later period inserts "R" and its number, which
    // is why "B9R1_..." is never produced.
    const std::string prefix = period == 1 ? sheet : sheet + "R" + std::to_string(period);
    // Suffixes vary fastest, so all fields of one period come before the next period's fields.
    for (const char* suffix : suffixes) names.push_back(prefix + "_" + suffix);
  }
  return names;
}

// Each row states what one field must look like; kind, section, exit check, key filter and length
// limit are compared for every row, while caption and note only when the row gives them.
TEST(FormDescription, RepresentativeFieldsHaveTheirKindPlaceCaptionAndChecks) {
  const struct {
    const char* name;
    ControlKind kind;
    const char* section;
    const char* caption;
    // std::nullopt here means the field must carry no exit check at all, not that the check is
    // ignored.
    std::optional<ValueKind> check;
    KeyFilter filter;
    // A value of 0 is what every field without a length limit carries, as the length-limit test
    // below counts only non-zero values.
    int maxLength;
    const char* note;  // nullptr: not looked at
  } cases[] = {
      {"W_DataKonkursu", ControlKind::Edit, "W_Chapter0", nullptr, ValueKind::Date, KeyFilter::Date, 0, nullptr},
      {"A1_PelnaNazwa", ControlKind::Memo, "A_Chapter1", "Pełna nazwa Wnioskodawcy", std::nullopt, KeyFilter::AnyText,
       0, nullptr},
      {"A1_KodPocztowy", ControlKind::Edit, "A_Chapter1", "Kod pocztowy", ValueKind::PostalCode, KeyFilter::PostalCode,
       6, nullptr},
      {"A1_Kierunkowy", ControlKind::Edit, "A_Chapter1", "Numer kierunkowy", ValueKind::Phone, KeyFilter::Phone, 8,
       nullptr},
      {"A1_NrFaxu", ControlKind::Edit, "A_Chapter1", "Numer faksu", ValueKind::Phone, KeyFilter::Phone, 15, nullptr},
      {"A1_Email", ControlKind::Edit, "A_Chapter1", "Adres Email", ValueKind::Email, KeyFilter::Email, 0, nullptr},
      {"A1_Homesite", ControlKind::Edit, "A_Chapter1", "Strona internetowa", ValueKind::WebAddress, KeyFilter::AnyText,
       0, nullptr},
      {"A1_Wojewodztwo", ControlKind::List, "A_Chapter1", "Województwo", std::nullopt, KeyFilter::AnyText, 0, nullptr},
      {"A2_Reprezentanci", ControlKind::ExtendedGrid, "A_Chapter2", "Osoby uprawnione do reprezentowania Wnioskodawcy",
       std::nullopt, KeyFilter::AnyText, 0, nullptr},
      {"A4_IdDorva", ControlKind::Edit, "A_Chapter4", "Numer identyfikacyjny DORVA", ValueKind::DorvaNo,
       KeyFilter::DorvaNo, 0, nullptr},
      {"A4_Zalega", ControlKind::RadioPanel, "A_Chapter4", "Czy Wnioskodawca zalega z wpłatami na rzecz DORVA?",
       std::nullopt, KeyFilter::AnyText, 0, nullptr},
      {"A4_Kwota", ControlKind::Edit, "A_Chapter4", "Kwota zaległości z tytułu wpłat", ValueKind::Cash,
       KeyFilter::Currency, 0, nullptr},
      {"A5_NrRejestru", ControlKind::Edit, "A_Chapter5", "Nr rejestru sądowego (KRS)", ValueKind::KRS, KeyFilter::KRS,
       0, nullptr},
      {"A5_REGON", ControlKind::Edit, "A_Chapter5", "REGON", ValueKind::REGON, KeyFilter::REGON, 0, nullptr},
      {"A5_NIP", ControlKind::Edit, "A_Chapter5", "Nr identyfikacyjny NIP", ValueKind::NIP, KeyFilter::NIP, 0, nullptr},
      {"A7_Numer", ControlKind::Edit, "A_Chapter7", "Numer wpisu do rejestru przedsiębiorców:", std::nullopt,
       KeyFilter::AnyText, 0, nullptr},
      {"A8_Data", ControlKind::Edit, "A_Chapter8",
       "Od kiedy Wnioskodawca prowadzi działalność na rzecz osób niepełnosprawnych", ValueKind::Date, KeyFilter::Date,
       0, nullptr},
      {"A9_TotalRozliczona", ControlKind::Edit, "A_Chapter9", nullptr, std::nullopt, KeyFilter::AnyText, 0, nullptr},
      {"A10_Statut", ControlKind::RadioPanel, "A_Chapter10", "2. Aktualny statut - opatrzony pieczęcią Sądu",
       std::nullopt, KeyFilter::AnyText, 0, nullptr},
      {"B1_ZakresTeryt", ControlKind::RadioPanel, "B_Chapter1", "Zakres terytorialny zadania ", std::nullopt,
       KeyFilter::AnyText, 0, nullptr},
      {"B1_Do", ControlKind::Edit, "B_Chapter1", "Termin realizacji zadania: zakończenie: ", ValueKind::Date,
       KeyFilter::Date, 0, nullptr},
      {"B1_NazwaZadania_Podzadanie2", ControlKind::CheckBox, "B_Chapter1", nullptr, std::nullopt, KeyFilter::AnyText, 0,
       nullptr},
      {"B3R5_3_5", ControlKind::Edit, "B_Chapter3", nullptr, std::nullopt, KeyFilter::PositiveInteger, 0, nullptr},
      {"B5_Opis", ControlKind::Memo, "B_Chapter5",
       "Opis spodziewanego przez Wnioskodawcę oddziaływania zadania:   ", std::nullopt, KeyFilter::AnyText, 0, nullptr},
      {"B9_LaczneKoszty", ControlKind::Edit, "B_Chapter9", "A. Łączna wysokość kosztów kwalifikowalnych: ",
       ValueKind::Cash, KeyFilter::Currency, 0, "(pole wypełniane automatycznie na podstawie załącznika nr 5.) "},
      {"B9R2_LaczneKoszty", ControlKind::Edit, "B_Chapter9", "A. Łączna wysokość kosztów kwalifikowalnych: ",
       ValueKind::Cash, KeyFilter::Currency, 0, "(pole wypełniane automatycznie) "},
      {"B9R4_KosztyInwest", ControlKind::Edit, "B_Chapter9", "C.2. Koszty inwestycyjne:", ValueKind::Cash,
       KeyFilter::Currency, 0, "(wypełnianie ręczne) "},
      {"B9_WysSrotFinansBenefi", ControlKind::Edit, "B_Chapter9",
       "W tym wpłaty i opłaty beneficjentów ostatecznych zadania:", ValueKind::Cash, KeyFilter::Currency, 0,
       "(wypełnianie ręczne) "},
      {"B12_NieDotyczy", ControlKind::CheckBox, "B_Chapter12",
       "Nie dotyczy (Wnioskodawca nie jest podatnikiem podatku VAT)", std::nullopt, KeyFilter::AnyText, 0, nullptr},
      {"B12_Data2", ControlKind::Edit, "B_Chapter12", "Oświadczenie, część 2: Data", ValueKind::Date, KeyFilter::Date,
       0, nullptr},
      {"AZ2_NIP", ControlKind::Edit, "AZ2_Chapter", "Oświadczenie: NIP", ValueKind::NIP, KeyFilter::NIP, 0, nullptr},
      {"AZ3_Miejscowosc", ControlKind::Edit, "AZ3_Chapter", "Oświadczenie: Miejscowość ", std::nullopt,
       KeyFilter::AnyText, 0, nullptr},
      {"AZ3_Rachunki", ControlKind::ExtendedGrid, "AZ3_Chapter", "Lista rachunków", std::nullopt, KeyFilter::AnyText, 0,
       nullptr},
      {"AZ4_Telefon", ControlKind::Edit, "AZ4_Chapter", "Harmonogram: Sporządził - telefon", ValueKind::Phone,
       KeyFilter::Phone, 0, nullptr},
      {"BZ4_Rok", ControlKind::List, "BZ4_Chapter", "Harmonogram: Rok ", std::nullopt, KeyFilter::AnyText, 0, nullptr},
      {"BZ4_Grid", ControlKind::StringGrid, "BZ4_Chapter", "Harmonogram", std::nullopt, KeyFilter::AnyText, 0, nullptr},
      {"BZ5_Podpis", ControlKind::Edit, "BZ5_Chapter", "Budżet: Podpisy", std::nullopt, KeyFilter::AnyText, 0, nullptr},
  };
  // The trace puts the field name into every failure message of the loop body, so one table row
  // can be told from another.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ControlSpec* control = FindControlSpec(c.name);
    // A missing field ends the whole test here, since an ASSERT returns from the test body and the
    // remaining rows are not checked.
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Kind, c.kind);
    EXPECT_EQ(control->Section, c.section);
    // Rows such as W_DataKonkursu and A9_TotalRozliczona pass nullptr and so accept any caption.
    if (c.caption) {
      EXPECT_EQ(control->VerificationCaption, c.caption);
    }
    // Compared as optionals, so a row with a check fails against a field without one and the other
    // way round.
    EXPECT_EQ(control->ExitCheck, c.check);
    EXPECT_EQ(control->Filter, c.filter);
    EXPECT_EQ(control->MaxLength, c.maxLength);
    if (c.note) {
      EXPECT_EQ(control->Note, c.note);
    }
  }
}

// Each check with its key filter goes to exactly the fields listed for it, and to no other field.
TEST(FormDescription, EveryCheckGoesToExactlyItsFields) {
  // Twelve money suffixes on five period sheets give 60 names; A4_Kwota, the only money field
  // outside part B9, makes 61, the count checked below.
  std::vector<std::string> money =
      PerPeriod("B9", {"CalkowityKoszt", "WkladWlasny", "LaczneKoszty", "WkladWlasny2", "WysSrotFinans",
                       "WysSrotFinansBenefi", "WartWkladuNiefinans", "WartWkladuNiefinansWolont", "WartWkladuRzecz",
                       "WnioskowanaKwota", "KosztyBiezace", "KosztyInwest"});
  money.push_back("A4_Kwota");
  // Each group pairs an exit check with the key filter its fields must use; the web address is the
  // one check paired with the plain text filter.
  const struct {
    ValueKind check;
    KeyFilter filter;
    std::vector<std::string> fields;
  } groups[] = {
      {ValueKind::NIP, KeyFilter::NIP, {"A5_NIP", "AZ2_NIP", "AZ3_NIP"}},
      {ValueKind::REGON, KeyFilter::REGON, {"A5_REGON"}},
      {ValueKind::KRS, KeyFilter::KRS, {"A5_NrRejestru"}},
      {ValueKind::DorvaNo, KeyFilter::DorvaNo, {"A4_IdDorva"}},
      {ValueKind::Cash, KeyFilter::Currency, money},
      {ValueKind::Date,
       KeyFilter::Date,
       {"W_DataKonkursu", "A8_Data", "A5_DataRejestru", "B1_Od", "B1_Do", "B12_Data1", "B12_Data2", "AZ2_Data",
        "AZ2_DataOsw", "AZ3_Data", "AZ3_DataOsw"}},
      {ValueKind::Phone,
       KeyFilter::Phone,
       {"A1_Kierunkowy", "A1_NrTelefonu", "A1_NrFaxu", "AZ4_Telefon", "BZ4_Telefon", "BZ5_Telefon"}},
      {ValueKind::Email, KeyFilter::Email, {"A1_Email"}},
      {ValueKind::WebAddress, KeyFilter::AnyText, {"A1_Homesite"}},
      {ValueKind::PostalCode, KeyFilter::PostalCode, {"A1_KodPocztowy"}},
  };
  // Collects every field named in a group, so the scan over all controls below can demand that
  // each remaining field has no check.
  std::set<std::string> checked;
  for (const auto& group : groups) {
    for (const std::string& name : group.fields) {
      SCOPED_TRACE(name);
      const ControlSpec* control = FindControlSpec(name);
      ASSERT_NE(control, nullptr);
      // Every checked field must be a single-line edit, whatever its check.
      EXPECT_EQ(control->Kind, ControlKind::Edit);
      EXPECT_EQ(control->ExitCheck, group.check);
      EXPECT_EQ(control->Filter, group.filter);
      checked.insert(name);
    }
  }
  // Guards the money list itself: a dropped or doubled suffix in the PerPeriod call changes this
  // count.
  EXPECT_EQ(money.size(), 61u);

  // Fifteen suffixes on the five B3 sheets give 75 count fields; these are the only unchecked
  // fields that filter keys as positive integers.
  const std::vector<std::string> counts =
      PerPeriod("B3", {"LiczbaOsob", "LiczbaInstytucji", "1_1", "1_2", "1_3", "1_4", "1_5", "2_2", "2_3", "2_4", "2_5",
                       "3_2", "3_3", "3_4", "3_5"});
  // A set removes duplicates, so a size of 75 also proves the suffix list names no field twice.
  const std::set<std::string> wholeNumbers(counts.begin(), counts.end());
  EXPECT_EQ(wholeNumbers.size(), 75u);
  for (const ControlSpec& control : FormControls()) {
    // Fields already checked by a group are skipped, so a field in both lists would be judged only
    // by its group.
    if (checked.count(control.Name)) continue;
    SCOPED_TRACE(control.Name);
    EXPECT_EQ(control.ExitCheck, std::nullopt);
    // An unchecked field gets the positive-integer filter exactly when it is one of the B3 counts,
    // and the plain text filter otherwise.
    EXPECT_EQ(control.Filter, wholeNumbers.count(control.Name) ? KeyFilter::PositiveInteger : KeyFilter::AnyText);
  }
}

// A date picker must stand beside a field exactly when its exit check is Date; the count must
// match the 11 names in the Date group above.
TEST(FormDescription, DatePickersStandBesideTheDateFieldsOnly) {
  int dateFields = 0;
  for (const ControlSpec& control : FormControls()) {
    // Comparing an optional with a value is false when the optional is empty, so fields without a
    // check count as non-date.
    const bool isDate = control.ExitCheck == ValueKind::Date;
    EXPECT_EQ(control.DatePicker, isDate) << control.Name;
    // The bool adds 1 for a date field and 0 otherwise.
    dateFields += isDate;
  }
  EXPECT_EQ(dateFields, 11);
}

// Map equality demands exactly these four names with these limits, so a limit on any other field,
// or a changed limit here, fails the test.
TEST(FormDescription, OnlyTheAddressFieldsHaveLengthLimits) {
  std::map<std::string, int> limited;
  for (const ControlSpec& control : FormControls())
    if (control.MaxLength != 0) limited[control.Name] = control.MaxLength;
  const std::map<std::string, int> expected = {
      {"A1_KodPocztowy", 6}, {"A1_Kierunkowy", 8}, {"A1_NrTelefonu", 15}, {"A1_NrFaxu", 15}};
  EXPECT_EQ(limited, expected);
}

// Where the window draws the headers and what they read.
TEST(FormDescription, SectionHeadersFollowThePagesWithTheirExactTitles) {
  // Maps the scroll box of each page from Introduction to BZ5, in enum order, to that page's
  // index; pages outside the range cannot host headers.
  std::map<std::string, int> pageOfScrollBox;
  for (const PageSpec& page : FormPages())
    if (page.Id >= Page::Introduction && page.Id <= Page::BZ5) pageOfScrollBox[page.ScrollBox] = PageIndex(page.Id);

  // Sections must come in non-decreasing page order, so a header listed after one on a later page
  // fails.
  int previousPage = 0;
  std::set<int> pagesWithHeaders;
  for (const SectionSpec& section : FormSections()) {
    SCOPED_TRACE(section.Name);
    // Every header must sit in one of the mapped scroll boxes; map keys are unique, so the count
    // is either 0 or 1.
    ASSERT_EQ(pageOfScrollBox.count(section.Container), 1u);
    const int page = pageOfScrollBox[section.Container];
    EXPECT_GE(page, previousPage);
    previousPage = page;
    pagesWithHeaders.insert(page);
    EXPECT_FALSE(section.Title.empty());
  }
  // Headers must be spread over exactly nine distinct pages.
  EXPECT_EQ(pagesWithHeaders.size(), 9u);

  // Titles are compared character for character, trailing spaces included, as the window shows
  // them.
  const std::map<std::string, std::string> titles = {
      {"W_Chapter1", "Pouczenie"},
      {"A_Chapter", "A: Dane i informacje o Wnioskodawcy"},
      {"A_Chapter4", "4. Informacje o realizacji obowiązku wpłat na rzecz DORVA"},
      {"A_Chapter9",
       "9. Informacja o korzystaniu ze środków DORVA (za okres ostatnich 3 lat, licząc od daty złożenia wniosku) "},
      {"A_Chapter10", "10. Załączniki (dokumenty) wymagane do wniosku"},
      {"B_Top_Chapter", "B: Informacje dotyczące zadań"},
      {"B_Chapter3",
       "3. Przewidywana liczba beneficjentów ostatecznych objętych wsparciem w\xC2\xA0ramach realizacji zadania"},
      {"B_Chapter12", "12. Oświadczenie"},
      {"AZ3_Chapter", "Oświadczenie o posiadaniu rachunku bankowego"},
      {"BZ5_Chapter", "Budżet zadania - kalkulacja wydatków kwalifikowalnych zadania"},
  };
  for (const auto& [name, title] : titles) {
    const auto section = std::find_if(FormSections().begin(), FormSections().end(),
                                      [&](const SectionSpec& s) { return s.Name == name; });
    // A title whose section is missing stops the test, since the dereference below would otherwise
    // be invalid.
    ASSERT_NE(section, FormSections().end()) << name;
    EXPECT_EQ(section->Title, title) << name;
  }
}

// Every control stands under a header of its own page, the controls of a page come in the order of
// its headers, and every numbered section of parts A and B holds at least one control.
TEST(FormDescription, ControlsStandUnderTheHeadersOfTheirPageInReadingOrder) {
  // position holds each section's index in the section list and containerOf its scroll box, both
  // looked up by section name.
  std::map<std::string, std::size_t> position;
  std::map<std::string, std::string> containerOf;
  for (std::size_t i = 0; i < FormSections().size(); ++i) {
    position[FormSections()[i].Name] = i;
    containerOf[FormSections()[i].Name] = FormSections()[i].Container;
  }
  // For each container, the section index of the last control seen there; operator[] starts a new
  // container at 0, so its first control always passes.
  std::map<std::string, std::size_t> lastPositionInContainer;
  std::set<std::string> sectionsWithControls;
  for (const ControlSpec& control : FormControls()) {
    SCOPED_TRACE(control.Name);
    // A control naming an unknown section ends the test, since the lookups below would insert
    // default entries.
    ASSERT_EQ(position.count(control.Section), 1u);
    // The control must sit in the same scroll box as its section's header, that is, on that
    // header's page.
    EXPECT_EQ(containerOf[control.Section], control.Container);
    // Within one container a control may not return to an earlier header: after a control under
    // the section at index 7, one under index 5 in the same container fails.
    EXPECT_GE(position[control.Section], lastPositionInContainer[control.Container]);
    lastPositionInContainer[control.Container] = position[control.Section];
    sectionsWithControls.insert(control.Section);
  }
  // Sections A_Chapter1 to A_Chapter10 and B_Chapter1 to B_Chapter12 must each hold at least one
  // control.
  for (int number = 1; number <= 10; ++number)
    EXPECT_TRUE(sectionsWithControls.count("A_Chapter" + std::to_string(number))) << number;
  for (int number = 1; number <= 12; ++number)
    EXPECT_TRUE(sectionsWithControls.count("B_Chapter" + std::to_string(number))) << number;
}

// The window finds its controls by name ignoring case: data controls, their answers, headers and
// scroll boxes must not clash.
TEST(FormDescription, NamesAreUniqueIgnoringCaseAndEveryControlHasACaption) {
  // Counts every name, folded to one letter case, across scroll boxes, section headers, controls
  // and radio buttons; each must occur once.
  std::map<std::string, int> uses;
  // Pages without a scroll box are skipped, as their empty names would otherwise clash with each
  // other.
  for (const PageSpec& page : FormPages())
    if (!page.ScrollBox.empty()) ++uses[FoldAsciiCase(page.ScrollBox)];
  for (const SectionSpec& section : FormSections()) ++uses[FoldAsciiCase(section.Name)];
  for (const ControlSpec& control : FormControls()) {
    ++uses[FoldAsciiCase(control.Name)];
    // Every control needs a non-empty Caption, which is separate from the VerificationCaption
    // compared in the first test.
    EXPECT_FALSE(control.Caption.empty()) << control.Name;
    // Radio buttons belong to radio panels only, and every radio panel has at least one.
    EXPECT_EQ(control.RadioButtons.empty(), control.Kind != ControlKind::RadioPanel) << control.Name;
    for (const RadioButtonSpec& button : control.RadioButtons) {
      ++uses[FoldAsciiCase(button.Name)];
      // rfind with start position 0 only matches at the front, so this is a starts-with test:
      // button names must begin with the panel name and "_".
      EXPECT_EQ(button.Name.rfind(control.Name + "_", 0), 0u) << button.Name;
    }
  }
  for (const auto& [name, count] : uses) EXPECT_EQ(count, 1) << name;
}

// Sort key of a lower-case Polish word: letters with diacritics follow their base letter.
std::vector<int> PolishSortKey(std::string_view word) {
  // The index in this table is the sort rank; "-" ranks first and each letter with a diacritic
  // directly follows its base letter, so "l" (15) comes before "ł" (16).
  static const std::vector<std::string> alphabet = {"-", "a", "ą", "b", "c", "ć", "d", "e", "ę", "f", "g", "h",
                                                    "i", "j", "k", "l", "ł", "m", "n", "ń", "o", "ó", "p", "q",
                                                    "r", "s", "ś", "t", "u", "v", "w", "x", "y", "z", "ź", "ż"};
  std::vector<int> key;
  while (!word.empty()) {
    // The first entry whose bytes start the rest of the word wins; substr clips at the word's end,
    // so a short remainder cannot match a longer letter.
    const auto letter = std::find_if(alphabet.begin(), alphabet.end(),
                                     [&](const std::string& l) { return word.substr(0, l.size()) == l; });
    // Any character outside the table, such as an upper-case letter, records a non-fatal failure
    // and returns the key built so far.
    if (letter == alphabet.end()) {
      ADD_FAILURE() << "not a lower-case Polish letter in " << word;
      return key;
    }
    key.push_back(static_cast<int>(letter - alphabet.begin()));
    // Skips the matched letter's bytes: one for ASCII, two for the UTF-8 Polish letters in the
    // table.
    word.remove_prefix(letter->size());
  }
  return key;
}

TEST(FormDescription, FixedListsHoldTheVoivodeshipsAndTheScheduleYears) {
  const ControlSpec* provinces = FindControlSpec("A1_Wojewodztwo");
  const ControlSpec* scheduleYear = FindControlSpec("BZ4_Rok");
  ASSERT_NE(provinces, nullptr);
  ASSERT_NE(scheduleYear, nullptr);
  const std::vector<std::string>& voivodeships = provinces->Items;
  // Keys compare element by element as vectors, so a strictly rising sequence proves the sixteen
  // names are in Polish order and distinct.
  ASSERT_EQ(voivodeships.size(), 16u);
  for (std::size_t i = 1; i < voivodeships.size(); ++i)
    EXPECT_LT(PolishSortKey(voivodeships[i - 1]), PolishSortKey(voivodeships[i])) << voivodeships[i];
  // These names exercise the diacritic letters and the hyphen in the sort key, and must all be
  // present.
  for (const char* name : {"łódzkie", "śląskie", "świętokrzyskie", "kujawsko-pomorskie", "warmińsko-mazurskie"})
    EXPECT_NE(std::find(voivodeships.begin(), voivodeships.end(), name), voivodeships.end()) << name;

  const std::vector<std::string>& years = scheduleYear->Items;
  ASSERT_EQ(years.size(), 22u);
  // Entry i must read 2009 + i, so the 22 years run consecutively from 2009 with no gaps.
  for (std::size_t i = 0; i < years.size(); ++i) EXPECT_EQ(years[i], std::to_string(2009 + static_cast<int>(i)));

  for (const ControlSpec& control : FormControls()) {
    // The two lists are skipped by address, which works only while FindControlSpec returns
    // pointers into the same list FormControls walks.
    if (&control == provinces || &control == scheduleYear) continue;
    EXPECT_TRUE(control.Items.empty()) << control.Name;
  }
}

}  // namespace
}  // namespace wzt
