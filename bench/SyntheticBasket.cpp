/*
 * Builds the XML request text for a benchmark basket by streaming a fixed header, computed lines
 * and one payment. Quantity, price and product code depend on the line index alone, so equal
 * arguments give identical text. The total grows with the sale lines and becomes the payment
 * amount.
 */
#include "SyntheticBasket.h"

#include <cstdint>
#include <sstream>

#include "SyntheticCatalogue.h"

namespace promoe::bench {

std::string MakeSyntheticBasket(const std::string& aStore, int aLines, const SyntheticShape& aShape) {
  std::ostringstream lOut;
  lOut << "<PromoDocument><Header><Id>BENCH-" << aStore << "-" << aLines << "</Id><Store>" << aStore
       << "</Store><Channel>STORE</Channel><Language>en</Language><DateTime>2026-12-14T10:00:00.000</DateTime>"
          "<DeliveryDateTime>2026-12-14T10:00:00.000</DeliveryDateTime>"
          "<LoyaltyCustomer><Code>LC-BENCH</Code></LoyaltyCustomer><Customer><Code></Code></Customer></Header><Lines>";
  // From ten lines on, the last place goes to the coupon: 10 lines make 9 sale lines and a coupon
  // with Id 10, which is priced at 0 and so leaves the total unchanged.
  const int lSaleLines = aLines >= 10 ? aLines - 1 : aLines;
  int64_t lTotalCents = 0;
  for (int i = 0; i < lSaleLines; ++i) {
    const int lQuantity = 1 + i % 3;
    // Whole cents keep the sum exact. The two decimals are printed digit by digit to keep a
    // leading zero: i = 15 gives 149 + 555 = 704, written as 7.04.
    const int lPriceCents = 149 + (i * 37) % 1100;
    lTotalCents += lQuantity * lPriceCents;
    lOut << "<Line><Id>" << i + 1 << "</Id><Type>product</Type><Code>" << SyntheticProductCode(i, aShape) << "</Code>"
         << "<Attrs><Attr Name=\"Description\" Value=\"Bench article " << i + 1 << "\"/></Attrs><Quantity>" << lQuantity
         << "</Quantity><UnitBasePrice>" << lPriceCents / 100 << "." << lPriceCents % 100 / 10 << lPriceCents % 10
         << "</UnitBasePrice><UnitSpecialPrice>0</UnitSpecialPrice><NetAmount>0</NetAmount>"
         << "<Source>POS</Source></Line>";
  }
  if (lSaleLines < aLines)
    lOut << "<Line><Id>" << aLines << "</Id><Type>coupon</Type><Code>" << kSyntheticCouponType << "</Code>"
         << "<Attrs><Attr Name=\"barcode\" Value=\"2900000000017\"/></Attrs><Quantity>1</Quantity>"
            "<UnitBasePrice>0</UnitBasePrice><UnitSpecialPrice>0</UnitSpecialPrice><NetAmount>0</NetAmount>"
            "<Source>POS</Source></Line>";
  lOut << "</Lines><Payments><Payment><Id>1</Id><Code>" << kSyntheticTender << "</Code><Amount>" << lTotalCents / 100
       << "." << lTotalCents % 100 / 10 << lTotalCents % 10
       << "</Amount></Payment></Payments><Benefits/></PromoDocument>";
  return lOut.str();
}

std::string MakeApplyPromoInput(const std::string& aStore, int aLines, const SyntheticShape& aShape) {
  return "<ApplyPromo>" + MakeSyntheticBasket(aStore, aLines, aShape) + "</ApplyPromo>";
}

}  // namespace promoe::bench
