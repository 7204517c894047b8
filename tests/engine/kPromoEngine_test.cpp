/*
 * Runs the engine against small cache files written into the fixture's directory and checks what
 * it builds from them. Links, store clusters and definitions become, for each served store, groups
 * of candidates by priority. Files must be written before LoadConfig reads them, and the
 * expectations then look at the solver index, the lists and the trace. Other tests follow customer
 * membership answers: from the cluster cache, from a filter, or from a generic entry when the
 * platform fails, and out to a file on Reset.
 */
#include "engine/kPromoEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>

#include "catalogue/kDynamicCluster.h"
#include "engine/EngineTestSupport.h"

namespace promoe {
namespace {

class EngineTest : public test::EngineFixture {
 protected:
  void WriteFile(const char* aDirectory, const std::string& aName, const std::string& aText) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // text is on disk before the engine reads it.
    std::ofstream(fDirectory.Path() / aDirectory / aName) << aText;
  }
  void WriteCacheFile(const std::string& aName, const std::string& aText) { WriteFile("cache", aName, aText); }
  std::string ReadFile(const char* aDirectory, const std::string& aName) {
    std::ifstream lFile(fDirectory.Path() / aDirectory / aName);
    return std::string(std::istreambuf_iterator<char>(lFile), {});
  }

  // Definition records as the cache files hold them.
  void WriteDefinition(const std::string& aCode, int aPriority, const char* aEnabled = "yes") {
    // The priority is written as a bare number but enabled as the text yes or no. The single
    // trigger names product cluster PC1, whose products the load test supplies in
    // kProduct-PC1.json.
    WriteCacheFile(
        "kPromoDefinition-" + aCode + ".json",
        R"({"array":[{"code":")" + aCode + R"(","priority":)" + std::to_string(aPriority) + R"(,"enabled":")" +
            aEnabled +
            R"(","triggers":[{"type":"onproductquantity","productcluster_code":"PC1","productsquantity_value":1}]}]})");
  }

  // The codes of each priority group of a store: "10:A10,A9 5:B".
  std::string SolverText(const std::string& aStore) {
    std::string lText;
    // Nothing is sorted here, so the text shows the engine's own order of groups and candidates. A
    // store without an entry makes at() throw, which fails the test.
    for (const auto& lSubItem : fEngine.SolverItemList().at(aStore)->fSubItemList) {
      if (!lText.empty()) lText += " ";
      lText += std::to_string(lSubItem->fPriority) + ":";
      // Each code is followed by a comma, the last one too, and a candidate with a channel shows
      // it after @. Two links to A9, one of them for WEB, read "A9,A9@WEB,".
      for (const auto& lCandidate : lSubItem->fSub2ItemList)
        lText +=
            lCandidate->fDefinition->fCode + (lCandidate->fChannel.empty() ? "" : "@" + lCandidate->fChannel) + ",";
    }
    return lText;
  }
};

