/*
 * Covers reading a cluster from its one-line JSON cache form and writing it back. The constructor
 * takes the text and ToString produces it; the code of the cluster is not part of that form. The
 * cases also fix what the fields hold when the text is empty, incomplete or broken.
 */
#include "catalogue/kDynamicCluster.h"

#include <gtest/gtest.h>

#include <string>

namespace promoe {
namespace {

TEST(kDynamicCluster, CreateReadsTheCacheForm) {
  struct Case {
    const char* text;
    const char* id;
    tkClusterType clusterType;
    tkClusterFilterType filterType;
    const char* filter;
  };
  // Two outcomes must be kept apart. A text that does not begin with a brace, even one with only a
  // leading space, leaves the initial values, ct_LoyaltyCustomer and cft_list. One that does, such
  // as "{broken", ends up like an empty object, with ct_Customer and cft_filter.
  const Case kCases[] = {
      {R"({"id":"7","clustertype":"ct_LoyaltyCustomer","filtertype":"cft_list","filter":""})", "7",
       tkClusterType::ct_LoyaltyCustomer, tkClusterFilterType::cft_list, ""},
      {R"({"id":"8","clustertype":"ct_Customer","filtertype":"cft_filter","filter":"city eq 'Rome'","code":"C"})", "8",
       tkClusterType::ct_Customer, tkClusterFilterType::cft_filter, "city eq 'Rome'"},
      // The type names compare case-sensitively; anything else is the other value.
      {R"({"id":"9","clustertype":"CT_LOYALTYCUSTOMER","filtertype":"CFT_LIST"})", "9", tkClusterType::ct_Customer,
       tkClusterFilterType::cft_filter, ""},
      {R"({})", "", tkClusterType::ct_Customer, tkClusterFilterType::cft_filter, ""},
      // Not the cache form: every field stays empty.
      {R"( {"id":"7"})", "", tkClusterType::ct_LoyaltyCustomer, tkClusterFilterType::cft_list, ""},
      {"", "", tkClusterType::ct_LoyaltyCustomer, tkClusterFilterType::cft_list, ""},
      {"{broken", "", tkClusterType::ct_Customer, tkClusterFilterType::cft_filter, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const kDynamicCluster lCluster(c.text);
    EXPECT_EQ(lCluster.fId, c.id);
    // Holds for each row, even the one whose text has a "code" member: that member is not read.
    EXPECT_EQ(lCluster.fCode, "");
    EXPECT_EQ(lCluster.fClusterType, c.clusterType);
    EXPECT_EQ(lCluster.fFilterType, c.filterType);
    EXPECT_EQ(lCluster.fFilter, c.filter);
  }
}

TEST(kDynamicCluster, ToStringWritesOneLineAndReadsBackTheSame) {
  kDynamicCluster lCluster;
  lCluster.fId = "7";
  lCluster.fCode = "VIP";
  lCluster.fClusterType = tkClusterType::ct_Customer;
  lCluster.fFilterType = tkClusterFilterType::cft_filter;
  lCluster.fFilter = "city eq 'Rome'";
  // The code VIP set above does not appear in the text.
  EXPECT_EQ(lCluster.ToString(),
            R"({"id":"7","clustertype":"ct_Customer","filtertype":"cft_filter","filter":"city eq 'Rome'"})");

  lCluster.fClusterType = tkClusterType::ct_LoyaltyCustomer;
  lCluster.fFilterType = tkClusterFilterType::cft_list;
  // Quotes, a backslash, a line break and a two-byte UTF-8 character must all survive the way out
  // and back. Both types are switched as well, so each of their values is read back once from
  // written text.
  lCluster.fFilter = "name eq \"Caf\xC3\xA9\" and path eq 'a\\b'\n";
  const kDynamicCluster lBack(lCluster.ToString());
  EXPECT_EQ(lBack.fId, "7");
  EXPECT_EQ(lBack.fFilter, lCluster.fFilter);
  EXPECT_EQ(lBack.fClusterType, tkClusterType::ct_LoyaltyCustomer);
  EXPECT_EQ(lBack.fFilterType, tkClusterFilterType::cft_list);
}

}  // namespace
}  // namespace promoe
