/*
 * Checks how the loader decides whether a customer belongs to a dynamic cluster, against a
 * simulated platform. The decision takes one of three ways: no call at all, a vkClusterList query,
 * or the IsInCluster service when the CRM option is on and the cluster is a loyalty one. The tests
 * read the simulator's journal to see what was sent and the loader's messages to see what was
 * logged. Besides the answer, each call reports whether the platform was down.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "catalogue/kDynamicCluster.h"
#include "catalogue/kPromoLoader.h"
#include "kPromoLoader_SimSupport.h"
#include "platform/TempDirectory.h"

namespace promoe {
namespace {

// Without a filter the filter type keeps its default, which the loader logs as "list"; with one,
// the cluster becomes a filter cluster.
kDynamicCluster Cluster(tkClusterType aType, const char* aCode, const char* aId, const char* aFilter = nullptr) {
  kDynamicCluster lCluster;
  lCluster.fClusterType = aType;
  lCluster.fCode = aCode;
  lCluster.fId = aId;
  if (aFilter) {
    lCluster.fFilterType = tkClusterFilterType::cft_filter;
    lCluster.fFilter = aFilter;
  }
  return lCluster;
}

const kDynamicCluster kGold = Cluster(tkClusterType::ct_LoyaltyCustomer, "GOLD", "lcc-1", "field(tier) eq('gold')");
const kDynamicCluster kFriends = Cluster(tkClusterType::ct_LoyaltyCustomer, "FRIENDS", "lcc-2");
// A condition that is true for everyone, in mixed case on purpose: the loader must recognise it
// anyway, and logs it as "field(1) eq(1)".
const kDynamicCluster kEveryone = Cluster(tkClusterType::ct_LoyaltyCustomer, "EVERYONE", "lcc-3", "Field(1) EQ(1)");
const kDynamicCluster kVip = Cluster(tkClusterType::ct_Customer, "VIP", "cc-1");

// Gives each test its own dataset, simulator and loader. The dataset is written before the
// simulator is built on it, and the simulator must exist before the loader can take its address;
// the messages are attached last, so they hold what the tests cause.
class PromoLoaderMembershipTest : public ::testing::Test {
 protected:
  PromoLoaderMembershipTest() {
    WriteDataset(fRoot.Path() / "data", SmallChain());
    fSim = std::make_unique<PlatformSim>(fRoot.Path() / "data");
    fLoader = std::make_unique<kPromoLoader>((fRoot.Path() / "cache").string(), "", "", false, false);
    fLoader->SetServer(fSim->Url());
    fLoader->SetEnvironment(PlatformSim::kEnvironment);
    fLoader->SetToken(PlatformSim::kToken);
    fMessages.Attach(*fLoader);
  }

  // Declared first and so destroyed last, after the simulator and the loader that use its folders.
  TempDirectory fRoot;
  std::unique_ptr<PlatformSim> fSim;
  std::unique_ptr<kPromoLoader> fLoader;
  LoaderMessages fMessages;
};

TEST_F(PromoLoaderMembershipTest, ListFilterAndAlwaysTrueClusters) {
  struct Case {
    const kDynamicCluster* cluster;
    const char* customer;
    bool crmService;
    bool member;
    const char* call;  // the platform call made, "" for none
  };
  // The always-true filter answers without a call, but only for a customer code that isn't empty;
  // an empty one still goes to the platform and is no member. With the CRM service, an empty code
  // is refused without a call.
  const Case kCases[] = {
      {&kEveryone, "anyone", false, true, ""},
      {&kEveryone, "", false, false, "vkClusterList"},
      {&kGold, "0001", false, true, "vkClusterList"},
      {&kGold, "0002", false, false, "vkClusterList"},
      {&kGold, "O'Neil", false, true, "vkClusterList"},
      {&kFriends, "0002", false, true, "vkClusterList"},
      {&kFriends, "0001", false, false, "vkClusterList"},
      {&kVip, "C-100", false, true, "vkClusterList"},
      {&kVip, "C-200", false, false, "vkClusterList"},
      {&kGold, "0001", true, true, "IsInCluster"},
      {&kFriends, "0001", true, false, "IsInCluster"},
      {&kFriends, "", true, false, ""},
      {&kVip, "C-100", true, true, "vkClusterList"},  // the CRM service serves loyalty customers only
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.cluster->fCode + " " + c.customer + (c.crmService ? " crm" : ""));
    // Clears the journal, so the count of calls below belongs to this case alone.
    fSim->Reset();
    fMessages.fLines.clear();
    fLoader->SetEnableLoyaltyCustomerCrmService(c.crmService);
    // Starts as true, so the check below proves that the call sets it to false.
    bool lMorbelinDown = true;
    EXPECT_EQ(fLoader->IsInDynamicCluster(*c.cluster, c.customer, "S1", lMorbelinDown), c.member);
    EXPECT_FALSE(lMorbelinDown);
    // One call at most: the CRM service replaces the list query and is not tried in addition to
    // it.
    EXPECT_EQ(fSim->Journal().size(), std::string(c.call).empty() ? 0u : 1u);
    ASSERT_EQ(fMessages.fLines.size(), 1u);
    const std::string lFilter = c.cluster->fFilterType == tkClusterFilterType::cft_filter ? "filter" : "list";
    // rfind with position 0 returns 0 only if the line starts with the text, so whatever follows
    // the result is left unchecked.
    EXPECT_EQ(
        fMessages.fLines[0].rfind(
            "I IsInDynamicCluster ClusterCode[" + c.cluster->fCode + "], ClusterId [" + c.cluster->fId +
                "], CustomerCode [" + c.customer + "], FilterType [" + lFilter + "], Filter [" +
                (lFilter == "filter" ? (c.cluster == &kGold ? "field(tier) eq('gold')" : "field(1) eq(1)") : "") +
                "] => CALL [" + c.call + "] => MorbelinDown [false], Result [" + (c.member ? "true" : "false") + "] ",
            0),
        0u)
        << fMessages.fLines[0];
  }
}

TEST_F(PromoLoaderMembershipTest, AQuoteInACustomerCodeStaysInsideItsLiteral) {
  struct Case {
    const kDynamicCluster* cluster;
    const char* sent;  // what the view must hold
  };
  // The quote in the customer code is doubled, so the whole of 0002') or(field(1) eq(1) stays one
  // literal. With a single quote the literal would end after 0002 and the always-true condition
  // would make anyone a member.
  const Case kCases[] = {
      {&kGold, "filter(field(code) eq('0002'') or(field(1) eq(1)') and(field(tier) eq('gold')))"},
      {&kFriends, "and(field(childid.code) eq('0002'') or(field(1) eq(1)')))"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.cluster->fCode);
    fSim->Reset();
    bool lMorbelinDown = true;
    EXPECT_FALSE(fLoader->IsInDynamicCluster(*c.cluster, "0002') or(field(1) eq(1)", "S1", lMorbelinDown));
    EXPECT_FALSE(lMorbelinDown);
    // The view was sent once in exactly this form, so the false answer above comes from the
    // platform's comparison and not from a refusal.
    ASSERT_EQ(fSim->Requests(c.sent).size(), 1u);
  }
}

// A customer code that would end its argument early and add another is never sent: the answer is a
// refused one (no member, the platform not down), with the reason in the log.
TEST_F(PromoLoaderMembershipTest, ACustomerCodeThatWouldChangeTheCommandIsNotSent) {
  // The rule applies to the arguments of the IsInCluster command, which is used only with this
  // option on.
  fLoader->SetEnableLoyaltyCustomerCrmService(true);
  for (const std::string lCode : {"0003) fieldvalue(0002", "0002(", ")"}) {
    SCOPED_TRACE(lCode);
    bool lMorbelinDown = true;
    EXPECT_FALSE(fLoader->IsInDynamicCluster(kFriends, lCode, "S1", lMorbelinDown));
    EXPECT_FALSE(lMorbelinDown);
    EXPECT_TRUE(fMessages.Has("E IsInCluster NOT SENT: argument fieldvalue [" + lCode +
                              "] holds a parenthesis, which would change the command's arguments"));
  }
  // None of the three codes reached the platform, so the refusal takes place before sending.
  EXPECT_TRUE(fSim->Requests("IsInCluster").empty());
  bool lMorbelinDown = true;
  // A plain code still goes through after the refusals, and 0002 is a member of FRIENDS.
  EXPECT_TRUE(fLoader->IsInDynamicCluster(kFriends, "0002", "S1", lMorbelinDown));
}

TEST_F(PromoLoaderMembershipTest, PlatformFailuresTellWhetherThePlatformIsDown) {
  struct Case {
    const char* fault;
    bool crmService;
    bool down;
  };
  // Each case meets the platform's failure itself, not the pause of the look-ups that an earlier one began.
  fLoader->SetLookupBackOff(std::chrono::milliseconds(0));
  // The same status 500 counts as down for the list query but not for the CRM service. In all four
  // cases the customer is treated as no member, although 0001 belongs to GOLD when the platform
  // works.
  const Case kCases[] = {
      {"down", false, true},
      {"status500", false, true},
      {"down", true, true},
      {"status500", true, false},  // the service answered: only a failed transport counts as down
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.fault) + (c.crmService ? " crm" : ""));
    fSim->Reset();
    fSim->Fault(c.fault);
    fMessages.fLines.clear();
    fLoader->SetEnableLoyaltyCustomerCrmService(c.crmService);
    // Starts as the opposite of the expected value, so both outcomes must be written by the call.
    bool lMorbelinDown = !c.down;
    EXPECT_FALSE(fLoader->IsInDynamicCluster(kGold, "0001", "S1", lMorbelinDown));
    EXPECT_EQ(lMorbelinDown, c.down);
    // A failure logs two lines, the error first, where a normal look-up logs one.
    ASSERT_EQ(fMessages.fLines.size(), 2u);
    EXPECT_EQ(fMessages.fLines[0].rfind("E ", 0), 0u);
    EXPECT_FALSE(fLoader->LastError().empty());
  }
}

}  // namespace
}  // namespace promoe
