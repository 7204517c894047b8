/*
 * Evaluates one basket and turns the result into one outcome for each candidate promotion of the
 * basket's store, then prints outcomes as a text table or as JSON. EvaluateAndExplain puts a
 * DecisionRecord on the document and an error callback on the engine's loader before it applies
 * the promotions. ExplainEvaluation afterwards reads the document, the engine's candidates and the
 * record together, so all three must come from the same evaluation. For each candidate the first
 * matching state wins: applied, offered, stopped, not tried, and no benefit for what is left. The
 * two Format functions work on the finished explanation alone and need neither engine nor
 * document.
 */
#include "PromoExplanation.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "DisplayAmount.h"
#include "TextTable.h"
#include "catalogue/PromoEnums.h"
#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"
#include "catalogue/kPromoLoader.h"
#include "document/kPromoDocument.h"
#include "engine/kPromoEngine.h"
#include "engine/kPromoSolverItem.h"

namespace promoe {

namespace {

using DecisionRule = PromoDecisionSink::DecisionRule;

// These names end up in PromoOutcome::fRule and from there in the JSON, so changing one changes
// what scripts read. The switch has no default, which lets a compiler warn when a new rule has no
// name; a value outside the enumerators gives an empty name.
std::string_view RuleName(DecisionRule aRule) {
  switch (aRule) {
    case DecisionRule::AlreadyApplied:
      return "already-applied";
    case DecisionRule::NotCumulative:
      return "not-cumulative";
    case DecisionRule::Ignored:
      return "ignored";
    case DecisionRule::Inactive:
      return "inactive";
    case DecisionRule::LoyaltyCustomer:
      return "loyalty-customer";
    case DecisionRule::SuspendedCustomer:
      return "suspended-customer";
    case DecisionRule::Customer:
      return "customer";
    case DecisionRule::PeriodUsageLimit:
      return "period-usage-limit";
    case DecisionRule::Triggers:
      return "triggers";
    case DecisionRule::UsageLimitRule:
      return "usage-limit-rule";
  }
  return "";
}

// A trigger without a cluster asks whether a line is in no cluster at all: every line is outside it, none in it.
std::string Cluster(const std::string& aCode, tkPromoSelectRule aRule) {
  if (aCode.empty())
    return aRule == tkPromoSelectRule::Excluded ? "of any product"
                                                : "of a product cluster it does not name (no line can meet it)";
  return std::string(aRule == tkPromoSelectRule::Excluded ? "outside" : "of") + " product cluster " + aCode;
}

// What trigger aNumber (from 1) asks, for the reason of a candidate whose triggers were not met.
std::string TriggerNeed(const kPromoDefinition& aDefinition, const std::string& aNumber) {
  // Trigger numbers count from 1: "2" gives index 1. Anything below 1 is raised to 1 before the
  // cast, since a negative value would turn into a huge size_t. std::stoi throws when the text
  // does not start with a number, so a Triggers decision must carry one as its detail.
  const size_t lIndex = static_cast<size_t>(std::max(std::stoi(aNumber), 1)) - 1;
  // Covers an empty trigger list as well as a number past its end: with three triggers, "4" gives
  // index 3 and stops here instead of reading outside the list.
  if (lIndex >= aDefinition.fTriggerList.size()) return "the definition has no trigger";
  const kPromoTrigger& t = aDefinition.fTriggerList[lIndex];
  std::string lNeed = "trigger " + aNumber + " (" + std::string(EnumName(t.fType)) + ") not met: ";
  switch (t.fType) {
    case tkPromoTriggerType::OnProductQuantity:
      lNeed += "needs quantity " + t.fProductsQuantity.ToString() + " " +
               Cluster(t.fProductCluster_Code, t.fSelectRule) + (t.fQuantityOnSameProduct ? " on one product" : "");
      break;
    case tkPromoTriggerType::OnProductAmount:
      lNeed +=
          "needs an amount of " + t.fProductsAmount.ToString() + " " + Cluster(t.fProductCluster_Code, t.fSelectRule);
      break;
    // Lists each coupon type with its quantity, so A twice and B once reads "needs coupon lines of
    // type A x2 B x1".
    case tkPromoTriggerType::OnCouponType:
      lNeed += "needs coupon lines of type";
      for (const kPromoCouponType& lCoupon : t.fCouponTypes)
        lNeed += " " + lCoupon.fCode + " x" + std::to_string(lCoupon.fQuantity);
      break;
    case tkPromoTriggerType::OnPaymentType:
      lNeed += "needs a payment of type";
      for (const kPromoTenderType& lTender : t.fTenderTypes)
        lNeed += " " + lTender.fCode + " of " + lTender.fAmount.ToString();
      break;
  }
  return lNeed + " on the lines enabled for it";
}

// The meaning of fDetail depends on the rule: the promotion applied earlier, the campaign's date
// ranges, a customer, the usage figures, or a trigger number as text. Whoever calls Stopped has to
// fill it in the way this switch reads it.
std::string Reason(const kPromoDefinition& aDefinition, const DecisionRecord::Decision& aDecision) {
  const std::string& d = aDecision.fDetail;
  switch (aDecision.fRule) {
    case DecisionRule::AlreadyApplied:
      return "already applied to this basket";
    case DecisionRule::NotCumulative:
      return "strictly not cumulative, and " + d + " was applied before it";
    case DecisionRule::Ignored:
      return "the basket's PromosToIgnore names it";
    // The campaign's reason lists its date ranges, each closed by " --".
    case DecisionRule::Inactive:
      // Only the last separator is cut, by dropping three characters: "A -- B --" becomes "A --
      // B". Text without that ending is shown as it stands.
      return "inactive: " + (d.ends_with(" --") ? d.substr(0, d.size() - 3) : d);
    case DecisionRule::LoyaltyCustomer:
      // An empty detail means that the basket names no loyalty customer, which needs other words
      // than a customer who is outside the cluster.
      return d.empty() ? "for loyalty customers of cluster " + aDefinition.fLoyaltyCustomers_Cluster_Code +
                             "; the basket has none"
                       : "loyalty customer " + d + " is not in cluster " + aDefinition.fLoyaltyCustomers_Cluster_Code;
    case DecisionRule::SuspendedCustomer:
      return "customer " + d + " is suspended and the promotion excludes suspended customers";
    case DecisionRule::Customer:
      return "customer " + (d.empty() ? std::string("(none)") : d) + " is not in cluster " +
             aDefinition.fCustomers_Cluster_Code;
    case DecisionRule::PeriodUsageLimit:
      return "period usage limit reached (uses >= limit: " + d + ")";
    case DecisionRule::Triggers:
      return TriggerNeed(aDefinition, d);
    case DecisionRule::UsageLimitRule:
      return "usage-limit rule " + aDefinition.fUsageLimitRule_Code + " leaves no use";
  }
  return "";
}

bool Contains(const std::vector<std::string>& aList, const std::string& aItem) {
  return std::find(aList.begin(), aList.end(), aItem) != aList.end();
}

// ", discount 2.18", ", gives LoyaltyPoints", both or neither, from what the answer holds of the promotion;
// aDiscount gets the discount.
std::string WhatItGave(const kPromoDocument& aDocument, const std::string& aCode, Currency& aDiscount) {
  // Adds to aDiscount without clearing it first, so the caller must pass a zero amount. Several
  // entries of one promotion are summed: 1.50 and 0.68 give 2.18. Entries with a source other than
  // "PE" are left out even when they carry the same code.
  for (const auto& lApplied : aDocument.fPromoDefinitionApplied)
    if (lApplied->fSource == "PE" && lApplied->fPromoDefinition == aCode)
      aDiscount = aDiscount + lApplied->fDiscountAmount;
  // A zero total is not mentioned, so a promotion that gave only points does not read as "discount
  // 0".
  std::string lText = aDiscount == Currency() ? "" : ", discount " + DisplayAmount(aDiscount);
  std::vector<std::string> lTypes;
  // Each benefit type is named once, in the order of first appearance, however many benefits of
  // that type the promotion gave.
  for (const auto& lBenefit : aDocument.fBenefits)
    if (lBenefit->fSource == "PE" && lBenefit->fPromoDefinition == aCode && !Contains(lTypes, lBenefit->fType))
      lTypes.push_back(lBenefit->fType);
  for (size_t lIndex = 0; lIndex < lTypes.size(); ++lIndex) lText += (lIndex ? ", " : ", gives ") + lTypes[lIndex];
  return lText;
}

// A price-list benefit asks the platform for each line's price.
bool UsesPriceList(const kPromoDefinition& aDefinition) {
  return std::any_of(
      aDefinition.fBenefitList.begin(), aDefinition.fBenefitList.end(),
      [](const kPromoBenefit& aBenefit) { return aBenefit.fType == tkPromoBenefitType::ApplyPriceList; });
}

}  // namespace

// try_emplace leaves an existing entry alone, so a second decision on the same code is dropped and
// the first rule stays the one reported.
void DecisionRecord::Stopped(const std::string& aPromoDefinition, DecisionRule aRule, const std::string& aDetail) {
  fDecisions.try_emplace(aPromoDefinition, Decision{aRule, aDetail});
}

// The pointer leads into the map and stays valid while the record lives, because later insertions
// do not move the entries of a std::map. It is nullptr when no rule stopped the promotion.
const DecisionRecord::Decision* DecisionRecord::Find(const std::string& aPromoDefinition) const {
  const auto lFound = fDecisions.find(aPromoDefinition);
  return lFound == fDecisions.end() ? nullptr : &lFound->second;
}

PromoExplanation ExplainEvaluation(const std::string& aBasket, const kPromoEngine& aEngine,
                                   const kPromoDocument& aDocument, const DecisionRecord& aRecord,
                                   const std::vector<std::string>& aLookupFailures) {
  // Reasons name the first failure only; the notes at the end list them all. An empty lFailure is
  // the sign that no look-up failed, and the tests below rely on that.
  const std::string lFailure = aLookupFailures.empty() ? std::string() : aLookupFailures.front();
  PromoExplanation lExplanation;
  lExplanation.fBasket = aBasket;
  lExplanation.fTransaction = aDocument.fId;
  lExplanation.fStore = aDocument.fStore;
  // A store the engine has no item for ends the explanation here, with neither outcomes nor notes.
  const auto lItem = aEngine.SolverItemList().find(aDocument.fStore);
  lExplanation.fStoreServed = lItem != aEngine.SolverItemList().end();
  if (!lExplanation.fStoreServed) return lExplanation;

  // Offering choices ends the walk: the groups of lower priority are never analysed.
  std::optional<int32_t> lChoicePriority;
  // Collects the codes during the walk, because the check of the lines' own promotion lists needs
  // the complete set.
  std::vector<std::string> lCandidates;
  for (const auto& lGroup : lItem->second->fSubItemList) {
    for (const auto& lCandidate : lGroup->fSub2ItemList) {
      const kPromoDefinition& lDefinition = *lCandidate->fDefinition;
      lCandidates.push_back(lDefinition.fCode);
      PromoOutcome lOutcome;
      lOutcome.fPriority = lGroup->fPriority;
      lOutcome.fPromotion = lDefinition.fCode;
      lOutcome.fCampaign = lCandidate->fCampaign->fCode;
      const auto& lApplied = aDocument.fPromoAppliedToThisDocument;
      const bool lOffered =
          std::any_of(aDocument.fPromoChoices.begin(), aDocument.fPromoChoices.end(), [&](const auto& aChoice) {
            return aChoice->fSource == "PE" && aChoice->fPromoDefinition == lDefinition.fCode;
          });
      // Tested before the decision record, so a code that is both applied and recorded as stopped
      // is reported as applied.
      if (Contains(lApplied, lDefinition.fCode)) {
        // The position in the applied list, counted from 1: the first entry gives "order 1".
        const auto lOrder = std::find(lApplied.begin(), lApplied.end(), lDefinition.fCode) - lApplied.begin() + 1;
        lOutcome.fOutcome = "applied";
        lOutcome.fReason =
            "applied, order " + std::to_string(lOrder) + WhatItGave(aDocument, lDefinition.fCode, lOutcome.fDiscount);
        // A usage count the platform did not give reads as no use at all.
        if (!lFailure.empty() && (lDefinition.fPeriodUsageLimit > 0 || !lDefinition.fUsageLimitRule_Code.empty()))
          lOutcome.fReason += "; its uses may be counted as none: a platform look-up failed (" + lFailure + ")";
      } else if (lOffered) {
        lOutcome.fOutcome = "offered";
        lOutcome.fReason = "offered to the customer as a choice";
        // Later groups are compared with this priority. After a choice at 50, an undecided
        // candidate at 40 becomes "not-tried", while one at 50 itself falls through to
        // "no-benefit", since the test is strictly less. This works only while groups are walked
        // from the highest priority down.
        lChoicePriority = lGroup->fPriority;
      } else if (const DecisionRecord::Decision* lDecision = aRecord.Find(lDefinition.fCode)) {
        lOutcome.fOutcome = "stopped";
        lOutcome.fRule = RuleName(lDecision->fRule);
        lOutcome.fReason = Reason(lDefinition, *lDecision);
        // Membership is asked only of a customer the basket names.
        const bool lMembership =
            (lDecision->fRule == DecisionRule::LoyaltyCustomer || lDecision->fRule == DecisionRule::Customer) &&
            !lDecision->fDetail.empty();
        // Only rules that rest on a platform answer get the failure added. The period limit is not
        // among them: a count that failed reads as no use and so does not help to reach the limit.
        const bool lAskedThePlatform = lMembership || lDecision->fRule == DecisionRule::UsageLimitRule;
        if (!lFailure.empty() && lAskedThePlatform)
          lOutcome.fReason += " (a platform look-up failed: " + lFailure + ")";
      } else if (lChoicePriority && lGroup->fPriority < *lChoicePriority) {
        lOutcome.fOutcome = "not-tried";
        lOutcome.fReason =
            "not tried: the evaluation stopped to offer choices at priority " + std::to_string(*lChoicePriority);
      } else if (!lFailure.empty() && UsesPriceList(lDefinition)) {
        // The candidate has no recorded decision here, so no rule stopped it. The rule name sets
        // this case apart from the plain "no-benefit" below, which has none.
        lOutcome.fOutcome = "no-benefit";
        lOutcome.fRule = "price-lookup";
        lOutcome.fReason =
            "triggers met, but the platform's price look-up failed (" + lFailure + "): no price, so it gave nothing";
      } else {
        // Neither applied, offered nor stopped. The data read here does not tell the two possible
        // causes apart, so the reason gives both.
        lOutcome.fOutcome = "no-benefit";
        lOutcome.fReason =
            "triggers met, but it gave nothing: its benefit found no line, or a promotion of the same "
            "priority gave a larger discount";
      }
      lExplanation.fPromotions.push_back(std::move(lOutcome));
    }
  }
  for (const std::string& lText : aLookupFailures)
    lExplanation.fNotes.push_back("a platform look-up failed during the evaluation: " + lText);
  // Runs after the walk, when lCandidates is complete. An unknown code on two lines gives two
  // notes, each naming its line.
  for (const kPromoDocumentLine* lLine : aDocument.fLines)
    for (const std::string& lCode : lLine->fPromoDefinitionCodes)
      if (!Contains(lCandidates, lCode))
        lExplanation.fNotes.push_back("line " + lLine->fId + " (" + lLine->fCode + ") lists promotion " + lCode +
                                      ", which this store's catalogue does not have; a line that lists promotions "
                                      "counts only for those");
  return lExplanation;
}

PromoExplanation EvaluateAndExplain(const std::string& aBasket, kPromoEngine& aEngine, kPromoDocument& aDocument) {
  DecisionRecord lRecord;
  aDocument.fDecisionSink = &lRecord;
  std::vector<std::string> lLookupFailures;
  // The loader outlives this call: its callback is taken back however the evaluation ends.
  struct LookupFailuresHeard {
    kPromoLoader& fLoader;
    ~LookupFailuresHeard() { fLoader.OnError = nullptr; }
  } lHeard{aEngine.Loader()};
  // The callback writes to lLookupFailures by reference. lHeard is declared after that vector and
  // so is destroyed before it, which removes the callback while the vector still exists. Equal
  // texts are kept once, so one error repeated for ten lines makes a single note.
  lHeard.fLoader.OnError = [&lLookupFailures](tZR_MessageType, const std::string& aText) {
    if (std::find(lLookupFailures.begin(), lLookupFailures.end(), aText) == lLookupFailures.end())
      lLookupFailures.push_back(aText);
  };
  // The record and the callback must both be in place by now, as they hear only what happens
  // during this call.
  aEngine.ApplyPromo(aDocument);
  return ExplainEvaluation(aBasket, aEngine, aDocument, lRecord, lLookupFailures);
}

std::string FormatExplanationText(const PromoExplanation& aExplanation) {
  std::string lText = "== " + aExplanation.fBasket + ": transaction " + aExplanation.fTransaction + ", store " +
                      aExplanation.fStore + (aExplanation.fWhatIf.empty() ? "" : ", " + aExplanation.fWhatIf) + " ==\n";
  // A store that is not served gets the heading and this one sentence, without a table.
  if (!aExplanation.fStoreServed)
    return lText + "  the catalogue has no promotion for store " + aExplanation.fStore + "\n";
  TextTable lTable({{"Priority", TextTable::Align::Right}, {"Promotion"}, {"Campaign"}, {"Outcome"}});
  // The Outcome column shows the reason in words; the short outcome and rule names appear only in
  // the JSON.
  for (const PromoOutcome& lOutcome : aExplanation.fPromotions)
    lTable.AddRow({std::to_string(lOutcome.fPriority), lOutcome.fPromotion, lOutcome.fCampaign, lOutcome.fReason});
  lText += lTable.Render();
  for (const std::string& lNote : aExplanation.fNotes) lText += "Note: " + lNote + "\n";
  return lText;
}

// ordered_json writes the keys in the order given here, where plain json would sort them by name.
std::string FormatExplanationsJson(const std::vector<PromoExplanation>& aExplanations) {
  nlohmann::ordered_json lAll = nlohmann::ordered_json::array();
  for (const PromoExplanation& e : aExplanations) {
    nlohmann::ordered_json lPromotions = nlohmann::ordered_json::array();
    // Parsing the amount's text makes the discount a JSON number: the text 2.18 goes out as 2.18
    // without quotes. Text that is not valid JSON would throw here.
    for (const PromoOutcome& o : e.fPromotions)
      lPromotions.push_back({{"priority", o.fPriority},
                             {"promotion", o.fPromotion},
                             {"campaign", o.fCampaign},
                             {"outcome", o.fOutcome},
                             {"rule", o.fRule},
                             {"reason", o.fReason},
                             {"discount", nlohmann::ordered_json::parse(o.fDiscount.ToString())}});
    lAll.push_back({{"basket", e.fBasket},
                    {"transaction", e.fTransaction},
                    {"store", e.fStore},
                    {"whatIf", e.fWhatIf},
                    {"storeServed", e.fStoreServed},
                    {"promotions", lPromotions},
                    {"notes", e.fNotes}});
  }
  // No explanations give an empty array, not empty text. dump throws when a string is not valid
  // UTF-8.
  return lAll.dump(2) + "\n";
}

}  // namespace promoe
