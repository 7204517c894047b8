#include <memory>
#include <string>

#include "document/kPromoDocument.h"
#include "engine/UseTrackingText.h"
#include "engine/kPromoEngine.h"

namespace promoe {

void kPromoEngine::PopulatePromoTriggersInvolved(kPromoDocument& aDocument) const {
  const auto Trace = [&](const auto&... aParts) { this->Trace(aDocument.fId, aParts...); };
  for (const std::string& lCode : aDocument.fPromoAppliedToThisDocument) {
    TraceDecision(aDocument.fId, "PopulatePromoTriggersInvolved Promotion [", lCode, "]");
    auto lInvolved = std::make_unique<kPromoDocumentPromoTriggerInvolved>();
    lInvolved->fPromoDefinition = lCode;
    for (const kPromoDocumentLine* lLine : aDocument.fLines) {
      Trace("|--> Line [", lLine->fId, "] CumulativeData", TraceCumulativeData{lLine->fCumulativeData});
      const auto lUse = lLine->fCumulativeData.find(lCode);
      if (lUse == lLine->fCumulativeData.end() || lUse->second.Quantity <= Currency()) continue;
      TraceDecision(aDocument.fId, "   |--> Add Line to TRIGGERS with Quantity [", lUse->second.Quantity, "] Value [",
                    lUse->second.Value, "]");
      lInvolved->fTriggers.push_back(std::make_unique<kPromoDocumentLineTriggerInvolved>(
          kPromoDocumentLineTriggerInvolved{lLine->fId, lUse->second.Quantity, lUse->second.Value}));
    }
    aDocument.fPromoDefinitionTriggersInvolved.push_back(std::move(lInvolved));
  }
}

void kPromoEngine::PopulatePromoBenefitsInvolved(kPromoDocument& aDocument) const {
  const auto Trace = [&](const auto&... aParts) { this->Trace(aDocument.fId, aParts...); };
  for (const auto& lApplied : aDocument.fPromoDefinitionApplied) {
    const std::string& lCode = lApplied->fPromoDefinition;
    TraceDecision(aDocument.fId, "PopulatePromoBenefitsInvolved Promotion [", lCode, "]");
    auto lInvolved = std::make_unique<kPromoDocumentPromoBenefitInvolved>();
    lInvolved->fPromoDefinition = lCode;
    for (const kPromoDocumentLine* lLine : aDocument.fLines) {
      Trace("|--> Line [", lLine->fId, "] BenefitCumulativeData",
            TraceBenefitCumulativeData{lLine->fBenefitCumulativeData});
      const auto lUse = lLine->fBenefitCumulativeData.find(lCode);
      if (lUse == lLine->fBenefitCumulativeData.end()) continue;
      TraceDecision(aDocument.fId, "   |--> Add Line to LINES with Quantity [", lUse->second, "]");
      lInvolved->fLines.push_back(std::make_unique<kPromoDocumentLineBenefitInvolved>(
          kPromoDocumentLineBenefitInvolved{lLine->fId, lUse->second}));
    }
    aDocument.fPromoDefinitionBenefitsInvolved.push_back(std::move(lInvolved));
  }
}

}  // namespace promoe
