#include "instance/SwapIn.h"

#include <utility>

#include "instance/InstanceState.h"
#include "instance/kIN_PROMOE.h"

namespace promoe {

std::shared_ptr<kIN_PROMOE> SwapIn(std::shared_ptr<kIN_PROMOE> aInstance) {
  // The cluster cache is saved before the renames of the cache files, so a crash between them
  // loses none of the look-ups the replaced engine made.
  if (gPromoE) gPromoE->Engine().Reset(true);
  std::shared_ptr<kIN_PROMOE> lReplaced = std::exchange(gPromoE, aInstance);
  aInstance->CommitCacheFiles();
  return lReplaced;
}

}  // namespace promoe
