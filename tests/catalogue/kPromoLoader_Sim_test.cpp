/*
 * Runs kPromoLoader against a small simulated platform and checks what a load gives, which
 * messages it logs and which files it leaves in its cache directory. LoadCatalogue installs the
 * link handler, runs LoadLinks and renders campaigns, definitions and clusters as text, so that a
 * live load and a load from cache files can be held against one expected string. The fixture owns
 * the data set, the simulator and the cache directory, and its loaders share them. The failure
 * tests mostly fill the cache while the simulator still answers, then stop it, give it a fault or
 * damage the files, and load again with a fresh loader.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "base/DelimitedText.h"
#include "base/tZR_Application.h"
#include "catalogue/uZrPromoEngine.Containers.h"
#include "catalogue/uZrPromoEngine.Loader.h"
#include "kPromoLoader_SimSupport.h"
#include "platform/TempDirectory.h"

namespace promoe {
namespace {

namespace fs = std::filesystem;

// S3 is also in the store cluster ALL of the sample data but is left out here, so the rendered
// "S1,S2" shows that a cluster is narrowed to the stores passed in. The map's key order also fixes
// the order of the "store" lines.
const std::map<std::string, std::string> kManagedStores = {{"S1", ""}, {"S2", ""}};

// What a load gave, rendered the way the engine's link handler would use it.
struct LoadResult {
  // The return value of LoadLinks. A load can be false here and still have rendered some links
  // into fCatalogue.
  bool fResult = false;
  // Set by LoadLinks through its reference argument. It is about reaching the platform for the
  // links: a load from cache files sets it too, while a failing campaign record does not.
  bool fMorbelinDown = false;
  std::string fCatalogue;
};

// Drives one complete load. The handler asks the loader for the records of the link while
// LoadLinks is still running, so record errors raised in the handler count towards the result of
// the same LoadLinks call.
LoadResult LoadCatalogue(kPromoLoader& aLoader) {
  std::ostringstream lOut;
  // The handler keeps references to lOut and aLoader. It stays installed after this function
  // returns, so a loader that went through here needs a new handler before LoadLinks is called on
  // it again.
  aLoader.OnLoadLink = [&](const std::string& aCampaign, const std::string& aDefinition, const std::string& aChannel,
                           const std::string& aStoreCluster) {
    // The engine's link handler runs under a timer of its own, so the loader's lines are indented once.
    Application().StartTimer();
    lOut << "link " << aCampaign << " " << aDefinition << " [" << aChannel << "] stores "
         << JoinDelimited(aLoader.GetStoreCluster(kManagedStores, aStoreCluster)) << "\n";
    // The definition is asked for only when the campaign was found. A missing campaign therefore
    // adds no definition request or message, and the link renders as "skipped".
    const auto lCampaign = aLoader.GetCampaign(aCampaign);
    const auto lDefinition = lCampaign ? aLoader.GetPromoDefinition(aDefinition) : nullptr;
    if (lCampaign && lDefinition && lDefinition->fEnabled) {
      // Translations are fetched apart from the records, and GetTranslableField below finds them
      // only after these two calls. The second one also covers the definition's benefits, which is
      // where "it:Sconto 50%" comes from.
      aLoader.GetCampaignTranslatable(*lCampaign);
      aLoader.GetPromoDefinitionTranslatable(*lDefinition);
      // No separator stands between Print() and the weekday count because the printed ranges
      // already end in "-- ", which gives "To [2099-12-31 00:00:00] -- 1 weekday(s)".
      lOut << " campaign " << lCampaign->fCode << " " << lCampaign->fDescription << " "
           << lCampaign->fValidityDateRanges.Print() << lCampaign->fWeekDays.size()
           << " weekday(s) it:" << lCampaign->GetTranslableField("it", "description", "") << "\n";
      lOut << " definition " << lDefinition->fCode << " " << lDefinition->fDescription << " priority "
           << lDefinition->fPriority << " it:" << lDefinition->GetTranslableField("it", "description", "") << "/"
           << lDefinition->GetTranslableField("it", "receiptdescriptiontranslatable", "") << "\n";
      for (const kPromoBenefit& lBenefit : lDefinition->fBenefitList) {
        lOut << " benefit " << lBenefit.fVbId << " " << lBenefit.fPercentage.ToString()
             << " it:" << lBenefit.GetTranslableField("it", "receiptdescription", "") << "\n";
      }
      // An empty code prints nothing, as the definition has no such cluster. A code whose cluster
      // cannot be loaded prints "none", so a lost cluster shows up as a difference in the text.
      const auto lClusterLine = [&](const char* aName, tkClusterType aType, const std::string& aCode) {
        if (aCode.empty()) return;
        const auto lCluster = aLoader.GetDynamicCluster(aType, aCode);
        lOut << " " << aName << " " << (lCluster ? lCluster->ToString() : "none") << "\n";
      };
      lClusterLine("loyalty", tkClusterType::ct_LoyaltyCustomer, lDefinition->fLoyaltyCustomers_Cluster_Code);
      lClusterLine("customers", tkClusterType::ct_Customer, lDefinition->fCustomers_Cluster_Code);
      // Trigger clusters are printed before benefit clusters, and nothing is merged: a cluster
      // named by two entries is asked for and printed twice.
      for (const kPromoTrigger& lTrigger : lDefinition->fTriggerList) {
        if (lTrigger.fProductCluster_Code.empty()) continue;
        lOut << " products " << lTrigger.fProductCluster_Code << ": "
             << JoinDelimited(aLoader.GetProductCluster(lTrigger.fProductCluster_Code)) << "\n";
      }
      for (const kPromoBenefit& lBenefit : lDefinition->fBenefitList) {
        if (lBenefit.fTargetProductCluster_Code.empty()) continue;
        lOut << " products " << lBenefit.fTargetProductCluster_Code << ": "
             << JoinDelimited(aLoader.GetProductCluster(lBenefit.fTargetProductCluster_Code)) << "\n";
      }
    } else {
      lOut << " skipped\n";
    }
    // Reached from both branches, so the nesting is back at its old level before the next link.
    // The level shows as dots in the messages: "I .GetStoreCluster" comes from inside a link, "I
    // GetStoreLanguage" from after the cycle.
    Application().StopTimer();
  };
  LoadResult lResult;
  lResult.fResult = aLoader.LoadLinks(lResult.fMorbelinDown);
  // The store lines are added only after a complete load. The text of a failed load ends with the
  // last link handled, which lets a test compare it as a prefix of the expected text.
  if (lResult.fResult) {
    for (const auto& [lStore, lUnused] : kManagedStores) {
      lOut << "store " << lStore << " price group [" << aLoader.GetStoreOfficialPriceGroup(lStore) << "] language ["
           << aLoader.GetStoreLanguage(lStore) << "]\n";
    }
  }
  lResult.fCatalogue = lOut.str();
  return lResult;
}

// The text for SmallChain as seen by stores S1 and S2. The ended campaign C2 gives no link, the
// "test" definition D2 gives a link that is skipped, and S2 has neither a price group nor a
// language, so its brackets stay empty.
const char* const kExpectedCatalogue =
    "link C1 D1 [POS] stores S1,S2\n"
    " campaign C1 Spring From [2026-01-01 00:00:00] To [2099-12-31 00:00:00] -- 1 weekday(s) it:Primavera\n"
    " definition D1 Half price priority 10 it:Metà prezzo/Metà\n"
    " benefit ben-1 50 it:Sconto 50%\n"
    " loyalty {\"id\":\"lcc-1\",\"clustertype\":\"ct_LoyaltyCustomer\",\"filtertype\":\"cft_filter\","
    "\"filter\":\"field(tier) eq('gold')\"}\n"
    " customers {\"id\":\"cc-1\",\"clustertype\":\"ct_Customer\",\"filtertype\":\"cft_list\",\"filter\":\"\"}\n"
    " products PC1: abc,B2,Zed\n"
    " products PC2: P1\n"
    "link C1 D2 [] stores S1,S2\n"
    " skipped\n"
    "store S1 price group [PG1] language [it]\n"
    "store S2 price group [] language []\n";

// Each test gets its own root directory, data set and simulator process. Nothing is cached at the
// start; a test that needs cache files calls FillCache first.
class PromoLoaderSimTest : public ::testing::Test {
 protected:
  // The data set is written before the simulator starts, since the simulator is given that
  // directory when it is constructed.
  PromoLoaderSimTest() {
    WriteDataset(Data(), SmallChain());
    fSim = std::make_unique<PlatformSim>(Data());
  }

  fs::path Data() const { return fRoot.Path() / "data"; }
  fs::path Cache() const { return fRoot.Path() / "PEFilesCache"; }

  // With aTempDirectory, a load from the platform writes there until MoveFromTempToFinal.
  std::unique_ptr<kPromoLoader> Loader(bool aUseCacheFiles, LoaderMessages& aMessages,
                                       const fs::path& aTempDirectory = {}, const fs::path& aCache = {}) {
    // An empty aCache selects the shared cache directory. The literal false switches off the
    // client log. With an empty aTempDirectory the cache files go straight to the final directory,
    // which is why most tests here need no MoveFromTempToFinal.
    auto lLoader = std::make_unique<kPromoLoader>((aCache.empty() ? Cache() : aCache).string(), aTempDirectory.string(),
                                                  (fRoot.Path() / "static").string(), false, aUseCacheFiles);
    // The server is given with a trailing slash here and without one in the sample catalogue test,
    // so both forms have to work.
    lLoader->SetServer(fSim->Url() + "/");
    lLoader->SetEnvironment(PlatformSim::kEnvironment);
    lLoader->SetToken(PlatformSim::kToken);
    // The loader reports into aMessages for as long as it lives, so callers declare the messages
    // before the loader and thereby destroy them after it.
    aMessages.Attach(*lLoader);
    return lLoader;
  }

  // Every file of a directory with its bytes.
  static std::map<std::string, std::string> Files(const fs::path& aDirectory) {
    // Keyed by file name, so two snapshots compare equal whatever order the directory is listed
    // in. The listing does not descend into subdirectories.
    std::map<std::string, std::string> lFiles;
    for (const auto& lEntry : fs::directory_iterator(aDirectory)) {
      std::ifstream lFile(lEntry.path(), std::ios::binary);
      lFiles[lEntry.path().filename().string()] =
          std::string((std::istreambuf_iterator<char>(lFile)), std::istreambuf_iterator<char>());
    }
    return lFiles;
  }

  // A file that does not exist reads as the empty string, just like an empty file. Where that
  // difference matters, a test checks fs::exists as well.
  std::string CacheFile(const std::string& aName) const {
    std::ifstream lFile(Cache() / aName, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(lFile)), std::istreambuf_iterator<char>());
  }

  // A first load from the platform fills the cache directory.
  void FillCache() {
    LoaderMessages lMessages;
    // ASSERT_TRUE leaves only this helper when it fails. The calling test is marked as failed but
    // goes on.
    ASSERT_TRUE(LoadCatalogue(*Loader(false, lMessages)).fResult);
  }

  // Declared before fSim and so destroyed after it: the simulator is gone before the directory it
  // serves is removed.
  TempDirectory fRoot;
  std::unique_ptr<PlatformSim> fSim;
};

// The second loader works with the simulator stopped, so its catalogue can come from nowhere but
// the files the first load wrote. Both texts are compared with the same constant.
TEST_F(PromoLoaderSimTest, LoadsFromThePlatformAndTheSameCatalogueFromTheCacheFiles) {
  ASSERT_TRUE(fSim->Running());
  LoaderMessages lMessages;
  auto lLoader = Loader(/*aUseCacheFiles=*/false, lMessages);
  const LoadResult lLive = LoadCatalogue(*lLoader);
  EXPECT_TRUE(lLive.fResult);
  EXPECT_FALSE(lLive.fMorbelinDown);
  EXPECT_FALSE(lLoader->ErrorOnLoadFromMorbelin());
  EXPECT_FALSE(lLoader->ErrorOnLoadFromCacheFiles());
  EXPECT_EQ(lLive.fCatalogue, kExpectedCatalogue);
  EXPECT_TRUE(lMessages.Has("I LoadLinks file kPromoLink.json SAVED => Nr Records [2]"));
  EXPECT_TRUE(lMessages.Has("I END LoadLinks lDataFromCacheFile [0] lDataFromMorbelin [1]"));
  EXPECT_TRUE(lMessages.Has("I .GetStoreCluster [ALL] file [kStore-ALL.txt] SAVED => S1,S2"));
  // The message keeps the order in which the codes arrived, while the catalogue text has
  // "abc,B2,Zed". The list handed to the caller is therefore ordered without regard to case; plain
  // byte order would put B2 and Zed before abc.
  EXPECT_TRUE(lMessages.Has("I ..GetProductCluster [PC1] file [kProduct-PC1.json] SAVED => Zed,abc,B2"));
  EXPECT_TRUE(lMessages.Has("I GetStoreLanguage [S2] file [kStore_Languages-S2.txt] SAVED => Language Code []"));

  // The link file holds just the four members the link handler is given, in compact form. An empty
  // channel is written as an empty string and not left out.
  EXPECT_EQ(CacheFile("kPromoLink.json"),
            R"({"data":[{"promocampaign":"C1","promodefinition":"D1","channel":"POS","storecluster":"ALL"},)"
            R"({"promocampaign":"C1","promodefinition":"D2","channel":"","storecluster":"ALL"}]})");
  EXPECT_EQ(CacheFile("kStore-ALL.txt"), "S1,S2");  // S3 is not served here
  EXPECT_EQ(CacheFile("kStore_OfficialPrices-S1.txt"), "PG1");
  EXPECT_EQ(CacheFile("kStore_Languages-S2.txt"), "");
  // An empty language still gets a file. Without it a load from the cache could not tell "no
  // language" from "never loaded", and CacheFile alone returns "" in both cases.
  EXPECT_TRUE(fs::exists(Cache() / "kStore_Languages-S2.txt"));
  for (const char* lFile : {"kPromoCampaign-C1.json", "kPromoCampaign-C1-Translatable.json", "kPromoDefinition-D1.json",
                            "kPromoDefinition-D1-Translatable.json", "kPromoBenefit-D1-ben-1-Translatable.json",
                            "kLoyaltyCustomer_C-GOLD.json", "kCustomer_C-VIP.json"}) {
    SCOPED_TRACE(lFile);
    EXPECT_FALSE(CacheFile(lFile).empty());
  }

  fSim->Stop();
  LoaderMessages lCachedMessages;
  auto lCached = Loader(/*aUseCacheFiles=*/true, lCachedMessages);
  const LoadResult lFromFiles = LoadCatalogue(*lCached);
  EXPECT_TRUE(lFromFiles.fResult);
  // The flag is true although no request was even tried: a load from cache files counts as made
  // without the platform. ErrorOnLoadFromMorbelin stays false because nothing failed.
  EXPECT_TRUE(lFromFiles.fMorbelinDown);
  EXPECT_FALSE(lCached->ErrorOnLoadFromMorbelin());
  EXPECT_FALSE(lCached->ErrorOnLoadFromCacheFiles());
  EXPECT_EQ(lFromFiles.fCatalogue, kExpectedCatalogue);
  EXPECT_TRUE(
      lCachedMessages.Has("I LoadLinks fOnLoadLink from file kPromoLink.json => promocampaign [C1] "
                          "promodefinition [D1] channel [POS] storecluster [ALL]"));
  EXPECT_TRUE(lCachedMessages.Has("I .GetPromoDefinition: [D1] UseCacheFiles = true"));
  EXPECT_TRUE(lCachedMessages.Has("I ..GetProductCluster file [kProduct-PC1.json] FOUND => Zed,abc,B2"));
  EXPECT_TRUE(lCachedMessages.Has("I END LoadLinks lDataFromCacheFile [1] lDataFromMorbelin [0]"));
  // Attempt lines are logged for failed requests, so their absence shows that the loader did not
  // turn to the stopped platform.
  EXPECT_TRUE(lCachedMessages.Containing("Attempt").empty());
}

