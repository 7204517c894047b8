#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "HostTestSupport.h"
#include "base/DateTime.h"
#include "host/ResultEnvelope.h"
#include "instance/InstanceState.h"
#include "instance/kIN_PROMOE.h"
#include "platform/tZR_MorbelinClient.h"

// A faulty platform seen through the exports: for each fault, what OPEN or the reload answers and
// within what time, what the logs say, which catalogue the instance serves, and that PEFilesCache
// holds one complete catalogue (the earlier one or the new one) or none, never a mix.

namespace promoe {
namespace {

using test::Contains;

namespace fs = std::filesystem;
using test::Call;
using test::CallResult;
using test::Name;
using test::ParametersXml;
using test::Served;
using test::tkCatalogue;
using test::WithKey;
using Clock = std::chrono::steady_clock;
using Files = std::map<std::string, std::string>;

// A request that has not been answered in this time has failed; 60 s in production.
constexpr std::chrono::milliseconds kRequestBound{1000};

Files FilesIn(const fs::path& aDirectory) {
  Files lFiles;
  std::error_code lError;
  for (const auto& lEntry : fs::directory_iterator(aDirectory, lError))
    lFiles[lEntry.path().filename().string()] = test::ReadFile(lEntry.path());
  return lFiles;
}

class PlatformFaultsTest : public test::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    fProductionBound = tZR_MorbelinClient::DefaultTotalTimeout();
    tZR_MorbelinClient::SetDefaultTotalTimeout(kRequestBound);
    StartSim(test::ExamplesDirectory() / "platform");
    fNewerChain = test::WriteChangedSampleChain(fDirectory / "newer-chain");
  }
  void TearDown() override {
    HostFixture::TearDown();
    tZR_MorbelinClient::SetDefaultTotalTimeout(fProductionBound);
  }

  test::ParameterKeys SampleKeys() const { return WithKey(SimKeys(), "Store", "S001;S002;S003"); }
  CallResult Open(const test::ParameterKeys& aKeys) { return Call(OPEN, ParametersXml(aKeys)); }

  // Back to a working directory without cache files or logs, the platform serving the earlier
  // catalogue without faults, and no memory of a failed start or a programmed reload.
  void Restart() {
    WaitForBackgroundWork();
    gPromoE.reset();
    for (const char* lDirectory : {"PEFilesCache", "PEFilesCache.old", "PEFilesCacheTemp", "LogFiles"})
      fs::remove_all(lDirectory);
    fSim->Reset();
    fSim->LoadData(test::ExamplesDirectory() / "platform");
    LastMorbelinDownDateTime = DateTime();
    ProgrammedReloadDateTime = DateTime();
  }

  // The cache files of a load of each catalogue from a platform without faults.
  void LoadCompleteCaches() {
    for (const tkCatalogue lCatalogue : {tkCatalogue::Earlier, tkCatalogue::New}) {
      Restart();
      if (lCatalogue == tkCatalogue::New) fSim->LoadData(fNewerChain);
      ASSERT_EQ(Open(SampleKeys()).fReturnCode, 0);
      WaitForBackgroundWork();
      fCompleteCaches[lCatalogue] = FilesIn("PEFilesCache");
      ASSERT_GT(fCompleteCaches[lCatalogue].size(), 100u);
    }
    ASSERT_NE(fCompleteCaches[tkCatalogue::Earlier], fCompleteCaches[tkCatalogue::New]);
  }

  // What PEFilesCache holds, compared file by file with the complete caches.
  tkCatalogue Cached() {
    const Files lFiles = FilesIn("PEFilesCache");
    if (lFiles.empty()) return tkCatalogue::None;
    for (const auto& [lCatalogue, lComplete] : fCompleteCaches)
      if (lFiles == lComplete) return lCatalogue;
    ADD_FAILURE() << "PEFilesCache holds " << lFiles.size() << " files that are neither catalogue, whole";
    return tkCatalogue::None;
  }

  // Every line of the instance logs so far (the instance is dropped to flush its log).
  std::string Logs() { return ReadInstanceLogs(); }

  std::chrono::milliseconds fProductionBound{};
  fs::path fNewerChain;
  std::map<tkCatalogue, Files> fCompleteCaches;
};