TEST_F(EngineTest, LoadsLinksFromCacheFilesIntoThePriorityIndex) {
  fEngine.AddManagedStore("S1");
  fEngine.AddManagedStore("S2");
  // Seven links go in and four survive: A9, A10 and B of C1 through SC1, and A9 of C2 through SC2.
  // The two OFF links fall to the disabled definition, and the C3 link to a cluster whose one
  // store, S9, is not served.
  WriteCacheFile("kPromoLink.json",
                 R"({"data":[)"
                 R"({"promocampaign":"C1","promodefinition":"A9","channel":"","storecluster":"SC1"},)"
                 R"({"promocampaign":"C1","promodefinition":"A10","channel":"","storecluster":"SC1"},)"
                 R"({"promocampaign":"C1","promodefinition":"B","channel":"","storecluster":"SC1"},)"
                 R"({"promocampaign":"C2","promodefinition":"A9","channel":"WEB","storecluster":"SC2"},)"
                 R"({"promocampaign":"C1","promodefinition":"OFF","channel":"","storecluster":"SC1"},)"
                 R"({"promocampaign":"C1","promodefinition":"OFF","channel":"","storecluster":"SC2"},)"
                 R"({"promocampaign":"C3","promodefinition":"E","channel":"","storecluster":"SC3"}]})");
  WriteCacheFile("kStore-SC1.txt", "S1");
  // SC2 holds both stores, so the one WEB link gives a candidate to S1 and another to S2.
  WriteCacheFile("kStore-SC2.txt", "S1,S2");
  WriteCacheFile("kStore-SC3.txt", "S9");
  WriteCacheFile("kPromoCampaign-C2.json", R"({"code":"C2"})");
  WriteDefinition("A9", 10);
  WriteDefinition("A10", 10);
  WriteDefinition("B", 5);
  WriteDefinition("OFF", 20, "no");
  // The second product is in lower case on purpose: the look-up of P1 below must still find it.
  WriteCacheFile("kProduct-PC1.json", "P2,p1");
  WriteCacheFile("kStore_OfficialPrices-S1.txt", "PG1");
  WriteCacheFile("kStore_Languages-S1.txt", "it");

  ASSERT_TRUE(fEngine.LoadConfig());

  // The codes compare as text, so A10 precedes A9 although the link file names A9 first. A9 stays
  // twice because its two links differ in campaign and channel.
  EXPECT_EQ(SolverText("S1"), "10:A10,A9,A9@WEB, 5:B,") << "priority 10 first; A10 before A9; A9 once per link";
  EXPECT_EQ(SolverText("S2"), "10:A9@WEB,");
  EXPECT_EQ(fEngine.LinkList().size(), 4u);
  EXPECT_EQ(fEngine.PromoDefinitionList().size(), 3u)
      << "neither the disabled definition nor the one of no served store";
  EXPECT_FALSE(fEngine.CampaignList().contains("C3"));
  // S2 has no price file and keeps an empty value here, while in the language map a store without
  // a file has no entry at all.
  EXPECT_EQ(fEngine.ManagedStores(), (std::map<std::string, std::string>{{"S1", "PG1"}, {"S2", ""}}));
  EXPECT_EQ(fEngine.StoresLanguage(), (std::map<std::string, std::string>{{"S1", "it"}}));
  EXPECT_TRUE(fEngine.IsProductInCluster("P1", "PC1"));
  EXPECT_FALSE(fEngine.IsProductInCluster("P3", "PC1"));
  EXPECT_FALSE(fEngine.IsProductInCluster("P1", "UNLOADED"));

  const std::vector<std::string> lTrace = Trace();
  // Counts the matching trace lines instead of just finding one, so a message written twice fails
  // the comparison with 1.
  const auto lHas = [&](const std::string& aText) {
    return std::count_if(lTrace.begin(), lTrace.end(),
                         [&](const std::string& aLine) { return aLine.find(aText) != std::string::npos; });
  };
  EXPECT_EQ(lHas("ProcessLink [C1-OFF-SC1]. Promo Definition Disabled"), 1);
  EXPECT_EQ(lHas("ProcessLink [C1-OFF-SC2]. Promo Definition Disabled"), 1) << "asked again for every link";
  EXPECT_EQ(lHas("ProcessLink [C3-E-SC3]. No Stores found"), 1);
  // The summary line shows codes without channels, which is why A9 appears twice in a row.
  EXPECT_EQ(lHas("Store [S1] :  Priority [10] Promos [A10,A9,A9,] Priority [5] Promos [B,]"), 1);
}

TEST_F(EngineTest, ResetSavesNewMembershipAnswersAndForgetsTheCatalogue) {
  fEngine.AddManagedStore("S1");
  fEngine.Loader().SetSaveClusterCacheToFile(true);
  // An empty link list is enough for LoadConfig to succeed, so the test can concentrate on the
  // cluster cache.
  WriteCacheFile("kPromoLink.json", R"({"data":[]})");
  WriteFile("static", "ClusterCache.txt", "A|LC|XXXXXX|K1=true");
  ASSERT_TRUE(fEngine.LoadConfig());
  EXPECT_EQ(fEngine.ClusterCache().GetItem(tkClusterType::ct_LoyaltyCustomer, "LC", "XXXXXX", "K1"),
            tkClusterCacheValue::ctcv_True)
      << "loaded while the platform is not used";

  // The answer is stored for document T1, but Reset writes it under XXXXXX, the generic document
  // that later look-ups can fall back on.
  fEngine.ClusterCache().SetItem(tkClusterType::ct_Customer, "CC", "T1", "K2", tkClusterCacheValue::ctcv_False);
  fEngine.Reset(true);
  EXPECT_EQ(ReadFile("static", "ClusterCache.txt"), "Z|CC|XXXXXX|K2=false,A|LC|XXXXXX|K1=true")
      << "the new answer joins the answers read from the file";
  EXPECT_TRUE(fEngine.SolverItemList().empty());
  EXPECT_TRUE(fEngine.CampaignList().empty());
  // Reset empties the cache in memory as well; the answer now exists in the file alone.
  EXPECT_EQ(fEngine.ClusterCache().GetItem(tkClusterType::ct_Customer, "CC", "T1", "K2"),
            tkClusterCacheValue::ctcv_NotFound);
  EXPECT_EQ(fEngine.ManagedStores().size(), 1u) << "served stores stay";
}

