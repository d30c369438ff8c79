/*
 * Turns a verification run into a self-contained result and offers two ways to start one.
 * VerifyDocument first lays out the conditional fields for the task shown (CurrentJob() + 1 as the
 * 1-based number), then runs a Verification with the built-in configuration and copies its status
 * and entries out. VerifyThroughCopy runs the same check over a copy of the document bound to
 * another host. It then brings the original's form to the state such a run leaves behind.
 */
#include "core/verification/DocumentVerification.hpp"

#include "core/document/Configuration.hpp"
#include "core/document/Document.hpp"
#include "core/document/TaskList.hpp"
#include "core/form/ConditionalFields.hpp"
#include "core/refresh/TaskChoices.hpp"
#include "core/verification/Verification.hpp"

#include <algorithm>

namespace wzt {

// Counts only entries of kind Error; information entries are ignored.
int DocumentVerification::ErrorCount() const {
  return static_cast<int>(std::count_if(Entries.begin(), Entries.end(),
                                        [](const VerificationEntry& entry) { return entry.Kind == EntryKind::Error; }));
}

// The pointer points into Entries, so it stays valid only while this result lives and Entries is
// not changed.
const VerificationEntry* DocumentVerification::FirstError() const {
  auto found = std::find_if(Entries.begin(), Entries.end(),
                            [](const VerificationEntry& entry) { return entry.Kind == EntryKind::Error; });
  return found == Entries.end() ? nullptr : &*found;
}

DocumentVerification VerifyDocument(TDocument& document, FormHost& host, CalendarDate today) {
  // The base observer's methods do nothing, so this run reports no progress and gives no entries
  // to anyone but the result.
  VerificationObserver quiet;
  return VerifyDocument(document, host, today, quiet);
}

DocumentVerification VerifyDocument(TDocument& document, FormHost& host, CalendarDate today,
                                    VerificationObserver& observer) {
  ConditionalFields().Apply(host, document.CurrentJob() + 1);
  Verification verification(document, host, Configuration(), today, observer);
  DocumentVerification result;
  result.Status = verification.Run();
  result.Entries = verification.Entries();
  return result;
}

DocumentVerification VerifyThroughCopy(TDocument& document, FormHost& copyHost, CalendarDate today,
                                       VerificationObserver& observer) {
  // Reading every task into widgets (their text laid out, the budget's model rebuilt) took most
  // of a verification in the window; the copy's fields only keep their values.
  TDocument copy(copyHost, document);
  DocumentVerification result = VerifyDocument(copy, copyHost, today, observer);
  // The original is left as a run over it would leave it: the last task is selected, and its
  // type's sub-task boxes are shown for the 1-based number last + 1, as Run does for each task.
  const int last = document.JobsCount() - 1;
  document.SelectJob(last, false);
  ShowDetailsOfChosenType(document.Host(), last + 1, ReadTaskList());
  return result;
}

}  // namespace wzt
