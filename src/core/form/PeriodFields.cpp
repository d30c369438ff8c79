/*
 * Builds per-period field names. Any period up to 1, including 0 or a negative number, gets the
 * bare section prefix.
 */
#include "core/form/PeriodFields.hpp"

namespace wzt {

std::string PeriodPrefix(std::string_view section, int period) {
  std::string prefix(section);
  if (period > 1) prefix += "R" + std::to_string(period);
  return prefix;
}

std::string PeriodField(std::string_view section, int period, std::string_view suffix) {
  return PeriodPrefix(section, period) + "_" + std::string(suffix);
}

}  // namespace wzt
