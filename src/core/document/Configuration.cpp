/*
 * Reads configuration items from an XML document into a map keyed by id, and gives typed readings
 * of each item's text value. Numbers use "," as the decimal separator and dates are "yyyy-MM-dd".
 * Boolean readings compare against process-wide word lists, which RegisterBoolWord can extend. The
 * process-wide configuration is built from the CONFIG resource on first call to Configuration,
 * unless UseConfiguration replaced it. ConfigItem and ConfigValue go through that instance.
 */
#include "core/document/Configuration.hpp"

#include "core/Resources.hpp"
#include "core/text/NumberText.hpp"
#include "core/text/TextCase.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "core/xml/XmlIterator.hpp"

#include <algorithm>
#include <chrono>
#include <memory>
#include <iostream>
#include <optional>
#include <utility>

namespace wzt {
namespace {

constexpr char kDecimalSeparator = ',';
constexpr char kDateSeparator = '-';

std::string_view TrimBlanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // For "  ab " first is 2 and last is 3, so the length is 3 - 2 + 1 = 2 and the result is "ab".
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool ListHoldsIgnoringCase(const std::vector<std::string>& list, std::string_view word) {
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& held) { return SameTextIgnoringCase(held, word); });
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipDigits(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return pos;
}

// Gives the number of sign characters to skip: 1 for a leading "+" or "-", otherwise 0.
std::size_t SkipSign(std::string_view text) { return !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0; }

// Whole text (blanks around it aside): an optional sign, then digits with an optional ","
// fraction; at least one digit.
std::optional<Decimal> ReadExactDecimal(std::string_view text) {
  text = TrimBlanks(text);
  const std::size_t digitsStart = SkipSign(text);
  const std::size_t integerEnd = SkipDigits(text, digitsStart);
  std::size_t end = integerEnd;
  if (end < text.size() && text[end] == kDecimalSeparator) end = SkipDigits(text, end + 1);
  // ",5" passes (end 2 > 0 + 1) and "7," passes (integer digits present). "-," fails: neither the
  // integer nor the fraction has a digit.
  const bool hasDigit = integerEnd > digitsStart || end > integerEnd + 1;
  // "7.5" stops at "." with end 1, which is not the size 3, so it is not a number.
  if (!hasDigit || end != text.size()) return std::nullopt;
  return Decimal::Parse(text, kDecimalSeparator);
}

std::optional<double> ReadDecimal(std::string_view text) {
  std::optional<Decimal> exact = ReadExactDecimal(text);
  return exact ? exact->ToDouble() : std::nullopt;
}

unsigned ValueOfDigits(std::string_view digits) {
  unsigned value = 0;
  for (char c : digits) value = value * 10 + static_cast<unsigned>(c - '0');
  return value;
}

// Exactly "yyyy-MM-dd" (blanks around it aside) naming a day that exists.
bool ReadsAsDate(std::string_view text) {
  text = TrimBlanks(text);
  constexpr std::string_view kPattern = "0000-00-00";
  if (text.size() != kPattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool wanted = kPattern[i] == '0' ? IsDigit(text[i]) : text[i] == kDateSeparator;
    if (!wanted) return false;
  }
  // Callers pass only checked digits of at most four characters, so the value cannot overflow.
  const auto year = static_cast<int>(ValueOfDigits(text.substr(0, 4)));
  const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{ValueOfDigits(text.substr(5, 2))},
                                         std::chrono::day{ValueOfDigits(text.substr(8, 2))}};
  // Year 0000 passes date.ok(), so it is rejected separately. A month of 13 or a day of 00 fails
  // ok().
  return year >= 1 && date.ok();
}

std::string TextOfFirstDescendant(pugi::xml_node node, std::string_view name) {
  TXmlterator found(node, name, "", itNodeName);
  return found.End() ? std::string() : CollectText(found.Current());
}

std::string GroupIdOf(pugi::xml_node item) {
  pugi::xml_node parent = item.parent();
  // An item whose parent is not an element named "group" (case ignored) has no group.
  if (parent.type() != pugi::node_element || !SameTextIgnoringCase(parent.name(), "group")) return {};
  pugi::xml_attribute id = parent.attribute("id");
  // The throw makes AddItemsOf skip the item and report it.
  if (!id) throw EConfigurationError("TConfigurationItem.Create() >> passed node parent group have no ID!");
  return id.value();
}

struct BoolWordLists {
  std::vector<std::string> trueWords{"Tak", "True"};
  std::vector<std::string> falseWords{"Nie", "False"};
};

BoolWordLists& TheBoolWords() {
  // The lists are built on first use and shared by the whole process.
  static BoolWordLists lists;
  return lists;
}

