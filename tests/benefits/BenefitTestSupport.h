#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/tZR_LogWriter.h"
#include "benefits/kPromoBenefitManager.h"
#include "catalogue/kPromoBenefit.h"
#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocument.h"
#include "engine/kPromoEngine.h"
#include "evaluation/kPromoSolverSub2Item.h"
#include "platform/FakeHttpTransport.h"
#include "platform/TempDirectory.h"
#include "support/LogMessages.h"

namespace promoe::test {

inline Currency Cur(const char* aText) { return *Currency::Parse(aText); }

// Tentative use of P1 on a line, as analysis leaves it on a trigger line.
inline void TriggerUse(kPromoDocumentLine& aLine, const char* aQuantity, const char* aAmount = "0") {
  aLine.fTempCumulativeData["P1"] = TCumulativeData{Cur(aQuantity), Cur(aAmount), {1}};
}

inline bool Contains(const std::vector<std::string>& aMessages, const std::string& aMessage) {
  return std::find(aMessages.begin(), aMessages.end(), aMessage) != aMessages.end();
}

// One benefit of promotion P1 (campaign C1) applied to a basket built in code. A test (or a table
// row) makes a scenario, sets the benefit fields, adds lines, picks the benefit lines (all lines
// unless named) and, for a split, the lines to apply the discount on, and calls Apply; the manager of
// the last call stays for its totals.
class BenefitScenario {
 public:
  BenefitScenario()
      : fTransport(new FakeHttpTransport),
        fEngine(Directory("cache"), Directory("temp"), Directory("static"), /*aEnableMorbelinClientLog=*/false,
                /*aUseCacheFiles=*/true, std::unique_ptr<IHttpTransport>(fTransport)) {
    fEngine.SetLogger(fLog.get());
    fCampaign.fCode = "C1";
    fCampaign.fSalesPromoCampaign_Code = "SC1";
    fDefinition.fCode = "P1";
    fDefinition.fSalesPromo_Code = "SP1";
    fDefinition.fEnabled = true;
    fDocument.fId = "T1";
    fDocument.fStore = "S1";
    fBenefit.fType = tkPromoBenefitType::DiscountPercentage;
    fBenefit.fTarget = tkPromoBenefitTarget::Transaction;
  }
  ~BenefitScenario() { fEngine.SetLogger(nullptr); }
  BenefitScenario(const BenefitScenario&) = delete;
  BenefitScenario& operator=(const BenefitScenario&) = delete;

  std::string Directory(const char* aName) const { return (fDirectory.Path() / aName).string(); }

  // A sale line of aQuantity units at aUnitPrice (the base price, or the special price when given),
  // its net amount computed as the reader does.
  kPromoDocumentLine& Line(const std::string& aId, const std::string& aCode, const char* aQuantity,
                           const char* aUnitPrice, const char* aSpecialPrice = "0") {
    auto lLine = std::make_unique<kPromoDocumentLine>();
    lLine->fId = aId;
    lLine->SetType("product");
    lLine->fCode = aCode;
    lLine->fQuantity = Cur(aQuantity);
    lLine->fUnitBasePrice = Cur(aUnitPrice);
    lLine->fUnitSpecialPrice = Cur(aSpecialPrice);
    lLine->CalcNetAmount();
    return fDocument.fLines.Add(std::move(lLine));
  }
  kPromoDocumentLines LinesById(const std::vector<std::string>& aIds) const {
    kPromoDocumentLines lLines = kPromoDocumentLines::View();
    for (const std::string& lId : aIds) lLines.Add(*fDocument.fLines.GetLineById(lId));
    return lLines;
  }

