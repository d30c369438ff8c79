#pragma once
#include <stdexcept>

namespace wzt {

// Failures of the document's own logic (a damaged file or template) and of loading and saving;
// the window shows the message in an error box.
class EDocumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace wzt
