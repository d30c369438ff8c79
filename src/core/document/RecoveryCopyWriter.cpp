/*
 * Hands recovery copies to a background thread. Write replaces the single waiting copy, and Run
 * takes it under the mutex, composes and writes it with the lock released, then clears writing_
 * and wakes waiters. Cancel and Finish block on the same condition variable until writing_, and
 * for Finish also waiting_, is clear.
 */
#include "core/document/RecoveryCopyWriter.hpp"

#include <exception>
#include <utility>

namespace wzt {

RecoveryCopyWriter::RecoveryCopyWriter(FailureReport failed)
    : failed_(std::move(failed)), thread_([this] { Run(); }) {}

RecoveryCopyWriter::~RecoveryCopyWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Cleared along with stopping_, so Run finds nothing waiting and returns instead of writing a
    // late copy.
    waiting_.reset();
  }
  changed_.notify_all();
  thread_.join();
}

void RecoveryCopyWriter::Write(Copy copy) {
  {
    std::lock_guard lock(mutex_);
    waiting_ = std::move(copy);
  }
  changed_.notify_all();
}

void RecoveryCopyWriter::Cancel() {
  std::unique_lock lock(mutex_);
  waiting_.reset();
  changed_.wait(lock, [this] { return !writing_; });
}

void RecoveryCopyWriter::Finish() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !writing_ && !waiting_; });
}

void RecoveryCopyWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || waiting_; });
    if (!waiting_) return;
    Copy copy = std::move(*waiting_);
    waiting_.reset();
    writing_ = true;
    // Released during the write so that Write can queue a newer copy meanwhile.
    lock.unlock();
    std::string failure;
    try {
      WriteRecoveryCopy(copy.Path, ComposeRecoveryCopy(copy.Origin, JoinApplicationText(copy.Application)),
                        copy.LockHeld);
    } catch (const std::exception& error) {
      failure = error.what();
    }
    // Told before the write counts as done, so that whoever waits in Cancel or Finish sees it.
    if (!failure.empty() && failed_) failed_(failure);
    lock.lock();
    writing_ = false;
    changed_.notify_all();
  }
}

}  // namespace wzt
