#pragma once
#include "core/text/Decimal.hpp"
#include "core/validation/Dates.hpp"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace wzt {

// One line of the fund's register of applications: what a file says about itself and what the
// program finds in it, by the same reading, checksum and verification as the window's.
struct RegisterRow {
  std::string File;
  std::string Unreadable;  // why the program cannot read the application; empty when it can
  std::string StoredChecksum;
  std::string ComputedChecksum;
  bool ChecksumsAgree = false;
  std::string ProgramVersion;
  std::string FullName;
  std::string Nip;
  std::string Regon;
  std::string Krs;
  std::string Town;
  std::string Voivodeship;
  int Tasks = 0;
  // The B9 financing summed over every task and every period it plans.
  Decimal EligibleCosts;     // A
  Decimal RequestedFunding;  // C, the fund's money
  Decimal OwnContribution;   // B
  int VerificationErrors = 0;
  std::string FirstError;

  bool Read() const { return Unreadable.empty(); }
};

// Opens the application as the program opens it to read (without its lock), reads its applicant
// and financing, and verifies it as the window's button does. A file the program cannot open
// gets its reason and whatever of the checksum and version could still be read; never throws
// for a file's sake.
RegisterRow ReadRegisterRow(const std::string& path, CalendarDate today);

// The stored checksum as a report shows it: as it is when it is one (eight hexadecimal digits),
// otherwise marked as damaged and shown only in part, escaped.
std::string StoredChecksumShown(const std::string& stored);

// A value of the register: nothing (a file not read), a text, a number or yes/no.
using RegisterValue = std::variant<std::monostate, std::string, Decimal, bool>;

// A column of the register: its heading for people and its key for programs.
struct RegisterColumn {
  std::string_view Heading;
  std::string_view Key;
};

const std::vector<RegisterColumn>& RegisterColumns();
// The row's values in the order of RegisterColumns().
std::vector<RegisterValue> RegisterValues(const RegisterRow& row);

}  // namespace wzt
