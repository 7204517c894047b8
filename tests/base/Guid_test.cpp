/*
 * Checks that NewGuidText yields well-formed random identifiers that stay distinct within and
 * across threads.
 */
#include "base/Guid.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace promoe {
namespace {

TEST(Guid, RegistryFormVersion4AndFresh) {
  const std::regex kForm("\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}");
  const std::string lFirst = NewGuidText();
  // 32 hex digits, 4 hyphens and 2 braces make 38 characters.
  EXPECT_EQ(lFirst.size(), 38u);
  EXPECT_TRUE(std::regex_match(lFirst, kForm)) << lFirst;
  EXPECT_NE(NewGuidText(), lFirst);
}

// Each thread draws from its own generator: two threads must never repeat each other's identifiers.
TEST(Guid, ThreadsNeverRepeatEachOther) {
  std::vector<std::string> lDrawn[2];
  std::vector<std::thread> lThreads;
  for (auto& lList : lDrawn)
    lThreads.emplace_back([&lList] {
      // Each thread appends only to its own list, so no lock is needed, and the lists are read
      // after both joins.
      for (int lIndex = 0; lIndex < 2000; ++lIndex) lList.push_back(NewGuidText());
    });
  for (std::thread& lThread : lThreads) lThread.join();
  std::set<std::string> lAll(lDrawn[0].begin(), lDrawn[0].end());
  lAll.insert(lDrawn[1].begin(), lDrawn[1].end());
  // A repeat inside one thread would shrink the set too.
  EXPECT_EQ(lAll.size(), 4000u);
}

}  // namespace
}  // namespace promoe
