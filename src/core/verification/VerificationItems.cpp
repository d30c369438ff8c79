/*
 * Builds the ordered lists of verification items: part A with the two statements, the items of one
 * task, and the money items of a further year. Small builders make the items, and Under, Named and
 * SameCaption each return a copy with a condition, a caption or caption reuse set. The part A and
 * task lists are built once on first use and kept in function statics. The further year items are
 * made on each call, since their field names depend on the period. Order matters: Run goes through
 * each list in sequence, and a SameCaption item names the caption of the item just before it.
 */
#include "core/verification/VerificationItems.hpp"

#include "core/form/PeriodFields.hpp"

namespace wzt {
namespace {

using enum Check;

// The braces follow the item's member order: kind, field, checks, then table columns. The first
// failing check in this order is the one reported.
VerificationItem FieldItem(std::string name, std::vector<Check> checks) {
  return {ItemKind::Field, std::move(name), std::move(checks), {}};
}
VerificationItem Options(std::string group) { return {ItemKind::Options, std::move(group), {}, {}}; }
VerificationItem Table(std::string name, std::vector<ColumnChecks> columns) {
  return {ItemKind::Table, std::move(name), {}, std::move(columns)};
}
// Each wrapper takes its item by value and returns the changed copy, so wrappers can be nested in
// any order.
VerificationItem Under(ItemCondition condition, VerificationItem item) {
  item.Condition = condition;
  return item;
}
VerificationItem Named(std::string_view caption, VerificationItem item) {
  item.Caption = caption;
  return item;
}
VerificationItem SameCaption(VerificationItem item) {
  item.SameCaption = true;
  return item;
}

// Both statements share the same field names under their prefix. AZ3 also gets its accounts table
// before the signature, whose third column accepts the not-applicable value.
void AddStatement(std::vector<VerificationItem>& items, const std::string& prefix) {
  items.push_back(FieldItem(prefix + "_Miejscowosc", {F, NA}));
  items.push_back(FieldItem(prefix + "_DataOsw", {F, NA, D}));
  items.push_back(FieldItem(prefix + "_Data", {F, NA, D}));
  items.push_back(FieldItem(prefix + "_Nazwa", {F, NA}));
  items.push_back(FieldItem(prefix + "_Adres", {F, NA}));
  items.push_back(FieldItem(prefix + "_NIP", {F, NA, N}));
  if (prefix == "AZ3") items.push_back(Table("AZ3_Rachunki", {{0, {F, NA}}, {1, {F, NA}}, {2, {F}}}));
  items.push_back(FieldItem(prefix + "_Podpis", {F, NA}));
}

std::vector<VerificationItem> DescribeApplicationItems() {
  // {F, NA} refuses both empty and not-applicable text, while {F} alone accepts "(Nie dotyczy)".
  // {F, P} also accepts it, since P passes the not-applicable value. The A9 table runs only when
  // the "Tak" button of A9 is ticked, and it names the caption of the A9 options item right before
  // it.
  std::vector<VerificationItem> items = {
      FieldItem("A1_PelnaNazwa", {F, NA}),
      FieldItem("A1_Miejscowosc", {F, NA}),
      FieldItem("A1_Ulica", {F, NA}),
      FieldItem("A1_NrPosesji", {F, NA}),
      FieldItem("A1_KodPocztowy", {F, NA}),
      FieldItem("A1_Gmina", {F, NA}),
      FieldItem("A1_Powiat", {F, NA}),
      FieldItem("A1_Wojewodztwo", {F, NA}),
      FieldItem("A1_Kierunkowy", {F, P}),
      FieldItem("A1_NrTelefonu", {F, NA, P}),
      FieldItem("A1_NrFaxu", {F, P}),
      FieldItem("A1_Email", {F}),
      FieldItem("A1_Homesite", {F}),
      Table("A2_Reprezentanci", {{0, {F, NA}}, {1, {F, NA}}}),
      Table("A3_OsobyUpowaznione", {{0, {F, NA}}, {1, {F, P}}, {2, {F}}}),
      Options("A4_Zobowiazany"),
      FieldItem("A4_IdDorva", {F, DV}),
      FieldItem("A4_Podstawa1", {F}),
      Options("A4_Zalega"),
      FieldItem("A4_Kwota", {F}),
      FieldItem("A5_Status", {F}),
      FieldItem("A5_NrRejestru", {F}),
      FieldItem("A5_DataRejestru", {F, D}),
      FieldItem("A5_Organ", {F}),
      FieldItem("A5_REGON", {F, R}),
      FieldItem("A5_NIP", {F, NA, N}),
      Options("A5_ZawieraZapis"),
      Options("A5_JestOrgPub"),
      Options("A5_JestPodatnikiem"),
      FieldItem("A5_PodstawaZw", {F}),
      Options("A5_JestNieupraw"),
      FieldItem("A5_PodstawaNieObniz", {F}),
      FieldItem("A6_Nieodplatna", {F}),
      FieldItem("A6_Odplatna", {F}),
      FieldItem("A7_Numer", {F}),
      FieldItem("A7_Przedmiot", {F}),
      Options("A8_Prowadzi"),
      FieldItem("A8_Data", {F}),
      FieldItem("A8_Opis", {F}),
      Options("A9_CzyKorzystal"),
      Under(ItemCondition::PastGrantsUsed,
            SameCaption(Table("A9_InfoOKorzystaniu", {{0, {F, NA}},
                                                      {1, {F, NA}},
                                                      {2, {F, NA}},
                                                      {3, {F, NA}},
                                                      {4, {F, NA}},
                                                      {5, {F, NA}}}))),
      Options("A10_Wypis"),
      Options("A10_Statut"),
      Options("A10_Pelno"),
      Options("A10_Umowa"),
      Options("A10_OpisPID"),
      Options("A10_SchematPID"),
  };
  // The statements follow part A, so their entries come after all part A entries.
  AddStatement(items, "AZ2");
  AddStatement(items, "AZ3");
  return items;
}

// The signatures under a schedule or the budget: "Podpis", "Sporządził" and the telephone.
void AddSignatures(std::vector<VerificationItem>& items, const std::string& prefix, ItemCondition condition) {
  // All three signature fields share one condition; the telephone accepts the not-applicable value
  // because it is checked only by F and P.
  items.push_back(Under(condition, FieldItem(prefix + "_Podpis", {F, NA})));
  items.push_back(Under(condition, FieldItem(prefix + "_Sporzadzil", {F, NA})));
  items.push_back(Under(condition, FieldItem(prefix + "_Telefon", {F, P})));
}

std::vector<VerificationItem> DescribeTaskItems() {
  // The sub-task boxes item follows the task name and keeps its caption. The FurtherYears item
  // sits after the B9 fields, so the money items of later periods come between B9 and B10.
  std::vector<VerificationItem> items = {
      FieldItem("B1_NazwaZadania", {F, NA}),
      SameCaption({ItemKind::SubTaskBoxes, "B1_NazwaZadania_Details", {}, {}}),
      FieldItem("B1_TytulZadania", {F, NA}),
      Options("B1_ZakresTeryt"),
      FieldItem("B1_CelZadania", {F, NA}),
      FieldItem("B1_OpisZadania", {F, NA}),
      FieldItem("B1_DoborInstrum", {F, NA}),
      FieldItem("B1_Miejsca", {F, NA}),
      Options("B1_CharakterZad"),
      FieldItem("B1_IleLat", {F, NA}),
      FieldItem("B1_Od", {F, NA, D}),
      FieldItem("B1_Do", {F, D}),
      Options("B1_RealizWRamach"),
      FieldItem("B2_Beneficjenci", {F, NA}),
      FieldItem("B2_NalezyWykazac", {F, NA}),
      FieldItem("B4_Rezultaty", {F, NA}),
      FieldItem("B5_Bazowe", {F, NA}),
      FieldItem("B5_Wkladu", {F, NA}),
      FieldItem("B5_Produktu", {F, NA}),
      FieldItem("B5_Rezultatu", {F, NA}),
      FieldItem("B5_Opis", {F, NA}),
      FieldItem("B6_Kadry", {F, NA}),
      FieldItem("B6_Lokale", {F, NA}),
      FieldItem("B6_Doswiadczenie", {F, NA}),
      FieldItem("B7_NazwaAdres", {F}),
      FieldItem("B7_Opis", {F}),
      Options("B8_Udzial"),
      SameCaption(FieldItem("B8_Opis", {F})),
      Named("Wysokość środków finansowych: W tym wpłaty i opłaty beneficjentów ostatecznych zadania",
            {ItemKind::BeneficiaryPayments, "B9_WysSrotFinansBenefi", {F, M}, {}}),
      Named("Wartość wkładu niefinansowego: Wartość pracy wolontariuszy", FieldItem("B9_WartWkladuNiefinansWolont", {F, M})),
      Named("Wartość wkładu niefinansowego: Wartość wkładu rzeczowego", FieldItem("B9_WartWkladuRzecz", {F, M})),
      {ItemKind::FurtherYears, "", {}, {}},
      Options("B10_Powiazane"),
      SameCaption(FieldItem("B10_Opis", {F})),
      Options("B11_Uzasadnienie"),
      Options("B11_DokumentacjaTech"),
      Options("B11_KwotaWnioskowana"),
      Options("B11_Inne"),
      Options("B12_Pt4"),
      Options("B12_Pt7"),
      FieldItem("B12_Miejscowosc1", {F, NA}),
      FieldItem("B12_Data1", {F, NA, D}),
      FieldItem("B12_Podpis1", {F, NA}),
      Under(ItemCondition::VatStatementPartTwo, FieldItem("B12_Miejscowosc2", {F, NA})),
      Under(ItemCondition::VatStatementPartTwo, FieldItem("B12_Data2", {F, NA, D})),
      Under(ItemCondition::VatStatementPartTwo, FieldItem("B12_Podpis2", {F, NA})),
      Under(ItemCondition::UsesProjectSchedule, Named("Harmonogram", {ItemKind::ProjectSchedule, "AZ4_Grid", {}, {}})),
  };
  // The AZ4 signatures run only with the project schedule, and the BZ4 items only with the task
  // schedule. The budget and its BZ5 signatures always run.
  AddSignatures(items, "AZ4", ItemCondition::UsesProjectSchedule);
  items.push_back(Under(ItemCondition::UsesTaskSchedule, FieldItem("BZ4_Rok", {F, NA})));
  items.push_back(Under(ItemCondition::UsesTaskSchedule, Table("BZ4_Grid", {{0, {F, NA}}})));
  AddSignatures(items, "BZ4", ItemCondition::UsesTaskSchedule);
  // The budget item has no caption, so BeginEntry takes the caption from its control spec.
  items.push_back({ItemKind::Budget, "BZ5_Grid", {}, {}});
  items.push_back(FieldItem("BZ5_Sporzadzil", {F, NA}));
  items.push_back(FieldItem("BZ5_Podpis", {F, NA}));
  items.push_back(FieldItem("BZ5_Telefon", {F, P}));
  return items;
}

}  // namespace

const std::vector<VerificationItem>& ApplicationItems() {
  // The static is built on the first call, with initialization guaranteed once by the language.
  // The returned reference stays valid for the rest of the program.
  static const std::vector<VerificationItem> items = DescribeApplicationItems();
  return items;
}

const std::vector<VerificationItem>& TaskItems() {
  static const std::vector<VerificationItem> items = DescribeTaskItems();
  return items;
}

// Field names come from PeriodField for sheet B9 and the given period, so this list is built anew
// on each call instead of cached.
std::vector<VerificationItem> FurtherYearItems(int period) {
  const auto field = [&](std::string_view suffix) { return PeriodField("B9", period, suffix); };
  const auto money = [&](std::string_view caption, std::string_view suffix) {
    return Named(caption, FieldItem(field(suffix), {F, M}));
  };
  return {
      money("Całkowita wartość zadania", kTotalCost),
      money("Wkład własny Wnioskodawcy", kOwnContribution),
      money("Wysokość środków finansowych", kFinancialContribution),
      Named("W tym wpłaty i opłaty beneficjentów ostatecznych zadania",
            {ItemKind::BeneficiaryPayments, field(kBeneficiaryPayments), {F, M}, {}}),
      money("Wartość wkładu niefinansowego", kNonFinancialContribution),
      money("Wartość pracy wolontariuszy", kVolunteerWork),
      money("Wartość wkładu rzeczowego", kInKindContribution),
      money("Koszty bieżące", kCurrentCosts),
      money("Koszty inwestycyjne", kInvestmentCosts),
  };
}

}  // namespace wzt
