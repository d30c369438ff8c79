/*
 * Reads files and streams into strings, and turns text taken from files into something printable
 * in a message. ReadFileBytes opens the path, uses fstat to make sure it is a regular file within
 * maxBytes, and reads it in 64 KiB blocks, checking the limit again as data arrives. Every failure
 * becomes an EFileError with a Polish message naming the path. EscapeControlCharacters and
 * QuotedFromFile both walk the text with AppendCharacter. That function uses Utf8SequenceLength to
 * tell a whole UTF-8 character from a stray byte, and writes controls and invalid bytes as \xNN.
 * SystemErrorText maps errno values to Polish reasons.
 */
#include "core/text/FileIO.hpp"

#include "core/text/Format.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace wzt {
namespace {

// Whole megabytes, rounded down: kMaxApplicationFileBytes (268435456 bytes) gives "256 MB", and
// anything under 1 MiB gives "0 MB".
std::string SizeInMegabytes(std::uint64_t bytes) {
  return FormatText("%d MB", {static_cast<std::int64_t>(bytes / (1024 * 1024))});
}

// Both size checks in ReadFileBytes end here: the one on fstat's size before reading, and the one
// inside the read loop.
[[noreturn]] void TooLarge(const std::string& path, std::uint64_t maxBytes) {
  throw EFileError(FormatText("Plik „%s” jest za duży, aby mógł być wnioskiem (największy dopuszczalny plik ma %s).",
                              {path, SizeInMegabytes(maxBytes)}));
}

// The length of the UTF-8 sequence starting at text[i], 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  std::size_t length;
  char32_t code;
  // Bytes 00 to 7F are always one-byte characters; controls among them are handled by the caller,
  // not here.
  if (lead < 0x80) return 1;
  // Leads C0 and C1 are left out because they can only start overlong two-byte forms, so C0 80
  // yields 0. Leads F5 to FF and continuation bytes 80 to BF fall to the final else.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is not a character; the caller then escapes its lead
  // byte alone and goes on from the next byte.
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i + k) & 0x3F);
  }
  // Overlong forms and UTF-16 surrogates are refused. For example E0 80 80 decodes to 0, which is
  // below 0x800, and ED A0 80 decodes to 0xD800. Lead F4 followed by 90 or more decodes above
  // 0x10FFFF.
  bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (overlong || surrogate || code > 0x10FFFF) return 0;
  return length;
}

// Two lowercase hex digits, zero-padded: byte 0x1B becomes "\x1b".
void AppendEscaped(std::string& out, unsigned value) {
  out += FormatText("\\x%2.2x", {static_cast<std::int64_t>(value)});
}

// Appends one character (or one stray byte) of text at i, escaped; returns its length.
std::size_t AppendCharacter(std::string& out, std::string_view text, std::size_t i, bool keepLineBreaksAndTabs) {
  std::size_t length = Utf8SequenceLength(text, i);
  auto lead = static_cast<unsigned char>(text[i]);
  // Only the single bad byte is consumed, so a valid character right after it is still shown as
  // itself.
  if (length == 0) {
    AppendEscaped(out, lead);
    return 1;
  }
  if (length == 1) {
    bool control = lead < 0x20 || lead == 0x7F;
    bool kept = keepLineBreaksAndTabs && (lead == '\n' || lead == '\r' || lead == '\t');
    if (control && !kept)
      AppendEscaped(out, lead);
    else
      out += static_cast<char>(lead);
    return 1;
  }
  // C1 controls U+0080 to U+009F are "\xC2\x80" to "\xC2\x9F".
  if (length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
    AppendEscaped(out, static_cast<unsigned char>(text[i + 1]));
    return 2;
  }
  out.append(text.substr(i, length));
  return length;
}

}  // namespace