TEST_F(PromoLoaderSimTest, LinksThatCannotBeReadStopTheLoad) {
  fSim->Stop();
  LoaderMessages lMessages;
  auto lLoader = Loader(/*aUseCacheFiles=*/false, lMessages);
  // The number counts the retries after the first attempt, so 1 allows two attempts, which is the
  // count of attempt lines expected below.
  lLoader->SetNrRetry(1);
  bool lLinked = false;
  lLoader->OnLoadLink = [&](auto&&...) { lLinked = true; };
  bool lMorbelinDown = false;
  EXPECT_FALSE(lLoader->LoadLinks(lMorbelinDown));
  EXPECT_TRUE(lMorbelinDown);
  // Without a readable list of links the handler is not called at all, so a caller is not left
  // with part of a catalogue.
  EXPECT_FALSE(lLinked);
  EXPECT_TRUE(lLoader->ErrorOnLoadFromMorbelin());
  EXPECT_EQ(lMessages.Containing("E LoadLinks Attempt ").size(), 2u);
  EXPECT_EQ(lMessages.fLines.back(), "E STOP Links Cycle => Error on reading data from Morbelin");
  EXPECT_EQ(lLoader->LastError(), "STOP Links Cycle => Error on reading data from Morbelin");
}

// The links and the records are asked on one attempt loop, which StopRetrying ends for each request;
// only the records then fall back to their cache files.
TEST_F(PromoLoaderSimTest, StopRetryingEndsTheAttemptsOfLinksAndRecordsAndOnlyTheRecordsFallBack) {
  FillCache();
  fSim->Stop();
  LoaderMessages lMessages;
  auto lLoader = Loader(/*aUseCacheFiles=*/false, lMessages);
  // Five retries would allow six attempts. Seeing only two shows that the callback, and not the
  // retry limit, ended them.
  lLoader->SetNrRetry(5);
  int lAsked = 0;
  // The callback is asked once after each failed attempt. The links get false at 1 and true at 2,
  // the campaign gets false at 3 and true at 4, which is the total of 4 checked at the end.
  lLoader->SetStopRetrying([&] { return ++lAsked % 2 == 0; });  // each request stops at its second failure
  bool lLinked = false;
  lLoader->OnLoadLink = [&](auto&&...) { lLinked = true; };
  bool lMorbelinDown = false;

  EXPECT_FALSE(lLoader->LoadLinks(lMorbelinDown));
  EXPECT_TRUE(lMorbelinDown);
  EXPECT_FALSE(lLinked);
  EXPECT_EQ(lMessages.Containing("E LoadLinks Attempt ").size(), 2u);
  // FillCache left a usable link file behind, yet no message mentions it: when the links fail, the
  // loader does not fall back to the cache.
  EXPECT_TRUE(lMessages.Containing("kPromoLink.json").empty());

  // Asked directly, after LoadLinks has failed. A record is still available from its cache file,
  // and its messages carry no dots as no timer is running.
  const auto lCampaign = lLoader->GetCampaign("C1");
  ASSERT_NE(lCampaign, nullptr);
  EXPECT_EQ(lCampaign->fCode, "C1");
  EXPECT_EQ(lMessages.Containing("GetCampaign [C1] Attempt ").size(), 2u);
  EXPECT_TRUE(lMessages.Has("I GetCampaign [C1] Try search for the cache file [kPromoCampaign-C1.json]"));
  EXPECT_EQ(lAsked, 4);
}