// Checks the order of the sources. An answer stored for the document wins, then an always-true
// filter answers locally, then the platform is asked, and when that fails the generic XXXXXX entry
// decides, or false if there is none.
TEST_F(EngineTest, MembershipComesFromTheCacheThePlatformOrTheGenericAnswer) {
  const auto lCluster = [](tkClusterType aType, tkClusterFilterType aFilterType, const char* aFilter) {
    auto lResult = std::make_unique<kDynamicCluster>();
    lResult->fId = "ID";
    lResult->fClusterType = aType;
    lResult->fFilterType = aFilterType;
    lResult->fFilter = aFilter;
    return lResult;
  };
  // The condition compares 1 with 1 and so holds for any customer, which lets the engine answer
  // without a request.
  fEngine.LoyaltyCustomerClusters()["ANY"] =
      lCluster(tkClusterType::ct_LoyaltyCustomer, tkClusterFilterType::cft_filter, "field(1) eq(1)");
  fEngine.LoyaltyCustomerClusters()["LIST"] =
      lCluster(tkClusterType::ct_LoyaltyCustomer, tkClusterFilterType::cft_list, "");
  fEngine.CustomerClusters()["LIST"] = lCluster(tkClusterType::ct_Customer, tkClusterFilterType::cft_list, "");
  // Each case meets the platform's failure itself, not the pause of the look-ups that an earlier one began.
  fEngine.Loader().SetLookupBackOff(std::chrono::milliseconds(0));
  kClusterCache& lCache = fEngine.ClusterCache();
  // This stored false contradicts the always-true filter of ANY, so the first case can pass only
  // if the cache is read before the filter.
  lCache.SetItem(tkClusterType::ct_LoyaltyCustomer, "ANY", "T1", "CACHED", tkClusterCacheValue::ctcv_False);
  lCache.SetItem(tkClusterType::ct_LoyaltyCustomer, "LIST", "XXXXXX", "K1", tkClusterCacheValue::ctcv_True);

  struct Case {
    const char* fName;
    bool fLoyalty;
    const char* fCluster;
    const char* fCustomer;
    bool fExpected;
    // Requests that reach the transport during the case: 0 when the answer is found locally, 1
    // when the platform is tried and fails.
    size_t fRequests;
    // What the cache holds for document T1 after the call. The filter's answer is stored, but a
    // fallback answer is not: LIST with K1 returns true and still leaves NotFound under T1.
    tkClusterCacheValue fStored;
  };
  const Case kCases[] = {
      {"answer of the document in the cache", true, "ANY", "CACHED", false, 0, tkClusterCacheValue::ctcv_False},
      {"cluster not loaded", true, "GONE", "K1", false, 0, tkClusterCacheValue::ctcv_NotFound},
      {"always-true filter answers without a request", true, "ANY", "K1", true, 0, tkClusterCacheValue::ctcv_True},
      {"platform down: generic answer", true, "LIST", "K1", true, 1, tkClusterCacheValue::ctcv_NotFound},
      {"platform down, no generic answer", false, "LIST", "K1", false, 1, tkClusterCacheValue::ctcv_NotFound},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    // The transport is shared by the cases, so its record is emptied to count the requests of this
    // one alone.
    fTransport->fRequests.clear();
    const bool lValid = lCase.fLoyalty ? fEngine.IsLoyaltyCustomerValid(lCase.fCluster, "T1", "S1", lCase.fCustomer)
                                       : fEngine.IsCustomerValid(lCase.fCluster, "T1", "S1", lCase.fCustomer);
    EXPECT_EQ(lValid, lCase.fExpected);
    EXPECT_EQ(fTransport->fRequests.size(), lCase.fRequests);
    const tkClusterType lType = lCase.fLoyalty ? tkClusterType::ct_LoyaltyCustomer : tkClusterType::ct_Customer;
    EXPECT_EQ(lCache.GetItem(lType, lCase.fCluster, "T1", lCase.fCustomer), lCase.fStored);
  }
  const std::vector<std::string> lTrace = Trace();
  // The texts must match exactly: a generic answer that was found is written as a word, a missing
  // one as 0.
  EXPECT_TRUE(Contains(
      lTrace, "IsLoyaltyCustomerValid MorbelinDown => Search for generic item in ClusterCache => Result [true]"));
  EXPECT_TRUE(
      Contains(lTrace, "IsCustomerValid MorbelinDown => Search for generic item in ClusterCache => Result [0]"));
}

TEST_F(EngineTest, LogPrefixesTheDocument) {
  fEngine.Log(tZR_MessageType::let_error, "DOC-7", "something failed");
  EXPECT_TRUE(Contains(Trace(), "ERROR - [DOC-7] something failed"));
}

}  // namespace
}  // namespace promoe
