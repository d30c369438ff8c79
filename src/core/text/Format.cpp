/*
 * Implements FormatText by walking the template: plain characters are copied, and "%%" becomes
 * "%". Each other directive is parsed into a Directive (flags, width, precision and conversion).
 * The next argument is consumed only when its type fits the conversion; integers go through
 * FormatInteger and texts through FormatString. A malformed directive copies the rest of the
 * template verbatim. An unknown conversion, or a missing or mismatched argument, leaves the
 * directive text in place without consuming anything.
 */
#include "core/text/Format.hpp"

#include <cctype>
#include <cstdlib>

namespace wzt {
namespace {

struct Directive {
  bool leftAlign = false;
  bool zeroPad = false;
  int width = 0;
  int precision = -1;
  char conversion = 0;
};

// Parses the directive after '%'; returns the position after it, or npos when it is malformed.
std::size_t ParseDirective(std::string_view format, std::size_t pos, Directive& d) {
  // Flags may come in any order and may repeat.
  while (pos < format.size() && (format[pos] == '-' || format[pos] == '0')) {
    (format[pos] == '-' ? d.leftAlign : d.zeroPad) = true;
    ++pos;
  }
  // A number stops growing once it reaches 1000, so width and precision stay below 10000. A digit
  // left over then becomes the conversion character, which matches no conversion, so the directive
  // is written unchanged.
  auto readNumber = [&](int& out) {
    out = 0;
    while (pos < format.size() && std::isdigit(static_cast<unsigned char>(format[pos])) && out < 1000)
      out = out * 10 + (format[pos++] - '0');
  };
  readNumber(d.width);
  if (pos < format.size() && format[pos] == '.') {
    ++pos;
    readNumber(d.precision);
  }
  // A template ending inside a directive, such as "50%" or "%5", is malformed.
  if (pos >= format.size()) return std::string_view::npos;
  d.conversion = format[pos];
  return pos + 1;
}

std::string FormatInteger(std::int64_t value, const Directive& d) {
  std::string digits;
  bool negative = false;
  // %x prints only the low 32 bits, so -1 gives "ffffffff".
  if (d.conversion == 'x') {
    auto u = static_cast<std::uint32_t>(value);
    do {
      digits.insert(digits.begin(), "0123456789abcdef"[u & 0xF]);
      u >>= 4;
    } while (u != 0);
  } else {
    negative = value < 0 && d.conversion != 'u';
    // Subtracting from 0 in unsigned arithmetic gives the magnitude even for the smallest int64.
    // Under %u a negative value prints as its 64-bit unsigned pattern.
    auto u = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
      digits.insert(digits.begin(), static_cast<char>('0' + u % 10));
      u /= 10;
    } while (u != 0);
  }
  // Precision is a minimum count of digits: "%3.3d" of 7 gives "007".
  if (d.precision >= 0 && static_cast<int>(digits.size()) < d.precision)
    digits.insert(0, static_cast<std::size_t>(d.precision) - digits.size(), '0');
  std::string sign = negative ? "-" : "";
  auto length = static_cast<int>(sign.size() + digits.size());
  if (length >= d.width) return sign + digits;
  auto fill = static_cast<std::size_t>(d.width - length);
  if (d.leftAlign) return sign + digits + std::string(fill, ' ');
  // The "0" flag is ignored when a precision is given. "%05d" of -42 gives "-0042", with the zeros
  // placed after the sign.
  if (d.zeroPad && d.precision < 0) return sign + std::string(fill, '0') + digits;
  return std::string(fill, ' ') + sign + digits;
}

std::string FormatString(std::string_view value, const Directive& d) {
  // Precision and width count bytes: "%.3s" of "abcdef" gives "abc".
  if (d.precision >= 0 && value.size() > static_cast<std::size_t>(d.precision))
    value = value.substr(0, static_cast<std::size_t>(d.precision));
  std::string out(value);
  if (static_cast<int>(out.size()) < d.width) {
    std::string fill(static_cast<std::size_t>(d.width) - out.size(), ' ');
    out = d.leftAlign ? out + fill : fill + out;
  }
  return out;
}

}  // namespace

std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16);
  auto nextArg = args.begin();
  std::size_t pos = 0;
  while (pos < format.size()) {
    char c = format[pos];
    if (c != '%') {
      out += c;
      ++pos;
      continue;
    }
    if (pos + 1 < format.size() && format[pos + 1] == '%') {
      out += '%';
      pos += 2;
      continue;
    }
    Directive d;
    std::size_t end = ParseDirective(format, pos + 1, d);
    if (end == std::string_view::npos) {
      out.append(format.substr(pos));
      break;
    }
    std::string_view original = format.substr(pos, end - pos);
    pos = end;
    bool wantsInteger = d.conversion == 'd' || d.conversion == 'u' || d.conversion == 'x';
    bool wantsString = d.conversion == 's';
    // Neither case consumes an argument, so later directives still take the arguments meant for
    // them.
    if (nextArg == args.end() || (!wantsInteger && !wantsString)) {
      out.append(original);
      continue;
    }
    const FormatArg& arg = *nextArg;
    if (wantsInteger && std::holds_alternative<std::int64_t>(arg)) {
      out += FormatInteger(std::get<std::int64_t>(arg), d);
      ++nextArg;
    } else if (wantsString && std::holds_alternative<std::string_view>(arg)) {
      out += FormatString(std::get<std::string_view>(arg), d);
      ++nextArg;
    } else {
      out.append(original);
    }
  }
  return out;
}

}  // namespace wzt
