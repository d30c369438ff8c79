#include "core/form/FormDescription.hpp"

#include "core/Format.hpp"

#include <initializer_list>

namespace wzt {
namespace {

using Names = std::initializer_list<const char*>;

struct FormBuilder {
  std::vector<ControlSpec> controls;
  std::string container;

  FormBuilder& In(std::string scrollBox) {
    container = std::move(scrollBox);
    return *this;
  }
  FormBuilder& Add(ControlKind kind, Names names) {
    for (const char* name : names) controls.push_back(Entry(name, kind));
    return *this;
  }
  FormBuilder& Edits(Names names) { return Add(ControlKind::Edit, names); }
  FormBuilder& Memos(Names names) { return Add(ControlKind::Memo, names); }
  FormBuilder& Lists(Names names) { return Add(ControlKind::List, names); }
  FormBuilder& Labels(Names names) { return Add(ControlKind::Label, names); }
  FormBuilder& CheckBoxes(Names names) { return Add(ControlKind::CheckBox, names); }
  FormBuilder& Grids(Names names) { return Add(ControlKind::ExtendedGrid, names); }
  ControlSpec Entry(std::string name, ControlKind kind) {
    ControlSpec entry;
    entry.Name = std::move(name);
    entry.Kind = kind;
    entry.Container = container;
    return entry;
  }
  FormBuilder& PlainGrid(const char* name, int columns) {
    controls.push_back(Entry(name, ControlKind::StringGrid));
    controls.back().Columns = columns;
    return *this;
  }
  // A question with the buttons <name>_<suffix>, each storing its caption.
  FormBuilder& Radio(const char* name, std::initializer_list<std::pair<const char*, const char*>> buttons) {
    ControlSpec entry = Entry(name, ControlKind::RadioPanel);
    for (const auto& [suffix, caption] : buttons) entry.RadioButtons.push_back({std::string(name) + "_" + suffix, caption});
    controls.push_back(std::move(entry));
    return *this;
  }
  FormBuilder& YesNo(Names names) {
    for (const char* name : names) Radio(name, {{"Tak", "Tak"}, {"Nie", "Nie"}});
    return *this;
  }
  FormBuilder& YesNoNotApplicable(const char* name) {
    return Radio(name, {{"Tak", "Tak"}, {"Nie", "Nie"}, {"NieDotyczy", "Nie dotyczy"}});
  }
  FormBuilder& YesOnly(Names names) {
    for (const char* name : names) Radio(name, {{"Tak", "Tak"}});
    return *this;
  }
  // The same fields once per period: B3 or B9 for the first, B3R2... for the next ones.
  FormBuilder& PeriodEdits(const char* section, Names fields) {
    for (int period = 1; period <= 5; ++period) {
      std::string prefix = period == 1 ? section : FormatText("%sR%d", {section, period});
      for (const char* field : fields) controls.push_back(Entry(prefix + "_" + field, ControlKind::Edit));
    }
    return *this;
  }
};

std::vector<ControlSpec> DescribeControls() {
  FormBuilder form;
  form.In("W_ScrollBox").Edits({"W_NumerKonkursu", "W_DataKonkursu"});

  form.In("A_ScrollBox")
      .Memos({"A1_PelnaNazwa"})
      .Edits({"A1_Miejscowosc", "A1_Ulica", "A1_NrPosesji", "A1_KodPocztowy", "A1_Gmina", "A1_Powiat"})
      .Lists({"A1_Wojewodztwo"})
      .Edits({"A1_Kierunkowy", "A1_NrTelefonu", "A1_NrFaxu", "A1_Email", "A1_Homesite"})
      .Grids({"A2_Reprezentanci", "A3_OsobyUpowaznione"})
      .YesNo({"A4_Zobowiazany"})
      .Edits({"A4_IdDorva"})
      .Memos({"A4_Podstawa1"})
      .YesNoNotApplicable("A4_Zalega")
      .Edits({"A4_Kwota"})
      .Memos({"A5_Status"})
      .Edits({"A5_NrRejestru", "A5_DataRejestru", "A5_Organ", "A5_REGON", "A5_NIP"})
      .YesNo({"A5_ZawieraZapis", "A5_JestOrgPub", "A5_JestPodatnikiem"})
      .Memos({"A5_PodstawaZw"})
      .YesNoNotApplicable("A5_JestNieupraw")
      .Memos({"A5_PodstawaNieObniz", "A6_Nieodplatna", "A6_Odplatna"})
      .Edits({"A7_Numer"})
      .Memos({"A7_Przedmiot"})
      .YesNo({"A8_Prowadzi"})
      .Edits({"A8_Data"})
      .Memos({"A8_Opis"})
      .YesNo({"A9_CzyKorzystal"})
      .Grids({"A9_InfoOKorzystaniu"})
      .Edits({"A9_TotalPrzyznana", "A9_TotalRozliczona"})
      .YesOnly({"A10_Wypis", "A10_Statut"})
      .YesNo({"A10_Pelno", "A10_Umowa"})
      .YesOnly({"A10_OpisPID", "A10_SchematPID"});

  form.In("B_ScrollBox")
      .Lists({"B1_NazwaZadania"})
      .Labels({"B1_NazwaZadania_Opis"})
      .CheckBoxes({"B1_NazwaZadania_Podzadanie1", "B1_NazwaZadania_Podzadanie2", "B1_NazwaZadania_Podzadanie3"})
      .Edits({"B1_TytulZadania"})
      .Radio("B1_ZakresTeryt", {{"Ponad", "ponadregionalne"}, {"Reg", "regionalne "}, {"Lok", "lokalne  "}})
      .Memos({"B1_CelZadania", "B1_OpisZadania", "B1_DoborInstrum", "B1_Miejsca"})
      .Lists({"B1_IleLat"})
      .Edits({"B1_Od", "B1_Do"})
      .Radio("B1_RealizWRamach", {{"Nieodpl", "nieodpłatnej "}, {"Odplat", "odpłatnej  "}})
      .Memos({"B2_Beneficjenci", "B2_NalezyWykazac"})
      .PeriodEdits("B3", {"LiczbaOsob", "LiczbaInstytucji", "1_1", "1_2", "1_3", "1_4", "1_5", "2_2", "2_3", "2_4",
                          "2_5", "3_2", "3_3", "3_4", "3_5"})
      .Memos({"B4_Rezultaty", "B5_Bazowe", "B5_Wkladu", "B5_Produktu", "B5_Rezultatu", "B5_Opis", "B6_Kadry",
              "B6_Lokale", "B6_Doswiadczenie", "B7_NazwaAdres", "B7_Opis"})
      .YesNo({"B8_Udzial"})
      .Memos({"B8_Opis"})
      .PeriodEdits("B9", {"CalkowityKoszt", "WkladWlasny", "LaczneKoszty", "WkladWlasny2", "WysSrotFinans",
                          "WysSrotFinansBenefi", "WartWkladuNiefinans", "WartWkladuNiefinansWolont",
                          "WartWkladuRzecz", "WnioskowanaKwota", "KosztyBiezace", "KosztyInwest"})
      .YesNo({"B10_Powiazane"})
      .Memos({"B10_Opis"})
      .YesOnly({"B11_Uzasadnienie"})
      .YesNo({"B11_DokumentacjaTech", "B11_KwotaWnioskowana", "B11_Inne", "B12_Pt4", "B12_Pt7"})
      .Edits({"B12_Miejscowosc1", "B12_Data1", "B12_Podpis1"})
      .CheckBoxes({"B12_NieDotyczy"})
      .Edits({"B12_Miejscowosc2", "B12_Data2", "B12_Podpis2"});

  for (const char* statement : {"AZ2", "AZ3"}) {
    std::string prefix = statement;
    form.In(prefix + "_ScrollBox");
    for (const char* field : {"Miejscowosc", "DataOsw", "Data", "Nazwa", "Adres", "NIP"})
      form.controls.push_back(form.Entry(prefix + "_" + field, ControlKind::Edit));
    if (prefix == "AZ3") form.Grids({"AZ3_Rachunki"});
    form.controls.push_back(form.Entry(prefix + "_Podpis", ControlKind::Edit));
  }

  form.In("AZ4_ScrollBox").Edits({"AZ4_Sporzadzil", "AZ4_Telefon", "AZ4_Podpis"});
  form.In("BZ4_ScrollBox")
      .Labels({"BZ4_NazwaZadania"})
      .Lists({"BZ4_Rok"})
      .PlainGrid("BZ4_Grid", 13)
      .Edits({"BZ4_Sporzadzil", "BZ4_Telefon", "BZ4_Podpis"});
  form.In("BZ5_ScrollBox")
      .Labels({"BZ5_NazwaZadania"})
      .Grids({"BZ5_Grid", "BZ5_GridSmall"})
      .Edits({"BZ5_Sporzadzil", "BZ5_Telefon", "BZ5_Podpis"});
  return form.controls;
}

}  // namespace

const std::vector<PageSpec>& FormPages() {
  static const std::vector<PageSpec> pages = {
      {0, "DorvaLogo", ""},
      {1, "Wstep", "W_ScrollBox"},
      {2, "DaneWnioskodawcy", "A_ScrollBox"},
      {3, "Zadania", "B_Top_ScrollBox"},
      {4, "JednoZadanie", "B_ScrollBox"},
      {5, "Zalacznik2", "AZ2_ScrollBox"},
      {6, "Zalacznik3", "AZ3_ScrollBox"},
      {7, "Zalacznik4A", "AZ4_ScrollBox"},
      {8, "Zalacznik4B", "BZ4_ScrollBox"},
      {9, "Zalacznik5", "BZ5_ScrollBox"},
      {10, "Walidacja", "WerifikacjaScrollBox"},
  };
  return pages;
}

const std::vector<ControlSpec>& FormControls() {
  static const std::vector<ControlSpec> controls = DescribeControls();
  return controls;
}

const std::vector<SectionSpec>& FormSections() {
  static const std::vector<SectionSpec> sections = {};
  return sections;
}

const std::vector<std::string>& TaskContainerNames() {
  static const std::vector<std::string> names = {"B_ScrollBox", "BZ4_ScrollBox", "BZ5_ScrollBox"};
  return names;
}

}  // namespace wzt
