#include "document/PromoDocumentWriter.h"

#include <pugixml.hpp>
#include <unordered_map>
#include <vector>

#include "base/TraceText.h"
#include "document/DocumentLineMerge.h"
#include "document/kPromoUtil.h"

namespace promoe {

namespace {

using U = kPromoUtil;

class DocumentXmlWriter {
 public:
  DocumentXmlWriter(const kPromoDocument& aDocument, const DocumentOptions& aOptions)
      : fDocument(aDocument), fOptions(aOptions) {}

  std::string Write(bool aMergeLines) {
    pugi::xml_document lXml;
    pugi::xml_node lRoot = lXml.append_child("PromoDocument");
    WriteHeader(lRoot);
    WriteLines(lRoot, aMergeLines);
    WritePayments(lRoot);
    WriteBenefits(lRoot, fDocument.fBenefits);
    WritePromoChoices(lRoot);
    WriteItemChoices(lRoot);
    WriteTriggersInvolved(lRoot, aMergeLines);
    WritePromosApplied(lRoot);
    WriteBenefitsInvolved(lRoot, aMergeLines);
    return U::Serialize(lXml);
  }

 private:
  bool Tracing() const { return static_cast<bool>(fOptions.fLog); }
  template <class... T>
  void Trace(const T&... aParts) const {
    if (!Tracing()) return;
    std::string lText;
    AppendTraceParts(lText, aParts...);
    fOptions.fLog(fDocument.fId, lText);
  }

  void WriteHeader(pugi::xml_node aRoot) const {
    pugi::xml_node lHeader = U::AddNode(aRoot, "Header");
    U::AddStringNode(lHeader, "Id", fDocument.fId);
    U::AddStringNode(lHeader, "Store", fDocument.fStore);
    U::AddStringNode(lHeader, "Channel", fDocument.fChannel);
    U::AddStringNode(lHeader, "Language", fDocument.fLanguage);
    U::AddDateTimeNode(lHeader, "DateTime", fDocument.fDateTime);
    U::AddDateTimeNode(lHeader, "DeliveryDateTime", fDocument.fDeliveryDateTime);
    WriteCustomer(lHeader, "LoyaltyCustomer", fDocument.fLoyaltyCustomer);
    WriteCustomer(lHeader, "Customer", fDocument.fCustomer);
    WriteDiscounts(lHeader, fDocument.fDiscounts);
    pugi::xml_node lUsageItems = U::AddNode(lHeader, "UsageItemsToIgnore");
    for (const std::string& lId : fDocument.fUsageItemsToIgnore)
      U::AddStringNode(U::AddNode(lUsageItems, "UsageItemToIgnore"), "Id", lId);
    pugi::xml_node lPromosToIgnore = U::AddNode(lHeader, "PromosToIgnore");
    for (const auto& lIgnore : fDocument.fPromosToIgnore) {
      pugi::xml_node lEntry = U::AddNode(lPromosToIgnore, "PromoToIgnore");
      U::AddStringNode(lEntry, "PromoDefinition", lIgnore->fPromoDefinition);
      U::AddStringNode(lEntry, "Promotion", lIgnore->fPromotion);
    }
  }

  static void WriteCustomer(pugi::xml_node aHeader, const char* aName, const kPromoCustomer& aCustomer) {
    pugi::xml_node lNode = U::AddNode(aHeader, aName);
    U::AddStringNode(lNode, "Code", aCustomer.fCode);
    U::AddAttrsNode(lNode, aCustomer.fAttributes);
  }

  static void WriteDiscounts(pugi::xml_node aParent, const kPromoDocumentDiscountList& aDiscounts) {
    pugi::xml_node lDiscounts = U::AddNode(aParent, "Discounts");
    for (const auto& lDiscount : aDiscounts) {
      pugi::xml_node lNode = U::AddNode(lDiscounts, "Discount");
      U::AddStringNode(lNode, "Id", lDiscount->fId);
      U::AddStringNode(lNode, "RefLineId", lDiscount->fRefLineId);
      U::AddStringNode(lNode, "Campaign", lDiscount->fCampaign);
      U::AddStringNode(lNode, "Promo", lDiscount->fSalesPromo);
      U::AddStringNode(lNode, "PromoDefinition", lDiscount->fPromoDefinition);
      U::AddStringNode(lNode, "ReasonCode", lDiscount->fReasonCode);
      U::AddStringNode(lNode, "Description", lDiscount->fDescription);
      U::AddCurrencyNode(lNode, "Amount", lDiscount->fAmount);
      U::AddCurrencyNode(lNode, "AmountBeforeDiscount", lDiscount->fAmountBeforeDiscount);
      U::AddCurrencyNode(lNode, "Percentage", lDiscount->fPercentage);
      U::AddStringNode(lNode, "Source", lDiscount->fSource);
      U::AddStringNode(lNode, "BasedOn", lDiscount->fBasedOn);
      U::AddStringNode(lNode, "BasedOnSpecificPriceList", lDiscount->fBasedOnSpecificPriceList);
      U::AddCurrencyNode(lNode, "BasedOnSpecificPrice", lDiscount->fBasedOnSpecificPrice);
      U::AddStringNode(lNode, "UsageLimitRule", lDiscount->fUsageLimitRule);
      U::AddStringNode(lNode, "UsageLimitRuleCouponType", lDiscount->fUsageLimitRuleCouponType);
      // "Barcode" with a lower-case c here, unlike the element of the applied promotions: the host reads it so.
      U::AddStringNode(lNode, "UsageLimitRuleCouponBarcode", lDiscount->fUsageLimitRuleCouponBarCode);
    }
  }

