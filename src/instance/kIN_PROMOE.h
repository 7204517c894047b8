#pragma once

#include <memory>
#include <string>

#include "base/tZR_LogWriter.h"
#include "engine/kPromoEngine.h"
#include "instance/OpenParameters.h"

namespace promoe {

// One engine instance behind the exports: the engine with its options and catalogue, and the
// instance log. Built by OPEN (and later by a reload) and published in gPromoE; immutable once
// published except through the engine's own transaction calls.
class LoadDeadlineTransport;

class kIN_PROMOE {
 public:
  // Creates the working directories (PEFilesCache, PEFilesCacheStaticInfo, PEFilesCacheTemp under
  // the current directory), the instance log with its START lines, the instance's temporary
  // directory and the engine with its options and managed stores. Throws when a store code is
  // listed twice; nothing of the failed instance is published then.
  kIN_PROMOE(const OpenParameters& aParameters, bool aUseCacheFiles);
  // Also removes the temporary directory, should a load have left it behind.
  ~kIN_PROMOE();
  kIN_PROMOE(const kIN_PROMOE&) = delete;
  kIN_PROMOE& operator=(const kIN_PROMOE&) = delete;

  // A new instance with the options of this one, to load from the platform: same server,
  // environment, token, stores and switches, its own log GUID and so its own temporary directory.
  std::shared_ptr<kIN_PROMOE> DuplicateObj() const;

  // The engine's LoadConfig within LoadConfigTimeoutSec and LoadMaxSizeMB. A request that the
  // deadline, the bound, CancelLoad or the end of the process refused or cut fails the load as a
  // platform that does not answer does:
  // the loader's ErrorOnLoadFromMorbelin is set, and the answer is false.
  bool LoadConfig();
  // Ends the load in flight at once, its later requests included: for an instance nobody will swap
  // in. Does nothing once the load has ended. Any thread.
  void CancelLoad();

  // Once this instance's catalogue serves: one loaded from the platform moves its temporary cache
  // directory into place as the final one; one read from the cache files has nothing to move.
  void CommitCacheFiles();
  // Removes this instance's temporary cache directory with whatever a load left in it.
  void RemoveTempCacheFiles();
  // For an instance that will never serve: its temporary cache directory, then its catalogue go.
  void DropCatalogue();
  // The absolute directory of the files that outlive every swap (ClusterCache.txt, kWSSManager_Url.txt).
  std::string StaticCacheDirectory() const;

  kPromoEngine& Engine() { return *fEngine; }
  const kPromoEngine& Engine() const { return *fEngine; }
  tZR_LogWriter& Logger() { return *fLogger; }

  // "Version " + version + " - " + release date written dd/mm/yyyy.
  static std::string GetDriverVersion();

 private:
  // The log is declared first so that it outlives the engine, which writes to it.
  std::unique_ptr<tZR_LogWriter> fLogger;
  std::unique_ptr<kPromoEngine> fEngine;
  LoadDeadlineTransport* fTransport = nullptr;  // owned by the engine's platform client
  int32_t fLoadConfigTimeoutSec = OpenParameters::kDefaultLoadConfigTimeoutSec;
  int32_t fPlatformAnswerMaxSizeMB = 0;
  int32_t fLoadMaxSizeMB = 0;
};

}  // namespace promoe
