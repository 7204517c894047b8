/*
 * Turns an evaluated document into its XML answer, either as a string or straight into a sink.
 * Both entry points create one short-lived writer over the document, which emits the sections from
 * the header to the benefits involved in a fixed order. Row split decides between two shapes:
 * without it the lines go out one by one, with it split units are folded back under their input
 * line, both in the lines and in the trigger and benefit sections. The id map those last two
 * sections need for the folding is kept in the writer and shared between them.
 */
#include "document/PromoDocumentWriter.h"

#include <unordered_map>
#include <vector>

#include "base/TraceText.h"
#include "document/DocumentLineMerge.h"
#include "document/kPromoUtil.h"

namespace promoe {

namespace {

using U = kPromoUtil;

// Holds references to the document and the options, so both must outlive it. The lines must not
// change between calls either, because fBaseLineIds remembers their ids from the first merged
// section on.
class DocumentXmlWriter {
 public:
  DocumentXmlWriter(const kPromoDocument& aDocument, const DocumentOptions& aOptions)
      : fDocument(aDocument), fOptions(aOptions) {}

  std::string Write(bool aMergeLines) {
    // A selling thread's answers are of much the same length from one call to the next: room for the last
    // one spares growing the text step by step.
    thread_local size_t tLastLength = 0;
    // After a text of 4000 characters the next one on this thread starts with room for 5000; the
    // first starts with 0. A text written only for the trace counts as the last one too.
    XmlTextWriter lXml(tLastLength + tLastLength / 4);
    Write(lXml, aMergeLines);
    std::string lText = lXml.Finish();
    tLastLength = lText.size();
    return lText;
  }

  // The order of these calls is the order of the elements in the text, and each section is filled
  // to its end before the next is added. Only the lines, the triggers and the benefits involved
  // depend on aMergeLines. They must all get the same value, or the involved sections would name
  // line ids that differ from those written under Lines.
  void Write(XmlTextWriter& aXml, bool aMergeLines) {
    const XmlElement lRoot = aXml.Document().Add("PromoDocument");
    WriteHeader(lRoot);
    WriteLines(lRoot, aMergeLines);
    WritePayments(lRoot);
    WriteBenefits(lRoot, fDocument.fBenefits);
    WritePromoChoices(lRoot);
    WriteItemChoices(lRoot);
    WriteTriggersInvolved(lRoot, aMergeLines);
    WritePromosApplied(lRoot);
    WriteBenefitsInvolved(lRoot, aMergeLines);
  }

 private:
  bool Tracing() const { return static_cast<bool>(fOptions.fLog); }
  // Joins the parts and logs them under the document's id only when a log is set. The caller
  // evaluates the arguments before that test, so a costly argument needs its own Tracing() check
  // around the call.
  template <class... T>
  void Trace(const T&... aParts) const {
    if (!Tracing()) return;
    std::string lText;
    AppendTraceParts(lText, aParts...);
    fOptions.fLog(fDocument.fId, lText);
  }

  void WriteHeader(XmlElement aRoot) const {
    XmlElement lHeader = aRoot.Add("Header");
    lHeader.AddText("Id", fDocument.fId);
    lHeader.AddText("Store", fDocument.fStore);
    lHeader.AddText("Channel", fDocument.fChannel);
    lHeader.AddText("Language", fDocument.fLanguage);
    U::AddDateTimeNode(lHeader, "DateTime", fDocument.fDateTime);
    U::AddDateTimeNode(lHeader, "DeliveryDateTime", fDocument.fDeliveryDateTime);
    WriteCustomer(lHeader, "LoyaltyCustomer", fDocument.fLoyaltyCustomer);
    WriteCustomer(lHeader, "Customer", fDocument.fCustomer);
    WriteDiscounts(lHeader, fDocument.fDiscounts);
    XmlElement lUsageItems = lHeader.Add("UsageItemsToIgnore");
    for (const std::string& lId : fDocument.fUsageItemsToIgnore)
      lUsageItems.Add("UsageItemToIgnore").AddText("Id", lId);
    XmlElement lPromosToIgnore = lHeader.Add("PromosToIgnore");
    for (const auto& lIgnore : fDocument.fPromosToIgnore) {
      XmlElement lEntry = lPromosToIgnore.Add("PromoToIgnore");
      lEntry.AddText("PromoDefinition", lIgnore->fPromoDefinition);
      lEntry.AddText("Promotion", lIgnore->fPromotion);
    }
  }

