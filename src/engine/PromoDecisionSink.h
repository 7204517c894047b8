#pragma once

#include <string>

namespace promoe {

// Hears, during the evaluation of one document, the first rule that stopped each candidate the engine
// analysed. A caller that wants an evaluation explained sets one on the document
// (kPromoDocument::fDecisionSink); without one the engine only tests a null pointer.
class PromoDecisionSink {
 public:
  // The rules, in the order the analysis tries them.
  enum class DecisionRule {
    AlreadyApplied,     // the definition is already applied to the document
    NotCumulative,      // strictly not cumulative with a promotion applied before; detail: that code
    Ignored,            // the document's PromosToIgnore names it
    Inactive,           // dates, time window, week day, delivery dates or channel; detail: the campaign's reason
    LoyaltyCustomer,    // no loyalty customer, or not in the definition's loyalty customer cluster
    SuspendedCustomer,  // the customer or loyalty customer is suspended and the definition excludes them
    Customer,           // the invoiced customer is not in the definition's customer cluster
    PeriodUsageLimit,   // the period usage limit is reached; detail: "usage >= limit"
    Triggers,           // a trigger counted nothing on the enabled lines; detail: its number from 1
    UsageLimitRule,     // the platform's usage-limit rule leaves nothing
  };

  virtual ~PromoDecisionSink() = default;
  virtual void Stopped(const std::string& aPromoDefinition, DecisionRule aRule, const std::string& aDetail) = 0;
};

}  // namespace promoe
