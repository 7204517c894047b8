#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <shared_mutex>
#include <string>
#include <vector>

#include "HostTestSupport.h"
#include "base/DateTime.h"
#include "instance/InstanceState.h"
#include "instance/kIN_PROMOE.h"

// A host killed at each step of a cache swap, then started with the platform down: the start serves
// one complete catalogue from the cache files (the earlier one or the new one), never none, and the
// temporary copies the killed process left are gone.

extern char** environ;

namespace promoe {
namespace {

namespace fs = std::filesystem;
using test::Call;
using test::Name;
using test::ParametersXml;
using test::Served;
using test::tkCatalogue;
using test::WithKey;

std::vector<std::string> TemporaryCopies(const fs::path& aWorkDirectory) {
  std::vector<std::string> lNames;
  std::error_code lError;
  for (const auto& lEntry : fs::directory_iterator(aWorkDirectory / "PEFilesCacheTemp", lError))
    lNames.push_back(lEntry.path().filename().string());
  return lNames;
}

// How the child ended: the signal that killed it, negated, or its exit code.
int RunChild(const std::vector<std::string>& aArguments) {
  const std::string lProgram = (fs::read_symlink("/proc/self/exe").parent_path() / "swap-crash-child").string();
  std::vector<char*> lArgv{const_cast<char*>(lProgram.c_str())};
  for (const std::string& lArgument : aArguments) lArgv.push_back(const_cast<char*>(lArgument.c_str()));
  lArgv.push_back(nullptr);
  pid_t lChild = 0;
  if (posix_spawn(&lChild, lProgram.c_str(), nullptr, nullptr, lArgv.data(), environ) != 0) return 127;
  int lStatus = 0;
  waitpid(lChild, &lStatus, 0);
  return WIFSIGNALED(lStatus) ? -WTERMSIG(lStatus) : WEXITSTATUS(lStatus);
}

class SwapCrashTest : public test::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    StartSim(test::ExamplesDirectory() / "platform");
    fNewerChain = test::WriteChangedSampleChain(fDirectory / "newer-chain");
  }

  // The child reloads at once after a start from cache files: a random delay below 1 s is 0.
  std::string ChildParameters(const fs::path& aFile) const {
    std::ofstream(aFile) << ParametersXml(
        WithKey(WithKey(SimKeys(), "Store", "S001;S002;S003"), "StartReloadDelaySec", "1"));
    return aFile.string();
  }

  fs::path fNewerChain;
};

struct SwapCrashCase {
  const char* fName;
  bool fEarlierCache;  // a complete catalogue was cached before, so the swap is a reload's
  const char* fStep;
  int32_t fOpenReturn;
  tkCatalogue fServed;
};

TEST_F(SwapCrashTest, AKillAtEachStepOfTheSwapLeavesOneCompleteCatalogue) {
  const SwapCrashCase kCases[] = {
      {"first load, killed once the new files are on the disk", false, "TempSynced", -1, tkCatalogue::None},
      {"first load, killed once the new catalogue is in place", false, "TempMovedToFinal", 0, tkCatalogue::New},
      {"reload, killed once the new files are on the disk", true, "TempSynced", 0, tkCatalogue::Earlier},
      {"reload, killed between the two renames", true, "FinalMovedToOld", 0, tkCatalogue::Earlier},
      {"reload, killed once the new catalogue is in place", true, "TempMovedToFinal", 0, tkCatalogue::New},
      {"reload, killed once the old copy is deleted", true, "OldDeleted", 0, tkCatalogue::New},
  };
  const std::string kOffline = ParametersXml(WithKey(test::DefaultKeys(), "Store", "S001;S002;S003"));
  int lCaseNumber = 0;
  for (const SwapCrashCase& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    const fs::path lWork = fDirectory / ("case-" + std::to_string(++lCaseNumber));
    fs::create_directories(lWork);
    const std::string lParameters = ChildParameters(fDirectory / "child-parameters.xml");
    if (lCase.fEarlierCache) {
      fSim->LoadData(test::ExamplesDirectory() / "platform");
      ASSERT_EQ(RunChild({lWork.string(), lParameters, "none"}), 0);
    }
    fSim->LoadData(fNewerChain);
    ASSERT_EQ(RunChild({lWork.string(), lParameters, lCase.fStep}), -SIGKILL);

    fs::current_path(lWork);
    EXPECT_EQ(Call(OPEN, kOffline).fReturnCode, lCase.fOpenReturn);
    WaitForBackgroundWork();
    const tkCatalogue lServed = Served();
    EXPECT_EQ(lServed, lCase.fServed) << "serves " << Name(lServed) << ", expected " << Name(lCase.fServed);
    if (lCase.fServed != tkCatalogue::None) {
      EXPECT_TRUE(fs::exists(lWork / "PEFilesCache" / "kPromoLink.json"));
    }
    EXPECT_TRUE(TemporaryCopies(lWork).empty()) << TemporaryCopies(lWork).front();
    gPromoE.reset();
    LastMorbelinDownDateTime = DateTime();
    ProgrammedReloadDateTime = DateTime();
    fs::current_path(fDirectory);
  }
}

}  // namespace
}  // namespace promoe
