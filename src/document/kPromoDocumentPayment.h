#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Currency.h"
#include "base/NameValueList.h"
#include "document/TCumulativeData.h"

namespace promoe {

// One payment of the transaction.
class kPromoDocumentPayment {
 public:
  std::string fId;
  std::string fCode;  // tender type code
  Currency fAmount;
  NameValueList fAttributes;
  kPromoDocumentPaymentCumulativeData fCumulativeData;  // amount used per promotion
  kPromoDocumentPaymentCumulativeData fTempCumulativeData;
};

using kPromoDocumentPayments = std::vector<std::unique_ptr<kPromoDocumentPayment>>;

}  // namespace promoe
