#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/kPromoDocument.h"
#include "engine/UseTrackingText.h"
#include "engine/kPromoEngine.h"

namespace promoe {

namespace {

// The entries of one use dictionary of the lines, per code of the promotions asked about, in document
// order: a walk of the lines per promotion meets its entries in turn instead of looking each line's up.
// Two arrays, whatever the number of promotions: the codes, and the entries sorted by code and line.
template <class Dictionary>
class UsesByCode {
 public:
  using Use = typename Dictionary::mapped_type;

  template <class Codes, class CodeOf>
  UsesByCode(const kPromoDocumentLines& aLines, Dictionary kPromoDocumentLine::*aDictionary, const Codes& aCodes,
             CodeOf aCodeOf) {
    fCodes.reserve(aCodes.size());
    for (const auto& lItem : aCodes) fCodes.push_back(aCodeOf(lItem));
    std::sort(fCodes.begin(), fCodes.end());
    fCodes.erase(std::unique(fCodes.begin(), fCodes.end()), fCodes.end());
    size_t lEntries = 0;
    for (const kPromoDocumentLine* lLine : aLines) lEntries += (lLine->*aDictionary).size();
    fUses.reserve(lEntries);
    uint32_t lLineNr = 0;
    for (const kPromoDocumentLine* lLine : aLines) {
      for (const auto& [lCode, lUse] : lLine->*aDictionary)
        if (const size_t lCodeNr = CodeNr(lCode); lCodeNr < fCodes.size())
          fUses.push_back({lCodeNr, lLineNr, lLine, &lUse});
      ++lLineNr;
    }
    std::sort(fUses.begin(), fUses.end(), [](const InvolvedEntry& aLeft, const InvolvedEntry& aRight) {
      return aLeft.fCodeNr != aRight.fCodeNr ? aLeft.fCodeNr < aRight.fCodeNr : aLeft.fLineNr < aRight.fLineNr;
    });
  }

  struct InvolvedEntry {
    size_t fCodeNr;    // in fCodes
    uint32_t fLineNr;  // in document order
    const kPromoDocumentLine* fLine;
    const Use* fUse;
  };

  // Hands out the use of one code line by line; the lines must be asked about in document order.
  class UseWalk {
   public:
    explicit UseWalk(std::span<const InvolvedEntry> aUses) : fUses(aUses) {}
    // How many lines have an entry of the code: the most a record of the code lists.
    size_t Count() const { return fUses.size(); }
    // The code's entries, in document order.
    std::span<const InvolvedEntry> Entries() const { return fUses; }
    // The code's entry on aLine, null when it has none.
    const Use* On(const kPromoDocumentLine* aLine) {
      if (fNext == fUses.size() || fUses[fNext].fLine != aLine) return nullptr;
      return fUses[fNext++].fUse;
    }

   private:
    std::span<const InvolvedEntry> fUses;
    size_t fNext = 0;
  };
  UseWalk Walk(std::string_view aCode) const {
    const size_t lCodeNr = CodeNr(aCode);
    const auto lFirst = std::partition_point(fUses.begin(), fUses.end(),
                                             [&](const InvolvedEntry& aEntry) { return aEntry.fCodeNr < lCodeNr; });
    const auto lLast = std::partition_point(lFirst, fUses.end(),
                                            [&](const InvolvedEntry& aEntry) { return aEntry.fCodeNr == lCodeNr; });
    return UseWalk(std::span<const InvolvedEntry>(lFirst, lLast));
  }

 private:
  // The code's position in fCodes, fCodes.size() for a code not asked about.
  size_t CodeNr(std::string_view aCode) const {
    const auto lFound = std::lower_bound(fCodes.begin(), fCodes.end(), aCode);
    return lFound != fCodes.end() && *lFound == aCode ? static_cast<size_t>(lFound - fCodes.begin()) : fCodes.size();
  }

