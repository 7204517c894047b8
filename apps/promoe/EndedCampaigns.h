#pragma once

#include <string>
#include <vector>

#include "PromoExplanation.h"
#include "base/DateTime.h"

namespace promoe {

class kPromoLoader;

// The promotions linked to a store whose campaign had ended by the moment of an evaluation. A catalogue
// loaded then would not hold them: the load asks the platform only for the links of campaigns not yet
// ended (with LoadOldCampaigns, ended at most NrPastDaysLoaded days before), so the cache files know
// nothing of them and only the platform can tell. Asked through the loader's client, each request
// bounded by LookupTimeout, for the campaigns that ended in the kLookBackDays days before that cut-off:
// older ones are too many to list and no longer what anybody asks about.
class EndedCampaigns {
 public:
  static constexpr int kLookBackDays = 90;

  explicit EndedCampaigns(kPromoLoader& aLoader) : fLoader(aLoader) {}

  // Outcome "not-loaded", rule "ended", reason "not loaded: campaign ended on 2026-08-31", one per link's
  // promotion and campaign. None once the platform could not answer, this time or for an earlier
  // evaluation: Problem() then says why, and the platform is not asked again.
  std::vector<PromoOutcome> Promotions(const std::string& aStore, DateTime aEvaluation);
  // What the platform client said of the request that failed; empty while the platform answers.
  const std::string& Problem() const { return fProblem; }

 private:
  kPromoLoader& fLoader;
  std::string fProblem;
};

}  // namespace promoe
