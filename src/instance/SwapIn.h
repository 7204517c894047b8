#pragma once

#include <memory>

namespace promoe {

class kIN_PROMOE;

// Puts aInstance, whose load succeeded, into gPromoE in place of the instance serving, for OPEN and
// the reloads alike: the engine replaced is reset (its cluster cache saved), then aInstance commits
// its cache files. The caller holds gPromoELock exclusively. Answers the instance replaced (null for
// none) for the caller to free once it holds no lock; background work may still hold it.
std::shared_ptr<kIN_PROMOE> SwapIn(std::shared_ptr<kIN_PROMOE> aInstance);

}  // namespace promoe