// Unknown numbers fall back to the number itself in the text.
std::string SystemErrorText(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return "brak miejsca na dysku";
    case EACCES:
    case EPERM: return "brak uprawnień do zapisu";
    case ENOENT:
    case ENOTDIR: return "folder nie istnieje";
    case EROFS: return "nośnik jest tylko do odczytu";
    case EISDIR: return "pod tą nazwą jest folder";
    case ENAMETOOLONG: return "nazwa pliku jest za długa";
    case EIO: return "błąd wejścia-wyjścia nośnika";
    case EFBIG: return "plik przekracza dozwolony rozmiar";
    case ELOOP: return "zbyt wiele dowiązań symbolicznych (pętla?)";
    case ETXTBSY:
    case EBUSY: return "plik jest używany przez inny program";
    case EXDEV: return "plik i jego kopia leżą na różnych nośnikach";
    case EINVAL: return "pod tą nazwą nie jest zwykły plik";
    case EPIPE: return "odbiorca danych zakończył odczyt";
    case ENXIO: return "nikt nie odbiera danych z tego potoku lub urządzenia";
    case EMFILE:
    case ENFILE: return "otwarto zbyt wiele plików";
    case ENOMEM: return "brak pamięci";
    case EAGAIN: return "urządzenie jest chwilowo niedostępne";
    default: return FormatText("błąd systemu nr %d", {error});
  }
}

std::string ReadFileBytes(const std::string& path, std::uint64_t maxBytes) {
  // O_NONBLOCK stops open from waiting for a writer on a named pipe; such a path is then refused
  // by the S_ISREG check below.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) throw EFileError(FormatText("Plik „%s” nie istnieje.", {path}));
    if (errno == EISDIR) throw EFileError(FormatText("„%s” jest folderem, a nie plikiem.", {path}));
    throw EFileError(FormatText("Nie można otworzyć pliku „%s” (brak uprawnień?).", {path}));
  }
  // Closes the descriptor on every way out of the function, including each throw below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat status {};
  if (::fstat(fd, &status) != 0) throw EFileError(FormatText("Nie udało się odczytać pliku „%s”.", {path}));
  if (S_ISDIR(status.st_mode)) throw EFileError(FormatText("„%s” jest folderem, a nie plikiem.", {path}));
  if (!S_ISREG(status.st_mode))
    throw EFileError(FormatText("„%s” nie jest zwykłym plikiem (to urządzenie, potok lub gniazdo).", {path}));
  // Checked before any byte is read, so an oversized file costs nothing to refuse.
  if (static_cast<std::uint64_t>(status.st_size) > maxBytes) TooLarge(path, maxBytes);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::string bytes;
  // The size from fstat is only a hint for the reservation; the loop reads until read returns 0,
  // so a file that changed size since fstat is still read correctly.
  bytes.reserve(static_cast<std::size_t>(status.st_size));
  std::vector<char> block(1 << 16);
  for (;;) {
    ssize_t got = ::read(fd, block.data(), block.size());
    // A read interrupted by a signal is retried, not reported as an error.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw EFileError(FormatText("Nie udało się odczytać pliku „%s”.", {path}));
    if (got == 0) break;
    // The file may grow while it is read.
    if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) TooLarge(path, maxBytes);
    bytes.append(block.data(), static_cast<std::size_t>(got));
  }
  return bytes;
}

std::string ReadWholeStream(std::istream& in) {
  // Large blocks: a character at a time is several times slower on application files.
  std::string bytes;
  // read fails on the short last block, but gcount still reports that block's bytes, so the "||"
  // keeps them. An empty stream gives the empty text.
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0) bytes.append(block, static_cast<std::size_t>(in.gcount()));
  return bytes;
}

std::string EscapeControlCharacters(std::string_view text, bool keepLineBreaksAndTabs) {
  std::string out;
  out.reserve(text.size());
  // AppendCharacter always returns at least 1, so the loop ends.
  for (std::size_t i = 0; i < text.size();) i += AppendCharacter(out, text, i, keepLineBreaksAndTabs);
  return out;
}

std::string QuotedFromFile(std::string_view text, std::size_t maxChars) {
  std::string out;
  std::size_t i = 0;
  std::size_t shown = 0;
  // shown counts characters, not bytes; a stray byte counts as one character.
  for (; i < text.size() && shown < maxChars; ++shown) i += AppendCharacter(out, text, i, false);
  // The whole text fitted within maxChars, so no ellipsis and no count are added.
  if (i == text.size()) return out;
  std::size_t total = shown;
  // Counts the rest with the same steps AppendCharacter takes, so the total matches what was
  // shown. With maxChars 80, a text of 100 characters gives its first 80 and then "… (razem 100
  // znaków)".
  for (std::size_t k = i; k < text.size(); ++total) {
    std::size_t length = Utf8SequenceLength(text, k);
    k += length == 0 ? 1 : length;
  }
  return out + FormatText("… (razem %d znaków)", {static_cast<std::int64_t>(total)});
}

}  // namespace wzt