// Sets aKind on every request once the platform has answered aRecords campaign requests of the load
// that is running: a platform that goes down in the middle of a load.
void FaultAfterCampaigns(const test::PlatformSimChildProcess& aSim, const std::string& aKind, size_t aRecords) {
  test::WaitUntil([&] {
    size_t lAnswered = 0;
    for (const nlohmann::json& lEntry : aSim.Journal())
      if (lEntry.value("class", "") == "kPromoCampaign" && lEntry.value("status", 0) == 200) ++lAnswered;
    return lAnswered >= aRecords;
  });
  aSim.Fault(aKind);
}

// Where the fault meets the library.
enum class tkStart {
  OpenWithoutCache,  // the first OPEN, nothing cached: the load from the platform is all there is
  OpenWithCache,     // OPEN serves the cache files, then the programmed reload meets the fault
  Reload,            // RELOAD after a start from the platform
};

struct FaultCase {
  const char* fName;
  tkStart fStart;
  std::function<void(test::PlatformSimChildProcess&)> fFault;  // set before the call, on the newer catalogue
  // Runs beside the call, while the load goes on.
  std::function<void(test::PlatformSimChildProcess&)> fDuring;
  test::ParameterKeys (*fKeys)(test::ParameterKeys);  // the Parameters of OPEN, from the sample keys
  int32_t fOpenReturn;  // OPEN's return code (RELOAD answers 0 with envelope A whatever happens)
  tkCatalogue fServed;
  tkCatalogue fCached;
  std::vector<std::string> fLogLines;
  std::chrono::seconds fWithin;
};

test::ParameterKeys SameKeys(test::ParameterKeys aKeys) { return aKeys; }
test::ParameterKeys RefusedToken(test::ParameterKeys aKeys) {
  return WithKey(std::move(aKeys), "MorbelinBearer", "expired-token-0123456789");
}
std::function<void(test::PlatformSimChildProcess&)> Fault(const char* aKind, const char* aTarget = "*",
                                                          int aMilliseconds = 0) {
  return [=](test::PlatformSimChildProcess& aSim) { aSim.Fault(aKind, aTarget, aMilliseconds); };
}

constexpr const char* kOpenFailed = "***** Error on Loading Data From Morbelin => Load Config FAILED ***** ";
constexpr const char* kReloadFailed =
    "ERROR : Reload process Failed => PE not available and FileCaches not available or corrupted";
constexpr const char* kLinksStopped = "ERROR - STOP Links Cycle => Error on reading data from Morbelin";

