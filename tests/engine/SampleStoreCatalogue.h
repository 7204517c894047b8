#pragma once

#include <memory>

#include "base/DateTime.h"
#include "catalogue/kPromoCampaign.h"
#include "engine/kPromoEngine.h"

namespace promoe::test {

// The catalogue the scenarios start from: store S1 served, campaign C1 (sales campaign SC1) valid
// through 2026, product clusters X (P1), Y (P2) and ALL (P1, P2). Answers the campaign.
inline kPromoCampaign& AddSampleStoreCatalogue(kPromoEngine& aEngine) {
  aEngine.AddManagedStore("S1");
  auto lCampaign = std::make_unique<kPromoCampaign>();
  lCampaign->fCode = "C1";
  lCampaign->fSalesPromoCampaign_Code = "SC1";
  lCampaign->fValidityDateRanges.push_back({DateTime::EncodeDate(2026, 1, 1), DateTime::EncodeDate(2026, 12, 31)});
  kPromoCampaign& lAdded = *lCampaign;
  aEngine.CampaignList().emplace("C1", std::move(lCampaign));
  aEngine.ProductClusters()["X"] = {"P1"};
  aEngine.ProductClusters()["Y"] = {"P2"};
  aEngine.ProductClusters()["ALL"] = {"P1", "P2"};
  return lAdded;
}

}  // namespace promoe::test
