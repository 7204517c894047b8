#pragma once

#include <string>
#include <vector>

#include "base/DateTime.h"
#include "document/kGetCustomerPromoDocumentLine.h"
#include "document/kPromoCustomer.h"
#include "document/kPromoDocumentPromoApplied.h"
#include "document/kPromoToIgnore.h"

namespace promoe {

// The customer-promotions request: which promotions this customer may have in this store; its lines are
// the answer. Everything below is owned by the document.
class kGetCustomerPromoDocument {
 public:
  kGetCustomerPromoDocument() = default;
  kGetCustomerPromoDocument(const kGetCustomerPromoDocument&) = delete;
  kGetCustomerPromoDocument& operator=(const kGetCustomerPromoDocument&) = delete;

  std::string fId;
  std::string fStore;
  DateTime fDateTime;
  DateTime fDeliveryDateTime;
  std::string fChannel;
  std::string fLanguage;
  kPromoCustomer fLoyaltyCustomer;
  kPromoCustomer fCustomer;
  std::vector<std::string> fUsageItemsToIgnore;
  kPromoToIgnoreList fPromosToIgnore;
  kGetCustomerPromoDocumentLines fLines;
  kPromoDocumentPromosApplied fPromoDefinitionApplied;
  std::vector<std::string> fPromoAppliedToThisDocument;
  std::string fCouponTypeCode;
  std::string fCouponBarcode;
};

}  // namespace promoe
