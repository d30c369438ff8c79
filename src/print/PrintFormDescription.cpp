/*
 * Describes the printed application once, as plain data. Each builder returns one PrintFormSpec
 * whose units hold items made by small helper constructors, and BuildPlan puts the forms in print
 * order. PrintForms builds the plan on its first call and keeps it, so the configuration lookups
 * inside the builders (the periods caption and UseAZ4) are read only then. PrintedControlNames
 * walks every item of that cached plan and collects the control names it reads.
 */
#include "print/PrintFormDescription.hpp"

#include "core/document/Configuration.hpp"
#include "core/form/FormDescription.hpp"
#include "core/form/PeriodFields.hpp"
#include "core/text/Format.hpp"

#include <set>

namespace wzt::print {
namespace {

using Items = std::vector<PrintItem>;

// The helpers fill the aggregate in the order Kind, Name, Text, Names, Columns. Text-like kinds
// put their words in Text, while control-bound kinds put the control name in Name.
PrintItem Title(std::string text) { return {PrintItemKind::Title, "", std::move(text), {}, {}}; }
PrintItem Heading(std::string text) { return {PrintItemKind::Heading, "", std::move(text), {}, {}}; }
PrintItem Text(std::string text) { return {PrintItemKind::Text, "", std::move(text), {}, {}}; }
PrintItem Note(std::string text) { return {PrintItemKind::Note, "", std::move(text), {}, {}}; }
PrintItem Caption(std::string name) { return {PrintItemKind::Caption, std::move(name), "", {}, {}}; }
PrintItem Field(std::string name, std::string caption = "") {
  return {PrintItemKind::Field, std::move(name), std::move(caption), {}, {}};
}
// Name is the control whose caption is printed, and value is the text printed as its answer.
PrintItem Fixed(std::string name, std::string value) { return {PrintItemKind::Fixed, std::move(name), std::move(value), {}, {}}; }
PrintItem LongText(std::string name) { return {PrintItemKind::LongText, std::move(name), "", {}, {}}; }
PrintItem SubTask(std::string name) { return {PrintItemKind::SubTask, std::move(name), "", {}, {}}; }
PrintItem Sentence(std::string text, std::vector<std::string> names) {
  return {PrintItemKind::Sentence, "", std::move(text), std::move(names), {}};
}
// parts holds "before|positive|negative|after" in Text, and Name is the answer that chooses
// between the middle two.
PrintItem Wording(std::string name, std::string parts) { return {PrintItemKind::Wording, std::move(name), std::move(parts), {}, {}}; }
// Name is a configuration item, not a control, so PrintedControlNames leaves it out. before is
// printed ahead of the item's value.
PrintItem Config(std::string item, std::string before = "") { return {PrintItemKind::Config, std::move(item), std::move(before), {}, {}}; }
// For kinds that have no dedicated helper, such as Rule, Box, Budget or TaskNumber.
PrintItem Of(PrintItemKind kind, std::string name = "", std::string text = "") { return {kind, std::move(name), std::move(text), {}, {}}; }
PrintItem Table(std::string name, std::vector<TableColumn> columns, bool onlyFilledRows) {
  PrintItem item{PrintItemKind::Table, std::move(name), "", {}, std::move(columns)};
  // OnlyFilledRows is set separately because the brace initialisation covers only the first five
  // members.
  item.OnlyFilledRows = onlyFilledRows;
  return item;
}
// The headers are captions, not controls; PrintedControlNames skips Names for this kind only.
PrintItem HeaderRow(std::vector<std::string> headers) { return {PrintItemKind::HeaderRow, "", "", std::move(headers), {}}; }
PrintItem ValueRow(std::string caption, std::vector<std::string> names) {
  return {PrintItemKind::ValueRow, "", std::move(caption), std::move(names), {}};
}

PrintUnitSpec Unit(std::string name, Items items, UnitStart start = UnitStart::Flow, std::string pageTitle = "") {
  return {std::move(name), std::move(items), start, std::move(pageTitle)};
}

// The title of a section as the entry pages show it.
std::string SectionTitle(std::string_view section) {
  // A section that FormSections does not list prints its own name as the title.
  for (const SectionSpec& form : FormSections())
    if (form.Name == section) return form.Title;
  return std::string(section);
}

// A caption unit followed by the unit that flows the long text under it.
void AddLongText(std::vector<PrintUnitSpec>& units, const std::string& captionUnit, const std::string& textUnit,
                 const std::string& control) {
  // The caption and the text are two units, so the caption can be placed ahead of text that may
  // continue over several placements.
  units.push_back(Unit(captionUnit, {Caption(control)}));
  units.push_back(Unit(textUnit, {LongText(control)}));
}

// Not per task, so it is printed once. The second unit sets the page title "Wniosek WZT".
PrintFormSpec MainForm() {
  return {"TPMain", false,
          {Unit("WypelniaDORVA", {Of(PrintItemKind::Box, "", "Wypełnia DORVA \nWniosek złożono\nw dniu…\nNr sprawy:")}),
           Unit("W_Chapter0",
                {Title("Wniosek"),
                 Title("o dofinansowanie zadań ze środków DORVA"),
                 Sentence("Wniosek dotyczy zadań wskazanych w ogłoszeniu o konkursie nr %s z dnia %s",
                          {"W_NumerKonkursu", "W_DataKonkursu"})},
                UnitStart::Flow, "Wniosek WZT")}};
}

// Table columns are {header, stored cell, share}. In A3, for example, the shares 2, 1 and 2 give
// the name 2/5 of the width, the phone 1/5 and the e-mail 2/5. The empty Text units after each
// table leave a blank line.
PrintFormSpec PartA1() {
  std::vector<PrintUnitSpec> units = {
      Unit("A0", {Title("Część A WNIOSKU: Dane i informacje o Wnioskodawcy")}),
      Unit("A1", {Heading(SectionTitle("A_Chapter1")), Field("A1_PelnaNazwa")}),
      Unit("A1_1", {Field("A1_Miejscowosc"), Field("A1_Ulica"), Field("A1_NrPosesji"), Field("A1_KodPocztowy"),
                    Field("A1_Gmina"), Field("A1_Powiat"), Field("A1_Wojewodztwo"), Field("A1_Kierunkowy"),
                    Field("A1_NrTelefonu"), Field("A1_NrFaxu"), Field("A1_Email"), Field("A1_Homesite")}),
      Unit("A2_Head", {Heading(SectionTitle("A_Chapter2")),
                       Note("Osoby, które zgodnie z wpisem do rejestru lub statutem są uprawnione do reprezentowania "
                            "Wnioskodawcy i zaciągania w jego imieniu zobowiązań finansowych.")}),
      Unit("A2_Line", {Table("A2_Reprezentanci", {{"Imię i Nazwisko", 0, 1}, {"Funkcja", 1, 1}}, true)}),
      Unit("A2_Foot", {Text("")}),
      Unit("A3_Head", {Heading(SectionTitle("A_Chapter3"))}),
      Unit("A3_Line",
           {Table("A3_OsobyUpowaznione", {{"Imię i Nazwisko", 0, 2}, {"Nr. Telefonu", 1, 1}, {"E-mail", 2, 2}}, true)}),
      Unit("A3_Foot", {Text("")}),
      Unit("A4_1", {Heading(SectionTitle("A_Chapter4")), Field("A4_Zobowiazany"), Field("A4_IdDorva"),
                    Field("A4_Podstawa1")}),
      Unit("A4_2", {Field("A4_Zalega"), Field("A4_Kwota")}),
  };
  return {"TPA1", false, std::move(units)};
}

// The first long text of chapter 6 is written out by hand because its caption unit also carries
// the heading. The second one uses AddLongText.
PrintFormSpec PartA2() {
  std::vector<PrintUnitSpec> units = {
      Unit("A5_1", {Heading(SectionTitle("A_Chapter5")), Field("A5_Status"), Field("A5_NrRejestru"),
                    Field("A5_DataRejestru"), Field("A5_Organ"), Field("A5_REGON"), Field("A5_NIP")}),
      Unit("A5_2", {Field("A5_ZawieraZapis")}),
      Unit("A5_3", {Field("A5_JestOrgPub")}),
      Unit("A5_4", {Field("A5_JestPodatnikiem"), Field("A5_PodstawaZw")}),
      Unit("A5_5", {Field("A5_JestNieupraw"), Field("A5_PodstawaNieObniz")}),
      Unit("A6_1", {Heading(SectionTitle("A_Chapter6")), Caption("A6_Nieodplatna")}),
      Unit("A6_2", {LongText("A6_Nieodplatna")}),
  };
  AddLongText(units, "A6_3", "A6_4", "A6_Odplatna");
  return {"TPA2", false, std::move(units)};
}

// The A9 table passes false, so every row prints except the empty one at the list's end. Its
// shares add up to 16, so the purpose column takes 5/16 of the width.
PrintFormSpec PartA3() {
  std::vector<PrintUnitSpec> units = {Unit("A7_1", {Heading(SectionTitle("A_Chapter7")), Field("A7_Numer")})};
  AddLongText(units, "A7_2", "A7_3", "A7_Przedmiot");
  units.push_back(Unit("A8_1", {Heading(SectionTitle("A_Chapter8")), Field("A8_Prowadzi"), Field("A8_Data")}));
  AddLongText(units, "A8_2", "A8_3", "A8_Opis");
  units.push_back(Unit("A9_Head", {Heading(SectionTitle("A_Chapter9")), Field("A9_CzyKorzystal")}));
  units.push_back(Unit("A9_Line", {Table("A9_InfoOKorzystaniu",
                                         {{"Cel (nazwa zadania lub programu)", 0, 5},
                                          {"Numer umowy ", 1, 3},
                                          {"Data umowy", 2, 2},
                                          {"Kwota przyznana", 3, 2},
                                          {"Termin rozliczenia", 4, 2},
                                          {"Kwota rozliczona", 5, 2}},
                                         false)}));
  units.push_back(Unit("A9_Foot", {Field("A9_TotalPrzyznana"), Field("A9_TotalRozliczona")}));
  return {"TPA3", false, std::move(units)};
}

// B_0 opens part B on a new page and shows the task count. It sits in a form printed before the
// tasks, so it appears once and not once per task.
PrintFormSpec PartA4() {
  return {"TPA4",
          false,
          {Unit("A10_1", {Heading(SectionTitle("A_Chapter10")), Field("A10_Wypis")}),
           Unit("A10_2", {Field("A10_Statut")}),
           Unit("A10_3", {Field("A10_Pelno")}),
           Unit("A10_4", {Fixed("A10_OswONieposiadaniu", "Tak")}),
           Unit("A10_5", {Fixed("A10_OswOPosiadaniuRachunku", "Tak")}),
           Unit("A10_6", {Field("A10_Umowa")}),
           Unit("A10_7", {Field("A10_OpisPID")}),
           Unit("A10_8", {Field("A10_SchematPID")}),
           Unit("ATR", {Of(PrintItemKind::Rule),
                        Note("Wniosek podlega ocenie formalnej. Wniosek niekompletny lub zawierający błędy formalne "
                             "nie będzie rozpatrywany.")}),
           Unit("B_0", {Title("Część B WNIOSKU: Informacje dotyczące zadań"), Of(PrintItemKind::TaskCount, "", "Łącznie zadań: %d")},
                UnitStart::NewPage)}};
}

// Per task. B1_1 starts a new page for every task but the first, so the first task follows the
// part B title directly.
PrintFormSpec TaskDescription() {
  std::vector<PrintUnitSpec> units = {
      Unit("B1_1", {Of(PrintItemKind::TaskNumber, "", "Zadanie %d z %d"), Heading(SectionTitle("B_Chapter1"))},
           UnitStart::NewPageButForFirstTask),
      Unit("B1_2", {Field("B1_NazwaZadania")}),
      Unit("B1_2_1", {Field("B1_NazwaZadania_Opis"), SubTask("B1_NazwaZadania_Podzadanie1"),
                      SubTask("B1_NazwaZadania_Podzadanie2"), SubTask("B1_NazwaZadania_Podzadanie3")}),
      Unit("B1_3", {Field("B1_TytulZadania")}),
      Unit("B1_4", {Field("B1_ZakresTeryt")}),
  };
  AddLongText(units, "B1_5", "B1_6", "B1_CelZadania");
  AddLongText(units, "B1_7", "B1_8", "B1_OpisZadania");
  AddLongText(units, "B1_9", "B1_10", "B1_DoborInstrum");
  AddLongText(units, "B1_11", "B1_12", "B1_Miejsca");
  units.push_back(Unit("B1_13", {Fixed("B1_CharakterZad", "ciągły")}));
  // The competition's question on the periods is the caption of the answer beside it.
  PrintItem periods = Field("B1_IleLat", ConfigValue("PeriodesSelectorDescription"));
  // The caption takes 76% of the line and leaves 24% for the answer.
  periods.CaptionShare = 0.76;
  units.push_back(Unit("B1_14", {periods}));
  units.push_back(Unit("B1_15", {Field("B1_Od"), Field("B1_Do")}));
  units.push_back(Unit("B1_16", {Field("B1_RealizWRamach")}));
  units.push_back(Unit("B2_1", {Heading(SectionTitle("B_Chapter2"))}));
  AddLongText(units, "B2_2", "B2_3", "B2_Beneficjenci");
  AddLongText(units, "B2_4", "B2_5", "B2_NalezyWykazac");
  return {"TPB1", true, std::move(units)};
}

// One period's table of beneficiaries: people by age group and degree of disability.
PrintUnitSpec BeneficiaryUnit(int period) {
  // Only period 1 carries the chapter heading, so a task with several periods shows it once.
  // Period is set on the unit, so each later period's table is printed only for tasks planned that
  // long.
  const auto cell = [&](const char* suffix) { return PeriodField("B3", period, suffix); };
  Items items;
  if (period == 1) items.push_back(Heading(SectionTitle("B_Chapter3")));
  // Period 2, for example, reads the configuration item "Print_B3_Period2".
  items.push_back(Config(FormatText("Print_B3_Period%d", {period}),
                         "Liczba beneficjentów ostatecznych, którzy zostaną objęci wsparciem "));
  items.push_back(Field(cell("LiczbaOsob")));
  items.push_back(Field(cell("LiczbaInstytucji")));
  // The entry page's captions, parted where a narrow column may break them.
  items.push_back(HeaderRow({"", "Orzeczenie o niepełno- sprawności", "znaczny", "umiarkowany", "lekki", "Razem:"}));
  // A caption plus five cells lines up with the six headers. Only the children's row has a value
  // under the first (degree of disability) column.
  items.push_back(ValueRow("Dzieci i młodzież niepełnosprawna",
                           {cell("1_1"), cell("1_2"), cell("1_3"), cell("1_4"), cell("1_5")}));
  items.push_back(ValueRow("Dorosłe osoby niepełnosprawne", {"", cell("2_2"), cell("2_3"), cell("2_4"), cell("2_5")}));
  items.push_back(ValueRow("Razem:", {"", cell("3_2"), cell("3_3"), cell("3_4"), cell("3_5")}));
  PrintUnitSpec unit = Unit(FormatText("B3_%d", {period}), std::move(items));
  unit.Period = period;
  return unit;
}

PrintFormSpec TaskBeneficiaries() {
  std::vector<PrintUnitSpec> units;
  // There is one beneficiary unit per period sheet, named B3_1, B3_2 and so on.
  for (int period = 1; period <= kPeriodSheets; ++period) units.push_back(BeneficiaryUnit(period));
  units.push_back(Unit("B4_1", {Heading(SectionTitle("B_Chapter4"))}));
  AddLongText(units, "B4_2", "B4_3", "B4_Rezultaty");
  units.push_back(Unit("B5_1", {Heading(SectionTitle("B_Chapter5"))}));
  // B5_1 is the heading, so the five controls take the unit pairs B5_2/B5_3, B5_4/B5_5 and so on,
  // up to B5_10/B5_11.
  int number = 2;
  for (const char* control : {"B5_Bazowe", "B5_Wkladu", "B5_Produktu", "B5_Rezultatu", "B5_Opis"}) {
    AddLongText(units, FormatText("B5_%d", {number}), FormatText("B5_%d", {number + 1}), control);
    number += 2;
  }
  return {"TPB2", true, std::move(units)};
}

// Per task: chapters 6 to 8. Chapter 8's caption shares a unit with the heading and the
// participation field, so it is written out by hand.
PrintFormSpec TaskResources() {
  std::vector<PrintUnitSpec> units = {Unit("B6_1", {Heading(SectionTitle("B_Chapter6"))})};
  AddLongText(units, "B6_2", "B6_3", "B6_Kadry");
  AddLongText(units, "B6_4", "B6_5", "B6_Lokale");
  AddLongText(units, "B6_6", "B6_7", "B6_Doswiadczenie");
  units.push_back(Unit("B7_1", {Heading(SectionTitle("B_Chapter7"))}));
  AddLongText(units, "B7_2", "B7_3", "B7_NazwaAdres");
  AddLongText(units, "B7_4", "B7_5", "B7_Opis");
  units.push_back(Unit("B8_1", {Heading(SectionTitle("B_Chapter8")), Field("B8_Udzial"), Caption("B8_Opis")}));
  units.push_back(Unit("B8_2", {LongText("B8_Opis")}));
  return {"TPB3", true, std::move(units)};
}

// The financing of one period: section 9 of the task for that period.
PrintFormSpec TaskFinancing(int period) {
  // Each period gets a whole form of its own: TPB4 for period 1, then TPB4r2, TPB4r3 and so on.
  // Every unit carries the period, and only period 1 carries the budget heading.
  const auto field = [&](std::string_view suffix) { return Field(PeriodField("B9", period, suffix)); };
  Items first;
  if (period == 1) first.push_back(Heading("9. Budżet zadania"));
  // The configuration item "Period1TabName" (and so on) names the period's table and has no text
  // before it.
  first.push_back(Config(FormatText("Period%dTabName", {period})));
  first.push_back(field(kTotalCost));
  first.push_back(field(kOwnContribution));
  std::vector<PrintUnitSpec> units = {
      Unit("B9_1", std::move(first)),
      Unit("B9_2", {field(kEligibleCosts)}),
      Unit("B9_3", {field(kOwnEligibleContribution), field(kFinancialContribution), field(kBeneficiaryPayments),
                    field(kNonFinancialContribution), field(kVolunteerWork), field(kInKindContribution)}),
      Unit("B9_4", {field(kRequestedFunding), field(kCurrentCosts), field(kInvestmentCosts)}),
  };
  for (PrintUnitSpec& unit : units) unit.Period = period;
  return {period == 1 ? "TPB4" : FormatText("TPB4r%d", {period}), true, std::move(units)};
}

// Per task: chapters 10 and 11, closed by a rule and a note.
PrintFormSpec TaskSupplements() {
  return {"TPB5",
          true,
          {Unit("B10_1", {Heading(SectionTitle("B_Chapter10")), Field("B10_Powiazane"), Caption("B10_Opis")}),
           Unit("B10_2", {LongText("B10_Opis")}),
           Unit("B11_1", {Heading(SectionTitle("B_Chapter11")), Fixed("B11_Harmonogram", "Tak")}),
           Unit("B11_2", {Fixed("B11_Budzet", "Tak")}),
           Unit("B11_3", {Field("B11_Uzasadnienie")}),
           Unit("B11_4", {Field("B11_DokumentacjaTech")}),
           Unit("B11_9", {Field("B11_KwotaWnioskowana")}),
           Unit("B11_10", {Field("B11_Inne")}),
           Unit("BTR", {Of(PrintItemKind::Rule),
                        Note("Załączniki wymienione w punkcie 11 podlegają ocenie formalnej razem z wnioskiem.")})}};
}

// The statement always starts on a portrait page. The Wording parts of point 4 are "4. " before,
// then the two choices, then the shared ending.
PrintFormSpec TaskStatement() {
  return {"TPB6",
          true,
          {Unit("BO_1", {Heading(SectionTitle("B_Chapter12")), Text("Wnioskodawca oświadcza, że:")},
                UnitStart::NewPortraitPage),
           Unit("BO_2", {Text("1. proponowane zadanie będzie realizowane wyłącznie w zakresie działalności pożytku "
                              "publicznego Wnioskodawcy;")}),
           Unit("BO_3", {Text("2. zadanie będzie realizowane na rzecz osób niepełnosprawnych;")}),
           Unit("BO_4", {Text("3. wszystkie podane we wniosku informacje są zgodne z aktualnym stanem prawnym i "
                              "faktycznym;")}),
           Unit("BO_5", {Text("Wnioskodawca oświadcza również, że w ramach zadania:")}),
           Unit("BO_6", {Wording("B12_Pt4",
                                 "4. |planowane jest pobieranie |nie jest planowane pobieranie |opłat od "
                                 "beneficjentów ostatecznych zadania;")}),
           Unit("BO_7", {Text("5. Wnioskodawca nie zalega z opłacaniem należności z tytułu zobowiązań podatkowych "
                              "i składek na ubezpieczenia społeczne;")}),
           Unit("BO_8", {Text("6. dane zawarte we wniosku są zgodne z dokumentami Wnioskodawcy;")}),
           Unit("BO_9", {Wording("B12_Pt7", "7. Wnioskodawca |posiada wymagalne zobowiązania | nie posiada "
                                            "wymagalnych zobowiązań |wobec DORVA.")}),
           Unit("BO_10", {Of(PrintItemKind::Rule)}),
           Unit("BO_11", {Sentence("%s dnia %s ", {"B12_Miejscowosc1", "B12_Data1"}), Field("B12_Podpis1")}),
           Unit("BO_12", {Text("Oświadczenie dotyczące podatku od towarów i usług (VAT):")}),
           Unit("BO_13", {Of(PrintItemKind::VatSignature, "B12_NieDotyczy")})}};
}

// questions and names are parallel arrays of seven; the loop bound comes from names, so each unit
// gets the question at the same index. F_2, for example, prints "Wniosek złożono w terminie:   TAK
// /  NIE". F_10 leaves a dotted line for handwritten remarks.
PrintFormSpec FormalSheet() {
  std::vector<PrintUnitSpec> units = {Unit("F_1", {Title("WYPEŁNIA DORVA"), Heading("Karta oceny formalnej wniosku")},
                                           UnitStart::NewPage)};
  const char* questions[] = {"Wniosek złożono w terminie", "Wniosek złożono na właściwym formularzu",
                             "Suma kontrolna wydruku zgodna z plikiem", "Wniosek podpisany przez osoby uprawnione",
                             "Załączono wymagane dokumenty", "Wnioskodawca jest uprawniony do ubiegania się o środki",
                             "Wniosek spełnia wymogi formalne"};
  const char* names[] = {"F_2", "F_3", "F_4", "F_5", "F_6", "F_8", "F_9"};
  for (std::size_t i = 0; i < std::size(names); ++i)
    units.push_back(Unit(names[i], {Text(FormatText("%s:   TAK  /  NIE", {questions[i]}))}));
  units.push_back(Unit("F_10", {Text("Uwagi:"), Text(std::string(120, '.'))}));
  return {"TPF", false, std::move(units)};
}

// A statement of attachment 2 or 3.
PrintFormSpec Statement(const std::string& prefix, const std::string& unitPrefix, int number, const std::string& claim) {
  // Fields take the prefix and units the unit prefix, for example AZ2_Miejscowosc inside unit
  // ZA2_1. The claim ends the fourth sentence, and the form is named "TP" plus the unit prefix.
  const auto id = [&](const char* field) { return prefix + "_" + field; };
  const auto unit = [&](int n) { return FormatText("%s_%d", {unitPrefix, n}); };
  std::vector<PrintUnitSpec> units = {
      Unit(unit(1), {Sentence("%s, %s", {id("Miejscowosc"), id("DataOsw")})}, UnitStart::NewPage,
           FormatText("Załącznik nr %d do Wniosku", {number})),
      Unit(unit(2), {Text("................................................"), Note("(pieczęć Wnioskodawcy)")}),
      Unit(unit(3), {Title("OŚWIADCZENIE")}),
      Unit(unit(4), {Sentence("Oświadczam, iż na dzień %s, %s %s, NIP: %s " + claim,
                              {id("Data"), id("Nazwa"), id("Adres"), id("NIP")})}),
  };
  // Only attachment 3 lists accounts. Its first printed column comes from stored cell 1, so the
  // printed order differs from the stored order.
  if (prefix == "AZ3")
    units.push_back(Unit(unit(5), {Table("AZ3_Rachunki",
                                         {{"nr rachunku ", 1, 3},
                                          {"Nazwa banku ", 0, 2},
                                          {"Informacja o ewentualnych obciążeniach ", 2, 3}},
                                         false)}));
  // The signature's unit number follows whatever came before it: ZA2_5 and ZA2_6 for attachment 2,
  // and ZA3_6 and ZA3_7 for attachment 3 with its table.
  const int next = static_cast<int>(units.size()) + 1;
  units.push_back(Unit(unit(next), {Field(id("Podpis"))}));
  units.push_back(Unit(unit(next + 1), {Note("Oświadczenie podpisują osoby uprawnione do reprezentowania "
                                             "Wnioskodawcy (część A, punkt 2).")}));
  return {"TP" + unitPrefix, false, std::move(units)};
}

// Added to the plan only when the UseAZ4 configuration item is true.
PrintFormSpec ProjectSchedule() {
  return {"TPZA4",
          false,
          {Unit("ZA4_1", {Heading(SectionTitle("AZ4_Chapter")), Config("AZ4_Description")}, UnitStart::NewPage,
                "Załącznik nr 4 do Wniosku"),
           Unit("ZA4_2a", {Of(PrintItemKind::ProjectSchedule)}),
           Unit("ZA4_3", {Field("AZ4_Podpis"), Field("AZ4_Sporzadzil"), Field("AZ4_Telefon")})}};
}

// A per-task attachment that starts on a landscape page with its own page title.
PrintFormSpec TaskBudget() {
  return {"TPZB5",
          true,
          {Unit("ZB5_1", {Heading(SectionTitle("BZ5_Chapter")), Field("BZ5_NazwaZadania"), Config("BZ5_Description")},
                UnitStart::NewLandscapePage, "Załącznik nr 5 do Wniosku"),
           Unit("ZB5_2", {Of(PrintItemKind::Budget, "BZ5_Grid")}),
           Unit("ZB5_3", {Of(PrintItemKind::BudgetSummary, "BZ5_GridSmall")}),
           Unit("ZB5_4", {Field("BZ5_Podpis"), Field("BZ5_Sporzadzil"), Field("BZ5_Telefon")})}};
}

// Order: the forms before the tasks, then each task's forms with one financing form per period
// sheet between resources and supplements, then the closing forms, then the per-task attachments.
PrintFormPlan BuildPlan() {
  PrintFormPlan plan;
  plan.BeforeTasks = {MainForm(), PartA1(), PartA2(), PartA3(), PartA4()};
  plan.PerTask = {TaskDescription(), TaskBeneficiaries(), TaskResources()};
  for (int period = 1; period <= kPeriodSheets; ++period) plan.PerTask.push_back(TaskFinancing(period));
  plan.PerTask.push_back(TaskSupplements());
  plan.PerTask.push_back(TaskStatement());
  plan.AfterTasks = {FormalSheet(),
                     Statement("AZ2", "ZA2", 2, "nie posiada wymagalnych zobowiązań wobec DORVA."),
                     Statement("AZ3", "ZA3", 3, "posiada następujące rachunki bankowe:")};
  if (ConfigItem("UseAZ4").AsBoolean()) plan.AfterTasks.push_back(ProjectSchedule());
  plan.TaskAttachments = {TaskBudget()};
  return plan;
}

}  // namespace

const PrintFormPlan& PrintForms() {
  // A function-local static is built once, on the first call. Configuration changes after that do
  // not reach the plan.
  static const PrintFormPlan plan = BuildPlan();
  return plan;
}

std::vector<std::string> PrintedControlNames() {
  // The set removes duplicates and sorts, so a control read by several items appears once.
  std::set<std::string> names;
  const PrintFormPlan& plan = PrintForms();
  for (const auto* forms : {&plan.BeforeTasks, &plan.PerTask, &plan.AfterTasks, &plan.TaskAttachments})
    for (const PrintFormSpec& form : *forms)
      for (const PrintUnitSpec& unit : form.Units)
        for (const PrintItem& item : unit.Items) {
          const bool readsConfiguration = item.Kind == PrintItemKind::Config;
          // Config names are configuration items, not controls. Empty names come from text-only
          // items and from ValueRow cells left empty on purpose.
          if (!item.Name.empty() && !readsConfiguration) names.insert(item.Name);
          if (item.Kind != PrintItemKind::HeaderRow)
            for (const std::string& name : item.Names)
              if (!name.empty()) names.insert(name);
        }
  return {names.begin(), names.end()};
}

}  // namespace wzt::print