  void WriteLines(pugi::xml_node aRoot, bool aMergeLines) const {
    kPromoDocumentLines lLines;
    if (aMergeLines) {
      lLines = GetMergedLinesByRefId(fDocument.fLines);
    } else {
      for (const kPromoDocumentLine* lLine : fDocument.fLines) {
        kPromoDocumentLine& lClone = lLines.Add(CloneDocumentLine(*lLine));
        if (lClone.fDiscounts.size() < 2) continue;
        if (Tracing()) Trace("LINE DISCOUNTS BEFORE MERGE \r\n", lClone.LogLineDiscounts());
        MergeLineDiscountsByPromoDefinition(lClone);
        if (Tracing()) Trace("LINE DISCOUNTS AFTER MERGE \r\n", lClone.LogLineDiscounts());
      }
    }
    pugi::xml_node lLinesNode = U::AddNode(aRoot, "Lines");
    for (const kPromoDocumentLine* lLine : lLines) {
      pugi::xml_node lNode = U::AddNode(lLinesNode, "Line");
      U::AddStringNode(lNode, "Id", lLine->fId);
      U::AddStringNode(lNode, "Type", lLine->Type());
      U::AddStringNode(lNode, "Code", lLine->fCode);
      U::AddAttrsNode(lNode, lLine->fAttributes);
      U::AddCurrencyNode(lNode, "Quantity", lLine->fQuantity);
      U::AddCurrencyNode(lNode, "UnitBasePrice", lLine->fUnitBasePrice);
      U::AddCurrencyNode(lNode, "UnitSpecialPrice", lLine->fUnitSpecialPrice);
      U::AddCurrencyNode(lNode, "NetAmount", lLine->fNetAmount);
      U::AddStringNode(lNode, "Source", lLine->fSource);
      pugi::xml_node lCodes = U::AddNode(lNode, "PromoDefinitionCodes");
      for (const std::string& lCode : lLine->fPromoDefinitionCodes) U::AddStringNode(lCodes, "PromoDefinitionCode", lCode);
      Trace("lLine.LoyaltyPoints.Count ", lLine->fLoyaltyPoints.size());
      pugi::xml_node lPoints = U::AddNode(lNode, "LoyaltyPoints");
      for (const auto& [lProgram, lAmount] : lLine->fLoyaltyPoints) {
        pugi::xml_node lEntry = U::AddNode(lPoints, "Program");
        U::AddStringNode(lEntry, "Code", lProgram);
        U::AddCurrencyNode(lEntry, "Points", lAmount);
      }
      WriteDiscounts(lNode, lLine->fDiscounts);
    }
  }

  void WritePayments(pugi::xml_node aRoot) const {
    pugi::xml_node lPayments = U::AddNode(aRoot, "Payments");
    for (const auto& lPayment : fDocument.fPayments) {
      pugi::xml_node lNode = U::AddNode(lPayments, "Payment");
      U::AddStringNode(lNode, "Id", lPayment->fId);
      U::AddStringNode(lNode, "Code", lPayment->fCode);
      U::AddCurrencyNode(lNode, "Amount", lPayment->fAmount);
      U::AddAttrsNode(lNode, lPayment->fAttributes);
    }
  }

  static void WriteBenefits(pugi::xml_node aParent, const kPromoDocumentBenefits& aBenefits) {
    pugi::xml_node lBenefits = U::AddNode(aParent, "Benefits");
    for (const auto& lBenefit : aBenefits) {
      pugi::xml_node lNode = U::AddNode(lBenefits, "Benefit");
      U::AddStringNode(lNode, "Id", lBenefit->fId);
      U::AddStringNode(lNode, "Type", lBenefit->fType);
      U::AddStringNode(lNode, "Campaign", lBenefit->fCampaign);
      U::AddStringNode(lNode, "Promo", lBenefit->fSalesPromo);
      U::AddStringNode(lNode, "PromoDefinition", lBenefit->fPromoDefinition);
      U::AddStringNode(lNode, "Source", lBenefit->fSource);
      U::AddAttrsNode(lNode, lBenefit->fAttributes);
    }
  }

