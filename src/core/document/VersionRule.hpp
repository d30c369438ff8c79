#pragma once
#include <cstdint>
#include <pugixml.hpp>
#include <string>

namespace wzt {

// The version of the program that saved a file, or of this program.
struct FileVersion {
  std::uint16_t Major = 0, Minor = 0, Release = 0, Build = 0;
  std::string Text() const;  // "1.2.004.006"
};

// The version stored in an application file. A missing version element fails with
// EDocumentError; a value that is not a number counts as 0.
FileVersion ReadFileVersion(const pugi::xml_document& doc);

// This program's version; EDocumentError with the given message when it cannot be read.
FileVersion ThisProgramVersion(const std::string& failureMessage);

// A file can be opened when major, minor and release equal the program's; the build does not count.
bool IsCompatible(const FileVersion& file, const FileVersion& program);

// Why a file cannot be opened, naming the version that can open it.
std::string IncompatibilityMessage(const FileVersion& file, const FileVersion& program);

// The message for a program whose own version cannot be read, when loading.
extern const char* const kProgramVersionUnreadableOnLoad;

}  // namespace wzt