  // Applies the benefit with a new manager, or with the manager of the last call when aSameManager.
  bool Apply(bool aSimulate = false, bool aSameManager = false) {
    const kPromoDocumentLines lBenefitLines =
        fBenefitLineIds.empty() ? kPromoDocumentLines::View(&fDocument.fLines) : LinesById(fBenefitLineIds);
    std::optional<kPromoDocumentLines> lLinesToApplyDiscount;
    if (fLinesToApplyDiscountIds) lLinesToApplyDiscount = LinesById(*fLinesToApplyDiscountIds);
    if (!aSameManager || !fManager) fManager = std::make_unique<kPromoBenefitManager>(fEngine);
    return fManager->ApplyBenefit(fItem, fBenefit, fPromoCount, fPromoCountByProduct ? &*fPromoCountByProduct : nullptr,
                                  fDocument, lBenefitLines, lLinesToApplyDiscount ? &*lLinesToApplyDiscount : nullptr,
                                  fEngine.ProductClusters(), aSimulate, fGroupBy, fTriggerCouponBarcode,
                                  fUsageLimit ? &*fUsageLimit : nullptr);
  }

  // The amounts of the discounts on a line, comma-separated ("3.33,1").
  std::string Discounts(const std::string& aLineId) const {
    std::string lText;
    for (const auto& lDiscount : fDocument.fLines.GetLineById(aLineId)->fDiscounts)
      lText += (lText.empty() ? "" : ",") + lDiscount->fAmount.ToString();
    return lText;
  }
  // Every discount of the document as "line:amount" in line order ("A:3.33 B:1.67").
  std::string AllDiscounts() const {
    std::string lText;
    for (const kPromoDocumentLine* lLine : fDocument.fLines)
      for (const auto& lDiscount : lLine->fDiscounts)
        lText += (lText.empty() ? "" : " ") + lLine->fId + ":" + lDiscount->fAmount.ToString();
    return lText;
  }
  // The collected simulation discounts in the same form, by fRefLineId.
  std::string SimulatedDiscounts() const {
    std::string lText;
    for (const auto& lDiscount : fManager->SimulationDiscounts())
      lText += (lText.empty() ? "" : " ") + lDiscount->fRefLineId + ":" + lDiscount->fAmount.ToString();
    return lText;
  }
  Currency BenefitUse(const std::string& aLineId) const {
    const auto& lUse = fDocument.fLines.GetLineById(aLineId)->fBenefitCumulativeData;
    const auto lFound = lUse.find("P1");
    return lFound == lUse.end() ? Currency() : lFound->second;
  }

  // The messages written so far, without time stamps; ends the trace.
  std::vector<std::string> Trace() {
    fEngine.SetLogger(nullptr);
    const std::string lFileName = fLog->FileName();
    fLog.reset();
    return test::ReadLogMessages(lFileName);
  }
  // The trace line of a benefit step of P1 in document T1.
  static std::string Step(const std::string& aText) { return "[T1] ***** Applying Promotion P1 [" + aText + "] *****"; }

  TempDirectory fDirectory;
  std::unique_ptr<tZR_LogWriter> fLog =
      std::make_unique<tZR_LogWriter>("benefits", (fDirectory.Path() / "log").string(), 0, false);
  FakeHttpTransport* fTransport;  // the platform of the engine's loader, owned by it; unscripted requests fail
  kPromoEngine fEngine;
  kPromoCampaign fCampaign;
  kPromoDefinition fDefinition;
  kPromoSolverSub2Item fItem{&fCampaign, "", &fDefinition};
  kPromoBenefit fBenefit;
  kPromoDocument fDocument;

  std::vector<std::string> fBenefitLineIds;                          // empty: every line
  std::optional<std::vector<std::string>> fLinesToApplyDiscountIds;  // absent: no split
  int32_t fPromoCount = 1;
  std::optional<std::map<std::string, int32_t>> fPromoCountByProduct;
  Currency fGroupBy = Currency::FromInt(1);
  std::string fTriggerCouponBarcode;
  std::optional<tZR_PromoUsageLimit> fUsageLimit;
  std::unique_ptr<kPromoBenefitManager> fManager;
};

}  // namespace promoe::test
