/*
 * Checks how cluster membership answers are cached by type, cluster, document and customer, and
 * how they turn into file text and back. SetItem stores an answer under its own document, while
 * ToFileText folds all documents into the generic XXXXXX one and reports through its argument
 * whether the text needs saving. LoadFromString replaces the content with such generic entries, so
 * a reloaded cache is asked with XXXXXX as the document. Look-ups tell case apart, but the folding
 * into file text does not.
 */
#include "catalogue/kClusterCache.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace promoe {
namespace {

// In the file text this type is written as the letter A and kCustomer as Z, so "A|A|XXXXXX|C=true"
// reads as loyalty type, cluster A, generic document, customer C, member.
constexpr auto kLoyalty = tkClusterType::ct_LoyaltyCustomer;
constexpr auto kCustomer = tkClusterType::ct_Customer;
constexpr auto kTrue = tkClusterCacheValue::ctcv_True;
constexpr auto kFalse = tkClusterCacheValue::ctcv_False;
constexpr auto kNotFound = tkClusterCacheValue::ctcv_NotFound;

TEST(kClusterCacheTest, FileTextHoldsOneGenericLinePerClusterAndCustomer) {
  struct Case {
    const char* name;
    std::vector<std::tuple<tkClusterType, const char*, const char*, const char*, tkClusterCacheValue>> items;
    const char* text;
    bool save;
  };
  // Entries count as the same line when type, cluster and customer agree without regard to case:
  // A/D1/C=false, A/D2/C=true and a/D3/c=true leave only "A|A|XXXXXX|C=false", in the spelling of
  // the first. Only an entry from a real document asks for a save; one already stored under XXXXXX
  // does not.
  const Case kCases[] = {
      {"one answer", {{kLoyalty, "A", "D1", "C", kTrue}}, "A|A|XXXXXX|C=true", true},
      {"customer cluster", {{kCustomer, "GOLD", "D1", "0001", kFalse}}, "Z|GOLD|XXXXXX|0001=false", true},
      {"first answer of two documents wins",
       {{kLoyalty, "A", "D1", "C", kFalse}, {kLoyalty, "A", "D2", "C", kTrue}, {kLoyalty, "a", "D3", "c", kTrue}},
       "A|A|XXXXXX|C=false",
       true},
      {"a generic entry is kept without asking for a save",
       {{kLoyalty, "A", "XXXXXX", "C", kTrue}},
       "A|A|XXXXXX|C=true",
       false},
      {"an item with a space is quoted",
       {{kLoyalty, "A", "D1", "C 1", kTrue}, {kCustomer, "B", "D1", "C2", kFalse}},
       "\"A|A|XXXXXX|C 1=true\",Z|B|XXXXXX|C2=false",
       true},
      {"a customer code holding the separator keeps it",
       {{kCustomer, "B", "D1", "x|y", kTrue}},
       "Z|B|XXXXXX|x|y=true",
       true},
      {"empty", {}, "", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    kClusterCache lCache;
    for (const auto& [lType, lCluster, lDocument, lItem, lValue] : c.items)
      lCache.SetItem(lType, lCluster, lDocument, lItem, lValue);
    // Starts as the opposite of the expected value, so the check fails if ToFileText leaves the
    // flag untouched.
    bool lSave = !c.save;
    EXPECT_EQ(lCache.ToFileText(lSave), c.text);
    EXPECT_EQ(lSave, c.save);
  }
}

TEST(kClusterCacheTest, KeysSeparateTypeClusterDocumentAndCustomer) {
  kClusterCache lCache;
  lCache.SetItem(kLoyalty, "A", "D1", "C", kTrue);
  lCache.SetItem(kLoyalty, "A", "D1", "C", kFalse);  // the first answer stays
  EXPECT_EQ(lCache.GetItem(kLoyalty, "A", "D1", "C"), kTrue);
  // Each look-up from here changes one part of the stored key and must miss. Even XXXXXX misses,
  // since an answer given for D1 becomes generic only in the file text.
  EXPECT_EQ(lCache.GetItem(kCustomer, "A", "D1", "C"), kNotFound);
  EXPECT_EQ(lCache.GetItem(kLoyalty, "A", "D2", "C"), kNotFound);
  EXPECT_EQ(lCache.GetItem(kLoyalty, "A", "XXXXXX", "C"), kNotFound);
  EXPECT_EQ(lCache.GetItem(kLoyalty, "a", "D1", "C"), kNotFound);
}

TEST(kClusterCacheTest, LoadedFileAnswersGenericLookUpsAndNeedsNoSave) {
  kClusterCache lCache;
  lCache.SetItem(kLoyalty, "OLD", "D0", "C", kTrue);
  // The quoted item loses its quotes on reading, and "junk", which has no key and value, leaves no
  // entry, as the text compared further down shows.
  lCache.LoadFromString("A|A|XXXXXX|C=true,Z|B|XXXXXX|C2=false,\"A|A|XXXXXX|C 1=TRUE\",junk");
  // Loading drops what the cache held before instead of adding to it.
  EXPECT_EQ(lCache.GetItem(kLoyalty, "OLD", "D0", "C"), kNotFound);
  EXPECT_EQ(lCache.GetItem(kLoyalty, "A", "XXXXXX", "C"), kTrue);
  EXPECT_EQ(lCache.GetItem(kCustomer, "B", "XXXXXX", "C2"), kFalse);
  EXPECT_EQ(lCache.GetItem(kLoyalty, "A", "XXXXXX", "C 1"), kFalse);  // only "true" is true
  bool lSave = true;
  lCache.ToFileText(lSave);
  EXPECT_FALSE(lSave);

  // One answer from a real document is enough to ask for a save. It is written ahead of the loaded
  // entries, which keep their order.
  lCache.SetItem(kLoyalty, "A", "D9", "C3", kTrue);
  EXPECT_EQ(lCache.ToFileText(lSave),
            "A|A|XXXXXX|C3=true,A|A|XXXXXX|C=true,Z|B|XXXXXX|C2=false,\"A|A|XXXXXX|C 1=false\"");
  EXPECT_TRUE(lSave);
}

TEST(kClusterCacheTest, RewrittenFileKeepsEveryAnswerItReadUnlessADocumentHadANewerOne) {
  kClusterCache lCache;
  lCache.LoadFromString("A|A|XXXXXX|C=true,Z|B|XXXXXX|C2=false,A|GOLD|XXXXXX|C4=true");
  // Differs from the loaded A/C=true only by case, so both fold into one line. Document answers
  // are written before loaded ones and the first wins, which is why the file changes from C=true
  // to c=false.
  lCache.SetItem(kLoyalty, "a", "D1", "c", kFalse);  // the same customer and cluster, asked again
  lCache.SetItem(kCustomer, "B", "D1", "C5", kTrue);
  bool lSave = false;
  const std::string lText = lCache.ToFileText(lSave);
  EXPECT_TRUE(lSave);
  EXPECT_EQ(lText, "A|a|XXXXXX|c=false,Z|B|XXXXXX|C5=true,Z|B|XXXXXX|C2=false,A|GOLD|XXXXXX|C4=true");

  // The written text is read as at a next start: the loaded answers that nobody asked for again,
  // C2 and C4, must still be there.
  kClusterCache lNextStart;
  lNextStart.LoadFromString(lText);
  EXPECT_EQ(lNextStart.GetItem(kLoyalty, "a", "XXXXXX", "c"), kFalse);
  EXPECT_EQ(lNextStart.GetItem(kCustomer, "B", "XXXXXX", "C2"), kFalse);
  EXPECT_EQ(lNextStart.GetItem(kCustomer, "B", "XXXXXX", "C5"), kTrue);
  EXPECT_EQ(lNextStart.GetItem(kLoyalty, "GOLD", "XXXXXX", "C4"), kTrue);
}

TEST(kClusterCacheTest, FileTextReadsBackTheSameAnswers) {
  kClusterCache lWriter;
  // The space, comma and double quotes in this code all have a meaning in the comma-separated
  // text, so it survives only if writing and reading agree on the quoting.
  lWriter.SetItem(kLoyalty, "A", "D1", "O'Neil, Jr \"x\"", kTrue);
  lWriter.SetItem(kCustomer, "B", "D1", "0002", kFalse);
  bool lSave = false;
  kClusterCache lReader;
  lReader.LoadFromString(lWriter.ToFileText(lSave));
  EXPECT_EQ(lReader.GetItem(kLoyalty, "A", "XXXXXX", "O'Neil, Jr \"x\""), kTrue);
  EXPECT_EQ(lReader.GetItem(kCustomer, "B", "XXXXXX", "0002"), kFalse);
}

TEST(kClusterCacheTest, ConcurrentTransactionsShareOneCache) {
  kClusterCache lCache;
  constexpr int kThreads = 4;
  constexpr int kItems = 500;
  std::vector<std::thread> lThreads;
  for (int t = 0; t < kThreads; ++t) {
    lThreads.emplace_back([&lCache, t] {
      for (int i = 0; i < kItems; ++i) {
        const std::string lDocument = "D" + std::to_string(t);
        const std::string lCustomer = "C" + std::to_string(i);
        // The value depends on the customer number alone, not on the thread. Whichever thread's
        // answer comes first in the file text, C1 is true and C2 is false, so the final check
        // doesn't depend on timing.
        lCache.SetItem(kLoyalty, "A", lDocument, lCustomer, i % 2 ? kTrue : kFalse);
        lCache.GetItem(kLoyalty, "A", lDocument, lCustomer);
        bool lSave = false;
        // Builds the text while other threads are still adding entries, ten times per thread (i =
        // 0, 50, ... 450).
        if (i % 50 == 0) lCache.ToFileText(lSave);
      }
    });
  }
  for (std::thread& lThread : lThreads) lThread.join();
  bool lSave = false;
  kClusterCache lReader;
  // The four documents give 2000 entries, which fold into 500 generic lines, one per customer.
  lReader.LoadFromString(lCache.ToFileText(lSave));
  for (int i = 0; i < kItems; ++i)
    EXPECT_EQ(lReader.GetItem(kLoyalty, "A", "XXXXXX", "C" + std::to_string(i)), i % 2 ? kTrue : kFalse);
}

}  // namespace
}  // namespace promoe
