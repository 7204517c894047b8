/*
 * Checks that the loader answers from its cache files when the platform replies with success but
 * leaves out a column that is needed. Each case queues ready-made replies in a fake transport,
 * puts one cache file in place, runs one fetch and compares the result with the file's content.
 * The error flag and the reported message then show that the platform was tried first and failed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/kDynamicCluster.h"
#include "catalogue/kPromoLoader.h"
#include "catalogue/tZR_LoaderFilesCache.h"
#include "platform/FakeHttpTransport.h"
#include "platform/TempDirectory.h"

namespace promoe {
namespace {

// Wraps columns and records in the envelope of a successful platform reply. The column list is
// separate from the records, so a case can leave a column out of both.
std::string View(const std::string& aColumns, const std::string& aRecords) {
  return R"({"success":true,"data":{"view":{"columns":[)" + aColumns + R"(]},"records":)" + aRecords + "}}";
}

// A complete, valid reply that describes a cluster of type List. The store case needs it first, so
// that its failure comes from the second reply, the one with the store objects.
const std::string kListCluster =
    View(R"({"name":"id","vb_primitive":"string"},{"name":"type","vb_primitive":"string"})",
         R"([{"id":"cl-1","type":"List"}])");

// A platform answer that lacks a column the fetch reads: the attempt fails, the cache file of the last
// load answers instead, and the load is marked as not complete from the platform.
TEST(kPromoLoaderClusterAnswersTest, AnswerWithoutAReadColumnFallsBackToTheCacheFile) {
  struct Case {
    const char* name;
    // Replies in the order the fetch asks for them.
    std::vector<std::string> answers;
    std::string file;
    std::string cached;
    std::function<std::string(kPromoLoader&)> fetch;
    std::string expected;
  };
  // Where the platform and the file could be confused they hold different values: the customer
  // cluster is c-9 in the reply and c-7 in the file, so c-7 proves which one answered.
  const Case kCases[] = {
      {"cluster record without type",
       {View(R"({"name":"id","vb_primitive":"string"})", R"([{"id":"cl-1"}])")},
       "kProduct-FRUIT.json",
       "P-APPLE,P-PEAR",
       [](kPromoLoader& l) {
         const auto lCodes = l.GetProductCluster("FRUIT");
         // Testing for empty first keeps front and back valid, so a failed fallback shows up as a
         // wrong string instead of undefined behaviour.
         return lCodes.empty() ? std::string() : lCodes.front() + "," + lCodes.back();
       },
       "P-APPLE,P-PEAR"},
      {"store objects without Code",
       {kListCluster, View(R"({"name":"Id","vb_primitive":"string"})", R"([{"Id":"s1"}])")},
       "kStore-ALL.txt",
       "S001",
       [](kPromoLoader& l) {
         const auto lStores = l.GetStoreCluster({{"S001", "S001"}}, "ALL");
         return lStores.empty() ? std::string() : lStores.front();
       },
       "S001"},
      {"customer cluster without filtertype",
       {View(R"({"name":"id","vb_primitive":"string"})", R"([{"id":"c-9"}])")},
       "kLoyaltyCustomer_C-GOLD.json",
       R"({"id":"c-7","clustertype":"ct_LoyaltyCustomer","filtertype":"cft_list","filter":""})",
       [](kPromoLoader& l) {
         const auto lCluster = l.GetDynamicCluster(tkClusterType::ct_LoyaltyCustomer, "GOLD");
         return lCluster ? lCluster->fId : std::string();
       },
       "c-7"},
      {"store price group without its column",
       {View(R"({"name":"Sequence","vb_primitive":"string"})", R"([{"Sequence":"1"}])")},
       "kStore_OfficialPrices-S001.txt",
       "PG-RETAIL",
       [](kPromoLoader& l) { return l.GetStoreOfficialPriceGroup("S001"); },
       "PG-RETAIL"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new directory per case keeps one case's cache files from answering the next.
    TempDirectory lRoot;
    // The replies must be queued before the transport is moved into the loader, because the
    // pointer is empty afterwards.
    auto lTransport = std::make_unique<FakeHttpTransport>();
    for (const std::string& lAnswer : c.answers)
      lTransport->fAnswers.push_back(FakeHttpTransport::Answer(200, lAnswer));
    // The cache files are switched off here, yet the fallback still reads them after a failed
    // attempt.
    kPromoLoader lLoader((lRoot.Path() / "cache").string(), "", "", /*aEnableMorbelinClientLog=*/false,
                         /*aUseCacheFiles=*/false, std::move(lTransport));
    lLoader.SetServer("http://platform");
    std::vector<std::string> lErrors;
    lLoader.OnError = [&](tZR_MessageType, const std::string& aText) { lErrors.push_back(aText); };
    // Written through the loader's own file cache and before the fetch, so the file is there when
    // the attempt fails.
    lLoader.FilesCache().Write(c.file, c.cached);

    std::string lResult;
    ASSERT_NO_THROW(lResult = c.fetch(lLoader));
    EXPECT_EQ(lResult, c.expected);
    EXPECT_TRUE(lLoader.ErrorOnLoadFromMorbelin());
    ASSERT_FALSE(lErrors.empty());
    // The first message must blame a field on the first attempt, so a failure of another kind,
    // such as a missing reply, doesn't pass for this one.
    EXPECT_NE(lErrors.front().find("Attempt 1 : Field '"), std::string::npos) << lErrors.front();
  }
}

}  // namespace
}  // namespace promoe