void WriteToStandardError(const std::string& message) { std::cerr << message << '\n'; }

}  // namespace

const std::vector<std::string>& BoolWords(bool value) {
  return value ? TheBoolWords().trueWords : TheBoolWords().falseWords;
}

void RegisterBoolWord(std::string_view word, bool value) {
  std::vector<std::string>& list = value ? TheBoolWords().trueWords : TheBoolWords().falseWords;
  // A word already held (case ignored) is not added twice.
  if (!ListHoldsIgnoringCase(list, word)) list.emplace_back(word);
}

TConfigurationItem TConfigurationItem::FromElement(pugi::xml_node item) {
  pugi::xml_attribute id = item.attribute("id");
  if (!id) throw EConfigurationError("TConfigurationItem.Create() >> passed node have no ID!");
  TConfigurationItem result;
  result.Id = id.value();
  pugi::xml_attribute readOnly = item.attribute("readonly");
  // A missing attribute or any value other than "true" (case ignored) gives false.
  result.ReadOnly = readOnly && SameTextIgnoringCase(readOnly.value(), "true");
  result.Name = TextOfFirstDescendant(item, "name");
  result.Value = TextOfFirstDescendant(item, "value");
  result.Description = TextOfFirstDescendant(item, "description");
  result.Group = GroupIdOf(item);
  return result;
}

bool TConfigurationItem::AsBoolean() const {
  // A number wins first: "0" and "0,0" are false, "2" is true. The false words are never
  // consulted, so an unknown word is also false.
  if (std::optional<double> number = ReadDecimal(Value)) return *number != 0;
  return ListHoldsIgnoringCase(BoolWords(true), TrimBlanks(Value));
}

int TConfigurationItem::AsInteger() const { return ReadIntegerText(Value).value_or(0); }

bool TConfigurationItem::IsFloat() const { return ReadDecimal(Value).has_value(); }

double TConfigurationItem::AsFloat() const { return ReadDecimal(Value).value_or(0.0); }

std::optional<Decimal> TConfigurationItem::AsDecimal() const { return ReadExactDecimal(Value); }

bool TConfigurationItem::IsDate() const { return ReadsAsDate(Value); }

TConfiguration::TConfiguration(std::string_view xmlBytes, const ConfigurationErrorSink& reportError) {
  pugi::xml_document document;
  LoadXmlFromBytes(document, xmlBytes);
  AddItemsOf(document.document_element(), reportError);
}

void TConfiguration::AddItemsOf(pugi::xml_node root, const ConfigurationErrorSink& reportError) {
  for (TXmlterator it(root, "item", "", itNodeName); !it.End(); it.Next()) {
    try {
      TConfigurationItem item = TConfigurationItem::FromElement(it.Current());
      std::string id = item.Id;
      // The id is copied before the item is moved. try_emplace keeps the first item with this id
      // and drops later duplicates.
      items_.try_emplace(std::move(id), std::move(item));
    } catch (const EConfigurationError& error) {
      // Without a sink a bad item is skipped silently.
      if (reportError) reportError(error.what());
    }
  }
}

// Not const: an unknown id inserts an empty item with that Id and returns it. std::map keeps its
// address stable for later calls.
const TConfigurationItem& TConfiguration::GetItem(std::string_view id) {
  auto found = items_.find(id);
  if (found == items_.end()) {
    TConfigurationItem empty;
    empty.Id = id;
    found = items_.emplace(std::string(id), std::move(empty)).first;
  }
  return found->second;
}

bool TConfiguration::HasItem(std::string_view id) const { return items_.find(id) != items_.end(); }

namespace {
std::unique_ptr<TConfiguration>& CurrentConfiguration() {
  static std::unique_ptr<TConfiguration> configuration;
  return configuration;
}
}  // namespace

TConfiguration& Configuration() {
  std::unique_ptr<TConfiguration>& configuration = CurrentConfiguration();
  // If loading throws, the pointer stays null, so the next call loads again.
  if (!configuration) configuration = std::make_unique<TConfiguration>(GetResource("CONFIG"), WriteToStandardError);
  return *configuration;
}

void UseConfiguration(std::string_view xmlBytes) {
  CurrentConfiguration() = std::make_unique<TConfiguration>(xmlBytes, WriteToStandardError);
}

const TConfigurationItem& ConfigItem(std::string_view id) { return Configuration().GetItem(id); }

// Gives a reference into the stored item, valid as long as the configuration is.
const std::string& ConfigValue(std::string_view id) { return ConfigItem(id).Value; }

}  // namespace wzt
