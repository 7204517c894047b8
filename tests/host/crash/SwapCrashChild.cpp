// A host that dies at one step of a cache swap, as a process killed there does: it installs the
// swap's step observer, calls OPEN through the exports in the working directory given, and kills
// itself with SIGKILL when the swap reaches the step named (that of OPEN, or of the reload OPEN programs
// after a start from cache files). "none" lets OPEN's swap finish and returns after OPEN.
//
//   swap-crash-child WORKDIR PARAMETERS-FILE STEP
//
// Exit codes: killed by SIGKILL at the step; 0 after a run without a kill; 2 for wrong arguments;
// 3 when OPEN failed; 4 when the step never came within 30 s.

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "ZRIN_PROMOE_10.h"
#include "base/TextUtils.h"
#include "catalogue/tZR_LoaderFilesCache.h"

using promoe::tZR_LoaderFilesCache;
using Step = tZR_LoaderFilesCache::SwapStep;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: swap-crash-child WORKDIR PARAMETERS-FILE STEP\n");
    return 2;
  }
  const std::map<std::string, Step> kSteps = {{"TempSynced", Step::TempSynced},
                                              {"FinalMovedToOld", Step::FinalMovedToOld},
                                              {"TempMovedToFinal", Step::TempMovedToFinal},
                                              {"OldDeleted", Step::OldDeleted}};
  const std::string lStepName = argv[3];
  const auto lStep = kSteps.find(lStepName);
  if (lStep == kSteps.end() && lStepName != "none") {
    std::fprintf(stderr, "unknown step %s\n", argv[3]);
    return 2;
  }
  std::stringstream lParameters;
  lParameters << std::ifstream(argv[2]).rdbuf();
  std::filesystem::current_path(argv[1]);

  tZR_LoaderFilesCache::SetSwapStepObserver([&](Step aReached) {
    if (lStep != kSteps.end() && aReached == lStep->second) ::raise(SIGKILL);
  });

  const std::u16string lInput = promoe::Utf8ToUtf16(lParameters.str());
  char16_t* lResult = nullptr;
  char16_t* lErrorText = nullptr;
  const int32_t lOpened = OPEN(lInput.c_str(), &lResult, &lErrorText);
  ZR_SysFreeString(lResult);
  ZR_SysFreeString(lErrorText);
  if (lOpened != 0) return 3;
  if (lStepName == "none") return 0;
  // The swap of the programmed reload runs on a thread of the library.
  const auto lGiveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < lGiveUp) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return 4;
}
