#include "app/VerificationCommand.hpp"
#include "print/QtText.hpp"

#include "app/FileCommands.hpp"
#include "app/QtFormHost.hpp"
#include "app/UserDialogs.hpp"
#include "app/VerificationPage.hpp"
#include "app/WindowLock.hpp"
#include "core/document/Document.hpp"
#include "core/validation/Dates.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/verification/DocumentVerification.hpp"
#include "core/verification/Verification.hpp"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <optional>
#include <stdexcept>

namespace wzt::app {
namespace {

// How often a running verification lets the window repaint and take events: often enough to
// look alive, seldom enough that hundreds of entries do not each pay for a repaint.
constexpr qint64 kLookIntervalMs = 30;

QString QtText(std::string_view text) {
  return ToQt(text).replace("\r\n", "\n");
}

// The verification's progress and entries on the page.
class PageObserver : public VerificationObserver {
 public:
  explicit PageObserver(VerificationPage& page) : page_(page) {}
  void Started(int maximumSteps) override {
    page_.StartProgress(maximumSteps);
    Look();
  }
  void ItemBegins() override {
    page_.StepProgress();
    if (sinceLook_.elapsed() >= kLookIntervalMs) Look();
  }
  void EntryAdded(const VerificationEntry& entry) override { page_.Add(entry); }

 private:
  void Look() {
    page_.FollowEntries();
    QApplication::processEvents();
    sinceLook_.start();
  }
  VerificationPage& page_;
  QElapsedTimer sinceLook_;
};

// While it lives, the window takes no input but on the verification page's progress: the
// navigator, the toolbar, the menu and every command are disabled, and come back as they were
// however the verification ends.
class InputLock {
 public:
  explicit InputLock(VerificationCommand::Parts& parts) : page_(parts.page), lock_(parts.locked, parts.actions) {
    page_.SetRunning(true);
  }
  ~InputLock() { page_.SetRunning(false); }
  InputLock(const InputLock&) = delete;
  InputLock& operator=(const InputLock&) = delete;

 private:
  VerificationPage& page_;
  WindowLock lock_;
};

}  // namespace

bool VerificationCommand::Running() const { return parts_.page.Status() == VerificationStatus::Running; }

void VerificationCommand::Run() {
  if (Running()) return;
  if (!parts_.files.Document()) {
    parts_.dialogs.Show(&parts_.window, MessageKind::Error, QtText(kNoApplicationMessage));
    return;
  }
  parts_.page.SetStatus(VerificationStatus::NotVerified);
  Offer(Verify());
}

VerificationStatus VerificationCommand::Verify() {
  std::optional<std::runtime_error> failure;
  VerificationStatus status = VerificationStatus::NotVerified;
  {
    InputLock lock(parts_);
    parts_.page.SetStatus(VerificationStatus::Running);
    PageObserver observer(parts_.page);
    try {
      HeadlessForm copyForm;
      status = VerifyThroughCopy(*parts_.files.Document(), copyForm, Today(), observer).Status;
      parts_.page.FillProgress();
      parts_.page.UpdateCounts();
    } catch (const std::exception& error) {
      failure.emplace(error.what());
      status = VerificationStatus::NotVerified;  // never left running: the window must be able to close
    }
    parts_.page.SetStatus(status);
  }
  if (failure) parts_.dialogs.ReportFailure(&parts_.window, *failure);
  return status;
}

void VerificationCommand::Offer(VerificationStatus status) {
  if (status == VerificationStatus::Failed) parts_.page.ScrollToTop();
  if (status != VerificationStatus::Passed) return;
  // Printing follows saving once the application can be printed.
  if (!parts_.dialogs.AskYesNo(&parts_.window, QtText(kSaveAndPrintQuestion))) return;
  if (parts_.files.Save()) emit SavedForPrinting();
}

}  // namespace wzt::app
