#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Currency.h"
#include "base/NameValueList.h"
#include "document/TCumulativeData.h"
#include "document/kPromoDocumentDiscount.h"

namespace promoe {

// One line of the transaction: a sale line (type "product"), a coupon line (type "coupon") or any other
// line the host sends. Lines are not copied: each line object has its own fPEId; the writer clones them.
class kPromoDocumentLine {
 public:
  kPromoDocumentLine();
  kPromoDocumentLine(const kPromoDocumentLine&) = delete;
  kPromoDocumentLine& operator=(const kPromoDocumentLine&) = delete;

  // The type as the host sent it. Sale lines take part in triggers and benefits; the type compares
  // without regard to case, once, when it is set, since every candidate asks again.
  const std::string& Type() const { return fType; }
  void SetType(std::string aType);
  bool IsSaleLine() const { return fKind == Kind::Sale; }
  bool IsCouponLine() const { return fKind == Kind::Coupon; }

  // fNetAmount := quantity x price - the discounts held, as one formula rounded once; the price is the
  // special price when it is not 0, else the base price.
  void CalcNetAmount();

  // "Id [A1] Product [P1] Price [9] Qty [3] QtyToInvolve [0]"
  std::string ToString() const;
  // The line, then one line per discount, each ended by "\r\n".
  std::string LogLineDiscounts() const;

  std::string fPEId;          // engine-internal: a new GUID "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" per line object
  std::string fId;            // input identifier; after a row split the input identifier, "|" and the piece number
  std::string fRefId;         // input line this object comes from; set only when row split is on
  std::string fCode;          // product code; for coupon lines the coupon type code
  NameValueList fAttributes;  // a coupon line's bar code stands under "barcode"
  Currency fQuantity;
  Currency fUnitBasePrice;
  Currency fUnitSpecialPrice;  // 0 when none
  Currency fNetAmount;
  std::string fSource;
  kPromoDocumentDiscountList fDiscounts;
  std::vector<std::string> fPromoDefinitionCodes;        // promotions the input assigns to the line
  kPromoDocumentLineCumulativeData fCumulativeData;      // confirmed use per promotion
  kPromoDocumentLineCumulativeData fTempCumulativeData;  // tentative use during one analysis
  Currency fQuantityToInvolve;                           // working quantity of the cheapest-product grouping
  kPromoBenefitLineCumulativeData fBenefitCumulativeData;
  kPromoLineLoyaltyPointsData fLoyaltyPoints;

 private:
  enum class Kind : uint8_t { Other, Sale, Coupon };

  std::string fType;
  Kind fKind = Kind::Other;
};

}  // namespace promoe
