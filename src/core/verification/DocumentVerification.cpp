#include "core/verification/DocumentVerification.hpp"

#include "core/document/Configuration.hpp"
#include "core/document/Document.hpp"
#include "core/form/ConditionalFields.hpp"
#include "core/verification/Verification.hpp"

#include <algorithm>

namespace wzt {

int DocumentVerification::ErrorCount() const {
  return static_cast<int>(std::count_if(Entries.begin(), Entries.end(),
                                        [](const VerificationEntry& entry) { return entry.Kind == EntryKind::Error; }));
}

const VerificationEntry* DocumentVerification::FirstError() const {
  auto found = std::find_if(Entries.begin(), Entries.end(),
                            [](const VerificationEntry& entry) { return entry.Kind == EntryKind::Error; });
  return found == Entries.end() ? nullptr : &*found;
}

DocumentVerification VerifyDocument(TDocument& document, FormHost& host, CalendarDate today) {
  ConditionalFields().Apply(host, document.CurrentJob() + 1);
  VerificationObserver quiet;
  Verification verification(document, host, Configuration(), today, quiet);
  DocumentVerification result;
  result.Status = verification.Run();
  result.Entries = verification.Entries();
  return result;
}

}  // namespace wzt
