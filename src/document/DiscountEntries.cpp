/*
 * Converts the entries below a `Discounts` element into discount objects, for document headers as
 * well as for lines and products. The caller chooses by form whether the price basis is read too,
 * and by aLoadPE whether the engine's own discounts are kept.
 */
#include "document/DiscountEntries.h"

#include <memory>
#include <string_view>

#include "document/kPromoUtil.h"

namespace promoe {

namespace {

using U = kPromoUtil;

// Compared as exact text: "pe" or an empty source counts as the host's and is kept.
constexpr std::string_view kEngineSource = "PE";

}  // namespace

void ReadDiscountEntries(pugi::xml_node aParent, bool aLoadPE, tkDiscountEntryForm aForm,
                         kPromoDocumentDiscountList& aDiscounts) {
  const bool lWithPriceBasis = aForm == tkDiscountEntryForm::def_WithPriceBasis;
  U::ForEachEntry(aParent.child("Discounts"), [&](pugi::xml_node aEntry) {
    // Tested before any amount is converted, so a bad amount in a dropped entry does not fail the
    // load.
    if (!aLoadPE && U::GetNodeValueAsString(aEntry, "Source") == kEngineSource) return;
    auto lDiscount = std::make_unique<kPromoDocumentDiscount>();
    lDiscount->fId = U::GetNodeValueAsString(aEntry, "Id");
    lDiscount->fCampaign = U::GetNodeValueAsString(aEntry, "Campaign");
    lDiscount->fSalesPromo = U::GetNodeValueAsString(aEntry, "Promo");
    lDiscount->fPromoDefinition = U::GetNodeValueAsString(aEntry, "PromoDefinition");
    lDiscount->fReasonCode = U::GetNodeValueAsString(aEntry, "ReasonCode");
    lDiscount->fDescription = U::GetNodeValueAsString(aEntry, "Description");
    lDiscount->fSource = U::GetNodeValueAsString(aEntry, "Source");
    // In the short form these elements are ignored even if sent, and the fields keep their initial
    // values.
    if (lWithPriceBasis) {
      lDiscount->fBasedOn = U::GetNodeValueAsString(aEntry, "BasedOn");
      lDiscount->fBasedOnSpecificPriceList = U::GetNodeValueAsString(aEntry, "BasedOnSpecificPriceList");
    }
    lDiscount->fAmount = U::GetNodeValueAsCurrency(aEntry, "Amount");
    lDiscount->fAmountBeforeDiscount = U::GetNodeValueAsCurrency(aEntry, "AmountBeforeDiscount");
    lDiscount->fPercentage = U::GetNodeValueAsCurrency(aEntry, "Percentage");
    if (lWithPriceBasis) lDiscount->fBasedOnSpecificPrice = U::GetNodeValueAsCurrency(aEntry, "BasedOnSpecificPrice");
    // Entries are appended one by one; if a later one throws, the earlier ones stay in aDiscounts.
    aDiscounts.push_back(std::move(lDiscount));
  });
}

}  // namespace promoe
