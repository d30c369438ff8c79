#pragma once
#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace wzt {

// A file that cannot be read or written; the message is Polish and names the file.
class EFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The largest application file the program reads: far above any real application (a large one
// with twenty tasks takes a few megabytes), far below what would exhaust the memory.
inline constexpr std::uint64_t kMaxApplicationFileBytes = 256ull * 1024 * 1024;

// The reason of a failed file operation in Polish, for the system's error number (errno): the
// system's own texts are English.
std::string SystemErrorText(int error);

// The whole content of a file. Throws EFileError when it is missing, a folder or no regular
// file, unreadable, or larger than maxBytes (refused before anything is read).
std::string ReadFileBytes(const std::string& path, std::uint64_t maxBytes = kMaxApplicationFileBytes);

// Everything left in a stream.
std::string ReadWholeStream(std::istream& in);

// A text taken from a file, fit to be shown in a message: every control character (C0, DEL, C1)
// and every byte that is not UTF-8 written as \xNN, and a text longer than maxChars characters
// cut there with "…" and its full length in characters.
std::string QuotedFromFile(std::string_view text, std::size_t maxChars = 80);

// Control characters and bytes that are not UTF-8 written as \xNN; kept: line breaks and tabs
// when keepLineBreaksAndTabs.
std::string EscapeControlCharacters(std::string_view text, bool keepLineBreaksAndTabs = false);

}  // namespace wzt
