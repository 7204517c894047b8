#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/tZR_LogWriter.h"
#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocument.h"
#include "engine/kPromoEngine.h"
#include "platform/FakeHttpTransport.h"
#include "platform/TempDirectory.h"
#include "support/LogMessages.h"

namespace promoe::test {

inline Currency Cur(const char* aText) { return *Currency::Parse(aText); }

// An engine whose loader reads only cache files under a temporary directory and whose platform is a
// scripted fake (an unscripted request fails as if the platform were down), with its trace written to
// a log file of its own. Builds a catalogue and a basket in code: each test adds the definitions,
// clusters, lines and payments it needs and analyses candidates of campaign C1 (valid through 2026).
class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture()
      : fTransport(new FakeHttpTransport),
        fEngine(Directory("cache"), Directory("temp"), Directory("static"), /*aEnableMorbelinClientLog=*/false,
                /*aUseCacheFiles=*/true, std::unique_ptr<IHttpTransport>(fTransport)) {
    fEngine.SetLogger(fLog.get());
    auto lCampaign = std::make_unique<kPromoCampaign>();
    lCampaign->fCode = "C1";
    lCampaign->fValidityDateRanges.push_back({DateTime::EncodeDate(2026, 1, 1), DateTime::EncodeDate(2026, 12, 31)});
    fCampaign = lCampaign.get();
    fEngine.CampaignList().emplace("C1", std::move(lCampaign));
    fDocument.fId = "T1";
    fDocument.fStore = "S1";
    fDocument.fDateTime = DateTime::Encode({2026, 3, 14, 10, 30});
    fDocument.fDeliveryDateTime = fDocument.fDateTime;
  }

  ~EngineFixture() override { fEngine.SetLogger(nullptr); }

  std::string Directory(const char* aName) const { return (fDirectory.Path() / aName).string(); }

  // A recursive, enabled, non-cumulative definition without triggers.
  kPromoDefinition& Definition(const std::string& aCode) {
    auto lDefinition = std::make_unique<kPromoDefinition>();
    lDefinition->fCode = aCode;
    lDefinition->fEnabled = true;
    lDefinition->fPromoType = tkPromoType::recursive;
    kPromoDefinition& lResult = *lDefinition;
    fEngine.PromoDefinitionList()[aCode] = std::move(lDefinition);
    return lResult;
  }

  // A product trigger on cluster ALL (see ProductCluster); required quantity or amount as given.
  static kPromoTrigger& QuantityTrigger(kPromoDefinition& aDefinition, const char* aQuantity) {
    kPromoTrigger& lTrigger = aDefinition.fTriggerList.emplace_back();
    lTrigger.fType = tkPromoTriggerType::OnProductQuantity;
    lTrigger.fProductCluster_Code = "ALL";
    lTrigger.fProductsQuantity = Cur(aQuantity);
    return lTrigger;
  }
  static kPromoTrigger& AmountTrigger(kPromoDefinition& aDefinition, const char* aAmount) {
    kPromoTrigger& lTrigger = QuantityTrigger(aDefinition, "0");
    lTrigger.fType = tkPromoTriggerType::OnProductAmount;
    lTrigger.fProductsAmount = Cur(aAmount);
    return lTrigger;
  }
  static kPromoTrigger& CouponTrigger(kPromoDefinition& aDefinition, const std::string& aCouponType,
                                      int32_t aQuantity) {
    kPromoTrigger& lTrigger = aDefinition.fTriggerList.emplace_back();
    lTrigger.fType = tkPromoTriggerType::OnCouponType;
    lTrigger.fCouponTypes.push_back({aCouponType, aQuantity});
    return lTrigger;
  }

  void ProductCluster(const std::string& aCode, std::vector<std::string> aProducts) {
    fEngine.ProductClusters()[aCode] = std::move(aProducts);
  }

  kPromoDocumentLine& Line(const std::string& aId, const std::string& aCode, const char* aQuantity,
                           const char* aNetAmount = "10") {
    auto lLine = std::make_unique<kPromoDocumentLine>();
    lLine->fId = aId;
    lLine->SetType("product");
    lLine->fCode = aCode;
    lLine->fQuantity = Cur(aQuantity);
    lLine->fNetAmount = Cur(aNetAmount);
    return fDocument.fLines.Add(std::move(lLine));
  }
  kPromoDocumentLine& CouponLine(const std::string& aId, const std::string& aCouponType, const char* aQuantity) {
    kPromoDocumentLine& lLine = Line(aId, aCouponType, aQuantity, "0");
    lLine.SetType("coupon");
    return lLine;
  }

  const kPromoSolverSub2Item& Item(const kPromoDefinition& aDefinition, const std::string& aChannel = "") {
    return *fItems.emplace_back(std::make_unique<kPromoSolverSub2Item>(fCampaign, aChannel, &aDefinition));
  }
  std::unique_ptr<kAnalyzePromoResult> Analyze(const kPromoDefinition& aDefinition) {
    fEngine.IndexProductClusters();
    return fEngine.AnalyzePromo(fDocument, Item(aDefinition));
  }

  // The messages written so far (without time stamps); ends the trace of this engine.
  std::vector<std::string> Trace() {
    fEngine.SetLogger(nullptr);
    const std::string lFileName = fLog->FileName();
    fLog.reset();
    return test::ReadLogMessages(lFileName);
  }
  static bool Contains(const std::vector<std::string>& aMessages, const std::string& aMessage) {
    return std::find(aMessages.begin(), aMessages.end(), aMessage) != aMessages.end();
  }

  static Currency TempQuantity(const kPromoDocumentLine& aLine, const std::string& aCode) {
    const auto lUse = aLine.fTempCumulativeData.find(aCode);
    return lUse == aLine.fTempCumulativeData.end() ? Currency() : lUse->second.Quantity;
  }
  static Currency TempValue(const kPromoDocumentLine& aLine, const std::string& aCode) {
    const auto lUse = aLine.fTempCumulativeData.find(aCode);
    return lUse == aLine.fTempCumulativeData.end() ? Currency() : lUse->second.Value;
  }

  TempDirectory fDirectory;
  std::unique_ptr<tZR_LogWriter> fLog =
      std::make_unique<tZR_LogWriter>("engine", (fDirectory.Path() / "log").string(), 0, false);
  FakeHttpTransport* fTransport;  // owned by the engine's loader
  kPromoEngine fEngine;
  kPromoCampaign* fCampaign = nullptr;
  kPromoDocument fDocument;
  std::vector<std::unique_ptr<kPromoSolverSub2Item>> fItems;
};

}  // namespace promoe::test
