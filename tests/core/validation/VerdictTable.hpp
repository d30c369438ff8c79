#pragma once
#include <gtest/gtest.h>

#include <span>

namespace wzt {

// One row of a table of texts and whether a rule accepts them.
struct TextVerdict {
  const char* text;
  bool valid;
};

template <typename Rule>
void ExpectVerdicts(std::span<const TextVerdict> cases, Rule rule) {
  for (const TextVerdict& c : cases) EXPECT_EQ(rule(c.text), c.valid) << "\"" << c.text << "\"";
}

}  // namespace wzt
