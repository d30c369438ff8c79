#pragma once
#include <string>
#include <string_view>

namespace wzt {

// Standard Base64 (RFC 4648 alphabet and padding, no line breaks).
std::string Base64Encode(std::string_view bytes);
// The same appended to out, for callers that encode many values into one reused buffer.
void AppendBase64(std::string& out, std::string_view bytes);

// A forgiving decoder for values written by hand or by older programs: CR, LF and spaces are
// skipped, the first '=' ends the data, characters outside the alphabet count as 'A' (zero), and
// a trailing group of two or three characters yields one or two bytes. It never fails.
std::string Base64Decode(std::string_view text);
// The same into out (its content replaced), for callers that decode many values into one reused
// buffer.
void Base64DecodeInto(std::string& out, std::string_view text);

}  // namespace wzt
