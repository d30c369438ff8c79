#pragma once
#include "core/validation/Dates.hpp"
#include "core/verification/VerificationEntry.hpp"

#include <vector>

namespace wzt {

class FormHost;
class TDocument;

// What the full verification of an application found.
struct DocumentVerification {
  VerificationStatus Status = VerificationStatus::NotVerified;
  std::vector<VerificationEntry> Entries;

  int ErrorCount() const;
  // The first error entry; null when there is none.
  const VerificationEntry* FirstError() const;
};

// Verifies an opened application as the window's button does: the fields first stand as the idle
// pass leaves them (the conditional fields of the task shown), then every item runs, with the
// built-in configuration.
DocumentVerification VerifyDocument(TDocument& document, FormHost& host, CalendarDate today);

}  // namespace wzt
