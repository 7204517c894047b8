#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SampleStoreCatalogue.h"
#include "base/tZR_LogWriter.h"
#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocument.h"
#include "engine/kPromoEngine.h"
#include "platform/FakeHttpTransport.h"
#include "platform/TempDirectory.h"
#include "support/LogMessages.h"

namespace promoe::test {

// One store's catalogue built in code and one basket, fresh for each row of a table: store S1 served,
// campaign C1 valid through 2026, product clusters X (P1), Y (P2) and ALL (P1, P2), basket T1 of
// 14 March 2026 in S1. The loader reads cache files only and the platform is a fake that never answers.
class ApplyPromoScenario {
 public:
  ApplyPromoScenario()
      : fTransport(new FakeHttpTransport),
        fEngine(Directory("cache"), Directory("temp"), Directory("static"), /*aEnableMorbelinClientLog=*/false,
                /*aUseCacheFiles=*/true, std::unique_ptr<IHttpTransport>(fTransport)) {
    fEngine.SetLogger(fLog.get());
    fCampaign = &AddSampleStoreCatalogue(fEngine);
    fDocument.fId = "T1";
    fDocument.fStore = "S1";
    fDocument.fDateTime = DateTime::Encode({2026, 3, 14, 10, 30});
    fDocument.fDeliveryDateTime = fDocument.fDateTime;
  }
  ~ApplyPromoScenario() { fEngine.SetLogger(nullptr); }
  ApplyPromoScenario(const ApplyPromoScenario&) = delete;
  ApplyPromoScenario& operator=(const ApplyPromoScenario&) = delete;

  // A not recursive, non-cumulative definition offered in S1: one unit of aCluster triggers it, and it
  // takes aPercentage off its trigger lines.
  kPromoDefinition& Promo(const std::string& aCode, int32_t aPriority, const std::string& aCluster,
                          const char* aPercentage) {
    auto lDefinition = std::make_unique<kPromoDefinition>();
    lDefinition->fCode = aCode;
    lDefinition->fSalesPromo_Code = "SP" + aCode;
    lDefinition->fEnabled = true;
    lDefinition->fPriority = aPriority;
    lDefinition->fPromoType = tkPromoType::notrecursive;
    kPromoTrigger& lTrigger = lDefinition->fTriggerList.emplace_back();
    lTrigger.fType = tkPromoTriggerType::OnProductQuantity;
    lTrigger.fProductCluster_Code = aCluster;
    lTrigger.fProductsQuantity = Currency::FromInt(1);
    kPromoBenefit& lBenefit = lDefinition->fBenefitList.emplace_back();
    lBenefit.fType = tkPromoBenefitType::DiscountPercentage;
    lBenefit.fTarget = tkPromoBenefitTarget::Triggers;
    lBenefit.fPercentage = *Currency::Parse(aPercentage);
    lBenefit.fReceiptDescription = aPercentage + std::string("% off");
    kPromoDefinition& lResult = *lDefinition;
    fEngine.PromoDefinitionList()[aCode] = std::move(lDefinition);
    fEngine.LinkList().push_back({fCampaign, &lResult, "", &fStores});
    return lResult;
  }

  kPromoDocumentLine& Line(const std::string& aId, const std::string& aCode, const char* aQuantity,
                           const char* aNetAmount) {
    auto lLine = std::make_unique<kPromoDocumentLine>();
    lLine->fId = aId;
    lLine->SetType("product");
    lLine->fCode = aCode;
    lLine->fQuantity = *Currency::Parse(aQuantity);
    lLine->fUnitBasePrice =
        Currency::FromFormula(Currency::Parse(aNetAmount)->AsLongDouble() / lLine->fQuantity.AsLongDouble());
    lLine->fNetAmount = *Currency::Parse(aNetAmount);
    return fDocument.fLines.Add(std::move(lLine));
  }

  // A choice the host sends back: the customer picked that definition.
  void HostChoice(const std::string& aCode) {
    auto lChoice = std::make_unique<kPromoDocumentChoice>();
    lChoice->fId = "1";
    lChoice->fPromoDefinition = aCode;
    lChoice->fSource = "POS";
    fDocument.fPromoChoices.push_back(std::move(lChoice));
  }

  void Apply() {
    fEngine.BuildSolverItemList();
    fEngine.ApplyPromo(fDocument);
  }

  // "A:5 B:8": each applied promotion with its discount amount, in order of application.
  std::string Applied() const {
    std::string lText;
    for (const auto& lApplied : fDocument.fPromoDefinitionApplied)
      lText += (lText.empty() ? "" : " ") + lApplied->fPromoDefinition + ":" + lApplied->fDiscountAmount.ToString();
    return lText;
  }
  // "1:A:8 2:B:8": each choice the engine offers, with its number and discount total.
  std::string Choices() const {
    std::string lText;
    for (const auto& lChoice : fDocument.fPromoChoices) {
      if (lChoice->fSource != "PE") continue;
      lText += (lText.empty() ? "" : " ") + lChoice->fId + ":" + lChoice->fPromoDefinition + ":" +
               lChoice->fTotalDiscountAmount.ToString();
    }
    return lText;
  }
  // "A:5 B:8": the discounts written on a line.
  std::string LineDiscounts(const std::string& aLineId) const {
    std::string lText;
    for (const auto& lDiscount : fDocument.fLines.GetLineById(aLineId)->fDiscounts)
      lText += (lText.empty() ? "" : " ") + lDiscount->fPromoDefinition + ":" + lDiscount->fAmount.ToString();
    return lText;
  }
  // Confirmed quantity of a line used by a promotion.
  Currency ConfirmedQuantity(const std::string& aLineId, const std::string& aCode) const {
    const kPromoDocumentLineCumulativeData& lUse = fDocument.fLines.GetLineById(aLineId)->fCumulativeData;
    const auto lEntry = lUse.find(aCode);
    return lEntry == lUse.end() ? Currency() : lEntry->second.Quantity;
  }

  // The messages written so far, without time stamps ("[T1] ..." or "ERROR - [T1] ..."); ends the trace.
  std::vector<std::string> Trace() {
    fEngine.SetLogger(nullptr);
    const std::string lFileName = fLog->FileName();
    fLog.reset();
    return test::ReadLogMessages(lFileName);
  }

  std::string Directory(const char* aName) const { return (fDirectory.Path() / aName).string(); }

  TempDirectory fDirectory;
  std::unique_ptr<tZR_LogWriter> fLog =
      std::make_unique<tZR_LogWriter>("apply", (fDirectory.Path() / "log").string(), 0, false);
  FakeHttpTransport* fTransport;  // owned by the engine's loader
  kPromoEngine fEngine;
  kPromoCampaign* fCampaign = nullptr;
  std::vector<std::string> fStores{"S1"};
  kPromoDocument fDocument;
};

// Whether the trace holds that message.
inline bool HasMessage(const std::vector<std::string>& aMessages, const std::string& aMessage) {
  return std::find(aMessages.begin(), aMessages.end(), aMessage) != aMessages.end();
}

}  // namespace promoe::test