TEST_F(PromoLoaderSimTest, EveryRecordIsTriedNrRetryPlusOneTimesBeforeItsCacheFile) {
  FillCache();
  // Reset empties the simulator's journal of requests. Otherwise the campaign request made by
  // FillCache would count towards the three looked for below. The fault is set after it.
  fSim->Reset();
  fSim->Fault("down", "kPromoCampaign");
  LoaderMessages lMessages;
  auto lLoader = Loader(/*aUseCacheFiles=*/false, lMessages);
  lLoader->SetNrRetry(2);
  const LoadResult lLoad = LoadCatalogue(*lLoader);
  // The links were read, so the platform does not count as down. The campaign came from its cache
  // file without error, but needing that file is enough to make the load incomplete.
  EXPECT_FALSE(lLoad.fResult);
  EXPECT_FALSE(lLoad.fMorbelinDown);
  EXPECT_TRUE(lLoader->ErrorOnLoadFromMorbelin());
  EXPECT_FALSE(lLoader->ErrorOnLoadFromCacheFiles());

  const std::vector<std::string> lCampaignLines = lMessages.Containing("GetCampaign [C1]");
  // Six lines in a fixed order: three failed attempts (two retries plus the first), the search for
  // the cache file, the file found, and the summary of where the record came from.
  ASSERT_EQ(lCampaignLines.size(), 6u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(lCampaignLines[i].rfind("E .GetCampaign [C1] Attempt " + std::to_string(i + 1) + " : ", 0), 0u);
  EXPECT_EQ(lCampaignLines[3], "I .GetCampaign [C1] Try search for the cache file [kPromoCampaign-C1.json]");
  EXPECT_EQ(lCampaignLines[4].rfind("I .GetCampaign [C1] file [kPromoCampaign-C1.json] FOUND => Length [", 0), 0u);
  EXPECT_EQ(lCampaignLines[5].rfind("I .GetCampaign [C1] lDataFromCacheFile [1] lDataFromMorbelin [0] ", 0), 0u);
  // libcurl may send a request once more by itself when a kept-alive connection turns out closed.
  EXPECT_GE(fSim->Requests("/api/data/kPromoCampaign/C1").size(), 3u);
  // The first link still completes from the cache file; the cycle stops before the second.
  EXPECT_EQ(lLoad.fCatalogue.substr(0, lLoad.fCatalogue.find(" products PC1")),
            std::string(kExpectedCatalogue).substr(0, std::string(kExpectedCatalogue).find(" products PC1")));
  EXPECT_TRUE(lMessages.Has("I END OnLoadLink fErrorOnLoadFromMorbelin [1]"));
  EXPECT_TRUE(lMessages.Has("E STOP Links Cycle => Error on reading data from Morbelin"));
  // D2 belongs to the second link. No request for it proves that the cycle stopped after the first
  // link and did not merely report an error at the end.
  EXPECT_TRUE(fSim->Requests("kPromoDefinition?filter=field(patentid.code) eq('D2')").empty());
}

// Each row damages one file of an otherwise whole cache and expects the load to fail, with the
// first error naming the place. The platform is stopped and, by its unset error flag, is not asked
// for a replacement.
TEST_F(PromoLoaderSimTest, DamagedOrMissingCacheFilesMarkTheCacheLoad) {
  struct Case {
    const char* file;
    const char* content;  // null: the file is removed
    const char* error;    // expected start of the first error line
    bool result;
  };
  // An empty record file is reported as NOT FOUND, just like a removed one, because no record can
  // be empty. Valid JSON of the wrong shape needs checks of its own: "[]" for a definition parses
  // well but would drop the promotion without a word. Empty code lists are legal and have their
  // own tests further down.
  const Case kCases[] = {
      {"kPromoDefinition-D1.json", "[{\"code\": ", "E GetPromoDefinition: [D1] ", false},
      {"kPromoCampaign-C1.json", nullptr, "E GetCampaign [C1] file [kPromoCampaign-C1.json] NOT FOUND", false},
      {"kPromoCampaign-C1.json", "\"just text\"", "E GetCampaign: [C1] ", false},
      {"kLoyaltyCustomer_C-GOLD.json", "", "E GetDynamicCluster [GOLD] file [kLoyaltyCustomer_C-GOLD.json] NOT FOUND",
       false},
      {"kProduct-PC1.json", nullptr, "E GetProductCluster file [kProduct-PC1.json] NOT FOUND", false},
      {"kPromoLink.json", nullptr, "E LoadLinks file kPromoLink.json NOT FOUND", false},
      {"kPromoLink.json", "{\"data\":[{", "E Exception on Load kPromoLink.json : ", false},
      // Files that read without error but would silently leave promotions out.
      {"kPromoDefinition-D1.json", "", "E GetPromoDefinition [D1] file [kPromoDefinition-D1.json] NOT FOUND", false},
      {"kPromoDefinition-D1.json", "[]",
       "E GetPromoDefinition: [D1] file [kPromoDefinition-D1.json] holds no definition", false},
      {"kPromoDefinition-D1.json", R"([{"code": "D1", "enabled": "yes", "triggers": "x", "benefits": []}])",
       "E GetPromoDefinition: [D1] Member \"triggers\" holds no list", false},
      {"kPromoDefinition-D1.json", R"([{"code": "D1", "enabled": "yes", "triggers": [], "benefits": null}])",
       "E GetPromoDefinition: [D1] Member \"benefits\" holds no list", false},
      {"kPromoCampaign-C1.json", "", "E GetCampaign [C1] file [kPromoCampaign-C1.json] NOT FOUND", false},
      {"kPromoCampaign-C1.json", "[]", "E GetCampaign: [C1] A campaign record is one object, not an array", false},
      {"kPromoLink.json", "[1,2,3]", "E Exception on Load kPromoLink.json : the file holds no list of links", false},
      {"kPromoLink.json", R"({"data":"x"})", "E Exception on Load kPromoLink.json : the file holds no list of links",
       false},
      {"kPromoLink.json", R"({"other":[]})", "E Exception on Load kPromoLink.json : the file holds no list of links",
       false},
      {"kPromoLink.json", "garbage", "E Exception on Load kPromoLink.json : the file holds no list of links", false},
  };
  FillCache();
  fSim->Stop();
  const fs::path lSaved = fRoot.Path() / "saved";
  // A pristine copy, taken once. Every row starts from it, so the damage of one row cannot reach
  // the next.
  fs::copy(Cache(), lSaved);
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.file) + " " + (c.content ? c.content : "removed"));
    // The directory is removed before the copy, since fs::copy without options fails on files that
    // already exist.
    fs::remove_all(Cache());
    fs::copy(lSaved, Cache());
    if (c.content)
      std::ofstream(Cache() / c.file, std::ios::binary | std::ios::trunc) << c.content;
    else
      fs::remove(Cache() / c.file);
    LoaderMessages lMessages;
    auto lLoader = Loader(/*aUseCacheFiles=*/true, lMessages);
    const LoadResult lLoad = LoadCatalogue(*lLoader);
    EXPECT_EQ(lLoad.fResult, c.result);
    EXPECT_TRUE(lLoader->ErrorOnLoadFromCacheFiles());
    EXPECT_FALSE(lLoader->ErrorOnLoadFromMorbelin());
    // Containing looks for the text anywhere in a line, so an information line with "E " inside it
    // would be listed too. The check on the first entry guards against that by requiring the error
    // prefix at its start.
    const std::vector<std::string> lErrors = lMessages.Containing("E ");
    ASSERT_FALSE(lErrors.empty());
    EXPECT_EQ(lErrors.front().rfind(c.error, 0), 0u) << lErrors.front();
    // A damaged record is met inside the link cycle, which then ends with the stop message. A
    // damaged link file fails before there is any cycle, so only its first error is fixed.
    if (std::string(c.file) != "kPromoLink.json") {
      EXPECT_EQ(lErrors.back(), "E STOP Links Cycle => Error on reading data from Cache Files");
    }
  }
}

