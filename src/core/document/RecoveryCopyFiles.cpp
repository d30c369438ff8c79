/*
 * Writes and reads recovery copies and keeps the owner-only folder and lock files around them.
 * Composing stores the file name made absolute by CanonicalFileName; reading refuses damaged
 * copies and copies of another version, and drops a name that is not absolute together with its
 * disk state. WriteRecoveryCopy and LockRecoveryCopy both create the copy's folder through
 * MakePrivateFolder before touching the file. RemoveAbandonedLocks clears lock files whose copy is
 * gone by taking each lock and letting it go.
 */
#include "core/document/RecoveryCopyFiles.hpp"

#include "core/document/Crc.hpp"
#include "core/document/ProgramVersion.hpp"
#include "core/document/SafeFile.hpp"
#include "core/text/Base64.hpp"
#include "core/text/FileIO.hpp"
#include "core/text/Format.hpp"
#include "core/text/NumberText.hpp"
#include "core/xml/XmlHelpers.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <pugixml.hpp>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace wzt {
namespace {

constexpr const char* kRoot = "kopia-odzyskiwania";
constexpr const char* kVersionFormat = "%d.%d.%d.%d";
// Owner-only modes for the folder and for the copies and their lock files.
constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kPrivateFileMode = 0600;
// The lock kind passed to SideFileName, which also forms the suffix RemoveAbandonedLocks looks
// for.
constexpr std::string_view kLockKind = "blokada";

std::string ProgramVersionText() { return FormatProgramVersion(kVersionFormat); }

[[noreturn]] void RefuseDamaged(const std::string& reason) {
  throw ERecoveryRefused(FormatText("Kopia odzyskiwania jest uszkodzona (%s) i nie może zostać odtworzona.", {reason}));
}

std::int64_t NumberAttribute(pugi::xml_node node, const char* name) {
  pugi::xml_attribute attribute = node.attribute(name);
  const std::optional<long long> value = ReadLongIntegerText(attribute.value());
  // A missing attribute or text that ReadLongIntegerText cannot read refuses the copy as damaged.
  if (!attribute || !value) RefuseDamaged(FormatText("brak poprawnej wartości „%s”", {name}));
  return *value;
}

// The application's text from its XML declaration on, without the declaration.
std::string_view WithoutDeclaration(std::string_view application) {
  if (application.substr(0, 5) == "<?xml") {
    std::size_t end = application.find("?>");
    if (end != std::string_view::npos) application.remove_prefix(end + 2);
  }
  return application;
}

// The path with every link resolved; empty when the file (or folder) does not exist.
std::string RealPath(const std::string& path) {
  // realpath given null allocates its result with malloc, freed here with std::free; it fails when
  // any part of the path is missing.
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : std::string();
}

std::string CurrentFolder() {
  std::unique_ptr<char, decltype(&std::free)> folder(::getcwd(nullptr, 0), &std::free);
  return folder ? std::string(folder.get()) : std::string();
}

std::string FolderReason(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return "brak uprawnień do zapisu";
    case ENOSPC:
    case EDQUOT: return "brak miejsca na dysku";
    case EROFS: return "nośnik jest tylko do odczytu";
    case EEXIST:
    case ENOTDIR: return "pod tą nazwą jest plik";
    default: return FormatText("błąd systemu nr %d", {error});
  }
}

[[noreturn]] void FailFolder(const std::string& folder, int error) {
  throw EFileError(FormatText("Nie udało się utworzyć folderu „%s”: %s.", {folder, FolderReason(error)}));
}

void MakeFolder(const std::string& folder, mode_t mode) {
  // An existing entry is accepted here; MakePrivateFolder checks afterwards that the last one
  // really is a folder.
  if (::mkdir(folder.c_str(), mode) != 0 && errno != EEXIST) FailFolder(folder, errno);
}

bool FileExists(const std::string& path) {
  struct stat status {};
  // lstat does not follow links, so a dangling link still counts as an existing file.
  return ::lstat(path.c_str(), &status) == 0;
}

}  // namespace

std::string ComposeRecoveryCopy(const RecoveryOrigin& origin, std::string_view application) {
  const DiskState& disk = origin.Disk;
  std::string copy = FormatText(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<%s wersja=\"%s\" plik=\"%s\" zapisana=\"%d\" plik-znany=\"%d\" plik-rozmiar=\"%d\" plik-czas=\"%d\" "
      "plik-suma=\"%d\">",
      {kRoot, ProgramVersionText(), Base64Encode(CanonicalFileName(origin.FileName)), origin.WrittenAt, disk.Known ? 1 : 0, disk.Size,
       disk.ModifiedNs, static_cast<std::int64_t>(disk.Checksum)});
  copy += WithoutDeclaration(application);
  copy += "</";
  copy += kRoot;
  copy += ">\n";
  return copy;
}

