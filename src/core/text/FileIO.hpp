#pragma once
#include <istream>
#include <stdexcept>
#include <string>

namespace wzt {

// A file that cannot be read or written; the message is Polish and names the file.
class EFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole content of a file. Throws EFileError when it is missing, a folder or unreadable.
std::string ReadFileBytes(const std::string& path);

// Everything left in a stream.
std::string ReadWholeStream(std::istream& in);

}  // namespace wzt
