/*
 * Checks the form of contact-detail texts (phone, e-mail, web address, postal code) against
 * character sets and a picture; each check reads only its argument and keeps no state.
 */
#include "core/validation/ContactDetails.hpp"

#include "core/text/TextCase.hpp"
#include "core/text/CharSets.hpp"

namespace wzt {
namespace {

// The length test comes first, so the compared prefix of text is always exactly as long as prefix.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameTextIgnoringCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

bool IsPhoneNumber(std::string_view text) {
  // Only one leading "+" is dropped: "++48" fails, as the second "+" is neither a digit nor a
  // space.
  if (text.starts_with('+')) text.remove_prefix(1);
  return CharsAllInSet(text, kDigitsSpaces);
}

bool IsEmailAddress(std::string_view text) {
  const std::size_t at = text.find('@');
  if (at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos) return false;
  const std::string_view name = text.substr(0, at);
  const std::string_view domain = text.substr(at + 1);
  auto isFilledWithoutSpaces = [](std::string_view part) {
    return !TrimmedEditText(part).empty() && part.find(' ') == std::string_view::npos;
  };
  return isFilledWithoutSpaces(name) && isFilledWithoutSpaces(domain) && domain.find('.') != std::string_view::npos &&
         CharsAllInSet(text, kEmailChars);
}

bool IsWebAddress(std::string_view text) {
  return StartsWithIgnoringCase(text, "http://") || StartsWithIgnoringCase(text, "https://");
}

bool IsPostalCode(std::string_view text) { return MatchesPicture(text, "99-999"); }

}  // namespace wzt
