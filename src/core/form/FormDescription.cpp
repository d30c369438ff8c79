/*
 * Describes the application form as data: its pages, the sections in each page's scroll box, every
 * control with its caption, checks and rules, and the links from attachment rows to their pages. A
 * FormBuilder collects ControlSpec entries in reading order as the Describe functions chain its
 * calls. DescribeControls then marks the fields the program computes. Each public accessor builds
 * its list once, on its first call, into a function-local static and hands out references to it.
 * The entries and the names that FindControlSpec indexes therefore stay in place for the life of
 * the program.
 */
#include "core/form/FormDescription.hpp"

#include "core/form/PeriodFields.hpp"
#include "core/text/Format.hpp"

#include <initializer_list>
#include <map>
#include <unordered_map>
#include <string_view>
#include <utility>

namespace wzt {
namespace {

using Buttons = std::initializer_list<std::pair<const char*, const char*>>;

// The key filter that goes with the check of a kind of value; web addresses, account numbers
// and percentages have no filter of their own.
KeyFilter FilterFor(ValueKind kind) {
  // Kinds without a filter of their own get free text. The return after the switch covers a value
  // outside the listed enumerators.
  switch (kind) {
    case ValueKind::NIP:
      return KeyFilter::NIP;
    case ValueKind::REGON:
      return KeyFilter::REGON;
    case ValueKind::KRS:
      return KeyFilter::KRS;
    case ValueKind::DorvaNo:
      return KeyFilter::DorvaNo;
    case ValueKind::Cash:
      return KeyFilter::Currency;
    case ValueKind::Date:
      return KeyFilter::Date;
    case ValueKind::Phone:
      return KeyFilter::Phone;
    case ValueKind::Email:
      return KeyFilter::Email;
    case ValueKind::PostalCode:
      return KeyFilter::PostalCode;
    case ValueKind::WebAddress:
    case ValueKind::IBAN:
    case ValueKind::Percent:
      return KeyFilter::AnyText;
  }
  return KeyFilter::AnyText;
}

// One field of a per-period sheet: the same field once per period, with the small remark beside
// it that tells how it is filled on the first sheet and on the later ones.
struct PeriodFieldSpec {
  // The field's own part of the control name, which PeriodField combines with the section and the
  // period.
  std::string suffix;
  std::string caption;
  // The remark shown beside the field on the first sheet; laterPeriodNote is the remark for every
  // later sheet.
  std::string firstPeriodNote;
  std::string laterPeriodNote;
  // Filled by the program (from the budget or as a sum), so read-only: on the first sheet, on the later ones.
  bool computedFirst = false;
  bool computedLater = false;
};

// Adds controls in reading order. The section and container setters hold for every control added
// after them; the other setters act on the controls of the last addition (one control, or all
// the fields of a per-period group).
struct FormBuilder {
  // Every control added so far, in the order the form is read. DescribeControls returns it once
  // the computed fields are marked.
  std::vector<ControlSpec> controls;
  // Copied into each control added after In or Under until they are called again, so a chain sets
  // them once per scroll box or section.
  std::string container;
  std::string section;
  // Index of the first control of the last addition. Each setter acts on the controls from here to
  // the end of controls.
  std::size_t groupStart = 0;

  // The scroll box for the controls that follow; it holds until the next In.
  FormBuilder& In(std::string scrollBox) {
    container = std::move(scrollBox);
    return *this;
  }
  FormBuilder& Under(std::string sectionHeader) {
    section = std::move(sectionHeader);
    return *this;
  }

  FormBuilder& Edit(const std::string& name, const std::string& caption) {
    return Added(ControlKind::Edit, name, caption);
  }
  FormBuilder& Memo(const std::string& name, const std::string& caption) {
    return Added(ControlKind::Memo, name, caption);
  }
  FormBuilder& List(const std::string& name, const std::string& caption) {
    return Added(ControlKind::List, name, caption);
  }
  FormBuilder& Label(const std::string& name, const std::string& caption) {
    return Added(ControlKind::Label, name, caption);
  }
  FormBuilder& CheckBox(const std::string& name, const std::string& caption) {
    return Added(ControlKind::CheckBox, name, caption);
  }
  FormBuilder& Grid(const std::string& name, const std::string& caption) {
    return Added(ControlKind::ExtendedGrid, name, caption);
  }
  // A plain grid also records its number of columns on the entry that Add returns.
  FormBuilder& PlainGrid(const std::string& name, const std::string& caption, int columns) {
    Add(ControlKind::StringGrid, name, caption).Columns = columns;
    return *this;
  }
  // A question with the buttons <name>_<suffix>, each storing its caption.
  FormBuilder& Radio(const std::string& name, std::string caption, Buttons buttons) {
    // Buttons are named from the question and their suffix, keep their answer text and keep the
    // order given. Example: A4_Zobowiazany with {"Tak","Tak"} gives the button A4_Zobowiazany_Tak
    // captioned "Tak".
    ControlSpec& entry = Add(ControlKind::RadioPanel, name, std::move(caption));
    for (const auto& [suffix, answer] : buttons) entry.RadioButtons.push_back({name + "_" + suffix, answer});
    return *this;
  }
  FormBuilder& YesNo(const std::string& name, std::string caption) {
    return Radio(name, std::move(caption), {{"Tak", "Tak"}, {"Nie", "Nie"}});
  }
  FormBuilder& YesNoNotApplicable(const std::string& name, std::string caption) {
    // ConditionalFields treats a dependent question's last button as its "Nie dotyczy" answer, so
    // this button has to stay last.
    return Radio(name, std::move(caption), {{"Tak", "Tak"}, {"Nie", "Nie"}, {"NieDotyczy", "Nie dotyczy"}});
  }
  FormBuilder& YesOnly(const std::string& name, std::string caption) {
    return Radio(name, std::move(caption), {{"Tak", "Tak"}});
  }

  // The same fields once per period: B3 or B9 for the first, B3R2... for the next ones.
  FormBuilder& PeriodEdits(const char* section, const std::vector<PeriodFieldSpec>& fields) {
    // Taken before the loop because every Add moves groupStart to its own control. Restoring it
    // afterwards lets the setters that follow reach the fields of every period. Controls come
    // period by period, each period with all its fields in the order given.
    const std::size_t start = controls.size();
    for (int period = 1; period <= kPeriodSheets; ++period)
      for (const PeriodFieldSpec& field : fields) {
        ControlSpec& entry = Add(ControlKind::Edit, PeriodField(section, period, field.suffix), field.caption);
        // Each field takes the remark and the read-only flag of its sheet, so one PeriodFieldSpec
        // can give a typed field on the first sheet and a computed one later.
        entry.Note = period == 1 ? field.firstPeriodNote : field.laterPeriodNote;
        entry.ReadOnly = period == 1 ? field.computedFirst : field.computedLater;
      }
    groupStart = start;
    return *this;
  }

