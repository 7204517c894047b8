#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Currency.h"

namespace promoe {

// Free items the customer may still pick up, from the products listed in fItems.
class kPromoDocumentItemToChoose {
 public:
  std::string fId;
  std::string fType;
  std::string fCampaign;
  std::string fPromoDefinition;
  std::string fSalesPromo;  // "Promo" in the XML
  std::string fReasonCode;
  std::string fDescription;
  Currency fNrItems;
  Currency fPrice;
  Currency fAmount;
  Currency fPercentage;
  std::vector<std::string> fItems;  // product codes
};

using kPromoDocumentItemChoiceList = std::vector<std::unique_ptr<kPromoDocumentItemToChoose>>;

}  // namespace promoe