  void WritePromoChoices(pugi::xml_node aRoot) const {
    pugi::xml_node lChoices = U::AddNode(aRoot, "PromoChoices");
    for (const auto& lChoice : fDocument.fPromoChoices) {
      pugi::xml_node lNode = U::AddNode(lChoices, "PromoChoice");
      U::AddStringNode(lNode, "Id", lChoice->fId);
      U::AddStringNode(lNode, "Source", lChoice->fSource);
      U::AddStringNode(lNode, "Campaign", lChoice->fCampaign);
      U::AddStringNode(lNode, "Promo", lChoice->fSalesPromo);
      U::AddStringNode(lNode, "PromoDefinition", lChoice->fPromoDefinition);
      U::AddCurrencyNode(lNode, "TotalDiscountAmount", lChoice->fTotalDiscountAmount);
      WriteDiscounts(lNode, lChoice->fDiscounts);
      WriteBenefits(lNode, lChoice->fBenefits);
    }
  }

  void WriteItemChoices(pugi::xml_node aRoot) const {
    pugi::xml_node lChoices = U::AddNode(aRoot, "ItemChoices");
    for (const auto& lChoice : fDocument.fItemChoices) {
      pugi::xml_node lNode = U::AddNode(lChoices, "ItemsToChoose");
      U::AddStringNode(lNode, "Id", lChoice->fId);
      U::AddStringNode(lNode, "Campaign", lChoice->fCampaign);
      U::AddStringNode(lNode, "Promo", lChoice->fSalesPromo);
      U::AddStringNode(lNode, "PromoDefinition", lChoice->fPromoDefinition);
      U::AddStringNode(lNode, "Type", lChoice->fType);
      U::AddStringNode(lNode, "ReasonCode", lChoice->fReasonCode);
      U::AddStringNode(lNode, "Description", lChoice->fDescription);
      U::AddCurrencyNode(lNode, "NrItems", lChoice->fNrItems);
      U::AddCurrencyNode(lNode, "Price", lChoice->fPrice);
      U::AddCurrencyNode(lNode, "Amount", lChoice->fAmount);
      U::AddCurrencyNode(lNode, "Percentage", lChoice->fPercentage);
      pugi::xml_node lItems = U::AddNode(lNode, "Items");
      for (const std::string& lCode : lChoice->fItems) U::AddStringNode(lItems, "Code", lCode);
    }
  }

  // The input line a written line id stands for once split units are merged back: the line's fRefId, or
  // its fId when it has none. An id that names no line of the document stands for its part before the
  // first "|".
  const std::string& BaseLineId(const std::string& aLineId) {
    if (fBaseLineIds.empty())
      for (const kPromoDocumentLine* lLine : fDocument.fLines)
        fBaseLineIds.try_emplace(lLine->fId, lLine->fRefId.empty() ? lLine->fId : lLine->fRefId);
    auto lFound = fBaseLineIds.find(aLineId);
    if (lFound == fBaseLineIds.end())
      lFound = fBaseLineIds.emplace(aLineId, aLineId.substr(0, aLineId.find('|'))).first;
    return lFound->second;
  }

  struct LineSums {
    std::string fLineId;
    Currency fQuantity;
    Currency fValue;
  };

  // Sums per base line id, in the order in which each was first met.
  template <class Entries, class QuantityOf, class ValueOf>
  std::vector<LineSums> MergeByBaseLine(const Entries& aEntries, QuantityOf aQuantityOf, ValueOf aValueOf) {
    std::vector<LineSums> lSums;
    std::unordered_map<std::string, size_t> lIndex;
    for (const auto& lEntry : aEntries) {
      const std::string& lBase = BaseLineId(lEntry->fLineId);
      const auto [lAt, lNew] = lIndex.try_emplace(lBase, lSums.size());
      if (lNew) lSums.push_back({lBase, {}, {}});
      lSums[lAt->second].fQuantity += aQuantityOf(*lEntry);
      lSums[lAt->second].fValue += aValueOf(*lEntry);
    }
    return lSums;
  }