  FormBuilder& Note(std::string text) {
    // The lambdas capture their arguments by reference. That works because ForGroup runs them at
    // once, before the setter returns.
    return ForGroup([&](ControlSpec& entry) { entry.Note = text; });
  }
  // The check run on leaving, with its key filter; a date field also gets its calendar button.
  FormBuilder& Checked(ValueKind kind) {
    // A later Filter call replaces this filter but keeps the exit check. The calendar flag is set
    // true for dates and false for every other kind, so it follows the last check applied.
    return ForGroup([&](ControlSpec& entry) {
      entry.ExitCheck = kind;
      entry.Filter = FilterFor(kind);
      entry.DatePicker = kind == ValueKind::Date;
    });
  }
  FormBuilder& Filter(KeyFilter filter) {
    return ForGroup([&](ControlSpec& entry) { entry.Filter = filter; });
  }
  // The maximum length a user can type, used for the postal code and the telephone fields of part
  // A.
  FormBuilder& Limit(int maxLength) {
    return ForGroup([&](ControlSpec& entry) { entry.MaxLength = maxLength; });
  }
  FormBuilder& ReadOnly() {
    return ForGroup([&](ControlSpec& entry) { entry.ReadOnly = true; });
  }
  FormBuilder& Items(const std::vector<std::string>& items) {
    return ForGroup([&](ControlSpec& entry) { entry.Items = items; });
  }
  // A free-text field that may grow tallest.
  FormBuilder& Large() {
    return ForGroup([&](ControlSpec& entry) { entry.LargeMemo = true; });
  }
  // The caption on screen where it says more than the verification list's name of the field.
  FormBuilder& ShownAs(std::string caption) {
    return ForGroup([&](ControlSpec& entry) { entry.Caption = caption; });
  }
  FormBuilder& AppliesWhen(std::string answer) {
    return ForGroup([&](ControlSpec& entry) { entry.AppliesWhen = answer; });
  }
  FormBuilder& EnabledWhen(std::string answer) {
    return ForGroup([&](ControlSpec& entry) { entry.EnabledWhen = answer; });
  }
  FormBuilder& BlocksWhileFilled(std::string answer) {
    return ForGroup([&](ControlSpec& entry) { entry.BlocksWhileFilled = answer; });
  }
  FormBuilder& EnabledUnless(std::string box) {
    return ForGroup([&](ControlSpec& entry) { entry.EnabledUnless = box; });
  }
  FormBuilder& AnswerableWhen(std::string answer) {
    return ForGroup([&](ControlSpec& entry) { entry.AnswerableWhen = answer; });
  }
  FormBuilder& WindowOnly() {
    return ForGroup([&](ControlSpec& entry) { entry.WindowOnly = true; });
  }
  FormBuilder& AlwaysTicked(std::string button) {
    return ForGroup([&](ControlSpec& entry) { entry.AlwaysTicked = button; });
  }
  FormBuilder& ListColumns(std::span<const ListTableColumn> columns) {
    return ForGroup([&](ControlSpec& entry) { entry.ListColumns = columns; });
  }

