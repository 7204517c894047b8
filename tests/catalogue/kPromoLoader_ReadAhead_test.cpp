#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "catalogue/LoaderFilesCacheReadAhead.h"
#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"
#include "catalogue/kPromoLoader.h"
#include "kPromoLoader_SimSupport.h"
#include "platform/TempDirectory.h"

namespace promoe {
namespace {

namespace fs = std::filesystem;

using ReadAheadFiles = LoaderFilesCacheReadAhead::ReadAheadFiles;

TEST(LoaderFilesCacheReadAheadTest, EachKeyIsReadOnceAndTakenOnceAndTheKeysPassedOverAreDropped) {
  std::mutex lMutex;
  std::map<std::string, int> lReads;
  LoaderFilesCacheReadAhead lAhead(
      {"a", "b", "a", "c", "d"},
      [&](const std::string& aKey) {
        const std::lock_guard lLock(lMutex);
        ++lReads[aKey];
        ReadAheadFiles lFiles(1);
        lFiles.front().fName = aKey + ".json";
        return lFiles;
      },
      2);
  const auto lNames = [](const ReadAheadFiles& aFiles) {
    std::vector<std::string> lNames;
    for (const auto& lFile : aFiles) lNames.push_back(lFile.fName);
    return lNames;
  };
  EXPECT_EQ(lNames(lAhead.Take("b")), std::vector<std::string>{"b.json"});
  EXPECT_TRUE(lAhead.Take("b").empty());  // taken
  EXPECT_TRUE(lAhead.Take("a").empty());  // passed over by the load
  EXPECT_TRUE(lAhead.Take("x").empty());  // never given
  EXPECT_EQ(lNames(lAhead.Take("d")), std::vector<std::string>{"d.json"});
  EXPECT_TRUE(lAhead.Take("c").empty());  // passed over
  const std::lock_guard lLock(lMutex);
  for (const auto& [lKey, lCount] : lReads) EXPECT_EQ(lCount, 1) << lKey;
}

// A cache directory of campaign C1 and definitions D1 (two benefits with unknown texts, each translated)
// and D2 (disabled), linked C1-D1, C1-D2, and C1-D1 again in another store cluster.
class PromoLoaderReadAheadTest : public ::testing::Test {
 protected:
  PromoLoaderReadAheadTest() {
    fs::create_directories(Cache());
    Write("kPromoLink.json", R"({"data":[{"promocampaign":"C1","promodefinition":"D1","channel":"","storecluster":""},)"
                             R"({"promocampaign":"C1","promodefinition":"D2","channel":"","storecluster":""},)"
                             R"({"promocampaign":"C1","promodefinition":"D1","channel":"","storecluster":"X"}]})");
    Write("kPromoCampaign-C1.json", R"({"code": "C1"})");
    Write("kPromoDefinition-D1.json",
          R"([{"code": "D1", "enabled": "Yes", "triggerscondition": "both", "benefits": [)"
          R"({"id": "b1", "type": "discountpercentag"}, {"id": "b2", "target": "nowhere"}]}])");
    Write("kPromoBenefit-D1-b1-Translatable.json", R"([{"languageid_code": "IT", "receiptdescription": "Uno"}])");
    Write("kPromoBenefit-D1-b2-Translatable.json", "[]");
    Write("kPromoDefinition-D1-Translatable.json", R"([{"languageid_code": "IT", "description": "Primo"}])");
    Write("kPromoDefinition-D2.json", R"([{"code": "D2", "enabled": "No"}])");
  }

  fs::path Cache() const { return fRoot.Path() / "cache"; }
  void Write(const std::string& aName, const std::string& aText) const {
    std::ofstream(Cache() / aName, std::ios::binary) << aText;
  }
  // A directory in the place of a file: it exists and cannot be read.
  void MakeUnreadable(const std::string& aName) const {
    fs::remove(Cache() / aName);
    fs::create_directory(Cache() / aName);
  }

  // What the engine's link handler asks of the loader for one link.
  static void OnLink(kPromoLoader& aLoader, const std::string& aCampaign, const std::string& aDefinition,
                     std::string& aRead) {
    if (!aLoader.GetCampaign(aCampaign)) return;
    const auto lDefinition = aLoader.GetPromoDefinition(aDefinition);
    if (!lDefinition) return;
    aRead += lDefinition->fCode + (lDefinition->fEnabled ? " enabled" : " disabled");
    for (const kPromoBenefit& lBenefit : lDefinition->fBenefitList)
      aRead += " " + lBenefit.fVbId + ":" + lBenefit.GetTranslableField("it", "receiptdescription", "");
    if (lDefinition->fEnabled) {
      aLoader.GetPromoDefinitionTranslatable(*lDefinition);
      aRead += " it:" + lDefinition->GetTranslableField("it", "description", "");
    }
    aRead += "\n";
  }

  // The loader's lines for the records, without the link cycle's own lines and the timers' figures.
  static std::vector<std::string> RecordLines(const LoaderMessages& aMessages) {
    std::vector<std::string> lLines;
    const std::regex lElapsed(" [0-9]+ ms$");
    for (const std::string& lLine : aMessages.fLines) {
      if (lLine.find("LoadLinks") != std::string::npos || lLine.find("OnLoadLink") != std::string::npos ||
          lLine.find("Links Cycle") != std::string::npos)
        continue;
      lLines.push_back(std::regex_replace(lLine, lElapsed, " ms"));
    }
    return lLines;
  }

