#pragma once
#include <cstddef>
#include <future>
#include <system_error>
#include <utility>

namespace wzt {

// Reading a text from this size on is split over two threads where the work splits into two
// that only read (the parse and the check of the text, the checksum and the id index): a thread
// costs far less than either half, and opening a file takes the longer half alone.
inline constexpr std::size_t kTwoThreadsFromBytes = std::size_t{1} << 20;

// Work started on a second thread for a text of that size when it is worth one; otherwise (or
// when no thread can be had) run by the caller's get().
template <typename Work>
auto StartAlongside(std::size_t textBytes, Work work) {
  if (textBytes >= kTwoThreadsFromBytes) {
    try {
      return std::async(std::launch::async, work);
    } catch (const std::system_error&) {
    }
  }
  return std::async(std::launch::deferred, std::move(work));
}

}  // namespace wzt