  std::vector<std::string_view> fCodes;  // ascending
  std::vector<InvolvedEntry> fUses;      // by code, then line
};

}  // namespace

void kPromoEngine::PopulatePromoTriggersInvolved(kPromoDocument& aDocument) const {
  const auto Trace = [&](const auto&... aParts) { this->Trace(aDocument.fId, aParts...); };
  const UsesByCode lUses(aDocument.fLines, &kPromoDocumentLine::fCumulativeData, aDocument.fPromoAppliedToThisDocument,
                         [](const std::string& aCode) -> std::string_view { return aCode; });
  aDocument.fPromoDefinitionTriggersInvolved.reserve(aDocument.fPromoDefinitionTriggersInvolved.size() +
                                                     aDocument.fPromoAppliedToThisDocument.size());
  for (const std::string& lCode : aDocument.fPromoAppliedToThisDocument) {
    TraceDecision(aDocument.fId, "PopulatePromoTriggersInvolved Promotion [", lCode, "]");
    auto lInvolved = std::make_unique<kPromoDocumentPromoTriggerInvolved>();
    lInvolved->fPromoDefinition = lCode;
    auto lWalk = lUses.Walk(lCode);
    lInvolved->fTriggers.reserve(lWalk.Count());
    const auto Add = [&](const kPromoDocumentLine& aLine, const TCumulativeData& aUse) {
      if (aUse.Quantity <= Currency()) return;
      TraceDecision(aDocument.fId, "   |--> Add Line to TRIGGERS with Quantity [", aUse.Quantity, "] Value [",
                    aUse.Value, "]");
      lInvolved->fTriggers.push_back(std::make_unique<kPromoDocumentLineTriggerInvolved>(
          kPromoDocumentLineTriggerInvolved{aLine.fId, aUse.Quantity, aUse.Value}));
    };
    // Below the step trace, which names every line, the promotion's own entries are all there is to read.
    if (!TracesSteps())
      for (const auto& lEntry : lWalk.Entries()) Add(*lEntry.fLine, *lEntry.fUse);
    else
      for (const kPromoDocumentLine* lLine : aDocument.fLines) {
        Trace("|--> Line [", lLine->fId, "] CumulativeData", TraceCumulativeData{lLine->fCumulativeData});
        if (const TCumulativeData* lUse = lWalk.On(lLine)) Add(*lLine, *lUse);
      }
    aDocument.fPromoDefinitionTriggersInvolved.push_back(std::move(lInvolved));
  }
}

void kPromoEngine::PopulatePromoBenefitsInvolved(kPromoDocument& aDocument) const {
  const auto Trace = [&](const auto&... aParts) { this->Trace(aDocument.fId, aParts...); };
  const UsesByCode lUses(aDocument.fLines, &kPromoDocumentLine::fBenefitCumulativeData,
                         aDocument.fPromoDefinitionApplied,
                         [](const auto& aApplied) -> std::string_view { return aApplied->fPromoDefinition; });
  aDocument.fPromoDefinitionBenefitsInvolved.reserve(aDocument.fPromoDefinitionBenefitsInvolved.size() +
                                                     aDocument.fPromoDefinitionApplied.size());
  for (const auto& lApplied : aDocument.fPromoDefinitionApplied) {
    const std::string& lCode = lApplied->fPromoDefinition;
    TraceDecision(aDocument.fId, "PopulatePromoBenefitsInvolved Promotion [", lCode, "]");
    auto lInvolved = std::make_unique<kPromoDocumentPromoBenefitInvolved>();
    lInvolved->fPromoDefinition = lCode;
    auto lWalk = lUses.Walk(lCode);
    lInvolved->fLines.reserve(lWalk.Count());
    const auto Add = [&](const kPromoDocumentLine& aLine, Currency aUse) {
      TraceDecision(aDocument.fId, "   |--> Add Line to LINES with Quantity [", aUse, "]");
      lInvolved->fLines.push_back(
          std::make_unique<kPromoDocumentLineBenefitInvolved>(kPromoDocumentLineBenefitInvolved{aLine.fId, aUse}));
    };
    if (!TracesSteps())
      for (const auto& lEntry : lWalk.Entries()) Add(*lEntry.fLine, *lEntry.fUse);
    else
      for (const kPromoDocumentLine* lLine : aDocument.fLines) {
        Trace("|--> Line [", lLine->fId, "] BenefitCumulativeData",
              TraceBenefitCumulativeData{lLine->fBenefitCumulativeData});
        if (const Currency* lUse = lWalk.On(lLine)) Add(*lLine, *lUse);
      }
    aDocument.fPromoDefinitionBenefitsInvolved.push_back(std::move(lInvolved));
  }
}

}  // namespace promoe
