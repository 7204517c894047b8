#pragma once

#include <string>
#include <vector>

#include "base/Currency.h"
#include "catalogue/ProductClusterNumber.h"
#include "catalogue/PromoEnums.h"
#include "catalogue/kPromoCouponType.h"
#include "catalogue/kPromoTenderType.h"

namespace promoe {

// One condition of a promotion definition.
class kPromoTrigger {
 public:
  tkPromoTriggerType fType = tkPromoTriggerType::OnProductQuantity;
  // Whether the lines of the product cluster are the ones counted or the ones left out.
  tkPromoSelectRule fSelectRule = tkPromoSelectRule::Included;
  // The number of fProductCluster_Code in the engine's product-cluster index, set when the engine
  // indexes its clusters (here, where it takes no room of its own).
  ProductClusterNumber fProductClusterNumber = kNoProductCluster;
  std::string fProductCluster_Code;            // empty = any product
  Currency fProductsQuantity;                  // for OnProductQuantity
  Currency fProductsAmount;                    // for OnProductAmount
  std::vector<kPromoCouponType> fCouponTypes;  // for OnCouponType
  std::vector<kPromoTenderType> fTenderTypes;  // for OnPaymentType
  bool fQuantityOnSameProduct = false;
  bool fIgnoreInRecursiveCount = false;   // left out of the repeat count
  bool fIgnoreInCumulativeLogic = false;  // left out of the cumulation logic
};

}  // namespace promoe
