#pragma once
#include "core/document/DocumentCaches.hpp"
#include "core/document/RecoveryCopyFiles.hpp"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace wzt {

// Writes recovery copies on a thread of its own, so that the window's thread only takes the
// snapshot: joining megabytes of text and writing them safely (flushes and renames included)
// would stall typing. The writer owns its thread from construction to destruction; only the
// newest copy handed over matters, so a copy still waiting is replaced by a newer one.
class RecoveryCopyWriter {
 public:
  struct Copy {
    std::string Path;
    RecoveryOrigin Origin;
    ApplicationText Application;
    bool LockHeld = false;
  };
  // Told on the writer's thread, with the Polish reason, when a copy could not be written.
  using FailureReport = std::function<void(const std::string& reason)>;

  explicit RecoveryCopyWriter(FailureReport failed);
  // Drops a copy still waiting, lets the one under way finish and ends the thread.
  ~RecoveryCopyWriter();
  RecoveryCopyWriter(const RecoveryCopyWriter&) = delete;
  RecoveryCopyWriter& operator=(const RecoveryCopyWriter&) = delete;

  void Write(Copy copy);
  // Drops a copy still waiting and waits for the one under way: afterwards nothing is written
  // until the next Write, so the copy's files may be removed.
  void Cancel();
  // Waits until every copy handed over has been written (or has failed).
  void Finish();

 private:
  void Run();

  FailureReport failed_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Copy> waiting_;
  bool writing_ = false;
  bool stopping_ = false;
  std::thread thread_;  // started last, once everything it uses is there
};

}  // namespace wzt
