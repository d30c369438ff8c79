#pragma once
// The parts of a zip package (a workbook) read and written whole, for tests with or without
// GoogleTest.
#include <unzip.h>
#include <zip.h>

#include <map>
#include <string>

namespace wzt::testing {

// Every part by name; empty when the file is no zip package or a part cannot be read whole.
inline std::map<std::string, std::string> ReadZipParts(const std::string& path) {
  std::map<std::string, std::string> parts;
  unzFile zip = unzOpen64(path.c_str());
  if (!zip) return parts;
  bool whole = true;
  for (int status = unzGoToFirstFile(zip); status == UNZ_OK && whole; status = unzGoToNextFile(zip)) {
    unz_file_info64 info{};
    char name[512];
    unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    std::string content(static_cast<std::size_t>(info.uncompressed_size), '\0');
    unzOpenCurrentFile(zip);
    const int read = unzReadCurrentFile(zip, content.data(), static_cast<unsigned>(content.size()));
    unzCloseCurrentFile(zip);
    whole = read == static_cast<int>(content.size());
    parts[name] = std::move(content);
  }
  unzClose(zip);
  if (!whole) parts.clear();
  return parts;
}

// False when the package cannot be created.
inline bool WriteZipParts(const std::string& path, const std::map<std::string, std::string>& parts) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zip) return false;
  for (const auto& [name, content] : parts) {
    zip_fileinfo info{};
    zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION,
                          0);
    zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size()));
    zipCloseFileInZip(zip);
  }
  return zipClose(zip, nullptr) == ZIP_OK;
}

}  // namespace wzt::testing
