#pragma once
#include <string>
#include <string_view>

namespace wzt {
class Decimal;
}

namespace wzt::cli {

// A JSON string literal of a text: quotes, backslashes and every control character (C1 and DEL
// included) escaped, so that a line of JSON never acts on a terminal; a byte that is not UTF-8
// is given as the text \xNN, as the tool shows it elsewhere.
std::string JsonString(std::string_view text);

// A JSON number of an exact decimal, every digit kept ("-1234.5").
std::string JsonNumber(const Decimal& value);

// One object of JSON Lines, its members in the order they are added.
class JsonLine {
 public:
  JsonLine& Text(std::string_view key, std::string_view value);
  JsonLine& Number(std::string_view key, long long value);
  JsonLine& Number(std::string_view key, const Decimal& value);
  JsonLine& Flag(std::string_view key, bool value);
  JsonLine& Null(std::string_view key);
  // A member whose value is already JSON (an array, an object).
  JsonLine& Raw(std::string_view key, std::string_view json);
  // The object and its line break.
  std::string Line() const { return "{" + members_ + "}\n"; }

 private:
  JsonLine& Member(std::string_view key, std::string_view json);
  std::string members_;
};

}  // namespace wzt::cli