// A store cluster that serves none of this server's stores is no damaged file: it is cached as the empty
// file and reads back as the empty list, as does the form "\"\"" that some earlier versions wrote.
TEST_F(PromoLoaderSimTest, ACodeListWithoutCodesReadsBackWithoutError) {
  LoaderMessages lMessages;
  // S9 is not in the cluster ALL, so the answer is a valid list without codes. The loader is a
  // temporary: it writes the cache file and is gone at the end of the statement.
  EXPECT_TRUE(Loader(false, lMessages)->GetStoreCluster({{"S9", ""}}, "ALL").empty());
  ASSERT_TRUE(fs::exists(Cache() / "kStore-ALL.txt"));
  EXPECT_EQ(CacheFile("kStore-ALL.txt"), "");
  fSim->Stop();
  for (const char* lContent : {"", "\"\""}) {
    SCOPED_TRACE(std::string("[") + lContent + "]");
    // The stream is a temporary as well, so the file is flushed and closed before the loader below
    // reads it.
    std::ofstream(Cache() / "kStore-ALL.txt", std::ios::binary | std::ios::trunc) << lContent;
    LoaderMessages lCachedMessages;
    auto lCached = Loader(/*aUseCacheFiles=*/true, lCachedMessages);
    EXPECT_TRUE(lCached->GetStoreCluster({{"S9", ""}}, "ALL").empty());
    EXPECT_FALSE(lCached->ErrorOnLoadFromCacheFiles());
    EXPECT_TRUE(lCachedMessages.Containing("E ").empty());
  }
}

