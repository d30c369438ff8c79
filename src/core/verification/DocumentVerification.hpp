#pragma once
#include "core/validation/Dates.hpp"
#include "core/verification/VerificationEntry.hpp"

#include <vector>

namespace wzt {

class FormHost;
class TDocument;
class VerificationObserver;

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
DocumentVerification VerifyDocument(TDocument& document, FormHost& host, CalendarDate today,
                                    VerificationObserver& observer);

// The same verification of an application shown in a form with widgets, run over a copy of its
// tree bound to copyHost (a form without widgets, such as the tool's), so that the shown form
// loads no task but the last: the shown form is left as a verification over it leaves it, its
// fields stored and the last task selected with its type's details shown.
DocumentVerification VerifyThroughCopy(TDocument& document, FormHost& copyHost, CalendarDate today,
                                       VerificationObserver& observer);

}  // namespace wzt