TEST_F(PlatformFaultsTest, EachFaultLeavesOneCompleteCatalogueInTheCacheAndOneInService) {
  const auto kSlow = std::chrono::seconds(10);
  const FaultCase kCases[] = {
      {"down at the first OPEN",
       tkStart::OpenWithoutCache,
       Fault("down"),
       nullptr,
       SameKeys,
       -1,
       tkCatalogue::None,
       tkCatalogue::None,
       {kLinksStopped, kOpenFailed},
       kSlow},
      {"down at OPEN with cache files",
       tkStart::OpenWithCache,
       Fault("down"),
       nullptr,
       SameKeys,
       0,
       tkCatalogue::Earlier,
       tkCatalogue::Earlier,
       {"***** Load Config SUCCESS => ", kReloadFailed},
       kSlow},
      {"down at RELOAD",
       tkStart::Reload,
       Fault("down"),
       nullptr,
       SameKeys,
       0,
       tkCatalogue::Earlier,
       tkCatalogue::Earlier,
       {kLinksStopped, kReloadFailed},
       kSlow},
      {"down in the middle of the first OPEN",
       tkStart::OpenWithoutCache,
       Fault("delay", "*", 20),
       [](test::PlatformSimChildProcess& aSim) { FaultAfterCampaigns(aSim, "down", 3); },
       SameKeys,
       -1,
       tkCatalogue::None,
       tkCatalogue::None,
       {"] NOT FOUND", kOpenFailed},
       kSlow},
      {"down in the middle of RELOAD",
       tkStart::Reload,
       Fault("delay", "*", 20),
       [](test::PlatformSimChildProcess& aSim) { FaultAfterCampaigns(aSim, "down", 3); },
       SameKeys,
       0,
       tkCatalogue::Earlier,
       tkCatalogue::Earlier,
       {"] Attempt 1 : ", kReloadFailed},
       kSlow},
      {"links slower than the request bound at the first OPEN",
       tkStart::OpenWithoutCache,
       Fault("delay", "kPromoLink", 3000),
       nullptr,
       SameKeys,
       -1,
       tkCatalogue::None,
       tkCatalogue::None,
       {kLinksStopped, kOpenFailed},
       kSlow},
      {"links slower than the request bound at RELOAD",
       tkStart::Reload,
       Fault("delay", "kPromoLink", 3000),
       nullptr,
       SameKeys,
       0,
       tkCatalogue::Earlier,
       tkCatalogue::Earlier,
       {kLinksStopped, kReloadFailed},
       kSlow},
      {"links slow but within the bound at RELOAD",
       tkStart::Reload,
       Fault("delay", "kPromoLink", 300),
       nullptr,
       SameKeys,
       0,
       tkCatalogue::New,
       tkCatalogue::New,
       {"***** [lTempPromoE] END Load Config New PE => Replaced PE Instance *****"},
       kSlow},
      {"status 500 at the first OPEN",
       tkStart::OpenWithoutCache,
       Fault("status500"),
       nullptr,
       SameKeys,
       -1,
       tkCatalogue::None,
       tkCatalogue::None,
       {kLinksStopped, kOpenFailed},
       kSlow},
      {"status 500 for campaigns at RELOAD",
       tkStart::Reload,
       Fault("status500", "kPromoCampaign"),
       nullptr,
       SameKeys,
       0,
       tkCatalogue::Earlier,
       tkCatalogue::Earlier,
       {"] Attempt 1 : Internal Server Error", kReloadFailed},
       kSlow},
      {"malformed links at the first OPEN",
       tkStart::OpenWithoutCache,
       Fault("malformed", "kPromoLink"),
       nullptr,
       SameKeys,
       -1,
       tkCatalogue::None,
       tkCatalogue::None,
       {kLinksStopped, kOpenFailed},
       kSlow},
      {"malformed definitions at RELOAD",
       tkStart::Reload,
       Fault("malformed", "kPromoDefinition"),
       nullptr,
       SameKeys,
       0,
       tkCatalogue::Earlier,
       tkCatalogue::Earlier,
       {"GetPromoDefinition: [", kReloadFailed},
       kSlow},
      {"truncated answers at the first OPEN",
       tkStart::OpenWithoutCache,
       Fault("truncated"),
       nullptr,
       SameKeys,
       -1,
       tkCatalogue::None,
       tkCatalogue::None,
       {kLinksStopped, kOpenFailed},
       kSlow},
      {"truncated campaigns at RELOAD",
       tkStart::Reload,
       Fault("truncated", "kPromoCampaign"),
       nullptr,
       SameKeys,
       0,
       tkCatalogue::Earlier,
       tkCatalogue::Earlier,
       {"] Attempt 1 : ", kReloadFailed},
       kSlow},
      {"token refused at the first OPEN",
       tkStart::OpenWithoutCache,
       nullptr,
       nullptr,
       RefusedToken,
       -1,
       tkCatalogue::None,
       tkCatalogue::None,
       {kLinksStopped, kOpenFailed},
       kSlow},
      {"token refused at OPEN with cache files",
       tkStart::OpenWithCache,
       nullptr,
       nullptr,
       RefusedToken,
       0,
       tkCatalogue::Earlier,
       tkCatalogue::Earlier,
       {"***** Load Config SUCCESS => ", kReloadFailed},
       kSlow},
  };
  LoadCompleteCaches();
  for (const FaultCase& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    Restart();
    if (lCase.fStart != tkStart::OpenWithoutCache) {
      ASSERT_EQ(Open(SampleKeys()).fReturnCode, 0);
      WaitForBackgroundWork();
      ASSERT_EQ(FilesIn("PEFilesCache"), fCompleteCaches[tkCatalogue::Earlier]);
      if (lCase.fStart == tkStart::OpenWithCache) {
        gPromoE.reset();
        fs::remove_all("LogFiles");
      }
    }
    fSim->Reset();  // a fresh journal
    fSim->LoadData(fNewerChain);
    if (lCase.fFault) lCase.fFault(*fSim);

    const Clock::time_point lStart = Clock::now();
    std::thread lDuring;
    if (lCase.fDuring) lDuring = std::thread([&] { lCase.fDuring(*fSim); });
    if (lCase.fStart == tkStart::Reload) {
      const CallResult lReload = Call(RELOAD, nullptr);
      EXPECT_EQ(lReload.fReturnCode, 0);
      EXPECT_EQ(lReload.fResult, EnvelopeSuccess(test::ApplicationLogFile()));
    } else {
      const CallResult lOpen = Open(lCase.fKeys(SampleKeys()));
      EXPECT_EQ(lOpen.fReturnCode, lCase.fOpenReturn) << lOpen.fResult;
      EXPECT_EQ(lOpen.fResult, lCase.fOpenReturn == 0 ? EnvelopeSuccess(test::ApplicationLogFile())
                                                      : EnvelopeLoadFailure(test::ApplicationLogFile()));
    }
    WaitForBackgroundWork();
    const auto lElapsed = Clock::now() - lStart;
    if (lDuring.joinable()) lDuring.join();
    EXPECT_LT(lElapsed, lCase.fWithin);

    EXPECT_EQ(Name(Served()), Name(lCase.fServed));
    EXPECT_EQ(Name(Cached()), Name(lCase.fCached));
    EXPECT_TRUE(fs::is_empty("PEFilesCacheTemp"));
    EXPECT_FALSE(fs::exists("PEFilesCache.old"));
    // The instance keeps answering, from the catalogue it serves.
    const CallResult lApply = Call(APPLYPROMO, test::SampleBasketInput("grocery.xml"));
    EXPECT_EQ(lApply.fReturnCode, 0) << lApply.fResult;
    EXPECT_EQ(Contains(lApply.fResult, "<PromoDefinition>"), lCase.fServed != tkCatalogue::None);
    const std::string lLogs = Logs();
    for (const std::string& lLine : lCase.fLogLines) {
      SCOPED_TRACE(lLine);
      EXPECT_TRUE(Contains(lLogs, lLine));
    }
  }
}

