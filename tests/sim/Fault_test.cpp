/*
 * Checks how a Fault is read from its two written forms, the command line text and the admin JSON,
 * and how a FaultTable picks one for a request. Bad input in either form throws
 * std::invalid_argument. Take prefers a fault on the class, then one on the command, then one on
 * *, and a fault with a count is gone once used up.
 */
#include "Fault.h"

#include <gtest/gtest.h>

namespace promoe::sim {
namespace {

TEST(Fault, ReadsTheCommandLineForm) {
  struct Case {
    const char* text;
    FaultKind kind;
    int ms;
    const char* target;
  };
  // Without @ the target is *, and kinds other than delay leave the time at 0. Status500 shows
  // that the letter case of the kind does not matter.
  const Case kCases[] = {
      {"down", FaultKind::down, 0, "*"},
      {"delay:1500@kPromoCampaign", FaultKind::delay, 1500, "kPromoCampaign"},
      {"Status500@IsInCluster", FaultKind::status500, 0, "IsInCluster"},
      {"truncated@*", FaultKind::truncated, 0, "*"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const Fault lFault = ParseFaultSpec(c.text);
    EXPECT_EQ(lFault.fKind, c.kind);
    EXPECT_EQ(lFault.fDelayMs, c.ms);
    EXPECT_EQ(lFault.fTarget, c.target);
  }
  for (const char* lBad : {"", "slow", "delay", "delay:x", "delay:-5", "down@"}) {
    SCOPED_TRACE(lBad);
    EXPECT_THROW(ParseFaultSpec(lBad), std::invalid_argument);
  }
}

TEST(Fault, ReadsTheAdminForm) {
  const Fault lFault =
      FaultFromJson(nlohmann::json::parse(R"({"kind": "delay", "ms": 20, "target": "kStore", "count": 2})"));
  EXPECT_EQ(lFault.fKind, FaultKind::delay);
  EXPECT_EQ(lFault.fDelayMs, 20);
  EXPECT_EQ(lFault.fTarget, "kStore");
  EXPECT_EQ(lFault.fCount, 2);
  for (const char* lBad : {R"([])", R"({"ms": 3})", R"({"kind": "delay"})", R"({"kind": "down", "count": -1})",
                           R"({"kind": "down", "target": 5})"}) {
    SCOPED_TRACE(lBad);
    EXPECT_THROW(FaultFromJson(nlohmann::json::parse(lBad)), std::invalid_argument);
  }
}

TEST(FaultTable, ClassBeforeCommandBeforeEverythingAndCountsUsedUp) {
  FaultTable lFaults;
  lFaults.Set(ParseFaultSpec("delay:5"));
  lFaults.Set(ParseFaultSpec("status500@processcustomview"));
  Fault lOnce = ParseFaultSpec("down@KPROMOLINK");
  lOnce.fCount = 1;
  lFaults.Set(lOnce);

  // All three faults fit this request. KPROMOLINK wins as the class, in spite of its letter case,
  // and its count of 1 is then spent, so the same request next gets status500 by its command.
  EXPECT_EQ(lFaults.Take("kPromoLink", "processcustomview")->fKind, FaultKind::down);
  EXPECT_EQ(lFaults.Take("kPromoLink", "processcustomview")->fKind, FaultKind::status500);
  EXPECT_EQ(lFaults.Take("kStore", "")->fKind, FaultKind::delay);
  // none takes back the fault of its own target, here *.
  lFaults.Set(ParseFaultSpec("none"));
  EXPECT_FALSE(lFaults.Take("kStore", ""));
  lFaults.Clear();
  EXPECT_FALSE(lFaults.Take("kPromoLink", "processcustomview"));
}

}  // namespace
}  // namespace promoe::sim
