/*
 * Turns one application file into a row of the fund's register, and that row into column values.
 * ReadRegisterRow opens the file as a TDocument on a HeadlessForm. ReadOpened then takes the
 * checksums and version, collects every needed stored value in one tree walk through StoredValues,
 * fills the applicant, sums financing over each task's planned periods, and counts verification
 * errors. Any exception resets the row to the reason plus whatever ReadWhatTheFileSays still gets
 * from the raw XML. RegisterColumns and RegisterValues are parallel and must keep the same order.
 */
#include "core/register/RegisterRow.hpp"

#include "core/document/Configuration.hpp"
#include "core/document/Crc.hpp"
#include "core/document/Document.hpp"
#include "core/document/VersionRule.hpp"
#include "core/form/PeriodFields.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/refresh/TaskChoices.hpp"
#include "core/text/FileIO.hpp"
#include "core/text/Format.hpp"
#include "core/validation/Amounts.hpp"
#include "core/verification/DocumentVerification.hpp"
#include "core/xml/TaskNumbering.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "core/xml/XmlIterator.hpp"

#include <algorithm>
#include <map>

namespace wzt {
namespace {

constexpr std::string_view kPeriodChoice = "B1_IleLat";

// The stored texts of the named elements, found in one walk over the tree (the first element of
// each id, as the document finds it); an id the tree lacks reads as empty.
class StoredValues {
 public:
  // try_emplace leaves an id that is already wanted unchanged; every id later read through
  // operator[] must have been wanted here first.
  void Want(const std::string& id) { values_.try_emplace(id); }
  void ReadFrom(const pugi::xml_document& doc) {
    std::map<std::string, bool, std::less<>> found;
    for (TXmlterator it(doc, "", "id", itHasAttribute); !it.End(); it.Next()) {
      auto wanted = values_.find(std::string_view(it.Current().attribute("id").value()));
      // Unwanted ids are skipped, and once an id has been seen its later duplicates are ignored,
      // so the first element in document order supplies the value.
      if (wanted == values_.end() || found[wanted->first]) continue;
      found[wanted->first] = true;
      wanted->second = GetNodeValue(it.Current());
    }
  }
  // at throws std::out_of_range for an id that was never wanted.
  const std::string& operator[](const std::string& id) const { return values_.at(id); }

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

std::string InTask(std::string_view id, int taskNumber) { return InsertTaskNumber(id, taskNumber); }

std::string FinancingField(int taskNumber, int period, std::string_view suffix) {
  return InTask(PeriodField("B9", period, suffix), taskNumber);
}

constexpr std::string_view kSummedFinancing[] = {kEligibleCosts, kRequestedFunding, kOwnEligibleContribution};

void ReadApplicant(const StoredValues& values, RegisterRow& row) {
  row.FullName = values["A1_PelnaNazwa"];
  row.Nip = values["A5_NIP"];
  row.Regon = values["A5_REGON"];
  row.Krs = values["A5_NrRejestru"];
  row.Town = values["A1_Miejscowosc"];
  row.Voivodeship = values["A1_Wojewodztwo"];
}

// A, C and B of every task's sheets that its chosen number of periods shows, as stored.
void SumFinancing(const StoredValues& values, RegisterRow& row) {
  TConfiguration& configuration = Configuration();
  for (int task = 1; task <= row.Tasks; ++task) {
    // The period choice is stored as its list text; a text the list lacks gives index -1, which
    // PlannedPeriods treats like the first choice.
    const int planned =
        PlannedPeriods(configuration, PeriodChoiceIndex(configuration, values[InTask(kPeriodChoice, task)]));
    for (int period = 1; period <= planned; ++period) {
      // Sheets past the planned count are not added, even when they hold stored amounts.
      row.EligibleCosts += CashAmountDef(values[FinancingField(task, period, kEligibleCosts)]);
      row.RequestedFunding += CashAmountDef(values[FinancingField(task, period, kRequestedFunding)]);
      row.OwnContribution += CashAmountDef(values[FinancingField(task, period, kOwnEligibleContribution)]);
    }
  }
}

// Must request everything ReadApplicant and SumFinancing read. Every sheet up to kPeriodSheets is
// wanted, which covers any planned count because PlannedPeriods never exceeds it.
StoredValues WantedValues(int tasks) {
  StoredValues values;
  for (const char* id : {"A1_PelnaNazwa", "A5_NIP", "A5_REGON", "A5_NrRejestru", "A1_Miejscowosc", "A1_Wojewodztwo"})
    values.Want(id);
  for (int task = 1; task <= tasks; ++task) {
    values.Want(InTask(kPeriodChoice, task));
    for (int period = 1; period <= kPeriodSheets; ++period)
      for (std::string_view suffix : kSummedFinancing) values.Want(FinancingField(task, period, suffix));
  }
  return values;
}

void ReadOpened(TDocument& document, HeadlessForm& form, CalendarDate today, RegisterRow& row) {
  row.StoredChecksum = StoredChecksumShown(document.StoredChecksumAtLoad());
  row.ComputedChecksum = document.ComputedChecksumAtLoad();
  // An empty stored checksum never agrees, even with an empty computed one.
  row.ChecksumsAgree =
      !document.StoredChecksumAtLoad().empty() && document.StoredChecksumAtLoad() == row.ComputedChecksum;
  row.ProgramVersion = ReadFileVersion(document.XmlDoc()).Text();
  row.Tasks = document.JobsCount();
  StoredValues values = WantedValues(row.Tasks);
  values.ReadFrom(document.XmlDoc());
  ReadApplicant(values, row);
  SumFinancing(values, row);
  // Verification runs on the opened document and the headless form, with the given date passed
  // through.
  const DocumentVerification verification = VerifyDocument(document, form, today);
  row.VerificationErrors = verification.ErrorCount();
  if (const VerificationEntry* first = verification.FirstError()) row.FirstError = first->Text;
}

// What a file the program cannot open still says of itself, read as `wzt sprawdz` reads it; what
// cannot be read stays empty, since the reason is given.
void ReadWhatTheFileSays(const std::string& path, RegisterRow& row) {
  // A parse or read failure ends the attempt silently and keeps whatever fields were already set;
  // the row already carries the reason.
  try {
    pugi::xml_document doc;
    LoadXmlFromBytes(doc, ReadFileBytes(path));
    if (pugi::xml_node crc = FindNodeById(doc, "crc")) {
      const std::string stored = GetNodeValue(crc);
      row.StoredChecksum = StoredChecksumShown(stored);
      row.ComputedChecksum = GetCRC(doc);
      row.ChecksumsAgree = !stored.empty() && stored == row.ComputedChecksum;
    }
    row.ProgramVersion = ReadFileVersion(doc).Text();
  } catch (const std::exception&) {
  }
}

// True only for exactly eight hexadecimal digits in either case, e.g. 0a1B2c3D.
bool IsChecksumText(std::string_view text) {
  return text.size() == 8 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

}  // namespace

std::string StoredChecksumShown(const std::string& stored) {
  if (stored.empty() || IsChecksumText(stored)) return stored;
  return FormatText("uszkodzona: %s", {QuotedFromFile(stored, 16)});
}

RegisterRow ReadRegisterRow(const std::string& path, CalendarDate today) {
  RegisterRow row;
  row.File = path;
  try {
    HeadlessForm form;
    // Opened without locking. Construction or reading may throw, and the catch turns that into an
    // unreadable row.
    TDocument document(form, path, SystemClock(), FileLocking::None);
    ReadOpened(document, form, today, row);
  } catch (const std::exception& e) {
    // The row is reset so partial values set by ReadOpened before the failure do not appear beside
    // the reason.
    row = RegisterRow{};
    row.File = path;
    const std::string reason = EscapeControlCharacters(e.what(), true);
    // An empty message is replaced so that Unreadable stays non-empty and Read() reports the file
    // as unread.
    row.Unreadable = reason.empty() ? std::string("nieznany błąd odczytu") : reason;
    ReadWhatTheFileSays(path, row);
  }
  return row;
}

// Built once on first call; its order is the order of the values RegisterValues returns.
const std::vector<RegisterColumn>& RegisterColumns() {
  static const std::vector<RegisterColumn> columns = {
      {"Plik", "plik"},
      {"Odczytany", "odczytany"},
      {"Powód", "powod"},
      {"Suma kontrolna zapisana", "suma_zapisana"},
      {"Suma kontrolna obliczona", "suma_obliczona"},
      {"Sumy zgodne", "sumy_zgodne"},
      {"Wersja programu", "wersja"},
      {"Pełna nazwa wnioskodawcy", "nazwa"},
      {"NIP", "nip"},
      {"REGON", "regon"},
      {"Nr KRS", "krs"},
      {"Miejscowość", "miejscowosc"},
      {"Województwo", "wojewodztwo"},
      {"Liczba zadań", "liczba_zadan"},
      {"Koszty kwalifikowalne (A)", "koszty_kwalifikowalne"},
      {"Wnioskowana kwota DORVA (C)", "wnioskowana_kwota"},
      {"Wkład własny (B)", "wklad_wlasny"},
      {"Weryfikacja", "weryfikacja"},
      {"Liczba błędów", "liczba_bledow"},
      {"Pierwszy błąd", "pierwszy_blad"},
  };
  return columns;
}

std::vector<RegisterValue> RegisterValues(const RegisterRow& row) {
  // Text the file gave, or nothing for a file not read.
  auto text = [&](const std::string& value) -> RegisterValue {
    return row.Read() ? RegisterValue(value) : RegisterValue();
  };
  auto number = [&](const Decimal& value) -> RegisterValue {
    return row.Read() ? RegisterValue(value) : RegisterValue();
  };
  // The checksums and the version may be known of a file the program cannot open.
  auto known = [](const std::string& value) -> RegisterValue {
    return value.empty() ? RegisterValue() : RegisterValue(value);
  };
  // Agreement is shown only when a checksum was computed; otherwise the cell is empty rather than
  // false.
  const bool checksumKnown = !row.ComputedChecksum.empty();
  // An unread file shows nothing in the applicant, financing and verification columns, but still
  // shows its reason, checksums and version.
  return {
      row.File,
      row.Read(),
      row.Read() ? RegisterValue() : RegisterValue(row.Unreadable),
      known(row.StoredChecksum),
      known(row.ComputedChecksum),
      checksumKnown ? RegisterValue(row.ChecksumsAgree) : RegisterValue(),
      known(row.ProgramVersion),
      text(row.FullName),
      text(row.Nip),
      text(row.Regon),
      text(row.Krs),
      text(row.Town),
      text(row.Voivodeship),
      number(Decimal::FromInteger(row.Tasks)),
      number(row.EligibleCosts),
      number(row.RequestedFunding),
      number(row.OwnContribution),
      text(row.VerificationErrors == 0 ? "OK" : "BŁĘDY"),
      number(Decimal::FromInteger(row.VerificationErrors)),
      row.Read() && !row.FirstError.empty() ? RegisterValue(row.FirstError) : RegisterValue(),
  };
}

}  // namespace wzt
