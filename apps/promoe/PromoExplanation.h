#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/Currency.h"
#include "engine/PromoDecisionSink.h"

namespace promoe {

class kPromoDocument;
class kPromoEngine;

// The engine's decisions of one evaluation, as the analysis told them: per definition code, the first rule
// that stopped it.
class DecisionRecord : public PromoDecisionSink {
 public:
  struct Decision {
    DecisionRule fRule;
    std::string fDetail;
  };
  void Stopped(const std::string& aPromoDefinition, DecisionRule aRule, const std::string& aDetail) override;
  const Decision* Find(const std::string& aPromoDefinition) const;

 private:
  std::map<std::string, Decision> fDecisions;
};

// What became of one candidate promotion of the basket's store.
struct PromoOutcome {
  int32_t fPriority = 0;
  std::string fPromotion;
  std::string fCampaign;
  std::string fOutcome;  // applied, offered, stopped, not-tried, no-benefit, not-loaded
  std::string fRule;     // for stopped: already-applied, not-cumulative, ignored, inactive, loyalty-customer,
                         // suspended-customer, customer, period-usage-limit, triggers, usage-limit-rule;
                         // for not-loaded: disabled, test, unreadable, missing, ended
  std::string fReason;   // in words, with what was missing, or what an applied one gave
  Currency fDiscount;    // applied: the discount it gave, on lines and on the whole basket
};

struct PromoExplanation {
  std::string fBasket;
  std::string fTransaction;
  std::string fStore;
  std::string fWhatIf;  // "as on 2026-12-24T10:42:17.000, for loyalty customer LC-0000042"; empty: as the basket stands
  bool fStoreServed = true;
  std::vector<PromoOutcome> fPromotions;  // the store's candidates, highest priority first
  std::vector<std::string> fNotes;        // about the basket's lines
};

// Explains an evaluation of aDocument by aEngine whose decisions aRecord heard. aLookupFailures are the
// errors of the platform look-ups made during it (prices, usage counts, cluster memberships): named as the
// cause where a promotion depends on such a look-up, and each in a note.
PromoExplanation ExplainEvaluation(const std::string& aBasket, const kPromoEngine& aEngine,
                                   const kPromoDocument& aDocument, const DecisionRecord& aRecord,
                                   const std::vector<std::string>& aLookupFailures);

// Evaluates aDocument in aEngine with a decision record on it, keeping the errors of the platform
// look-ups made meanwhile, and explains the evaluation (as ExplainEvaluation).
PromoExplanation EvaluateAndExplain(const std::string& aBasket, kPromoEngine& aEngine, kPromoDocument& aDocument);

// A table per basket for people; a JSON array of objects for scripts.
std::string FormatExplanationText(const PromoExplanation& aExplanation);
std::string FormatExplanationsJson(const std::vector<PromoExplanation>& aExplanations);

}  // namespace promoe