// The immutable flag of a directory, while the object lives: no entry of it can be added, renamed or
// removed, whoever asks (unlike permissions, which do not stop root). Needs a file system that knows
// the flag and the right to set it.
class ImmutableDirectory {
 public:
  explicit ImmutableDirectory(const fs::path& aPath) : fPath(aPath) { fSet = SetFlag(true); }
  ~ImmutableDirectory() {
    if (fSet) SetFlag(false);
  }
  ImmutableDirectory(const ImmutableDirectory&) = delete;
  ImmutableDirectory& operator=(const ImmutableDirectory&) = delete;
  bool IsSet() const { return fSet; }

 private:
  bool SetFlag(bool aOn) const {
    const int lDirectory = ::open(fPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lDirectory < 0) return false;
    int lFlags = 0;
    bool lDone = ::ioctl(lDirectory, FS_IOC_GETFLAGS, &lFlags) == 0;
    lFlags = aOn ? (lFlags | FS_IMMUTABLE_FL) : (lFlags & ~FS_IMMUTABLE_FL);
    lDone = lDone && ::ioctl(lDirectory, FS_IOC_SETFLAGS, &lFlags) == 0;
    ::close(lDirectory);
    return lDone;
  }

  fs::path fPath;
  bool fSet = false;
};

// A working directory whose entries cannot change: PEFilesCache cannot be replaced by the new
// catalogue, which still serves from memory; the cache keeps what it held and nothing of the load
// stays behind.
TEST_F(PlatformFaultsTest, ACacheDirectoryThatCannotBeReplacedKeepsWhatItHeld) {
  struct Case {
    const char* fName;
    tkStart fStart;
    tkCatalogue fServed;
    tkCatalogue fCached;
  };
  const Case kCases[] = {
      {"first OPEN", tkStart::OpenWithoutCache, tkCatalogue::New, tkCatalogue::None},
      {"RELOAD", tkStart::Reload, tkCatalogue::New, tkCatalogue::Earlier},
  };
  LoadCompleteCaches();
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    Restart();
    if (lCase.fStart == tkStart::Reload) {
      ASSERT_EQ(Open(SampleKeys()).fReturnCode, 0);
      WaitForBackgroundWork();
    }
    for (const char* lDirectory :
         {"PEFilesCache", "PEFilesCacheStaticInfo", "PEFilesCacheTemp", "LogFiles/PromoEngine"})
      fs::create_directories(lDirectory);
    fSim->Reset();
    fSim->LoadData(fNewerChain);
    {
      const ImmutableDirectory lImmutable(fDirectory);
      if (!lImmutable.IsSet())
        GTEST_SKIP() << "cannot set the immutable flag on " << fDirectory << " (" << std::strerror(errno)
                     << "); the swap's own tests in tZR_LoaderFilesCache_test cover a refused rename";
      const CallResult lCall = lCase.fStart == tkStart::Reload ? Call(RELOAD, nullptr) : Open(SampleKeys());
      EXPECT_EQ(lCall.fReturnCode, 0) << lCall.fResult;
      WaitForBackgroundWork();
    }
    EXPECT_EQ(Name(Served()), Name(lCase.fServed));
    EXPECT_EQ(Name(Cached()), Name(lCase.fCached));
    EXPECT_TRUE(fs::is_empty("PEFilesCacheTemp"));
    EXPECT_FALSE(fs::exists("PEFilesCache.old"));
    const std::string lLogs = Logs();
    EXPECT_TRUE(Contains(lLogs, "ERROR - Move Cache Files from TempDirectory [PEFilesCacheTemp/PE_Instance_{"));
    EXPECT_TRUE(Contains(lLogs, "; the final directory keeps its catalogue and the temporary copy is removed"));
  }
}