// Cache directories written by earlier versions hold empty code-list files for clusters without codes:
// the whole catalogue loads from them.
TEST_F(PromoLoaderSimTest, EmptyCodeListFilesLoadAsEmptyClusters) {
  FillCache();
  fSim->Stop();
  // kProduct-PC1.json is a code list in spite of its extension, so it may be empty. The same
  // emptiness in a record file such as kPromoDefinition-D1.json is an error.
  for (const char* lFile : {"kStore-ALL.txt", "kProduct-PC1.json"})
    std::ofstream(Cache() / lFile, std::ios::binary | std::ios::trunc) << "";
  LoaderMessages lMessages;
  auto lLoader = Loader(/*aUseCacheFiles=*/true, lMessages);
  const LoadResult lLoad = LoadCatalogue(*lLoader);
  EXPECT_TRUE(lLoad.fResult);
  EXPECT_FALSE(lLoader->ErrorOnLoadFromCacheFiles());
  // The streamed message is evaluated only when the expectation fails, and then the list has at
  // least one entry, so front() is not called on an empty vector.
  EXPECT_TRUE(lMessages.Containing("E ").empty()) << lMessages.Containing("E ").front();
}

// A translation the platform fails to give during a load is taken from the cache file, and that file
// stays in the cache the load leaves behind, as a record's would.
TEST_F(PromoLoaderSimTest, AFailedTranslationFetchKeepsItsCacheFile) {
  struct Case {
    const char* fault;
    const char* translationClass;
  };
  // Three ways of failing are spread over the three kinds of translation: campaign, definition and
  // benefit.
  const Case kCases[] = {
      {"status500", "kPromoCampaign_D"}, {"malformed", "kPromoDefinition_D"}, {"down", "kPromoDefinition_Benefits_D"}};
  FillCache();
  const std::map<std::string, std::string> lBefore = Files(Cache());
  // Makes sure the benefit translation is in the snapshot. If the first load had not written it,
  // the comparison at the end could not notice its loss.
  ASSERT_EQ(lBefore.count("kPromoBenefit-D1-ben-1-Translatable.json"), 1u);
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.fault) + " " + c.translationClass);
    fSim->Reset();
    fSim->Fault(c.fault, c.translationClass);
    LoaderMessages lMessages;
    auto lLoader = Loader(/*aUseCacheFiles=*/false, lMessages, fRoot.Path() / "PEFilesCacheTemp" / c.translationClass);
    const LoadResult lLoad = LoadCatalogue(*lLoader);
    // Unlike a failed campaign record, a failed translation leaves the load complete, provided its
    // cache file can be read.
    EXPECT_TRUE(lLoad.fResult);
    EXPECT_EQ(lLoad.fCatalogue, kExpectedCatalogue);
    // Shows that the fault was really met. Without an attempt line the equal catalogue would prove
    // nothing.
    EXPECT_FALSE(lMessages.Containing("] Attempt 1 : ").empty());
    EXPECT_TRUE(lLoader->FilesCache().MoveFromTempToFinal());
    // The swap replaces the whole directory, so a translation read from the old cache but not
    // carried into the temporary directory would be missing here.
    EXPECT_EQ(Files(Cache()), lBefore);
  }
}