  struct Load {
    bool fResult = false;
    std::string fRead;
    LoaderMessages fMessages;
  };
  // Through the link cycle of a load from the cache files, which reads the definitions ahead.
  Load LoadThroughTheLinks() const {
    Load lLoad;
    kPromoLoader lLoader(Cache().string(), "", "", /*aEnableMorbelinClientLog=*/false, /*aUseCacheFiles=*/true);
    lLoad.fMessages.Attach(lLoader);
    lLoader.OnLoadLink = [&](const std::string& aCampaign, const std::string& aDefinition, const std::string&,
                             const std::string&) { OnLink(lLoader, aCampaign, aDefinition, lLoad.fRead); };
    bool lDown = false;
    lLoad.fResult = lLoader.LoadLinks(lDown);
    return lLoad;
  }
  // The same records asked one by one, each file read when it is asked for.
  Load LoadOneByOne() const {
    Load lLoad;
    kPromoLoader lLoader(Cache().string(), "", "", /*aEnableMorbelinClientLog=*/false, /*aUseCacheFiles=*/true);
    lLoad.fMessages.Attach(lLoader);
    for (const char* lDefinition : {"D1", "D2", "D1"}) OnLink(lLoader, "C1", lDefinition, lLoad.fRead);
    return lLoad;
  }

  TempDirectory fRoot;
};

TEST_F(PromoLoaderReadAheadTest, TheLinkCycleReadsAndLogsWhatTheRecordsAskedOneByOneGive) {
  const Load lAhead = LoadThroughTheLinks();
  const Load lOneByOne = LoadOneByOne();
  EXPECT_TRUE(lAhead.fResult);
  EXPECT_EQ(lAhead.fRead, "D1 enabled b1:Uno b2: it:Primo\nD2 disabled\nD1 enabled b1:Uno b2: it:Primo\n");
  EXPECT_EQ(lAhead.fRead, lOneByOne.fRead);
  EXPECT_EQ(RecordLines(lAhead.fMessages), RecordLines(lOneByOne.fMessages));
  // Each benefit's unknown texts come before its translations are fetched, as the record is read.
  std::vector<std::string> lOrder;
  for (const std::string& lLine : lAhead.fMessages.fLines) {
    if (lLine.find("WARNING") != std::string::npos || lLine.find("Translatable [D1-b") != std::string::npos)
      lOrder.push_back(lLine);
  }
  ASSERT_GE(lOrder.size(), 4u);
  EXPECT_NE(lOrder[0].find("[triggerscondition]"), std::string::npos) << lOrder[0];
  EXPECT_NE(lOrder[1].find("[benefits[0].type]"), std::string::npos) << lOrder[1];
  EXPECT_NE(lOrder[2].find("GetPromoBenefitTranslatable [D1-b1] UseCacheFiles"), std::string::npos) << lOrder[2];
  const auto lSecond = std::find_if(lOrder.begin(), lOrder.end(), [](const std::string& aLine) {
    return aLine.find("[benefits[1].target]") != std::string::npos;
  });
  const auto lSecondTranslation = std::find_if(lOrder.begin(), lOrder.end(), [](const std::string& aLine) {
    return aLine.find("GetPromoBenefitTranslatable [D1-b2] UseCacheFiles") != std::string::npos;
  });
  ASSERT_NE(lSecond, lOrder.end());
  EXPECT_LT(lSecond, lSecondTranslation);
}

// An unreadable record or benefit translation stops the cycle after its definition; one by one the loader
// goes on, so the cycle's lines are the first of those.
TEST_F(PromoLoaderReadAheadTest, AnUnreadableFileReadAheadIsReportedAsWhenReadOneByOne) {
  struct Case {
    const char* fFile;
    const char* fError;  // the start of the first error line
  };
  const Case kCases[] = {
      {"kPromoDefinition-D1.json", "E Exception on Load kPromoDefinition-D1.json : Cannot read file "},
      {"kPromoBenefit-D1-b2-Translatable.json", "E GetPromoDefinition: [D1] Cannot read file "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.fFile);
    std::ifstream lOriginal(Cache() / c.fFile, std::ios::binary);
    const std::string lText((std::istreambuf_iterator<char>(lOriginal)), std::istreambuf_iterator<char>());
    lOriginal.close();
    MakeUnreadable(c.fFile);
    const Load lAhead = LoadThroughTheLinks();
    const Load lOneByOne = LoadOneByOne();
    EXPECT_FALSE(lAhead.fResult);
    EXPECT_EQ(lAhead.fRead, "");
    const std::vector<std::string> lLines = RecordLines(lAhead.fMessages);
    const std::vector<std::string> lExpected = RecordLines(lOneByOne.fMessages);
    ASSERT_GE(lExpected.size(), lLines.size());
    EXPECT_EQ(lLines, std::vector<std::string>(lExpected.begin(), lExpected.begin() + lLines.size()));
    const auto lError =
        std::find_if(lLines.begin(), lLines.end(), [](const std::string& aLine) { return aLine[0] == 'E'; });
    ASSERT_NE(lError, lLines.end());
    EXPECT_EQ(lError->rfind(c.fError, 0), 0u) << *lError;
    EXPECT_NE(lError->find(c.fFile), std::string::npos) << *lError;
    fs::remove(Cache() / c.fFile);
    Write(c.fFile, lText);
  }
}

}  // namespace
}  // namespace promoe
