/*
 * Covers command-line switch lookup and the names and paths of the running program.
 */
#include "base/HostInfo.h"

#include <gtest/gtest.h>

namespace promoe {
namespace {

TEST(HostInfo, GetSwitchValue) {
  const std::vector<std::string> kArguments = {"-x", "/batch", "/Port:5000", "/LOG=a:b", "/DEBUGGER"};
  struct Case {
    const char* name;
    bool whole;
    const char* value;
  };
  // A whole match returns the argument as it was typed and must not take "/DEBUGGER" for "/DEBUG".
  // Otherwise the text after the first ":" or "=" is returned, so "/LOG=a:b" gives "a:b".
  const Case kCases[] = {
      {"/BATCH", true, "/batch"}, {"/BATCH", false, ""}, {"/PORT", false, "5000"}, {"/port", true, "/Port:5000"},
      {"/LOG", false, "a:b"},     {"/DEBUG", true, ""},  {"/TEST", true, ""},      {"/PORT:5000", true, "/Port:5000"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.name) + (c.whole ? " whole" : ""));
    EXPECT_EQ(GetSwitchValue(kArguments, c.name, c.whole), c.value);
  }
  EXPECT_EQ(GetSwitchValue({"/ÉTAPE:2"}, "/étape", false), "2");
}

TEST(HostInfo, HostExecutable) {
  // Holds only when the test binary is named test_base.
  EXPECT_EQ(GetHostName(), "test_base");
  const std::string lDirectory = GetHostDirectory();
  ASSERT_FALSE(lDirectory.empty());
  EXPECT_EQ(lDirectory.back(), '/');
  EXPECT_EQ(GetHostExecutablePath(), lDirectory + "test_base");
  EXPECT_FALSE(GetComputerName().empty());
}

}  // namespace
}  // namespace promoe
