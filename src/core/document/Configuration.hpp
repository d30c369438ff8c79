#pragma once
#include "core/text/Decimal.hpp"

#include <functional>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace wzt {

// Everything that changes from one competition to the next (competition number and date, periods,
// budget limits, which attachments are used) is read from the built-in CONFIG document instead of
// being written into the code.

class EConfigurationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Receives the message of an item that could not be loaded; loading goes on with the next item.
using ConfigurationErrorSink = std::function<void(const std::string& message)>;

// Adds a word to the process-wide list of true (value = true) or false words of boolean readings,
// unless the list already holds it ignoring case. "Tak", "True", "Nie" and "False" are always known.
void RegisterBoolWord(std::string_view word, bool value);
const std::vector<std::string>& BoolWords(bool value);

// All readings ignore blanks around the value. Numbers use the program's decimal separator ","
// only: "7,5" is a number, "7.5" is not. A date is exactly "yyyy-MM-dd" and a real calendar day.
struct TConfigurationItem {
  std::string Id;
  std::string Name;
  std::string Value;
  std::string Description;
  bool ReadOnly = false;
  std::string Group;  // id of the enclosing group element; empty when the parent is not a group

  // Throws EConfigurationError when the item or its enclosing group has no id.
  static TConfigurationItem FromElement(pugi::xml_node item);

  // True for a non-zero number or a true word, false for anything else (false words included).
  bool AsBoolean() const;
  int AsInteger() const;  // 0 when Value is not an integer in the range of int
  bool IsFloat() const;
  double AsFloat() const;  // 0 when Value is not a number
  std::optional<Decimal> AsDecimal() const;  // the exact number; nothing when Value is none
  bool IsDate() const;
};

// The items of one configuration document keyed by id. Ids are compared case-sensitively and the
// first item with an id wins.
class TConfiguration {
 public:
  // Throws EXmlParseError when the bytes are not XML; a bad item only goes to reportError.
  TConfiguration(std::string_view xmlBytes, const ConfigurationErrorSink& reportError);

  // An unknown id is never an error: it gets an empty item, which is kept from then on.
  const TConfigurationItem& GetItem(std::string_view id);
  bool HasItem(std::string_view id) const;

 private:
  void AddItemsOf(pugi::xml_node root, const ConfigurationErrorSink& reportError);

  std::map<std::string, TConfigurationItem, std::less<>> items_;
};

// The built-in configuration, loaded on first use and kept until the program ends. A parse error
// of the resource reaches the caller, and the next call tries again; a bad item is told on
// standard error.
TConfiguration& Configuration();
// Replaces the configuration of the process by another document, for a program (or a test) that
// runs another competition's rules. Items read before stay valid only until this call.
void UseConfiguration(std::string_view xmlBytes);
const TConfigurationItem& ConfigItem(std::string_view id);
const std::string& ConfigValue(std::string_view id);

}  // namespace wzt
