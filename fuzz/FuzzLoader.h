#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "FuzzHttpTransport.h"
#include "base/tZR_LogWriter.h"
#include "catalogue/kPromoLoader.h"
#include "platform/tZR_MorbelinClient.h"

namespace promoe {

// A catalogue loader whose platform answers are the parts of one fuzz input (FuzzHttpTransport). Its
// cache files and its log go to a directory of the process under the system's temporary directory,
// removed when the process ends, so a long run leaves nothing in the tree.
class FuzzLoader {
 public:
  explicit FuzzLoader(std::string_view aInput)
      : fLoader((Work().fPath / "cache").string(), "", "", /*aEnableMorbelinClientLog=*/false, /*aUseCacheFiles=*/false,
                std::make_unique<FuzzHttpTransport>(aInput)) {
    fLoader.SetServer("http://platform");
    fLoader.SetEnvironment("fuzz");
    fLoader.SetToken("token");
    fLoader.SetLogger(&Work().fLog);
    fLoader.Client().SetLogger(&Work().fLog);
  }
  FuzzLoader(const FuzzLoader&) = delete;
  FuzzLoader& operator=(const FuzzLoader&) = delete;

  kPromoLoader& Loader() { return fLoader; }

 private:
  struct Directory {
    Directory() { std::filesystem::create_directories(fPath); }
    ~Directory() {
      std::error_code lError;
      std::filesystem::remove_all(fPath, lError);
    }
    const std::filesystem::path fPath =
        std::filesystem::temp_directory_path() / ("promoe_fuzz_" + std::to_string(::getpid()));
  };
  // The writer follows the directory, so it has written and closed its file before the directory goes.
  struct Shared {
    Directory fDirectory;
    const std::filesystem::path& fPath = fDirectory.fPath;
    tZR_LogWriter fLog{"fuzz", (fPath / "LogFiles").string(), 0, /*aDaily=*/false};
  };
  static Shared& Work() {
    static Shared sWork;
    return sWork;
  }

  kPromoLoader fLoader;
};

}  // namespace promoe