  void WriteTriggersInvolved(pugi::xml_node aRoot, bool aMergeLines) {
    pugi::xml_node lInvolved = U::AddNode(aRoot, "TriggersInvolved");
    for (const auto& lPromo : fDocument.fPromoDefinitionTriggersInvolved) {
      pugi::xml_node lNode = U::AddNode(lInvolved, "Promotion");
      U::AddStringNode(lNode, "PromoDefinition", lPromo->fPromoDefinition);
      pugi::xml_node lTriggers = U::AddNode(lNode, "Triggers");
      const auto lWrite = [&](const std::string& aLineId, Currency aQuantity, Currency aValue) {
        pugi::xml_node lTrigger = U::AddNode(lTriggers, "Trigger");
        U::AddStringNode(lTrigger, "LineId", aLineId);
        U::AddCurrencyNode(lTrigger, "Quantity", aQuantity);
        U::AddCurrencyNode(lTrigger, "Value", aValue);
      };
      if (!aMergeLines) {
        for (const auto& lTrigger : lPromo->fTriggers) lWrite(lTrigger->fLineId, lTrigger->fQuantity, lTrigger->fValue);
        continue;
      }
      for (const LineSums& lSums : MergeByBaseLine(
               lPromo->fTriggers, [](const kPromoDocumentLineTriggerInvolved& e) { return e.fQuantity; },
               [](const kPromoDocumentLineTriggerInvolved& e) { return e.fValue; }))
        lWrite(lSums.fLineId, lSums.fQuantity, lSums.fValue);
    }
  }

  void WritePromosApplied(pugi::xml_node aRoot) const {
    pugi::xml_node lApplied = U::AddNode(aRoot, "PromosApplied");
    for (const auto& lPromo : fDocument.fPromoDefinitionApplied) {
      pugi::xml_node lNode = U::AddNode(lApplied, "Promotion");
      U::AddStringNode(lNode, "Source", lPromo->fSource);
      U::AddStringNode(lNode, "PromoDefinition", lPromo->fPromoDefinition);
      U::AddStringNode(lNode, "Order", std::to_string(lPromo->fOrder));
      U::AddCurrencyNode(lNode, "DiscountAmount", lPromo->fDiscountAmount);
      U::AddCurrencyNode(lNode, "AmountBeforeDiscount", lPromo->fAmountBeforeDiscount);
      U::AddStringNode(lNode, "UsageLimitRule", lPromo->fUsageLimitRule);
      U::AddStringNode(lNode, "UsageLimitRuleCouponType", lPromo->fUsageLimitRuleCouponType);
      U::AddStringNode(lNode, "UsageLimitRuleCouponBarCode", lPromo->fUsageLimitRuleCouponBarCode);
      U::AddCurrencyNode(lNode, "RemainingDiscountAmount", lPromo->fRemainingDiscountAmount);
      U::AddCurrencyNode(lNode, "RemainingAmountBeforeDiscount", lPromo->fRemainingAmountBeforeDiscount);
    }
  }

  void WriteBenefitsInvolved(pugi::xml_node aRoot, bool aMergeLines) {
    pugi::xml_node lInvolved = U::AddNode(aRoot, "BenefitsInvolved");
    for (const auto& lPromo : fDocument.fPromoDefinitionBenefitsInvolved) {
      pugi::xml_node lNode = U::AddNode(lInvolved, "Promotion");
      U::AddStringNode(lNode, "PromoDefinition", lPromo->fPromoDefinition);
      pugi::xml_node lLines = U::AddNode(lNode, "Lines");
      const auto lWrite = [&](const std::string& aLineId, Currency aQuantity) {
        pugi::xml_node lLine = U::AddNode(lLines, "Line");
        U::AddStringNode(lLine, "LineId", aLineId);
        U::AddCurrencyNode(lLine, "Quantity", aQuantity);
      };
      if (!aMergeLines) {
        for (const auto& lLine : lPromo->fLines) lWrite(lLine->fLineId, lLine->fQuantity);
        continue;
      }
      for (const LineSums& lSums : MergeByBaseLine(
               lPromo->fLines, [](const kPromoDocumentLineBenefitInvolved& e) { return e.fQuantity; },
               [](const kPromoDocumentLineBenefitInvolved&) { return Currency(); }))
        lWrite(lSums.fLineId, lSums.fQuantity);
    }
  }

  const kPromoDocument& fDocument;
  const DocumentOptions& fOptions;
  std::unordered_map<std::string, std::string> fBaseLineIds;  // filled on first use
};

}  // namespace

std::string SaveDocument(const kPromoDocument& aDocument, const DocumentOptions& aOptions) {
  DocumentXmlWriter lWriter(aDocument, aOptions);
  if (!aOptions.fEnableCartLineRowSplit) return lWriter.Write(false);
  const std::string lBeforeMerge = lWriter.Write(false);
  if (aOptions.fLog) aOptions.fLog(aDocument.fId, "Promo XML BEFORE MERGE\r\n" + lBeforeMerge);
  return lWriter.Write(true);
}

}  // namespace promoe
