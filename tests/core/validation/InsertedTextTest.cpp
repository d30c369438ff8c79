/*
 * Pasted text keeps only what the key filter would have let through one typed character at a time.
 * Refused characters, characters that cannot be stored and malformed bytes are dropped, and the
 * rest stays in order.
 */
#include "core/validation/KeyFilters.hpp"

#include <gtest/gtest.h>

namespace wzt {
namespace {

TEST(FilterInsertedText, KeepsWhatTypingWouldHaveKept) {
  const struct {
    KeyFilter filter;
    std::string pasted;
    std::string kept;
  } cases[] = {
      {KeyFilter::NIP, "NIP: 123-456-32-18", " 123-456-32-18"},
      {KeyFilter::NIP, "123 456 32 18", "123 456 32 18"},
      {KeyFilter::PostalCode, "61-8o1", "61-81"},
      {KeyFilter::AnyText, "Zażółć Ελλάδα", "Zażółć "},  // what cannot be stored stays out
      {KeyFilter::AnyText, "a\xFF" "b", "ab"},            // malformed bytes too
      {KeyFilter::NIP, "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FilterInsertedText(c.filter, c.pasted), c.kept) << c.pasted;
}

}  // namespace
}  // namespace wzt