  static void WriteCustomer(XmlElement aHeader, const char* aName, const kPromoCustomer& aCustomer) {
    XmlElement lNode = aHeader.Add(aName);
    lNode.AddText("Code", aCustomer.fCode);
    U::AddAttrsNode(lNode, aCustomer.fAttributes);
  }

  // Shared by the header, the lines and the promo choices: a field added or moved here changes the
  // text in all three places.
  static void WriteDiscounts(XmlElement aParent, const kPromoDocumentDiscountList& aDiscounts) {
    XmlElement lDiscounts = aParent.Add("Discounts");
    for (const auto& lDiscount : aDiscounts) {
      XmlElement lNode = lDiscounts.Add("Discount");
      lNode.AddText("Id", lDiscount->fId);
      lNode.AddText("RefLineId", lDiscount->fRefLineId);
      lNode.AddText("Campaign", lDiscount->fCampaign);
      lNode.AddText("Promo", lDiscount->fSalesPromo);
      lNode.AddText("PromoDefinition", lDiscount->fPromoDefinition);
      lNode.AddText("ReasonCode", lDiscount->fReasonCode);
      lNode.AddText("Description", lDiscount->fDescription);
      lNode.AddCurrency("Amount", lDiscount->fAmount);
      lNode.AddCurrency("AmountBeforeDiscount", lDiscount->fAmountBeforeDiscount);
      lNode.AddCurrency("Percentage", lDiscount->fPercentage);
      lNode.AddText("Source", lDiscount->fSource);
      lNode.AddText("BasedOn", lDiscount->fBasedOn);
      lNode.AddText("BasedOnSpecificPriceList", lDiscount->fBasedOnSpecificPriceList);
      lNode.AddCurrency("BasedOnSpecificPrice", lDiscount->fBasedOnSpecificPrice);
      lNode.AddText("UsageLimitRule", lDiscount->fUsageLimitRule);
      lNode.AddText("UsageLimitRuleCouponType", lDiscount->fUsageLimitRuleCouponType);
      // "Barcode" with a lower-case c here, unlike the element of the applied promotions: the host reads it so.
      lNode.AddText("UsageLimitRuleCouponBarcode", lDiscount->fUsageLimitRuleCouponBarCode);
    }
  }