RecoveryCopy ReadRecoveryCopy(std::string_view bytes) {
  pugi::xml_document document;
  try {
    LoadXmlFromBytes(document, bytes);
  } catch (const EXmlParseError& failure) {
    RefuseDamaged(failure.what());
  }
  pugi::xml_node root = document.document_element();
  if (std::string_view(root.name()) != kRoot) RefuseDamaged("to nie jest kopia odzyskiwania wniosku");
  const std::string version = root.attribute("wersja").value();
  if (version != ProgramVersionText())
    throw ERecoveryRefused(FormatText(
        "Kopia odzyskiwania została zapisana przez inną wersję Generatora Wniosków (%s) niż ta (%s) i nie może "
        "zostać w niej odtworzona.",
        {QuotedFromFile(version, 40), ProgramVersionText()}));

  RecoveryCopy copy;
  RecoveryOrigin& origin = copy.Origin;
  if (!root.attribute("plik")) RefuseDamaged("brak nazwy pliku wniosku");
  origin.FileName = Base64Decode(root.attribute("plik").value());
  origin.WrittenAt = NumberAttribute(root, "zapisana");
  origin.Disk.Known = NumberAttribute(root, "plik-znany") != 0;
  origin.Disk.Size = NumberAttribute(root, "plik-rozmiar");
  origin.Disk.ModifiedNs = NumberAttribute(root, "plik-czas");
  origin.Disk.Checksum = static_cast<std::uint32_t>(NumberAttribute(root, "plik-suma"));
  if (!origin.FileName.empty() && origin.FileName.front() != '/') {
    // Relative to a working folder nobody knows any more: never saved into whatever folder the
    // program now runs in.
    copy.NameWithoutFolder = std::exchange(origin.FileName, {});
    // The disk state describes that unknown file, so it goes with the name.
    origin.Disk = {};
  }

  pugi::xml_node application = root.child("wniosek");
  if (!application) RefuseDamaged("brak wniosku");
  // The copy's own checksum, written as a save writes it, tells a damaged application.
  pugi::xml_document standalone;
  standalone.append_copy(application);
  pugi::xml_node crc = FindNodeById(standalone, "crc");
  if (!crc || GetNodeValue(crc) != GetCRC(standalone)) RefuseDamaged("suma kontrolna wniosku się nie zgadza");
  copy.Application = SaveXmlToString(standalone);
  return copy;
}

// For "/home/u/../u/nowy.wz" where only the folder exists: realpath of the whole fails, the folder
// resolves to "/home/u" and the result is "/home/u/nowy.wz". A bare "nowy.wz" resolves "."
// instead.
std::string CanonicalFileName(const std::string& path) {
  if (path.empty()) return path;
  if (std::string resolved = RealPath(path); !resolved.empty()) return resolved;
  const std::size_t slash = path.find_last_of('/');
  // max(slash, 1) keeps the root as the folder of "/name" instead of an empty string.
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, std::max<std::size_t>(slash, 1));
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string resolvedFolder = RealPath(folder);
  // With no folder to resolve, an absolute path is kept as given and a relative one is prefixed
  // with the current folder, without resolving its parts.
  if (resolvedFolder.empty()) return path.front() == '/' ? path : CurrentFolder() + "/" + path;
  if (resolvedFolder.back() != '/') resolvedFolder += '/';
  return resolvedFolder + name;
}

void MakePrivateFolder(const std::string& folder) {
  // Each ancestor prefix is made in turn, skipping a leading slash: "/a/b/c" makes "/a", then
  // "/a/b", then "/a/b/c" with the private mode; only the last is forced to it.
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
    MakeFolder(folder.substr(0, slash), 0777);
  MakeFolder(folder, kPrivateFolderMode);
  struct stat status {};
  // stat follows links, so a link to a folder is accepted as the folder.
  if (::stat(folder.c_str(), &status) != 0) FailFolder(folder, errno);
  if (!S_ISDIR(status.st_mode)) FailFolder(folder, ENOTDIR);
  // A folder an earlier version made open to everyone is closed now.
  if ((status.st_mode & 07777) != kPrivateFolderMode && ::chmod(folder.c_str(), kPrivateFolderMode) != 0)
    FailFolder(folder, errno);
}

void WriteRecoveryCopy(const std::string& path, std::string_view copy, bool lockHeld) {
  const std::size_t slash = path.find_last_of('/');
  // slash > 0 skips a file directly under the root or with no folder part.
  if (slash != std::string::npos && slash > 0) MakePrivateFolder(path.substr(0, slash));
  WriteFileSafely(path, copy, {.LockHeld = lockHeld});
  // Inside the private folder nobody else saw the new file; later writes keep this mode.
  ::chmod(path.c_str(), kPrivateFileMode);
}

FileLock LockRecoveryCopy(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0) MakePrivateFolder(path.substr(0, slash));
  FileLock lock = FileLock::Acquire(path);
  // Only a held lock has a file of ours to restrict; File() is the resolved name Acquire used for
  // the lock file.
  if (lock.Held()) ::chmod(SideFileName(lock.File(), kLockKind).c_str(), kPrivateFileMode);
  return lock;
}

void RemoveAbandonedLocks(const std::string& folder) {
  // Names are collected first and locks tried after closedir, since taking a lock removes its file
  // from the folder being read.
  std::vector<std::string> copies;
  // A folder that cannot be opened leaves nothing to clear.
  if (DIR* entries = ::opendir(folder.c_str())) {
    const std::string suffix = std::string(kRecoveryCopyExtension) + "." + std::string(kLockKind);
    while (const dirent* entry = ::readdir(entries)) {
      const std::string_view name = entry->d_name;
      // For ".wniosek.odzysk.blokada" the leading dot and ".blokada" are dropped, giving
      // "wniosek.odzysk"; the size check requires at least one character between the dot and the
      // suffix.
      if (name.size() > suffix.size() + 1 && name.front() == '.' && name.ends_with(suffix))
        copies.push_back(folder + "/" + std::string(name.substr(1, name.size() - 1 - kLockKind.size() - 1)));
    }
    ::closedir(entries);
  }
  for (const std::string& copy : copies) {
    if (FileExists(copy)) continue;  // offered, kept or put aside with its copy
    try {
      // Taken only when no running program holds it; released at once, which removes the file.
      FileLock abandoned = FileLock::Acquire(copy);
    } catch (const EFileLocked&) {
      // A running program's lock: it writes its copy soon.
    }
  }
}

}  // namespace wzt
