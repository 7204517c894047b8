#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/NameValueList.h"

namespace promoe {

// A non-monetary benefit on the document: loyalty points, coupon, message or raffle ticket.
// Copying copies every field, the attributes included.
class kPromoDocumentBenefit {
 public:
  std::string fId;
  std::string fType;
  std::string fCampaign;
  std::string fPromoDefinition;
  std::string fSalesPromo;  // "Promo" in the XML
  NameValueList fAttributes;
  std::string fSource;  // "PE" when this engine made the benefit
};

using kPromoDocumentBenefits = std::vector<std::unique_ptr<kPromoDocumentBenefit>>;

}  // namespace promoe