  // Works in two passes: the first collects pointers to the lines to write, the second writes them
  // all alike, whether they point into the document or into lMerged.
  void WriteLines(XmlElement aRoot, bool aMergeLines) const {
    // Every merge is traced before the first line is written. Only a line whose discounts merge is
    // copied; the others are written as they stand.
    kPromoDocumentLines lMerged;
    std::vector<const kPromoDocumentLine*> lLines;
    if (aMergeLines) {
      // lMerged owns the folded lines and lLines only points to them, so lMerged has to live until
      // the last line is written.
      lMerged = GetMergedLinesByRefId(fDocument.fLines);
      lLines.assign(lMerged.begin(), lMerged.end());
    } else {
      lLines.reserve(fDocument.fLines.Count());
      for (const kPromoDocumentLine* lLine : fDocument.fLines) {
        // With no discount or just one there is nothing to merge, so the document's own line is
        // used. From two on the count alone decides, and the line is cloned even when the
        // discounts belong to different promotions.
        if (lLine->fDiscounts.size() < 2) {
          lLines.push_back(lLine);
          continue;
        }
        // The merge changes the line it is given, hence the clone. Its address is kept in lLines,
        // so it must stay valid while later clones are added to lMerged.
        kPromoDocumentLine& lClone = lMerged.Add(CloneDocumentLine(*lLine));
        // Without this check LogLineDiscounts would run for each cloned line even when no log is
        // set.
        if (Tracing()) Trace("LINE DISCOUNTS BEFORE MERGE \r\n", lClone.LogLineDiscounts());
        MergeLineDiscountsByPromoDefinition(lClone);
        if (Tracing()) Trace("LINE DISCOUNTS AFTER MERGE \r\n", lClone.LogLineDiscounts());
        lLines.push_back(&lClone);
      }
    }
    XmlElement lLinesNode = aRoot.Add("Lines");
    for (const kPromoDocumentLine* lLine : lLines) {
      XmlElement lNode = lLinesNode.Add("Line");
      lNode.AddText("Id", lLine->fId);
      lNode.AddText("Type", lLine->Type());
      lNode.AddText("Code", lLine->fCode);
      U::AddAttrsNode(lNode, lLine->fAttributes);
      lNode.AddCurrency("Quantity", lLine->fQuantity);
      lNode.AddCurrency("UnitBasePrice", lLine->fUnitBasePrice);
      lNode.AddCurrency("UnitSpecialPrice", lLine->fUnitSpecialPrice);
      lNode.AddCurrency("NetAmount", lLine->fNetAmount);
      lNode.AddText("Source", lLine->fSource);
      XmlElement lCodes = lNode.Add("PromoDefinitionCodes");
      for (const std::string& lCode : lLine->fPromoDefinitionCodes) lCodes.AddText("PromoDefinitionCode", lCode);
      Trace("lLine.LoyaltyPoints.Count ", lLine->fLoyaltyPoints.size());
      XmlElement lPoints = lNode.Add("LoyaltyPoints");
      for (const auto& [lProgram, lAmount] : lLine->fLoyaltyPoints) {
        XmlElement lEntry = lPoints.Add("Program");
        lEntry.AddText("Code", lProgram);
        lEntry.AddCurrency("Points", lAmount);
      }
      WriteDiscounts(lNode, lLine->fDiscounts);
    }
  }

  void WritePayments(XmlElement aRoot) const {
    XmlElement lPayments = aRoot.Add("Payments");
    for (const auto& lPayment : fDocument.fPayments) {
      XmlElement lNode = lPayments.Add("Payment");
      lNode.AddText("Id", lPayment->fId);
      lNode.AddText("Code", lPayment->fCode);
      lNode.AddCurrency("Amount", lPayment->fAmount);
      U::AddAttrsNode(lNode, lPayment->fAttributes);
    }
  }

  static void WriteBenefits(XmlElement aParent, const kPromoDocumentBenefits& aBenefits) {
    XmlElement lBenefits = aParent.Add("Benefits");
    for (const auto& lBenefit : aBenefits) {
      XmlElement lNode = lBenefits.Add("Benefit");
      lNode.AddText("Id", lBenefit->fId);
      lNode.AddText("Type", lBenefit->fType);
      lNode.AddText("Campaign", lBenefit->fCampaign);
      lNode.AddText("Promo", lBenefit->fSalesPromo);
      lNode.AddText("PromoDefinition", lBenefit->fPromoDefinition);
      lNode.AddText("Source", lBenefit->fSource);
      U::AddAttrsNode(lNode, lBenefit->fAttributes);
    }
  }

  // The discounts of a choice are written as they stand, without the merge per promotion that the
  // lines get.
  void WritePromoChoices(XmlElement aRoot) const {
    XmlElement lChoices = aRoot.Add("PromoChoices");
    for (const auto& lChoice : fDocument.fPromoChoices) {
      XmlElement lNode = lChoices.Add("PromoChoice");
      lNode.AddText("Id", lChoice->fId);
      lNode.AddText("Source", lChoice->fSource);
      lNode.AddText("Campaign", lChoice->fCampaign);
      lNode.AddText("Promo", lChoice->fSalesPromo);
      lNode.AddText("PromoDefinition", lChoice->fPromoDefinition);
      lNode.AddCurrency("TotalDiscountAmount", lChoice->fTotalDiscountAmount);
      WriteDiscounts(lNode, lChoice->fDiscounts);
      WriteBenefits(lNode, lChoice->fBenefits);
    }
  }

