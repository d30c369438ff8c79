#pragma once
#include <cstdint>

namespace wzt {

// What an application file was on disk when a document loaded or last saved it, so that a
// later change by another program can be told from the document's own.
struct DiskState {
  bool Known = false;
  std::int64_t Size = 0;
  std::int64_t ModifiedNs = 0;
  std::uint32_t Checksum = 0;  // of the whole file's bytes
};

}  // namespace wzt
