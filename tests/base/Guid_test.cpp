#include "base/Guid.h"

#include <gtest/gtest.h>

#include <regex>

namespace promoe {
namespace {

TEST(Guid, RegistryFormVersion4AndFresh) {
  const std::regex kForm("\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}");
  const std::string lFirst = NewGuidText();
  EXPECT_EQ(lFirst.size(), 38u);
  EXPECT_TRUE(std::regex_match(lFirst, kForm)) << lFirst;
  EXPECT_NE(NewGuidText(), lFirst);
}

}  // namespace
}  // namespace promoe
