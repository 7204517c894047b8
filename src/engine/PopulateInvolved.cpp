/*
 * Fills the document's two reports of which lines took part in each promotion, one from the lines'
 * trigger use and one from their benefit use. Each method first groups the dictionary entries by
 * promotion code, then goes through the lines once per promotion and picks the entries up as it
 * meets them. Both append to the document's lists without clearing them, so a second call on the
 * same document would add the results again.
 */
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "document/kPromoDocument.h"
#include "engine/UseTrackingText.h"
#include "engine/kPromoEngine.h"

namespace promoe {

namespace {

// The entries of one use dictionary of the lines, per code of the promotions asked about, in document
// order: a walk of the lines per promotion meets its entries in turn instead of looking each line's up.
template <class Dictionary>
class tUsesByCode {
 public:
  using Use = typename Dictionary::mapped_type;

  // The index keeps views of the codes and pointers to the lines and their dictionary entries, so
  // neither the codes nor the dictionaries may change while it is in use. aCodeOf must return a
  // view on a string that outlives the index.
  template <class Codes, class CodeOf>
  tUsesByCode(const kPromoDocumentLines& aLines, Dictionary kPromoDocumentLine::*aDictionary, const Codes& aCodes,
              CodeOf aCodeOf) {
    // Every code asked about gets a list before the lines are read, so a promotion without any use
    // has an empty one for Walk to find. A repeated code shares one list.
    for (const auto& lItem : aCodes) fUses.try_emplace(aCodeOf(lItem));
    // The lines form the outer loop, which puts each list in the document order that tWalk depends
    // on.
    for (const kPromoDocumentLine* lLine : aLines)
      for (const auto& [lCode, lUse] : lLine->*aDictionary)
        if (const auto lFound = fUses.find(lCode); lFound != fUses.end()) lFound->second.emplace_back(lLine, &lUse);
  }

  // Hands out the use of one code line by line; the lines must be asked about in document order.
  class tWalk {
   public:
    explicit tWalk(const std::vector<std::pair<const kPromoDocumentLine*, const Use*>>& aUses) : fUses(aUses) {}
    // The code's entry on aLine, null when it has none.
    const Use* On(const kPromoDocumentLine* aLine) {
      // The position moves on a match alone. With entries on the second and fifth lines, the first
      // line gets null, the second gets its entry, and the position then waits through the third
      // and fourth. Asking about the fifth line first would give null.
      if (fNext == fUses.size() || fUses[fNext].first != aLine) return nullptr;
      return fUses[fNext++].second;
    }

   private:
    // Refers to the list inside the index, so the index must outlive the walk.
    const std::vector<std::pair<const kPromoDocumentLine*, const Use*>>& fUses;
    size_t fNext = 0;
  };
  // Each call starts again at the first entry. A code that was not given to the constructor makes
  // at() throw.
  tWalk Walk(std::string_view aCode) const { return tWalk(fUses.at(aCode)); }

 private:
  std::unordered_map<std::string_view, std::vector<std::pair<const kPromoDocumentLine*, const Use*>>> fUses;
};

}  // namespace

void kPromoEngine::PopulatePromoTriggersInvolved(kPromoDocument& aDocument) const {
  // Binds the document's id. The lambda hides the member of the same name, hence the explicit this
  // inside it.
  const auto Trace = [&](const auto&... aParts) { this->Trace(aDocument.fId, aParts...); };
  const tUsesByCode lUses(aDocument.fLines, &kPromoDocumentLine::fCumulativeData, aDocument.fPromoAppliedToThisDocument,
                          [](const std::string& aCode) -> std::string_view { return aCode; });
  for (const std::string& lCode : aDocument.fPromoAppliedToThisDocument) {
    TraceDecision(aDocument.fId, "PopulatePromoTriggersInvolved Promotion [", lCode, "]");
    auto lInvolved = std::make_unique<kPromoDocumentPromoTriggerInvolved>();
    lInvolved->fPromoDefinition = lCode;
    auto lWalk = lUses.Walk(lCode);
    for (const kPromoDocumentLine* lLine : aDocument.fLines) {
      Trace("|--> Line [", lLine->fId, "] CumulativeData", TraceCumulativeData{lLine->fCumulativeData});
      const TCumulativeData* lUse = lWalk.On(lLine);
      // The walk has already moved past this entry, so skipping it keeps later lines in step. A
      // use with a value but no quantity above 0 is not listed as a trigger.
      if (!lUse || lUse->Quantity <= Currency()) continue;
      TraceDecision(aDocument.fId, "   |--> Add Line to TRIGGERS with Quantity [", lUse->Quantity, "] Value [",
                    lUse->Value, "]");
      lInvolved->fTriggers.push_back(std::make_unique<kPromoDocumentLineTriggerInvolved>(
          kPromoDocumentLineTriggerInvolved{lLine->fId, lUse->Quantity, lUse->Value}));
    }
    // Added even when no line qualified, so each applied promotion has its entry in the report.
    aDocument.fPromoDefinitionTriggersInvolved.push_back(std::move(lInvolved));
  }
}

void kPromoEngine::PopulatePromoBenefitsInvolved(kPromoDocument& aDocument) const {
  const auto Trace = [&](const auto&... aParts) { this->Trace(aDocument.fId, aParts...); };
  const tUsesByCode lUses(aDocument.fLines, &kPromoDocumentLine::fBenefitCumulativeData,
                          aDocument.fPromoDefinitionApplied,
                          [](const auto& aApplied) -> std::string_view { return aApplied->fPromoDefinition; });
  for (const auto& lApplied : aDocument.fPromoDefinitionApplied) {
    const std::string& lCode = lApplied->fPromoDefinition;
    TraceDecision(aDocument.fId, "PopulatePromoBenefitsInvolved Promotion [", lCode, "]");
    auto lInvolved = std::make_unique<kPromoDocumentPromoBenefitInvolved>();
    lInvolved->fPromoDefinition = lCode;
    auto lWalk = lUses.Walk(lCode);
    for (const kPromoDocumentLine* lLine : aDocument.fLines) {
      Trace("|--> Line [", lLine->fId, "] BenefitCumulativeData",
            TraceBenefitCumulativeData{lLine->fBenefitCumulativeData});
      const Currency* lUse = lWalk.On(lLine);
      // Unlike the trigger report, an entry with quantity 0 is listed here; a line is left out
      // when it has no entry for the code.
      if (!lUse) continue;
      TraceDecision(aDocument.fId, "   |--> Add Line to LINES with Quantity [", *lUse, "]");
      lInvolved->fLines.push_back(
          std::make_unique<kPromoDocumentLineBenefitInvolved>(kPromoDocumentLineBenefitInvolved{lLine->fId, *lUse}));
    }
    aDocument.fPromoDefinitionBenefitsInvolved.push_back(std::move(lInvolved));
  }
}

}  // namespace promoe