// The working directory on a small file system that fills up: a load whose cache files cannot all be
// written never replaces the earlier cache, and it does not retry every file of the load.
TEST_F(PromoLoaderSimTest, AFullDiskDuringALoadKeepsTheEarlierCacheWhole) {
  const fs::path lDisk = fRoot.Path() / "disk";
  fs::create_directories(lDisk);
  // Mounting needs privileges that a test run may lack, so a failure skips the test.
  if (::mount("tmpfs", lDisk.c_str(), "tmpfs", 0, "size=512k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                 << "); the fake writer of tZR_LoaderFilesCache_test covers a failing disk";
  // Unmounts on every way out, including a failed ASSERT. It is declared before the loaders and so
  // runs after they are destroyed, yet before the fixture removes its root. MNT_DETACH lets the
  // unmount succeed even while something on the disk is still in use.
  struct Unmount {
    fs::path fPath;
    ~Unmount() { ::umount2(fPath.c_str(), MNT_DETACH); }
  } lUnmount{lDisk};
  const fs::path lCache = lDisk / "PEFilesCache";
  {
    LoaderMessages lMessages;
    auto lLoader = Loader(/*aUseCacheFiles=*/false, lMessages, lDisk / "PEFilesCacheTemp" / "PE_Instance_1", lCache);
    ASSERT_TRUE(LoadCatalogue(*lLoader).fResult);
    ASSERT_TRUE(lLoader->FilesCache().MoveFromTempToFinal());
  }
  const std::map<std::string, std::string> lEarlier = Files(lCache);
  // The comparison at the end means little for a nearly empty directory, so the earlier cache must
  // hold a good number of files.
  ASSERT_GT(lEarlier.size(), 10u);

  // Filled up, then two pages freed: the load's first files are written, the next ones are not.
  {
    std::ofstream lFiller(lDisk / "filler", std::ios::binary);
    const std::string lChunk(4096, 'x');
    // Each chunk is flushed, so a full disk ends the loop at the chunk that no longer fits and the
    // error does not stay hidden in the stream's buffer.
    while (lFiller.write(lChunk.data(), static_cast<std::streamsize>(lChunk.size())) && lFiller.flush()) {
    }
  }
  // Frees 2 * 4096 = 8192 bytes. A tmpfs hands out whole pages, so even a file of a few bytes
  // takes one, and the space runs out after the first small files.
  fs::resize_file(lDisk / "filler", fs::file_size(lDisk / "filler") - 2 * 4096);

  LoaderMessages lMessages;
  // On the same small disk as the final directory, so a rename between them would work. The swap
  // has to be refused because of the unsaved files and not because of the file system.
  const fs::path lTemp = lDisk / "PEFilesCacheTemp" / "PE_Instance_2";
  auto lLoader = Loader(/*aUseCacheFiles=*/false, lMessages, lTemp, lCache);
  const LoadResult lLoad = LoadCatalogue(*lLoader);
  EXPECT_TRUE(lLoad.fResult) << "the catalogue itself came whole from the platform";
  EXPECT_EQ(lLoad.fCatalogue, kExpectedCatalogue);
  EXPECT_GT(lLoader->FilesCache().UnsavedFiles(), 1u);
  // One line for the whole load although several files are unsaved: the first failure is reported
  // after its attempts, and the later files are only counted.
  EXPECT_EQ(
      lMessages.Containing("] NOT SAVED after 10 attempts => the cache files of this load will not replace").size(),
      1u);
  EXPECT_FALSE(lLoader->FilesCache().MoveFromTempToFinal());
  EXPECT_EQ(lMessages.Containing("] REFUSED: ").size(), 1u);
  EXPECT_FALSE(fs::exists(lTemp));
  EXPECT_EQ(Files(lCache), lEarlier);
}

// A campaign code is one record of its class: a code that looks like a path reaches no other resource.
TEST_F(PromoLoaderSimTest, ACodeThatLooksLikeAPathNamesOneRecordOfItsClass) {
  for (const std::string lCode : {"../kStore/S1", "..", "S1/../../kStore/S1"}) {
    SCOPED_TRACE(lCode);
    fSim->Reset();
    LoaderMessages lMessages;
    EXPECT_EQ(Loader(false, lMessages)->GetCampaign(lCode), nullptr);
    const nlohmann::json lJournal = fSim->Journal();
    // Exactly one entry: the code travels as a single name within its class, and the 404 is taken
    // as an answer, so it is neither retried nor followed by another request.
    ASSERT_EQ(lJournal.size(), 1u) << lJournal.dump();
    EXPECT_EQ(lJournal[0]["class"], "kPromoCampaign") << lJournal.dump();
    EXPECT_EQ(lJournal[0]["status"], 404) << lJournal.dump();
    // An unknown record leaves no cache file. The directory itself exists, as the loader made it;
    // is_empty would throw otherwise.
    EXPECT_TRUE(fs::is_empty(Cache()));
  }
}

TEST_F(PromoLoaderSimTest, ALinkCycleCutShortByAnExceptionIsNoCompleteLoad) {
  FillCache();
  for (const bool lUseCacheFiles : {false, true}) {
    SCOPED_TRACE(lUseCacheFiles ? "cache files" : "platform");
    LoaderMessages lMessages;
    auto lLoader = Loader(lUseCacheFiles, lMessages);
    int lLinks = 0;
    lLoader->OnLoadLink = [&](auto&&...) {
      // The sample data give two links, so the exception comes at the last one. Even with no link
      // left to handle, the load must not pass as complete.
      if (++lLinks == 2) throw std::runtime_error("link handler failed");
    };
    bool lMorbelinDown = false;
    // LoadLinks catches the handler's exception, logs its text as the last error line and returns
    // false. The END line is left out in both modes.
    EXPECT_FALSE(lLoader->LoadLinks(lMorbelinDown));
    EXPECT_EQ(lLinks, 2);
    EXPECT_EQ(lMessages.fLines.back(), "E link handler failed");
    EXPECT_TRUE(lMessages.Containing("END LoadLinks").empty());
  }
}

TEST_F(PromoLoaderSimTest, OldCampaignsAreLoadedWithTheirPastDays) {
  LoaderMessages lMessages;
  auto lLoader = Loader(/*aUseCacheFiles=*/false, lMessages);
  lLoader->SetLoadOldCampaigns(true);
  // Counts the days from 2020-12-01 to today, so the cut-off falls on that date whenever the test
  // runs. Were today 2020-12-11, the number would be 10. This is what lets the request be compared
  // with a fixed date below.
  lLoader->SetNrPastDaysLoaded(
      static_cast<int32_t>(DateTime::Today().Value() - DateTime::EncodeDate(2020, 12, 1).Value()));
  std::vector<std::string> lDefinitions;
  lLoader->OnLoadLink = [&](const std::string&, const std::string& aDefinition, auto&&...) {
    lDefinitions.push_back(aDefinition);
  };
  bool lMorbelinDown = false;
  EXPECT_TRUE(lLoader->LoadLinks(lMorbelinDown));
  // The past days bring in D3 as a third link, which the normal load leaves out.
  EXPECT_EQ(lDefinitions, (std::vector<std::string>{"D1", "D2", "D3"}));
  const auto lRequests = fSim->Requests("class(kPromoLink)");
  ASSERT_EQ(lRequests.size(), 1u);
  EXPECT_NE(
      lRequests[0]["body"].get<std::string>().find("filter(field(DateRange.EndDate) ge(2020-12-01T00:00:00.000Z))))"),
      std::string::npos);
}

TEST_F(PromoLoaderSimTest, TheWholeSampleCatalogueLoads) {
  // The fixture's simulator serves the small chain and is not needed here. A second one is started
  // on the sample data.
  fSim.reset();
  const char* lExamples = std::getenv("PROMOE_EXAMPLES");
  // The path comes from the environment. When it is not set, the test fails and does not skip.
  ASSERT_NE(lExamples, nullptr);
  PlatformSim lSim(fs::path(lExamples) / "platform");
  ASSERT_TRUE(lSim.Running());
  LoaderMessages lMessages;
  kPromoLoader lLoader(Cache().string(), "", (fRoot.Path() / "static").string(), /*aEnableMorbelinClientLog=*/false,
                       /*aUseCacheFiles=*/false);
  lLoader.SetServer(lSim.Url());
  lLoader.SetEnvironment(PlatformSim::kEnvironment);
  lLoader.SetToken(PlatformSim::kToken);
  lLoader.SetLoadTestPromo(true);
  lMessages.Attach(lLoader);
  const LoadResult lLoad = LoadCatalogue(lLoader);
  EXPECT_TRUE(lLoad.fResult);
  EXPECT_FALSE(lLoader.ErrorOnLoadFromMorbelin());
  EXPECT_TRUE(lMessages.Containing("E ").empty()) << lMessages.Containing("E ").front();
  // Guards against passing on an empty catalogue, which would also load without a single error.
  EXPECT_GT(lMessages.Containing("I END OnLoadLink").size(), 20u);
}

}  // namespace
}  // namespace promoe
