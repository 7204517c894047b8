/*
 * Handles several candidates of equal priority by splitting them into groups that ApplyGroup then
 * works through one at a time. AnalyzeTriggerable must come first: it drops candidates whose
 * triggers fail and fills fProductTriggerLines, which CumulativeCodes reads to decide who may
 * leave the base group. SplitGroups turns that answer into owned copies, the base group in front.
 * KeepBestDiscount serves the later stage, when ApplyGroup has several simulated results to
 * compare.
 */
#include <algorithm>

#include "base/TextUtils.h"
#include "catalogue/PromoEnums.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocument.h"
#include "engine/PromoApplier.h"
#include "engine/kAnalyzePromoResult.h"
#include "engine/kConcludePromoResult.h"
#include "engine/kPromoEngine.h"
#include "engine/kPromoSolverSubItem.h"

namespace promoe {

namespace {

const std::string& Code(const kPromoSolverSub2Item& aItem) { return aItem.fDefinition->fCode; }

// Trace text with a comma after each code, the last included: A and B give "A,B,".
std::string Codes(const std::vector<const kPromoSolverSub2Item*>& aItems) {
  std::string lText;
  for (const kPromoSolverSub2Item* lItem : aItems) lText += Code(*lItem) + ",";
  return lText;
}

bool Contains(const std::vector<std::string>& aCodes, const std::string& aCode) {
  return std::find(aCodes.begin(), aCodes.end(), aCode) != aCodes.end();
}

}  // namespace

// Only the base group can answer false, since the other groups hold one candidate each and
// ApplyGroup offers choices only among several. As the base group stands first and is worked last,
// the cumulative promotions have had their turn before any choice is offered.
bool PromoApplier::ApplySamePriority(const kPromoSolverSubItem& aSubItem, bool aForced) {
  Trace("CASE 2: More promos with the same priority");
  TraceDocumentChoices();
  // AnalyzeTriggerable does not overwrite an entry, so without this clear a code seen in an
  // earlier priority group would keep its old lines.
  fProductTriggerLines.clear();
  const std::vector<const kPromoSolverSub2Item*> lTriggerable = AnalyzeTriggerable(aSubItem);
  if (lTriggerable.empty()) return true;
  const std::vector<Group> lGroups = SplitGroups(lTriggerable, CumulativeCodes(lTriggerable, aForced));
  Trace("CASE 2 => STEP 2 : ANALYZE EACH PROMO OF THE SPLITTED GROUPS (Start from the last group)");
  // Counts down on an unsigned number, hence the test against zero before the index is taken as
  // lNumber - 1. With the groups base, C and D the order is D, C, base.
  for (size_t lNumber = lGroups.size(); lNumber > 0; --lNumber) {
    const Group& lGroup = lGroups[lNumber - 1];
    std::string lCodes;
    for (const auto& lItem : lGroup) lCodes += Code(*lItem) + ",";
    Trace("GROUP n.", lNumber, " => PROMOS [", lCodes, "]");
    if (!ApplyGroup(lGroup, aForced)) return false;
  }
  return true;
}

// Finds the candidates worth splitting. The analyses are thrown away and ApplyGroup makes new
// ones, because the groups concluded in between may change the outcome. The returned pointers
// borrow from aSubItem, which must outlive them.
std::vector<const kPromoSolverSub2Item*> PromoApplier::AnalyzeTriggerable(const kPromoSolverSubItem& aSubItem) {
  Trace("CASE 2 => STEP 0: Analyze Promos Triggerable)");
  std::vector<const kPromoSolverSub2Item*> lTriggerable;
  int32_t lIndex = 0;
  for (const auto& lItem : aSubItem.fSub2ItemList) {
    const std::string& lCode = Code(*lItem);
    Trace("Cycle [", lIndex++, "] Promo [", lCode, "]");
    const std::unique_ptr<kAnalyzePromoResult> lAnalysis = fEngine.AnalyzePromo(fDocument, *lItem);
    if (lAnalysis->fPromoTriggerable) {
      // When two candidates share a code, the first triggerable one sets the lines and the second
      // leaves them as they are. Each still enters the list.
      fProductTriggerLines.try_emplace(lCode, lAnalysis->fTriggerLines.GetProductTypeLines());
      lTriggerable.push_back(lItem.get());
      Trace(" -> Add Promo [", lCode, "]");
    } else {
      Trace("Promo [", lCode, "] does not satisfy triggers => ignore it");
    }
    // Clears after a failed analysis as well, so the next candidate is not judged against
    // tentative use from this one.
    lAnalysis->ClearTempCumulativeData();
    Trace("Promo [", lCode, "] Clear Temp CumulativeData");
  }
  Trace("Promo Triggerable : Nr [", lTriggerable.size(), "]");
  for (const kPromoSolverSub2Item* lItem : lTriggerable) {
    Trace("   |-> Promo ", Code(*lItem), " [P", aSubItem.fPriority, "] Recurvise [",
          UpperText{EnumName(lItem->fDefinition->fPromoType)}, "]");
    // The lookup cannot fail, as each candidate in the list had its code stored above. The guard
    // saves building the text when steps are not traced.
    if (fEngine.TracesSteps()) Trace("      |-> Trigger Lines ", fProductTriggerLines.at(Code(*lItem)).ToString());
  }
  if (lTriggerable.empty()) Trace("NO PROMOS TRIGGERABLE");
  return lTriggerable;
}

// Returns the codes that leave the base group. Example: if C is cumulative with A and B, but A and
// B are not with each other, the answer is C alone. An empty answer keeps all candidates together,
// which is what a forced choice needs for them to be offered side by side.
std::vector<std::string> PromoApplier::CumulativeCodes(const std::vector<const kPromoSolverSub2Item*>& aTriggerable,
                                                       bool aForced) {
  if (aForced) {
    Trace(
        "CASE 2 => STEP 1: *********************** AVOID SPLIT BASED ON CUMULABILITY (Force Promo Choice = true) "
        "**************************");
    return {};
  }
  Trace(
      "CASE 2 => STEP 1: *********************** SPLIT SAME PRIORITY BASED ON CUMULABILITY **************************");
  std::vector<std::string> lMoved;
  for (const kPromoSolverSub2Item* lPromo : aTriggerable) {
    const std::string& lCode = Code(*lPromo);
    // The answer works by code, so once one candidate has moved, another with the same code moves
    // with it and needs no comparison.
    if (Contains(lMoved, lCode)) continue;
    bool lCompared = false;
    bool lCumulativeWithAll = true;
    for (const kPromoSolverSub2Item* lOther : aTriggerable) {
      // Compares pointers, not codes, so a candidate is still tested against another one that
      // carries the same code.
      if (lOther == lPromo) continue;
      lCompared = true;
      const bool lCumulative = lPromo->IsStrictlyCumulativeWith(fProductTriggerLines.at(lCode), *lOther,
                                                                fProductTriggerLines.at(Code(*lOther)));
      Trace("    -> Promo [", lCode, "] Vs [", Code(*lOther), "] => Cumulative [", (lCumulative ? "true" : "false"),
            "]");
      if (lCumulative) continue;
      Trace("    -> Promo [", lCode, "] => Break => It is not cumulative so not necessary to analyze next group promo");
      Trace("    -> Promo [", lCode, "] => Is NOT Cumulative with at least one promos group => Keep in the base group");
      lCumulativeWithAll = false;
      break;
    }
    // Without lCompared a lone triggerable candidate would count as cumulative with all, having
    // met no other; it stays in the base group instead.
    if (!lCompared || !lCumulativeWithAll) continue;
    Trace("    -> Promo [", lCode, "] => Is Cumulative with all the promos group => Remove and Insert in new group");
    lMoved.push_back(lCode);
  }
  Trace("Promo to remove from main group Nr [", lMoved.size(), "]");
  return lMoved;
}

// Builds the base group, if any candidate stays, and then one group per cumulative candidate. The
// host's choices narrow the base group alone. If A and B stay and the host named B, the base group
// is just B, which ApplyGroup can then conclude without offering the choice again.
std::vector<PromoApplier::Group> PromoApplier::SplitGroups(const std::vector<const kPromoSolverSub2Item*>& aTriggerable,
                                                           const std::vector<std::string>& aCumulativeCodes) {
  std::vector<Group> lGroups;
  // How many triggerable candidates stay in the base group (the same code may stand twice).
  const auto lStaying = std::count_if(aTriggerable.begin(), aTriggerable.end(), [&](const kPromoSolverSub2Item* aItem) {
    return !Contains(aCumulativeCodes, Code(*aItem));
  });
  // When all candidates are cumulative no base group is made, so the list never starts with an
  // empty group.
  if (lStaying > 0) {
    Trace("CASE 2 => STEP 2: Create main group => Promos not cumulable");
    const bool lHostChoices = !fDocument.fPromoChoices.empty();
    Group lBase;
    int32_t lIndex = 0;
    for (const kPromoSolverSub2Item* lItem : aTriggerable) {
      const std::string& lCode = Code(*lItem);
      Trace("Cycle [", lIndex++, "] Promo [", lCode, "]");
      if (Contains(aCumulativeCodes, lCode)) {
        Trace("|-> Promo to Remove from the group (is cumulative) => Add to a new group");
        continue;
      }
      Trace("|-> Promo NOT to Remove from the group (is not cumulative) => Try Add to the Base Group");
      if (lHostChoices) {
        Trace("|-> CASE Promo Choices populated");
        if (!IsChosenByHost(lCode, "    ")) continue;
        Trace("       |-> Group Base -> Add Promo [", lCode, "]");
      } else {
        Trace("|-> CASE Promo Choices NOT populated");
        Trace("     |-> Group Base -> Add Promo [", lCode, "]");
      }
      // Groups own duplicates, leaving the candidates of the priority group where they are.
      lBase.push_back(lItem->Duplicate());
    }
    // The choices may name only a cumulative promotion, one of another priority or none that
    // matches. Leaving the base group empty would then skip its promotions silently, so all that
    // stay are put back.
    if (lHostChoices && lBase.empty()) {
      Trace("|-> CASE Promo Choices populated AND No Promo matches found => Add all promos");
      for (const kPromoSolverSub2Item* lItem : aTriggerable) {
        if (Contains(aCumulativeCodes, Code(*lItem))) continue;
        Trace("   |-> Group Base -> Add Promo [", Code(*lItem), "]");
        lBase.push_back(lItem->Duplicate());
      }
    }
    lGroups.push_back(std::move(lBase));
  }
  Trace("CASE 2 => STEP 2: Create Other group => Promos cumulable");
  for (const kPromoSolverSub2Item* lItem : aTriggerable) {
    if (!Contains(aCumulativeCodes, Code(*lItem))) continue;
    Trace(" |-> New Group -> Add Promo [", Code(*lItem), "]");
    // Each candidate gets a group of its own, even when two share a code.
    lGroups.emplace_back().push_back(lItem->Duplicate());
  }

  Trace("** SPLIT RESULT => FROM 1 GROUP OF ", aTriggerable.size(), " PROMOS [", Codes(aTriggerable), "] => TO ",
        lGroups.size(), " GROUPS ****");
  Trace("** GROUPS SPLITTED **");
  for (size_t lNumber = 1; lNumber <= lGroups.size(); ++lNumber) {
    Trace("    |-> Group [", lNumber, "]");
    for (const auto& lItem : lGroups[lNumber - 1]) Trace("       |-> Promo [", Code(*lItem), "]");
  }
  Trace("*********************** END SPLIT SAME PRIORITY **************************");
  return lGroups;
}

// Needs at least one result, because the best one is read whenever no result lacks a discount.
// Discounts of 5, 8 and 8 leave the two 8s, which ApplyGroup then offers as choices; 5 and 8 leave
// the 8 to be concluded. The best amount always matches itself, so the list does not become empty.
void PromoApplier::KeepBestDiscount(std::vector<std::unique_ptr<kConcludePromoResult>>& aResults) {
  TraceDecision("CASE 3.2 => STEP 2: Start Depure promo no more convenient");
  const auto CodeOf = [](const kConcludePromoResult& aResult) -> const std::string& {
    return Code(*aResult.fAnalyzePromoResult->fPromoSub2Item);
  };
  // Discounts compare only when every promotion gives one; a benefit of another kind keeps them all.
  bool lAllBenefitsWithDiscount = true;
  const kConcludePromoResult* lBest = nullptr;
  for (const auto& lResult : aResults) {
    if (!lResult->fBenefitWithDiscount) {
      Trace("Benefit NOT of type discount amount => break");
      lAllBenefitsWithDiscount = false;
      break;
    }
    if (!lBest) {
      lBest = lResult.get();
      Trace("Init BestPromoConcludeResult => [", CodeOf(*lBest), "] DiscountAmount [", lBest->fDiscountAmount, "]");
    } else if (lResult->fDiscountAmount > lBest->fDiscountAmount) {
      lBest = lResult.get();
      Trace("New BestPromoConcludeResult => [", CodeOf(*lBest), "] DiscountAmount [", lBest->fDiscountAmount, "]");
    }
  }
  // If the very first result has no discount, lBest is still null and the default amount stands
  // in; it then serves the trace only, since nothing is removed.
  const Currency lBestAmount = lBest ? lBest->fDiscountAmount : Currency();
  if (lAllBenefitsWithDiscount)
    TraceDecision("         => Best Promo [", CodeOf(*lBest), "] DiscountAmount [", lBestAmount, "]");
  const auto IsNotConvenient = [&](const std::unique_ptr<kConcludePromoResult>& aResult) {
    return lAllBenefitsWithDiscount && aResult->fDiscountAmount != lBestAmount;
  };
  const auto lToRemove = std::count_if(aResults.begin(), aResults.end(), IsNotConvenient);
  TraceDecision("CASE 3.2 => STEP 2: End Depure promo not convenitent => AllBenefitsWithDiscount [",
                lAllBenefitsWithDiscount ? "1" : "0", "] BestDiscountAmount [", lBestAmount,
                "] lPromoConcludedResultsToRemove.Count [", lToRemove, "]");
  if (lToRemove == 0) return;
  TraceDecision("CASE 3.2 => STEP 3: Start removing not convenient promo");
  // The codes are traced before the erase, which destroys the results they are read from.
  for (const auto& lResult : aResults)
    if (IsNotConvenient(lResult)) TraceDecision("Remove Promo [", CodeOf(*lResult), "] from promo conclude results");
  std::erase_if(aResults, IsNotConvenient);
}

}  // namespace promoe
