#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SampleStoreCatalogue.h"
#include "base/tZR_LogWriter.h"
#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kGetCustomerPromoDocument.h"
#include "document/kPromoDocument.h"
#include "engine/kPromoEngine.h"
#include "platform/FakeHttpTransport.h"
#include "platform/TempDirectory.h"
#include "support/LogMessages.h"

namespace promoe::test {

// One store's catalogue built in code for the customer requests: store S1 served, campaign C1 (sales
// campaign SC1) valid through 2026, product clusters X (P1), Y (P2) and ALL (P1, P2). The loader reads cache
// files only; the platform is a fake that answers only what a test scripts (usage look-ups). Each test adds
// its promotions, calls Build and then asks one of the two requests, both dated 14 March 2026 in S1.
class CustomerScenario {
 public:
  CustomerScenario()
      : fTransport(new FakeHttpTransport),
        fEngine(Directory("cache"), Directory("temp"), Directory("static"), /*aEnableMorbelinClientLog=*/false,
                /*aUseCacheFiles=*/true, std::unique_ptr<IHttpTransport>(fTransport)) {
    fEngine.SetLogger(fLog.get());
    fCampaign = &AddSampleStoreCatalogue(fEngine);
    fCampaign->fDescription = "Spring";
    const DateTime lDate = DateTime::Encode({2026, 3, 14, 10, 30});
    fPromos.fId = "Q1";
    fPromos.fStore = "S1";
    fPromos.fDateTime = lDate;
    fPromos.fDeliveryDateTime = lDate;
    fPrices.fId = "Q2";
    fPrices.fStore = "S1";
    fPrices.fDateTime = lDate;
    fPrices.fDeliveryDateTime = lDate;
  }
  ~CustomerScenario() { fEngine.SetLogger(nullptr); }
  CustomerScenario(const CustomerScenario&) = delete;
  CustomerScenario& operator=(const CustomerScenario&) = delete;

  // A not recursive, non-cumulative definition offered in S1 through C1: one unit of ALL triggers it, and it
  // takes aPercentage off its trigger lines.
  kPromoDefinition& Promo(const std::string& aCode, int32_t aPriority = 10, const char* aPercentage = "10") {
    auto lDefinition = std::make_unique<kPromoDefinition>();
    lDefinition->fCode = aCode;
    lDefinition->fDescription = "Promo " + aCode;
    lDefinition->fReceiptDescription = "Receipt " + aCode;
    lDefinition->fSalesPromo_Code = "SP" + aCode;
    lDefinition->fEnabled = true;
    lDefinition->fPriority = aPriority;
    lDefinition->fPromoType = tkPromoType::notrecursive;
    kPromoTrigger& lTrigger = lDefinition->fTriggerList.emplace_back();
    lTrigger.fType = tkPromoTriggerType::OnProductQuantity;
    lTrigger.fProductCluster_Code = "ALL";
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

  // A product line of the prices request: quantity 1 at aPrice.
  kPromoDocumentLine& Product(const std::string& aId, const std::string& aCode, const char* aPrice = "20") {
    auto lLine = std::make_unique<kPromoDocumentLine>();
    lLine->fId = aId;
    lLine->SetType("product");
    lLine->fCode = aCode;
    lLine->fQuantity = Currency::FromInt(1);
    lLine->fUnitBasePrice = *Currency::Parse(aPrice);
    lLine->fNetAmount = lLine->fUnitBasePrice;
    return fPrices.fLines.Add(std::move(lLine));
  }

  // Builds the store's priority index; with a language, the store's language comes from its cache file.
  void Build(const std::string& aStoreLanguage = "") {
    if (!aStoreLanguage.empty()) {
      std::filesystem::create_directories(Directory("cache"));
      std::ofstream(Directory("cache") + "/kStore_Languages-S1.txt") << aStoreLanguage;
    }
    fEngine.BuildSolverItemList();
  }

  // Answers of the fake platform: a usage view with aUses records, and a usage-limit rule's answer.
  void ScriptPeriodUsage(int32_t aUses) {
    std::string lRecords;
    for (int32_t i = 0; i < aUses; ++i) lRecords += std::string(i ? "," : "") + R"({"StoreCode":"S1"})";
    fTransport->fAnswers.push_back(FakeHttpTransport::Answer(
        200,
        R"({"success":true,"data":{"view":{"columns":[{"name":"StoreCode","vb_primitive":"string","vb_length":20}]},)"
        R"("records":[)" +
            lRecords + "]}}"));
  }
  void ScriptUsageLimitRule(const std::string& aDataMembers) {
    fTransport->fAnswers.push_back(FakeHttpTransport::Answer(200, R"({"success":true,"data":{)" + aDataMembers + "}}"));
  }

  // "A:2 B:1.8": each discount on a line of the prices request.
  std::string LineDiscounts(const std::string& aLineId) const {
    std::string lText;
    for (const auto& lDiscount : fPrices.fLines.GetLineById(aLineId)->fDiscounts)
      lText += (lText.empty() ? "" : " ") + lDiscount->fPromoDefinition + ":" + lDiscount->fAmount.ToString();
    return lText;
  }
  // "A B": the definitions listed by the promotions request, in order.
  std::string ListedPromos() const {
    std::string lText;
    for (const auto& lLine : fPromos.fLines) lText += (lText.empty() ? "" : " ") + lLine->fPromoDefinition;
    return lText;
  }

  // The messages written so far, without time stamps ("[Q1] ..." or "ERROR - [Q1] ..."); ends the trace.
  std::vector<std::string> Trace() {
    fEngine.SetLogger(nullptr);
    const std::string lFileName = fLog->FileName();
    fLog.reset();
    return test::ReadLogMessages(lFileName);
  }
  static bool HasMessage(const std::vector<std::string>& aMessages, const std::string& aMessage) {
    return std::find(aMessages.begin(), aMessages.end(), aMessage) != aMessages.end();
  }

  std::string Directory(const char* aName) const { return (fDirectory.Path() / aName).string(); }

  TempDirectory fDirectory;
  std::unique_ptr<tZR_LogWriter> fLog =
      std::make_unique<tZR_LogWriter>("customer", (fDirectory.Path() / "log").string(), 0, false);
  FakeHttpTransport* fTransport;  // owned by the engine's loader
  kPromoEngine fEngine;
  kPromoCampaign* fCampaign = nullptr;
  std::vector<std::string> fStores{"S1"};
  kGetCustomerPromoDocument fPromos;
  kPromoDocument fPrices;
};

}  // namespace promoe::test
