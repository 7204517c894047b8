#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Currency.h"
#include "engine/DocumentTrace.h"
#include "engine/PromoDecisionSink.h"
#include "engine/kAnalyzePromoResult.h"
#include "evaluation/EvaluationLines.h"
#include "evaluation/LinePositionSet.h"

namespace promoe {

class kPromoDefinition;
class kPromoDocument;
class kPromoDocumentLine;
class kPromoDocumentPayment;
class kPromoEngine;
class kPromoSolverSub2Item;
class kPromoTrigger;

// One analysis of one candidate promotion against one document (kPromoEngine::AnalyzePromo):
// 1. eligibility: already applied, strictly not cumulative, ignored by the host, campaign dates and
//    channel, (loyalty) customer clusters and suspended cards; the first that fails ends the analysis
//    with nothing marked;
// 2. each trigger in turn: its count (lCount) from the lines, coupon lines or payments that match it,
//    marking what it takes (tentative use on lines, confirmed use on payments), then combined into the
//    promotion's count and triggerable flag; the period usage limit is checked after every trigger;
// 3. the usage-limit rule of the platform, when the definition has one;
// 4. with fCleanTriggersNotInvolved, the tentative use is cut down to what the count needs.
// A definition that is recursive or cleans its triggers takes exactly count x requirement from its
// lines ("counted" consumption); any other takes all that is available ("whole" consumption).
// Every step writes a trace line through the engine's Log with the document's fId.
class PromoAnalyzer : private DocumentTrace {
 public:
  PromoAnalyzer(const kPromoEngine& aEngine, kPromoDocument& aDocument, const kPromoSolverSub2Item& aItem);
  PromoAnalyzer(const PromoAnalyzer&) = delete;
  PromoAnalyzer& operator=(const PromoAnalyzer&) = delete;

  // Runs once; the result is the caller's.
  std::unique_ptr<kAnalyzePromoResult> Run();

 private:
  // A line or payment that matched the current trigger, with what it has available to the promotion.
  using TriggerLine = KeptTriggerLine;
  struct TriggerPayment {
    kPromoDocumentPayment* fPayment;
    Currency fAvailable;
  };
  // Product count tables: product code -> count.
  using CountByProduct = std::map<std::string, int32_t>;

  // PromoAnalyzer.cpp: eligibility, combination, limits, trimming.
  using Rule = PromoDecisionSink::DecisionRule;
  bool IsEligible();
  // The decision line "Not applied because promotion <code>" + the pieces of aSuffix; the document's
  // decision sink, when it has one, hears the rule and its detail.
  template <class... T>
  void NotApplied(Rule aRule, const std::string& aDetail, const T&... aSuffix) {
    TraceDecision("Not applied because promotion ", DefinitionCode(), aSuffix...);
    Stopped(aRule, aDetail);
  }
  void Stopped(Rule aRule, const std::string& aDetail);
  const std::string& DefinitionCode() const;
  void CombineCount(const kPromoTrigger& aTrigger, int32_t aTriggerNr, int32_t aCount,
                    const CountByProduct& aCountByProduct);
  bool ReachedPeriodUsageLimit();
  void CheckUsageLimitRule();
  void TrimToPromoCount();

  // kPromoAnalyzer_ProductTriggers.cpp.
  int32_t CountProductQuantity(const kPromoTrigger& aTrigger, int32_t aTriggerNr);
  int32_t CountSameProductQuantity(const kPromoTrigger& aTrigger, int32_t aTriggerNr, CountByProduct& aCountByProduct);
  int32_t CountProductAmount(const kPromoTrigger& aTrigger, int32_t aTriggerNr);
  // The document's index of its lines when it has one, else one of this analysis.
  EvaluationLines& Lines();
  // The sale lines the definition may look at.
  const std::vector<kPromoDocumentLine*>& CandidateProductLines();
  // The candidate lines a product trigger reads: below the step trace, only those of its cluster when
  // it includes one, as every other line would only be passed over.
  const std::vector<kPromoDocumentLine*>& TriggerProductLines(const kPromoTrigger& aTrigger);
  // The emptied list of the lines a trigger keeps, one buffer for all the triggers of the evaluation.
  std::vector<TriggerLine>& KeptLines();
  bool MatchesProduct(const kPromoTrigger& aTrigger, const kPromoDocumentLine& aLine) const;
  Currency AvailableQuantity(const kPromoTrigger& aTrigger, const kPromoDocumentLine& aLine);
  Currency AvailableAmount(const kPromoTrigger& aTrigger, const kPromoDocumentLine& aLine);
  void TraceProductLine(const kPromoDocumentLine& aLine, std::string_view aValueLabel, Currency aValue);
  // The trace line of the case before a consumption: the pieces of aCountedCase for counted
  // consumption, else the line that says every trigger line is involved.
  template <class... T>
  void TraceConsumption(const T&... aCountedCase) const {
    if (CountedConsumption())
      Trace(aCountedCase...);
    else
      Trace("|-> CASE NOT Recursive AND NOT CleanTriggersNotInvolved => All the trigger lines are involved");
  }
  // Takes aToTake from the lines in order (counted consumption) or all that each line has available
  // (whole consumption). aKind names the line in the trace: "Product" or "Coupon".
  void ConsumeQuantity(const std::vector<TriggerLine>& aLines, int32_t aTriggerNr, Currency aToTake,
                       std::string_view aKind);
  void ConsumeAmount(const std::vector<TriggerLine>& aLines, int32_t aTriggerNr, Currency aToTake, int32_t aCount,
                     Currency aRequired);

  // kPromoAnalyzer_CouponPaymentTriggers.cpp.
  int32_t CountCouponType(const kPromoTrigger& aTrigger, int32_t aTriggerNr);
  int32_t CountPaymentType(const kPromoTrigger& aTrigger, int32_t aTriggerNr);

  // Shared helpers.
  void TraceLineUse(const kPromoDocumentLine& aLine, std::string_view aIndent) const;
  // Adds the line to fTriggerLines unless a line of the same fId is there already.
  void EnterTriggerLine(kPromoDocumentLine& aLine);
  bool IsEnteredTriggerLine(const kPromoDocumentLine& aLine);
  // Whether triggers take exactly count x requirement (recursive or cleaning definitions).
  bool CountedConsumption() const;
  bool IsRecursive() const;

  const kPromoEngine& fEngine;
  kPromoDocument& fDocument;
  const kPromoSolverSub2Item& fItem;
  const kPromoDefinition& fDefinition;
  std::unique_ptr<kAnalyzePromoResult> fResult;
  std::optional<EvaluationLines> fOwnLines;  // the index of an analysis outside an evaluation
  // The SameIdPositions of which fResult->fTriggerLines holds a line.
  LinePositionSet fEnteredTriggerLines;
  bool fPromoTriggerable = false;
};

}  // namespace promoe
