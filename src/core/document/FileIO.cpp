/*
 * Reads a whole file into a string of raw bytes, turning a missing path, a folder, a file that
 * cannot be opened and a failed read each into EFileError naming the path.
 */
#include "core/document/FileIO.hpp"

#include "core/Format.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <filesystem>

namespace wzt {

std::string ReadFileBytes(const std::string& path) {
  std::error_code error;
  // The error_code overload never throws; a path whose status cannot be read counts as not
  // existing and gets the missing-file message.
  auto status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status))
    throw EFileError(FormatText("Plik „%s” nie istnieje.", {path}));
  if (std::filesystem::is_directory(status))
    throw EFileError(FormatText("„%s” jest folderem, a nie plikiem.", {path}));
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EFileError(FormatText("Nie można otworzyć pliku „%s” (brak uprawnień?).", {path}));
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw EFileError(FormatText("Nie udało się odczytać pliku „%s”.", {path}));
  return bytes;
}

}  // namespace wzt