// PEFilesCacheTemp refuses new entries, so an instance cannot make its temporary directory: OPEN
// fails with a message naming it and creates no instance; a reload gives up and the earlier
// catalogue goes on serving. Either way the cache keeps what it held.
TEST_F(PlatformFaultsTest, ATemporaryDirectoryThatCannotBeMadeKeepsTheEarlierState) {
  LoadCompleteCaches();
  for (const tkStart lStart : {tkStart::OpenWithoutCache, tkStart::Reload}) {
    SCOPED_TRACE(lStart == tkStart::Reload ? "RELOAD" : "first OPEN");
    Restart();
    if (lStart == tkStart::Reload) {
      ASSERT_EQ(Open(SampleKeys()).fReturnCode, 0);
      WaitForBackgroundWork();
    }
    fs::create_directories("PEFilesCacheTemp");
    fSim->Reset();
    fSim->LoadData(fNewerChain);
    {
      const ImmutableDirectory lImmutable("PEFilesCacheTemp");
      if (!lImmutable.IsSet()) GTEST_SKIP() << "cannot set the immutable flag on PEFilesCacheTemp";
      if (lStart == tkStart::Reload) {
        EXPECT_EQ(Call(RELOAD, nullptr).fReturnCode, 0);
      } else {
        const CallResult lOpen = Open(SampleKeys());
        EXPECT_EQ(lOpen.fReturnCode, -1);
        EXPECT_TRUE(
            lOpen.fResult.starts_with("<Handle></Handle><Error>True</Error><ErrorText>filesystem error: "
                                      "cannot create directories: "))
            << lOpen.fResult;
        EXPECT_TRUE(Contains(lOpen.fResult, "[PEFilesCacheTemp/PE_Instance_{")) << lOpen.fResult;
        EXPECT_EQ(gPromoE, nullptr);
      }
      WaitForBackgroundWork();
    }
    const tkCatalogue lEarlier = lStart == tkStart::Reload ? tkCatalogue::Earlier : tkCatalogue::None;
    EXPECT_EQ(Name(Served()), Name(lEarlier));
    EXPECT_EQ(Name(Cached()), Name(lEarlier));
    EXPECT_TRUE(fs::is_empty("PEFilesCacheTemp"));
  }
}

}  // namespace
}  // namespace promoe