  void WriteItemChoices(XmlElement aRoot) const {
    XmlElement lChoices = aRoot.Add("ItemChoices");
    for (const auto& lChoice : fDocument.fItemChoices) {
      XmlElement lNode = lChoices.Add("ItemsToChoose");
      lNode.AddText("Id", lChoice->fId);
      lNode.AddText("Campaign", lChoice->fCampaign);
      lNode.AddText("Promo", lChoice->fSalesPromo);
      lNode.AddText("PromoDefinition", lChoice->fPromoDefinition);
      lNode.AddText("Type", lChoice->fType);
      lNode.AddText("ReasonCode", lChoice->fReasonCode);
      lNode.AddText("Description", lChoice->fDescription);
      lNode.AddCurrency("NrItems", lChoice->fNrItems);
      lNode.AddCurrency("Price", lChoice->fPrice);
      lNode.AddCurrency("Amount", lChoice->fAmount);
      lNode.AddCurrency("Percentage", lChoice->fPercentage);
      XmlElement lItems = lNode.Add("Items");
      for (const std::string& lCode : lChoice->fItems) lItems.AddText("Code", lCode);
    }
  }

  // The input line a written line id stands for once split units are merged back: the line's fRefId, or
  // its fId when it has none. An id that names no line of the document stands for its part before the
  // first "|".
  const std::string& BaseLineId(const std::string& aLineId) {
    // Fills the map in one pass over the lines on first use, so later calls need no search through
    // them. If two lines shared an id, try_emplace would keep the first. A line "5|2" with fRefId
    // "5" maps to "5", but the same line with an empty fRefId maps to the full "5|2".
    if (fBaseLineIds.empty())
      for (const kPromoDocumentLine* lLine : fDocument.fLines)
        fBaseLineIds.try_emplace(lLine->fId, lLine->fRefId.empty() ? lLine->fId : lLine->fRefId);
    auto lFound = fBaseLineIds.find(aLineId);
    // An unknown "7|3" gives "7". An unknown "7" gives "7" as well, because find returns npos and
    // substr then takes the whole text. The result is stored, so each such id is cut only once.
    if (lFound == fBaseLineIds.end())
      lFound = fBaseLineIds.emplace(aLineId, aLineId.substr(0, aLineId.find('|'))).first;
    // The reference stays valid while further ids are added, since an unordered_map does not move
    // its elements when it rehashes.
    return lFound->second;
  }

  // Running totals of one base line. For benefits only the quantity is used and fValue stays at
  // its starting value.
  struct LineSums {
    std::string fLineId;
    Currency fQuantity;
    Currency fValue;
  };

  // Sums per base line id, in the order in which each was first met.
  template <class Entries, class QuantityOf, class ValueOf>
  std::vector<LineSums> MergeByBaseLine(const Entries& aEntries, QuantityOf aQuantityOf, ValueOf aValueOf) {
    // Suppose "1|1" and "1|2" stand for line "1". Entries "1|1" with quantity 1 and value 4.00,
    // "2" with 1 and 3.00, and "1|2" with 1 and 4.50 then give "1" with 2 and 8.50, followed by
    // "2" with 1 and 3.00.
    std::vector<LineSums> lSums;
    std::unordered_map<std::string, size_t> lIndex;
    for (const auto& lEntry : aEntries) {
      const std::string& lBase = BaseLineId(lEntry->fLineId);
      // lSums.size() is the position the next sum will get, so a new base id must be followed by
      // its push_back before anything else is added. Positions are kept rather than pointers
      // because lSums may reallocate as it grows.
      const auto [lAt, lNew] = lIndex.try_emplace(lBase, lSums.size());
      if (lNew) lSums.push_back({lBase, {}, {}});
      lSums[lAt->second].fQuantity += aQuantityOf(*lEntry);
      lSums[lAt->second].fValue += aValueOf(*lEntry);
    }
    return lSums;
  }

