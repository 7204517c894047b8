#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/kPromoDocumentLines.h"
#include "engine/DocumentTrace.h"
#include "evaluation/kPromoSolverSub2Item.h"

namespace promoe {

class kAnalyzePromoResult;
class kConcludePromoResult;
class kPromoDocument;
class kPromoEngine;
class kPromoSolverItem;
class kPromoSolverSubItem;

// The walk of one document over the priority groups of its store (kPromoEngine::ApplyPromo), from the
// highest priority down:
// - a group of one candidate, or any group while choices are disabled, concludes each triggerable
//   candidate in turn (CASE 1); a candidate that forces a choice and that no host choice names is only
//   simulated and, when it gives something, offered to the host as a choice;
// - a group of several candidates with choices enabled (CASE 2) is split: a triggerable candidate that
//   may cumulate with every other triggerable one forms a group of its own, the rest form the base group
//   (only those the host's choices name, when it named any). Each group, the last first, concludes its
//   single triggerable candidate, or simulates all of them, keeps those with the largest discount and
//   concludes the one left or offers the several left to the host as choices.
// Offering choices ends the walk. Tentative use never survives a candidate.
class PromoApplier : private DocumentTrace {
 public:
  PromoApplier(const kPromoEngine& aEngine, kPromoDocument& aDocument);
  PromoApplier(const PromoApplier&) = delete;
  PromoApplier& operator=(const PromoApplier&) = delete;

  // Walks the groups until all are done or choices were offered to the host.
  void Run(const kPromoSolverItem& aSolverItem);

 private:
  // Duplicated candidates of one split group.
  using Group = std::vector<std::unique_ptr<kPromoSolverSub2Item>>;

  // Each answers false when choices were offered and the walk stops.
  bool ApplyPriorityGroup(const kPromoSolverSubItem& aSubItem);
  bool ApplyEachCandidate(const kPromoSolverSubItem& aSubItem, bool aChoices);  // CASE 1
  bool ApplySamePriority(const kPromoSolverSubItem& aSubItem, bool aForced);    // CASE 2
  bool ApplyGroup(const Group& aGroup, bool aForced);

  // kPromoApplier_SamePriority.cpp: the split of a group of equal priority.
  std::vector<const kPromoSolverSub2Item*> AnalyzeTriggerable(const kPromoSolverSubItem& aSubItem);
  std::vector<std::string> CumulativeCodes(const std::vector<const kPromoSolverSub2Item*>& aTriggerable, bool aForced);
  std::vector<Group> SplitGroups(const std::vector<const kPromoSolverSub2Item*>& aTriggerable,
                                 const std::vector<std::string>& aCumulativeCodes);
  // Keeps the simulations with the largest discount, unless one gave a benefit without discount.
  void KeepBestDiscount(std::vector<std::unique_ptr<kConcludePromoResult>>& aResults);

  // Whether the host's choices name the definition; traces each choice compared, up to the match.
  bool IsChosenByHost(const std::string& aCode, const std::string& aIndent);
  bool IsChosenByHostCase1(const kPromoSolverSub2Item& aItem);
  void TraceCandidate(const kPromoSolverSub2Item& aItem, int32_t aPriority);
  void TraceDocumentChoices();

  const kPromoEngine& fEngine;
  kPromoDocument& fDocument;
  // Per definition code, the sale lines among its trigger lines at its first triggerable analysis in
  // the current group of equal priority.
  std::map<std::string, kPromoDocumentLines> fProductTriggerLines;
};

}  // namespace promoe
