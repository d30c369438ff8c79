#pragma once
#include <string>
#include <string_view>

namespace wzt {

// Text lives in memory as UTF-8; stored values are Windows-1250 bytes. These are the only two
// crossings between them.

// UTF-8 to Windows-1250. A character the code page cannot hold, and every byte of a malformed
// UTF-8 sequence, becomes '?'. Never fails.
std::string Utf8ToCp1250(std::string_view utf8);
// The same into out (its content replaced), for callers that convert many values through one
// reused buffer.
void Utf8ToCp1250Into(std::string& out, std::string_view utf8);

// Windows-1250 to UTF-8. Every byte has a meaning (the five bytes the code page leaves unused map
// to the C1 control characters of the same value), so decoding never fails and round-trips.
std::string Cp1250ToUtf8(std::string_view cp1250);
void Cp1250ToUtf8Into(std::string& out, std::string_view cp1250);

// Whether Windows-1250 has a byte for this code point.
bool IsCp1250Representable(char32_t codePoint);

// Whether every character of a UTF-8 text can be stored without becoming '?'
// (malformed UTF-8 counts as not representable).
bool IsCp1250Text(std::string_view utf8);

bool IsAscii(std::string_view text);

// Reads one UTF-8 character at pos and advances pos past it. Returns false (advancing by one
// byte) for a malformed sequence, an overlong form, a surrogate or a value above U+10FFFF.
bool NextUtf8Char(std::string_view utf8, std::size_t& pos, char32_t& codePoint);

void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace wzt
