#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "PromoExplanation.h"

namespace promoe {

// The promotions linked to aStore in the cache files of aCacheDirectory that the loaded catalogue does not
// hold (aLoaded: the store's candidates), each with why: a disabled or test definition, one the reader
// refuses, a definition or campaign the files do not hold. Outcome "not-loaded"; the rule is one of
// disabled, test, unreadable, missing. Links of campaigns that had ended when the catalogue was loaded are
// not in the cache files: the platform leaves them out of its answer.
std::vector<PromoOutcome> PromotionsNotLoaded(const std::filesystem::path& aCacheDirectory, const std::string& aStore,
                                              const std::set<std::string>& aLoaded, bool aLoadTestPromo);

}  // namespace promoe