  // Sums are taken within one promotion, so a line that triggers two promotions appears under
  // both. Unmerged, each trigger entry gets its own element, even when several name the same line.
  void WriteTriggersInvolved(XmlElement aRoot, bool aMergeLines) {
    XmlElement lInvolved = aRoot.Add("TriggersInvolved");
    for (const auto& lPromo : fDocument.fPromoDefinitionTriggersInvolved) {
      XmlElement lNode = lInvolved.Add("Promotion");
      lNode.AddText("PromoDefinition", lPromo->fPromoDefinition);
      XmlElement lTriggers = lNode.Add("Triggers");
      const auto lWrite = [&](const std::string& aLineId, Currency aQuantity, Currency aValue) {
        XmlElement lTrigger = lTriggers.Add("Trigger");
        lTrigger.AddText("LineId", aLineId);
        lTrigger.AddCurrency("Quantity", aQuantity);
        lTrigger.AddCurrency("Value", aValue);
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

  // Needs no merge flag, as nothing written here names a line.
  void WritePromosApplied(XmlElement aRoot) const {
    XmlElement lApplied = aRoot.Add("PromosApplied");
    for (const auto& lPromo : fDocument.fPromoDefinitionApplied) {
      XmlElement lNode = lApplied.Add("Promotion");
      lNode.AddText("Source", lPromo->fSource);
      lNode.AddText("PromoDefinition", lPromo->fPromoDefinition);
      lNode.AddText("Order", std::to_string(lPromo->fOrder));
      lNode.AddCurrency("DiscountAmount", lPromo->fDiscountAmount);
      lNode.AddCurrency("AmountBeforeDiscount", lPromo->fAmountBeforeDiscount);
      lNode.AddText("UsageLimitRule", lPromo->fUsageLimitRule);
      lNode.AddText("UsageLimitRuleCouponType", lPromo->fUsageLimitRuleCouponType);
      lNode.AddText("UsageLimitRuleCouponBarCode", lPromo->fUsageLimitRuleCouponBarCode);
      lNode.AddCurrency("RemainingDiscountAmount", lPromo->fRemainingDiscountAmount);
      lNode.AddCurrency("RemainingAmountBeforeDiscount", lPromo->fRemainingAmountBeforeDiscount);
    }
  }

  // Follows the same scheme as the triggers, but only a quantity is written per line. The second
  // lambda returns an empty Currency merely so that MergeByBaseLine can serve both sections.
  void WriteBenefitsInvolved(XmlElement aRoot, bool aMergeLines) {
    XmlElement lInvolved = aRoot.Add("BenefitsInvolved");
    for (const auto& lPromo : fDocument.fPromoDefinitionBenefitsInvolved) {
      XmlElement lNode = lInvolved.Add("Promotion");
      lNode.AddText("PromoDefinition", lPromo->fPromoDefinition);
      XmlElement lLines = lNode.Add("Lines");
      const auto lWrite = [&](const std::string& aLineId, Currency aQuantity) {
        XmlElement lLine = lLines.Add("Line");
        lLine.AddText("LineId", aLineId);
        lLine.AddCurrency("Quantity", aQuantity);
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

// With row split and a log set, the whole document is written twice by the same writer. The
// messages about merged line discounts reach the log before the "BEFORE MERGE" text, because
// Write(false) has to finish before that text can be logged.
std::string SaveDocument(const kPromoDocument& aDocument, const DocumentOptions& aOptions) {
  DocumentXmlWriter lWriter(aDocument, aOptions);
  if (!aOptions.fEnableCartLineRowSplit) return lWriter.Write(false);
  // The answer before its split units are merged back is written only for the trace.
  if (aOptions.fLog) aOptions.fLog(aDocument.fId, "Promo XML BEFORE MERGE\r\n" + lWriter.Write(false));
  return lWriter.Write(true);
}

// aAnswer receives text while later sections are still to come, so a failure part-way can leave it
// with an incomplete document, whereas the string overload then returns nothing. The text for the
// trace is built as a separate string and does not go to aAnswer.
void SaveDocument(const kPromoDocument& aDocument, const DocumentOptions& aOptions, TextSink& aAnswer) {
  DocumentXmlWriter lWriter(aDocument, aOptions);
  if (aOptions.fEnableCartLineRowSplit && aOptions.fLog)
    aOptions.fLog(aDocument.fId, "Promo XML BEFORE MERGE\r\n" + lWriter.Write(false));
  XmlTextWriter lXml(aAnswer);
  lWriter.Write(lXml, aOptions.fEnableCartLineRowSplit);
  // Completes the text, so it has to come after the last section.
  lXml.Finish();
}

}  // namespace promoe
