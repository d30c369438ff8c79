#include "core/text/FileIO.hpp"

#include "core/text/Format.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <filesystem>

namespace wzt {

std::string ReadFileBytes(const std::string& path) {
  std::error_code error;
  auto status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status))
    throw EFileError(FormatText("Plik „%s” nie istnieje.", {path}));
  if (std::filesystem::is_directory(status))
    throw EFileError(FormatText("„%s” jest folderem, a nie plikiem.", {path}));
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EFileError(FormatText("Nie można otworzyć pliku „%s” (brak uprawnień?).", {path}));
  std::string bytes = ReadWholeStream(in);
  if (in.bad()) throw EFileError(FormatText("Nie udało się odczytać pliku „%s”.", {path}));
  return bytes;
}

std::string ReadWholeStream(std::istream& in) {
  // Large blocks: a character at a time is several times slower on application files.
  std::string bytes;
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0) bytes.append(block, static_cast<std::size_t>(in.gcount()));
  return bytes;
}

}  // namespace wzt