 private:
  // Fills the entry from the current container and section and makes it the whole of the last
  // addition. The reference it returns points into controls and holds only until the next
  // push_back, so callers use it at once.
  ControlSpec& Add(ControlKind kind, std::string name, std::string caption) {
    ControlSpec entry;
    entry.Name = std::move(name);
    entry.Kind = kind;
    entry.Container = container;
    entry.Section = section;
    entry.Caption = std::move(caption);
    // Copied before any ShownAs call. The verification list keeps the caption given here, and
    // ShownAs changes only the caption shown on screen.
    entry.VerificationCaption = entry.Caption;
    groupStart = controls.size();
    controls.push_back(std::move(entry));
    return controls.back();
  }
  FormBuilder& Added(ControlKind kind, const std::string& name, const std::string& caption) {
    Add(kind, name, caption);
    return *this;
  }
  template <typename Setter>
  FormBuilder& ForGroup(Setter set) {
    // Runs the setter on each control of the last addition: one control after a single add, or
    // every period's fields after PeriodEdits.
    for (std::size_t i = groupStart; i < controls.size(); ++i) set(controls[i]);
    return *this;
  }
};

// Columns of the list grids: heading, width, kind of cell and a flag, passed on through
// ListColumns. These arrays have static storage, so the spans stored on the entries stay valid.
constexpr ListTableColumn kRepresentatives[] = {
    {"Imię i nazwisko", 200, CellKind::Text, false},
    {"Funkcja", 200, CellKind::Text, false},
};
constexpr ListTableColumn kAuthorisedPersons[] = {
    {"Imię i nazwisko", 200, CellKind::Text, false},
    {"nr telefonu", 100, CellKind::Phone, false},
    {"e-mail", 150, CellKind::Email, false},
};
// The two money columns are summed into A9_TotalPrzyznana and A9_TotalRozliczona, as
// ComputedFields describes.
constexpr ListTableColumn kPastGrants[] = {
    {"Cel", 250, CellKind::Text, true},
    {"Numer umowy", 120, CellKind::Text, true},
    {"Data umowy", 95, CellKind::Date, false},
    {"Kwota przyznana", 95, CellKind::Cash, false},
    {"Termin Rozliczenia", 99, CellKind::Date, false},
    {"Kwota rozliczona", 95, CellKind::Cash, false},
};
constexpr ListTableColumn kBankAccounts[] = {
    {"Nazwa banku", 200, CellKind::Text, false},
    {"nr rachunku", 150, CellKind::IBAN, false},
    {"informacja o ewentualnych obciążeniach", 200, CellKind::Text, false},
};

// The sixteen voivodeships, in the order the A1_Wojewodztwo list shows them.
std::vector<std::string> Voivodeships() {
  return {"dolnośląskie",   "kujawsko-pomorskie",  "lubelskie",     "lubuskie",
          "łódzkie",        "małopolskie",         "mazowieckie",   "opolskie",
          "podkarpackie",   "podlaskie",           "pomorskie",     "śląskie",
          "świętokrzyskie", "warmińsko-mazurskie", "wielkopolskie", "zachodniopomorskie"};
}

// Every year from 2009 to 2030, both included: the 22 items of the BZ4_Rok list.
std::vector<std::string> ScheduleYears() {
  std::vector<std::string> years;
  for (int year = 2009; year <= 2030; ++year) years.push_back(std::to_string(year));
  return years;
}

// Section 3: the two counts, then the table of people by age group and degree of disability; the
// last column and row are sums. Adults have no column for the certificate of disability.
std::vector<PeriodFieldSpec> BeneficiaryFields() {
  // The two counts lead the list. Their captions keep the leading and trailing spaces they are
  // shown with, and neither count is a sum.
  std::vector<PeriodFieldSpec> fields = {{"LiczbaOsob", "liczba osób ", "", ""},
                                     {"LiczbaInstytucji", " i / lub instytucji ", "", ""}};
  const std::pair<const char*, const char*> rows[] = {
      {"1", "Dzieci i młodzież niepełnosprawna"}, {"2", "Dorosłe osoby niepełnosprawne"}, {"3", "Razem"}};
  const std::pair<const char*, const char*> columns[] = {{"1", "orzeczenie o niepełnosprawności"},
                                                         {"2", "znaczny"},
                                                         {"3", "umiarkowany"},
                                                         {"4", "lekki"},
                                                         {"5", "ogółem"}};
  // Row 1 keeps all five columns while rows 2 and 3 skip column 1, so the table has 5 + 4 + 4 = 13
  // cells and the list has 15 fields. A cell is a sum when it is in row 3 or column 5: "1_5" and
  // "3_2" are sums, "2_3" is not. A sum is read-only on every sheet.
  for (const auto& [row, people] : rows)
    for (const auto& [column, degree] : columns)
      if (std::string_view(row) == "1" || std::string_view(column) != "1") {
        const bool sum = std::string_view(row) == "3" || std::string_view(column) == "5";
        // Example: row "2" and column "3" give the suffix "2_3" and the caption "Dorosłe osoby
        // niepełnosprawne: umiarkowany".
        fields.push_back({FormatText("%s_%s", {row, column}), FormatText("%s: %s", {people, degree}), "", "", sum, sum});
      }
  return fields;
}

// Section 9: the financing of one period. On the first sheet most amounts come from the task's
// budget; on the later ones the user types the parts and the window adds up the totals.
std::vector<PeriodFieldSpec> FinancingFields() {
  // Remarks shared by the fields below. Some are joined after another remark, such as the
  // own-funds remark placed before the budget note.
  const std::string fromBudget = "(pole wypełniane automatycznie na podstawie załącznika nr 5.) ";
  const std::string shortAutomatic = "(wyp. autom. ) ";
  const std::string typed = "(wypełnianie ręczne) ";
  const std::string computed = "(pole wypełniane automatycznie) ";
  const std::string ownFundsRemark =
      "(środki wpłacone lub przyrzeczone  – z wyłączeniem środków pochodzących z\u00A0DORVA) ";
  const std::string volunteersRemark = "(stawkę wyższą niż 12 zł za godzinę pracy wolontariusza trzeba uzasadnić) ";
  const std::string inKindRemark =
      "(wkładem rzeczowym może być np. lokal, sprzęt lub materiały udostępnione na potrzeby zadania) ";
  // Flags: read-only on the first sheet (the budget fills it), read-only on the later ones (a sum).
  return {
      {std::string(kTotalCost),
       "Całkowita wartość zadania (koszty kwalifikowalne oraz koszty nie kwalifikujące się, zgodnie z zasadami "
       "zlecania realizacji zadań ze środków DORVA):",
       fromBudget, typed, true, false},
      {std::string(kOwnContribution), "Wkład własny Wnioskodawcy przeznaczony na realizację zadania:", fromBudget, typed,
       true, false},
      {std::string(kEligibleCosts), "A. Łączna wysokość kosztów kwalifikowalnych: ", fromBudget, computed, true, true},
      {std::string(kOwnEligibleContribution), "B. Wkład własny Wnioskodawcy przeznaczony na pokrycie części kosztów kwalifikowalnych",
       ownFundsRemark + fromBudget, ownFundsRemark + computed, true, true},
      {std::string(kFinancialContribution), "B.1. Wysokość środków finansowych:", shortAutomatic, typed, true, false},
      {std::string(kBeneficiaryPayments), "W tym wpłaty i opłaty beneficjentów ostatecznych zadania:", typed, typed},
      {std::string(kNonFinancialContribution), "B.2. Wartość wkładu niefinansowego:", shortAutomatic, "(wypełnianie autom.) ",
       true, true},
      {std::string(kVolunteerWork), "Wartość pracy wolontariuszy:", volunteersRemark + typed, volunteersRemark + typed},
      {std::string(kInKindContribution), "Wartość wkładu rzeczowego:", inKindRemark + typed, inKindRemark + typed},
      {std::string(kRequestedFunding), "C. Wnioskowana kwota dofinansowania ze środków DORVA:", fromBudget, computed, true,
       true},
      {std::string(kCurrentCosts), "C.1. Koszty bieżące:", shortAutomatic, typed, true, false},
      {std::string(kInvestmentCosts), "C.2. Koszty inwestycyjne:", shortAutomatic, typed, true, false},
  };
}

// The statements of attachments 2 and 3: place and date, the day the statement speaks of, the
// applicant, (for attachment 3 the bank accounts) and the signature.
void DescribeStatement(FormBuilder& form, const std::string& prefix) {
  // For prefix AZ2, name("Data") gives AZ2_Data. Both statements share this layout and differ only
  // by prefix.
  const auto name = [&](const char* field) { return prefix + "_" + field; };
  // Both dates get the date check, its filter and a calendar button. They share the verification
  // caption "Oświadczenie: Data" and differ only on screen, through ShownAs.
  form.In(prefix + "_ScrollBox")
      .Under(prefix + "_Chapter")
      .Edit(name("Miejscowosc"), "Oświadczenie: Miejscowość ")
      .ShownAs("Miejscowość sporządzenia oświadczenia")
      .Edit(name("DataOsw"), "Oświadczenie: Data")
      .ShownAs("Data sporządzenia oświadczenia")
      .Checked(ValueKind::Date)
      .Note("Data wpisywana obok miejscowości, u góry oświadczenia.")
      .Edit(name("Data"), "Oświadczenie: Data")
      .ShownAs("Oświadczam, iż na dzień")
      .Checked(ValueKind::Date)
      .Note("Dzień, na który składane jest oświadczenie („Oświadczam, iż na dzień …”).")
      .Edit(name("Nazwa"), "Oświadczenie: Nazwa")
      .ShownAs("Nazwa Wnioskodawcy")
      .Edit(name("Adres"), "Oświadczenie: Adres")
      .ShownAs("Adres Wnioskodawcy")
      .Edit(name("NIP"), "Oświadczenie: NIP")
      .ShownAs("NIP Wnioskodawcy")
      .Checked(ValueKind::NIP);
  // Only attachment 3 lists bank accounts. The grid goes before the signature, so the signature
  // stays the last control of both statements.
  if (prefix == "AZ3") form.Grid("AZ3_Rachunki", "Lista rachunków").ListColumns(kBankAccounts);
  // The chain restarts from form because of the conditional grid. In and Under still hold, so the
  // signature lands in the same scroll box and section.
  form.Edit(name("Podpis"), "Oświadczenie: Podpis").ShownAs("Podpis osób uprawnionych do reprezentowania Wnioskodawcy");
}

// Who prepared a schedule or budget, with a telephone number, and the signature.
void DescribeSignatures(FormBuilder& form, const std::string& prefix, const std::string& subject,
                        const char* signature) {
  // Adds three edits, <prefix>_Sporzadzil, _Telefon and _Podpis, in the current container and
  // section. Only the telephone is checked, and the signature's caption ends with the word passed
  // in.
  form.Edit(prefix + "_Sporzadzil", subject + ": Sporządził")
      .Edit(prefix + "_Telefon", subject + ": Sporządził - telefon")
      .Checked(ValueKind::Phone)
      .Edit(prefix + "_Podpis", subject + ": " + signature);
}

void DescribeIntroduction(FormBuilder& form) {
  // Both fields are read-only because ComputedFields names the program's configuration as their
  // source. The date also gets the date check and its calendar flag.
  form.In("W_ScrollBox")
      .Under("W_Chapter0")
      .Edit("W_NumerKonkursu", "Numer konkursu")
      .ReadOnly()
      .Edit("W_DataKonkursu", "Data ogłoszenia konkursu")
      .Checked(ValueKind::Date)
      .ReadOnly();
}

void DescribePartA(FormBuilder& form) {
  // The limits cap what can be typed: 6 characters for the postal code, 8 for the area code, 15
  // for the telephone and fax numbers.
  form.In("A_ScrollBox")
      .Under("A_Chapter1")
      .Memo("A1_PelnaNazwa", "Pełna nazwa Wnioskodawcy")
      .Edit("A1_Miejscowosc", "Miejscowość")
      .Edit("A1_Ulica", "Ulica")
      .Edit("A1_NrPosesji", "Numer posesji")
      .Edit("A1_KodPocztowy", "Kod pocztowy")
      .Checked(ValueKind::PostalCode)
      .Limit(6)
      .Edit("A1_Gmina", "Gmina")
      .Edit("A1_Powiat", "Powiat")
      .List("A1_Wojewodztwo", "Województwo")
      .Items(Voivodeships())
      .Edit("A1_Kierunkowy", "Numer kierunkowy")
      .Checked(ValueKind::Phone)
      .Limit(8)
      .Edit("A1_NrTelefonu", "Numer telefonu")
      .Checked(ValueKind::Phone)
      .Limit(15)
      .Edit("A1_NrFaxu", "Numer faksu")
      .Checked(ValueKind::Phone)
      .Limit(15)
      .Edit("A1_Email", "Adres Email")
      .Checked(ValueKind::Email)
      .Edit("A1_Homesite", "Strona internetowa")
      .Checked(ValueKind::WebAddress)
      .Note("Adres zaczyna się od „http://” lub „https://”.");

  // The two list grids take their columns from the tables above. Each Note lands on its own grid
  // because it directly follows that grid's addition.
  form.Under("A_Chapter2")
      .Grid("A2_Reprezentanci", "Osoby uprawnione do reprezentowania Wnioskodawcy")
      .ListColumns(kRepresentatives)
      .Note(
          "Imię i nazwisko oraz funkcja każdej osoby, która zgodnie z wpisem do rejestru lub statutem może "
          "reprezentować Wnioskodawcę i zaciągać w jego imieniu zobowiązania finansowe.")
      .Under("A_Chapter3")
      .Grid("A3_OsobyUpowaznione", "Osoby upoważnione do składania wyjaśnień dotyczących wniosku")
      .ListColumns(kAuthorisedPersons)
      .Note("Imię i nazwisko, numer telefonu i adres e-mail osób, które odpowiedzą na pytania dotyczące wniosku.");

  // A chain of rules: A4_Zalega can be answered only while A4_Zobowiazany_Tak is ticked, and
  // A4_Kwota applies only while A4_Zalega_Tak is ticked. Answering "Nie" to the first question
  // makes ConditionalFields tick "Nie dotyczy" for the second, and in the same pass the amount
  // stops applying. A4_Podstawa1 has no rule and stays open whatever the answer.
  form.Under("A_Chapter4")
      .YesNo("A4_Zobowiazany", "Czy Wnioskodawca jest zobowiązany do wpłat na rzecz DORVA?")
      .Edit("A4_IdDorva", "Numer identyfikacyjny DORVA")
      .Checked(ValueKind::DorvaNo)
      .AppliesWhen("A4_Zobowiazany_Tak")
      .Note("Dwie cyfry, litera, cztery cyfry, litera i cyfra, np. 22Q1234A8.")
      .Memo("A4_Podstawa1", "Podstawa zwolnienia z wpłat na rzecz DORVA")
      .YesNoNotApplicable("A4_Zalega", "Czy Wnioskodawca zalega z wpłatami na rzecz DORVA?")
      .AnswerableWhen("A4_Zobowiazany_Tak")
      .Edit("A4_Kwota", "Kwota zaległości z tytułu wpłat")
      .Checked(ValueKind::Cash)
      .AppliesWhen("A4_Zalega_Tak");

  // The same pattern for VAT. The exemption basis applies on A5_JestPodatnikiem_Nie. On "Tak",
  // A5_JestNieupraw opens, and its own "Tak" makes A5_PodstawaNieObniz apply.
  form.Under("A_Chapter5")
      .Memo("A5_Status", "Status prawny")
      .Edit("A5_NrRejestru", "Nr rejestru sądowego (KRS)")
      .Checked(ValueKind::KRS)
      .Edit("A5_DataRejestru", "Data wpisu do rejestru sądowego")
      .Checked(ValueKind::Date)
      .Edit("A5_Organ", "Organ założycielski")
      .Edit("A5_REGON", "REGON")
      .Checked(ValueKind::REGON)
      .Edit("A5_NIP", "Nr identyfikacyjny NIP")
      .Checked(ValueKind::NIP)
      .YesNo("A5_ZawieraZapis", "Czy statut Wnioskodawcy zawiera zapis o działalności na rzecz osób niepełnosprawnych")
      .YesNo("A5_JestOrgPub", "Czy Wnioskodawca jest organizacją pożytku publicznego")
      .YesNo("A5_JestPodatnikiem", "Czy Wnioskodawca jest podatnikiem podatku VAT")
      .Memo("A5_PodstawaZw",
            "Jeżeli Wnioskodawca nie jest podatnikiem podatku VAT należy podać podstawę prawną zwolnienia z "
            "podatku VAT")
      .AppliesWhen("A5_JestPodatnikiem_Nie")
      .YesNoNotApplicable("A5_JestNieupraw",
                          "Wnioskodawca jest podatnikiem podatku VAT, lecz nie jest uprawniony do obniżenia kwoty "
                          "podatku")
      .AnswerableWhen("A5_JestPodatnikiem_Tak")
      .Memo("A5_PodstawaNieObniz", "Podstawa prawna obniżenia kwoty podatku VAT")
      .AppliesWhen("A5_JestNieupraw_Tak");

  // A8_Data and A8_Opis each carry their own AppliesWhen, because a setter reaches only the
  // control just added. Both depend on A8_Prowadzi_Tak.
  form.Under("A_Chapter6")
      .Memo("A6_Nieodplatna", "Działalność nieodpłatna")
      .Large()
      .Memo("A6_Odplatna", "Działalność odpłatna")
      .Large()
      .Under("A_Chapter7")
      .Edit("A7_Numer", "Numer wpisu do rejestru przedsiębiorców:")
      .Memo("A7_Przedmiot", "Przedmiot działalności gospodarczej:")
      .Large()
      .Under("A_Chapter8")
      .YesNo("A8_Prowadzi", "Czy Wnioskodawca prowadzi działalność rehabilitacyjną na rzecz osób niepełnosprawnych")
      .Edit("A8_Data", "Od kiedy Wnioskodawca prowadzi działalność na rzecz osób niepełnosprawnych")
      .Checked(ValueKind::Date)
      .AppliesWhen("A8_Prowadzi_Tak")
      .Memo("A8_Opis", "Krótki opis działań zrealizowanych przez Wnioskodawcę na rzecz osób niepełnosprawnych")
      .Large()
      .AppliesWhen("A8_Prowadzi_Tak");

  // The two totals are read-only sums of the table's money columns, kept by the table itself.
  form.Under("A_Chapter9")
      .YesNo("A9_CzyKorzystal", "Czy Wnioskodawca korzystał ze środków DORVA")
      .Grid("A9_InfoOKorzystaniu", "Informacja o korzystaniu ze środków DORVA")
      .ListColumns(kPastGrants)
      .EnabledWhen("A9_CzyKorzystal_Tak")
      .BlocksWhileFilled("A9_CzyKorzystal_Nie")
      .Edit("A9_TotalPrzyznana", "Razem kwota przyznana")
      .Note("Suma kolumny „Kwota przyznana”, liczona automatycznie.")
      .ReadOnly()
      .Edit("A9_TotalRozliczona", "Razem kwota rozliczona")
      .Note("Suma kolumny „Kwota rozliczona”, liczona automatycznie.")
      .ReadOnly();

  // Rows 4 and 5 are fixed: AlwaysTicked makes ConditionalFields keep their single "Tak" ticked
  // and enabled, and they are flagged WindowOnly. The other YesOnly rows also have one button but
  // no fixed answer.
  form.Under("A_Chapter10")
      .YesOnly("A10_Wypis", "1. Aktualny wypis z rejestru sądowego")
      .YesOnly("A10_Statut", "2. Aktualny statut - opatrzony pieczęcią Sądu")
      .YesNo("A10_Pelno", "3. Pełnomocnictwo")
      // Statements 4 and 5 are attachments of their own, always enclosed: their rows lead to them.
      .YesOnly("A10_OswONieposiadaniu", "4. Oświadczenie o nieposiadaniu wymagalnych zobowiązań ")
      .WindowOnly()
      .AlwaysTicked("A10_OswONieposiadaniu_Tak")
      .YesOnly("A10_OswOPosiadaniuRachunku", "5. Oświadczenie o posiadaniu rachunku bankowego ")
      .WindowOnly()
      .AlwaysTicked("A10_OswOPosiadaniuRachunku_Tak")
      .YesNo("A10_Umowa", "6. Umowa partnerska (lub porozumienie)")
      .YesOnly("A10_OpisPID", "7. Opis Indywidualnych Planów Działań")
      .YesOnly("A10_SchematPID", "8. Schemat Indywidualnych Planów Działań");
}

// Describes part B for one task on the B_ScrollBox page, one of the task containers. The task's
// schedule and budget pages follow in DescribeAttachments.
void DescribeTask(FormBuilder& form) {
  // The task names come from the task list and the periods from the configuration: the window
  // fills both lists at start-up, so their items stay empty here. The sub-task boxes take the
  // texts of the chosen task's sub-tasks as their captions.
  form.In("B_ScrollBox")
      .Under("B_Chapter1")
      .List("B1_NazwaZadania", "Nazwa zadania o zlecenie realizacji którego ubiega się Wnioskodawca")
      .Label("B1_NazwaZadania_Opis", "Opis wybranego rodzaju zadania")
      .CheckBox("B1_NazwaZadania_Podzadanie1", "Podzadanie 1")
      .CheckBox("B1_NazwaZadania_Podzadanie2", "Podzadanie 2")
      .CheckBox("B1_NazwaZadania_Podzadanie3", "Podzadanie 3")
      .Edit("B1_TytulZadania", "Tytuł zadania, ustalony (nadany) przez Wnioskodawcę")
      .Radio("B1_ZakresTeryt", "Zakres terytorialny zadania ",
             {{"Ponad", "ponadregionalne"}, {"Reg", "regionalne "}, {"Lok", "lokalne  "}})
      .Memo("B1_CelZadania", "Cel zadania")
      .Large()
      .Memo("B1_OpisZadania", "Opis zadania")
      .Large()
      .Memo("B1_DoborInstrum",
            "Dobór instrumentów służących realizacji zadania oraz wybór rodzaju udzielonego wsparcia")
      .Large()
      .Memo("B1_Miejsca", "Planowane miejsce lub miejsca realizacji zadania")
      .Large()
      // Every task is continuous: the other two characters cannot be chosen.
      .Radio("B1_CharakterZad", "Charakter zadania",
             {{"ciagly", "ciągły "}, {"cykliczny", "cykliczny"}, {"jednorazowy", "jednorazowy"}})
      .WindowOnly()
      .AlwaysTicked("B1_CharakterZad_ciagly")
      .List("B1_IleLat", "Na ile lat to zadanie zostało zaplanowane:")
      .Edit("B1_Od", "Termin realizacji zadania: rozpoczęcie: ")
      .Checked(ValueKind::Date)
      .Edit("B1_Do", "Termin realizacji zadania: zakończenie: ")
      .Checked(ValueKind::Date)
      .Radio("B1_RealizWRamach", "Zadanie realizowane jest w ramach działalności :",
             {{"Nieodpl", "nieodpłatnej "}, {"Odplat", "odpłatnej  "}});

  // PeriodEdits makes each period's fields the last addition, so the Filter after B3 and the cash
  // check after B9 reach every sheet of their section. The B9 fields end with the currency filter,
  // and the B3 fields with the positive-integer filter.
  form.Under("B_Chapter2")
      .Memo("B2_Beneficjenci", "Beneficjenci ostateczni zadania")
      .Large()
      .Memo("B2_NalezyWykazac", "Należy wykazać, iż zakładana liczba beneficjentów ostatecznych...")
      .Large()
      .Under("B_Chapter3")
      .PeriodEdits("B3", BeneficiaryFields())
      .Filter(KeyFilter::PositiveInteger)
      .Under("B_Chapter4")
      .Memo("B4_Rezultaty", "Jakie są zakładane rezultaty zadania, oraz jak rezultaty te będą badane.")
      .Large()
      .Under("B_Chapter5")
      .Memo("B5_Bazowe", "Wskaźniki bazowe")
      .Large()
      .Memo("B5_Wkladu", "Wskaźniki wkładu ")
      .Large()
      .Memo("B5_Produktu", "Wskaźniki produktu")
      .Large()
      .Memo("B5_Rezultatu", "Wskaźniki rezultatu")
      .Large()
      .Memo("B5_Opis", "Opis spodziewanego przez Wnioskodawcę oddziaływania zadania:   ")
      .Large()
      .Under("B_Chapter6")
      .Memo("B6_Kadry", "Posiadane zasoby kadrowe wskazujące na możliwość realizacji zadania")
      .Large()
      .Memo("B6_Lokale", "Posiadane zasoby lokalowe, rzeczowe i techniczne wskazujące na możliwość realizacji zadania")
      .Large()
      .Memo("B6_Doswiadczenie",
            "Doświadczenie Wnioskodawcy (Partnera/Partnerów) przy realizacji zadań o podobnej tematyce")
      .Large()
      .Under("B_Chapter7")
      .Memo("B7_NazwaAdres", "Nazwa i adres Partnera")
      .Large()
      .Memo("B7_Opis", "Opis zakresu odpowiedzialności Partnera:")
      .Large()
      .Under("B_Chapter8")
      .YesNo("B8_Udzial", "Udział wykonawców zewnętrznych w realizacji zadania")
      .Memo("B8_Opis", "Zakres udziału wykonawców zewnętrznych w realizacji zadania")
      .Large()
      .AppliesWhen("B8_Udzial_Tak")
      .Under("B_Chapter9")
      .PeriodEdits("B9", FinancingFields())
      .Checked(ValueKind::Cash)
      .Under("B_Chapter10")
      .YesNo("B10_Powiazane",
             "Czy występują powiązania zadania, z innymi zadaniami/projektami finansowanymi ze środków DORVA")
      .Memo("B10_Opis", "Opis powiązań zadania z innymi zadaniami/projektami finansowanymi ze środków DORVA")
      .Large()
      .AppliesWhen("B10_Powiazane_Tak")
      .Under("B_Chapter11")
      // The schedule and the budget are attachments of their own, always enclosed: their rows lead
      // to them.
      .YesOnly("B11_Harmonogram", "1. Harmonogram realizacji projektu")
      .WindowOnly()
      .AlwaysTicked("B11_Harmonogram_Tak")
      .YesOnly("B11_Budzet", "2. Budżet zadania")
      .WindowOnly()
      .AlwaysTicked("B11_Budzet_Tak")
      .YesOnly("B11_Uzasadnienie", "3. Uzasadnienie konieczności poniesienia określonych nakładów")
      .YesNo("B11_DokumentacjaTech", "4. Dokumentacja techniczna")
      .YesNo("B11_KwotaWnioskowana", "5. Kwota wnioskowana ze środków DORVA")
      .YesNo("B11_Inne", "6. Inne dokumenty, wymagane zgodnie z ogłoszeniem o konkursie");

  // The three part-2 fields are enabled unless B12_NieDotyczy is ticked. The rule is repeated
  // after each field because a setter reaches only the last addition. Part 1 has no such rule.
  form.Under("B_Chapter12")
      .YesNo("B12_Pt4", "Punkt 4 oświadczenia")
      .Note("„Tak”: planowane jest pobieranie; „Nie”: nie jest planowane pobieranie.")
      .YesNo("B12_Pt7", "Punkt 7 oświadczenia")
      .Note("„Tak”: posiada wymagalne zobowiązania; „Nie”: nie posiada wymagalnych zobowiązań.")
      .Edit("B12_Miejscowosc1", "Oświadczenie, część 1: Miejscowość ")
      .Edit("B12_Data1", "Oświadczenie, część 1: Data")
      .Checked(ValueKind::Date)
      .Edit("B12_Podpis1", "Oświadczenie, część 1: Podpis")
      .CheckBox("B12_NieDotyczy", "Nie dotyczy (Wnioskodawca nie jest podatnikiem podatku VAT)")
      .Edit("B12_Miejscowosc2", "Oświadczenie, część 2: Miejscowość ")
      .EnabledUnless("B12_NieDotyczy")
      .Edit("B12_Data2", "Oświadczenie, część 2: Data")
      .Checked(ValueKind::Date)
      .EnabledUnless("B12_NieDotyczy")
      .Edit("B12_Podpis2", "Oświadczenie, część 2: Podpis")
      .EnabledUnless("B12_NieDotyczy");
}

// The attachment pages in reading order: statements 2 and 3, the project schedule, then the task
// schedule and the task budget, each in its own scroll box.
void DescribeAttachments(FormBuilder& form) {
  DescribeStatement(form, "AZ2");
  DescribeStatement(form, "AZ3");

  // The project schedule is kept as the tasks' sub-tasks and their months, not as a table.
  form.In("AZ4_ScrollBox").Under("AZ4_Chapter").Grid("AZ4_Grid", "Harmonogram").WindowOnly();
  // The project schedule's grid is flagged WindowOnly, and its signature fields follow in the same
  // scroll box.
  DescribeSignatures(form, "AZ4", "Harmonogram", "Podpis");

  // The task schedule: a year chosen from ScheduleYears and a plain grid of 13 columns.
  form.In("BZ4_ScrollBox")
      .Under("BZ4_Chapter")
      .Label("BZ4_NazwaZadania", "Zadanie")
      .List("BZ4_Rok", "Harmonogram: Rok ")
      .Items(ScheduleYears())
      .PlainGrid("BZ4_Grid", "Harmonogram", 13);
  DescribeSignatures(form, "BZ4", "Harmonogram", "Podpis");

  // The task budget has two extended grids, the budget and its summary of costs, with no column
  // list set through ListColumns.
  form.In("BZ5_ScrollBox")
      .Under("BZ5_Chapter")
      .Label("BZ5_NazwaZadania", "Zadanie")
      .Grid("BZ5_Grid", "Budżet")
      .Grid("BZ5_GridSmall", "Podsumowanie kosztów zadania");
  // The budget's signature caption ends with "Podpisy", while the two schedules use "Podpis".
  DescribeSignatures(form, "BZ5", "Budżet", "Podpisy");
}

// The fields the program fills in; per-period fields once per period.
std::map<std::string, std::string> ComputedFields() {
  // Keys are control names and values say where each computed value comes from. DescribeControls
  // copies them into ComputedBy, and a key that matches no control is never used.
  std::map<std::string, std::string> computed = {
      {"W_NumerKonkursu", "numer konkursu z konfiguracji programu"},
      {"W_DataKonkursu", "data ogłoszenia konkursu z konfiguracji programu"},
      {"A9_TotalPrzyznana", "suma kolumny „Kwota przyznana” tabeli A9_InfoOKorzystaniu"},
      {"A9_TotalRozliczona", "suma kolumny „Kwota rozliczona” tabeli A9_InfoOKorzystaniu"},
  };
  // The six sum cells of the beneficiary table, the same ones BeneficiaryFields marks as sums: row
  // 3 and column 5.
  const std::pair<const char*, const char*> beneficiarySums[] = {
      {"1_5", "suma wiersza „Dzieci i młodzież niepełnosprawna” tabeli beneficjentów"},
      {"2_5", "suma wiersza „Dorosłe osoby niepełnosprawne” tabeli beneficjentów"},
      {"3_2", "suma kolumny „znaczny” tabeli beneficjentów"},
      {"3_3", "suma kolumny „umiarkowany” tabeli beneficjentów"},
      {"3_4", "suma kolumny „lekki” tabeli beneficjentów"},
      {"3_5", "suma kolumny „ogółem” tabeli beneficjentów"},
  };
  const std::string fromBudget = "budżet zadania (załącznik nr 5), z którego program przenosi tę kwotę";
  // Nine suffixes, as many as the financing fields that FinancingFields marks read-only on the
  // first sheet.
  const char* firstPeriodFromBudget[] = {"CalkowityKoszt", "WkladWlasny",      "LaczneKoszty",
                                         "WkladWlasny2",   "WysSrotFinans",    "WartWkladuNiefinans",
                                         "WnioskowanaKwota", "KosztyBiezace", "KosztyInwest"};
  // On later sheets only four totals are computed, each from fields typed on that sheet: B.2 from
  // volunteers and in-kind, B from B.1 and B.2, C from C.1 and C.2, A from B and C.
  const std::pair<const char*, const char*> laterPeriodTotals[] = {
      {"WartWkladuNiefinans", "suma B.2 = wartość pracy wolontariuszy + wartość wkładu rzeczowego"},
      {"WkladWlasny2", "suma B = B.1 + B.2"},
      {"WnioskowanaKwota", "suma C = C.1 + C.2"},
      {"LaczneKoszty", "suma A = B + C"},
  };
  // Each of periods 1 to 5 gets its six beneficiary sums and its financing entries.
  for (int period = 1; period <= 5; ++period) {
    const auto field = [&](const char* section, const char* suffix) {
      // Example: for the suffix LaczneKoszty, period 1 gives B9_LaczneKoszty and period 3 gives
      // B9R3_LaczneKoszty.
      return (period == 1 ? std::string(section) : FormatText("%sR%d", {section, period})) + "_" + suffix;
    };
    for (const auto& [suffix, what] : beneficiarySums) computed[field("B3", suffix)] = what;
    // The first sheet names the budget as the source and later sheets name the sums, so
    // B9_LaczneKoszty and B9R2_LaczneKoszty get different descriptions.
    if (period == 1)
      for (const char* suffix : firstPeriodFromBudget) computed[field("B9", suffix)] = fromBudget;
    else
      for (const auto& [suffix, what] : laterPeriodTotals) computed[field("B9", suffix)] = what;
  }
  return computed;
}

// The describers run in reading order, and the controls vector keeps that order.
std::vector<ControlSpec> DescribeControls() {
  FormBuilder form;
  DescribeIntroduction(form);
  DescribePartA(form);
  DescribeTask(form);
  DescribeAttachments(form);
  const std::map<std::string, std::string> computed = ComputedFields();
  // Only a control whose name exactly matches a key gets ComputedBy; std::map compares case by
  // case, with no folding.
  for (ControlSpec& entry : form.controls)
    if (auto found = computed.find(entry.Name); found != computed.end()) entry.ComputedBy = found->second;
  return form.controls;
}

using Headers = std::initializer_list<std::pair<const char*, const char*>>;

// The text of the "Wstęp" section, set in DescribeSections.
const char* const kIntroduction =
    "Ten program służy do przygotowania wniosku o dofinansowanie zadań ze środków DORVA. Wniosek składa się "
    "z części A (dane i informacje o Wnioskodawcy), części B (wypełnianej osobno dla każdego zadania) "
    "oraz załączników: oświadczeń, harmonogramu i budżetu każdego zadania.\n";

// The text of the "Pouczenie" section, set in DescribeSections.
const char* const kInstructions =
    "1. Wypełnij wszystkie pola wniosku. Puste pola są podświetlone na czerwono, a pole, w którym stoi "
    "kursor, na żółto.\n"
    "2. Program sprawdza każde pole w trakcie pisania i po jego opuszczeniu. Gdy wartość jest błędna, nad "
    "formularzem pojawia się powiadomienie; kliknięcie w nie prowadzi prosto do pola.\n"
    "3. Jeżeli pole nie dotyczy Wnioskodawcy, wpisz w nie „(Nie dotyczy)” – najprościej skrótem Ctrl+N.\n"
    "4. Kwoty wpisuj w złotych, z groszami po przecinku (np. 1234,50). Daty wpisuj w postaci "
    "RRRR-MM-DD albo wybierz z kalendarza przyciskiem „...” obok pola.\n"
    "5. Zapisuj wniosek często (Ctrl+S). W pliku wniosku zapisana jest suma kontrolna; ta sama suma jest "
    "drukowana w stopce każdej strony, dzięki czemu wydruk można porównać z plikiem. Po każdej zmianie "
    "wniosek trzeba więc zapisać i wydrukować ponownie.\n"
    "6. Przed wydrukiem uruchom „Weryfikację”. Program wskaże wszystkie pola do poprawienia; drukować można "
    "tylko wniosek, który przeszedł weryfikację.\n"
    "7. Wydrukowany wniosek podpisują osoby uprawnione do reprezentowania Wnioskodawcy (część A, punkt 2). "
    "Dołącz do niego dokumenty wymienione w części A, punkt 10, oraz w części B, punkt 11.\n"
    "8. Drzewo po lewej stronie prowadzi do każdej części wniosku; klawisz F6 przenosi do niego kursor. "
    "W tabelach klawisz Tab przechodzi do następnej komórki, a Ctrl+Tab do następnego pola.\n";

// Each page call turns its headers into sections that carry the scroll box, the header name, the
// title and an empty text.
std::vector<SectionSpec> DescribeSections() {
  std::vector<SectionSpec> sections;
  const auto page = [&](const char* scrollBox, Headers headers) {
    for (const auto& [name, title] : headers) sections.push_back({name, scrollBox, title, ""});
  };
  page("W_ScrollBox", {{"W_Chapter", "Wstęp"}, {"W_Chapter0", "Wniosek"}, {"W_Chapter1", "Pouczenie"}});
  // Indices 0 and 2 are W_Chapter and W_Chapter1 only because the introduction page is added
  // first. A page added before it would move these texts onto other sections.
  sections[0].Text = kIntroduction;
  sections[2].Text = kInstructions;
  page("A_ScrollBox",
       {{"A_Chapter", "A: Dane i informacje o Wnioskodawcy"},
        {"A_Chapter1", "1. Nazwa i adres Wnioskodawcy"},
        {"A_Chapter2", "2. Osoby uprawnione do reprezentowania Wnioskodawcy i zaciągania zobowiązań finansowych"},
        {"A_Chapter3", "3. Osoby upoważnione do składania wyjaśnień dotyczących wniosku"},
        {"A_Chapter4", "4. Informacje o realizacji obowiązku wpłat na rzecz DORVA"},
        {"A_Chapter5", "5. Informacje o Wnioskodawcy"},
        {"A_Chapter6", "6. Przedmiot działalności statutowej"},
        {"A_Chapter7", "7. Przedmiot działalności gospodarczej"},
        {"A_Chapter8", "8. Informacje o prowadzonej przez Wnioskodawcę działalności na rzecz osób niepełnosprawnych"},
        {"A_Chapter9",
         "9. Informacja o korzystaniu ze środków DORVA (za okres ostatnich 3 lat, licząc od daty złożenia wniosku) "},
        {"A_Chapter10", "10. Załączniki (dokumenty) wymagane do wniosku"}});
  page("B_Top_ScrollBox", {{"B_Top_Chapter", "B: Informacje dotyczące zadań"}});
  page("B_ScrollBox",
       {{"B_Chapter", "B: Informacje dotyczące zadania"},
        {"B_Chapter1", "1. Opis zadania"},
        {"B_Chapter2", "2. Beneficjenci ostateczni zadania"},
        {"B_Chapter3",
         "3. Przewidywana liczba beneficjentów ostatecznych objętych wsparciem w\u00A0ramach realizacji zadania"},
        {"B_Chapter4", "4. Zakładane rezultaty zadania"},
        {"B_Chapter5", "5. Wskaźniki ewaluacji"},
        {"B_Chapter6", "6. Informacje o możliwościach wykonania zadania"},
        {"B_Chapter7", "7. Udział Partnerów w realizacji zadania"},
        {"B_Chapter8", "8. Udział wykonawców zewnętrznych w realizacji zadania"},
        {"B_Chapter9", "9. Budżet zadania"},
        {"B_Chapter10", "10. Informacje uzupełniające"},
        {"B_Chapter11", "11. Załączniki (dokumenty) wymagane do wniosku"},
        {"B_Chapter12", "12. Oświadczenie"}});
  // Each attachment page has a single section, named after its scroll box's prefix.
  page("AZ2_ScrollBox", {{"AZ2_Chapter", "Oświadczenie o nieposiadaniu wymagalnych zobowiązań"}});
  page("AZ3_ScrollBox", {{"AZ3_Chapter", "Oświadczenie o posiadaniu rachunku bankowego"}});
  page("AZ4_ScrollBox", {{"AZ4_Chapter", "Harmonogram Realizacji Projektu"}});
  page("BZ4_ScrollBox", {{"BZ4_Chapter", "Harmonogram realizacji zadania"}});
  page("BZ5_ScrollBox", {{"BZ5_Chapter", "Budżet zadania - kalkulacja wydatków kwalifikowalnych zadania"}});
  return sections;
}

}  // namespace

// One entry per page with its name, its scroll box and, for attachment pages, a title and a
// further name. The welcome page has no scroll box.
const std::vector<PageSpec>& FormPages() {
  static const std::vector<PageSpec> pages = {
      {Page::Welcome, "DorvaLogo", "", {}},
      {Page::Introduction, "Wstep", "W_ScrollBox", {}},
      {Page::PartA, "DaneWnioskodawcy", "A_ScrollBox", {}},
      {Page::Tasks, "Zadania", "B_Top_ScrollBox", {}},
      {Page::Task, "JednoZadanie", "B_ScrollBox", {}},
      {Page::AZ2, "Zalacznik2", "AZ2_ScrollBox",
       {"Oświadczenie o nieposiadaniu wymagalnych zobowiązań", "A_OswONieposWymZobow"}},
      {Page::AZ3, "Zalacznik3", "AZ3_ScrollBox",
       {"Oświadczenie o posiadaniu rachunku bankowego", "A_OswOPosRachBank"}},
      {Page::AZ4, "Zalacznik4A", "AZ4_ScrollBox", {"Harmonogram realizacji projektu", "A_AttHarmonogram"}},
      {Page::BZ4, "Zalacznik4B", "BZ4_ScrollBox", {"Harmonogram realizacji zadania", "B_AttHarmonogram"}},
      {Page::BZ5, "Zalacznik5", "BZ5_ScrollBox", {"Budżet zadania", "B_AttBudzet"}},
      {Page::Verification, "Walidacja", "WerifikacjaScrollBox", {}},
  };
  return pages;
}

// at() throws std::out_of_range when PageIndex gives an index past the end of the list.
const PageSpec& PageOf(Page page) { return FormPages().at(PageIndex(page)); }

// Built once, on the first call. C++ runs this initialisation only once, even when first calls
// come at the same time.
const std::vector<ControlSpec>& FormControls() {
  static const std::vector<ControlSpec> controls = DescribeControls();
  return controls;
}

// Index from name to entry, built once. Its keys are views of the names inside the static
// controls, which never change, so the views stay valid. The lookup is exact and case-sensitive,
// unlike FormHost::FindControl. If two entries share a name, emplace keeps the first.
const ControlSpec* FindControlSpec(std::string_view name) {
  static const auto byName = [] {
    std::unordered_map<std::string_view, const ControlSpec*> index;
    for (const ControlSpec& entry : FormControls()) index.emplace(entry.Name, &entry);
    return index;
  }();
  auto found = byName.find(name);
  return found == byName.end() ? nullptr : found->second;
}

const std::vector<SectionSpec>& FormSections() {
  static const std::vector<SectionSpec> sections = DescribeSections();
  return sections;
}

// Each row names a link control, the question it belongs to (A10_OswONieposiadaniu,
// A10_OswOPosiadaniuRachunku, B11_Harmonogram, B11_Budzet), the row's caption, a label and the
// page it opens. Only the project schedule's row sets the extra flag.
const std::vector<AttachmentLinkSpec>& AttachmentLinks() {
  static const std::vector<AttachmentLinkSpec> links = {
      {"A10_Oswiadczenie4", "A10_OswONieposiadaniu", "4. Oświadczenie o nieposiadaniu wymagalnych zobowiązań ",
       "A10_Oswiadczenie4_Label1", Page::AZ2},
      {"A10_Oswiadczenie5", "A10_OswOPosiadaniuRachunku", "5. Oświadczenie o posiadaniu rachunku bankowego ",
       "A10_Oswiadczenie5_Label1", Page::AZ3},
      {"B11_HarmonogramLink1", "B11_Harmonogram", "1. Harmonogram realizacji projektu", "B11_Harmonogram_Label1",
       Page::AZ4, true},
      {"B11_HarmonogramLink2", "B11_Budzet", "2. Budżet zadania", "B11_Budzet_Label1", Page::BZ5},
  };
  return links;
}

const std::vector<std::string>& WindowPanels() {
  // The type of the chosen task: its description and sub-task boxes.
  static const std::vector<std::string> panels = {"B1_NazwaZadania_Details"};
  return panels;
}

// The pages whose controls follow the task shown. The project schedule page, AZ4_ScrollBox, is not
// among them.
const std::vector<std::string>& TaskContainerNames() {
  static const std::vector<std::string> names = {"B_ScrollBox", "BZ4_ScrollBox", "BZ5_ScrollBox"};
  return names;
}

std::vector<FormControl*> FindTaskContainers(FormHost& host) {
  std::vector<FormControl*> containers;
  // A name the host cannot find adds a null, so the result always has one entry per name, in this
  // order.
  for (const std::string& name : TaskContainerNames()) containers.push_back(host.FindControl(name));
  return containers;
}

}  // namespace wzt
