/*
 * Builds a kPromoDocument from a `PromoDocument` element, reading the header, lines, payments,
 * benefits, choices and applied promotions in turn. Lines first go into a temporary list, where
 * they may be split into units, are checked for unique Ids and may be sorted, and only then move
 * into the document. Net amounts are recomputed at the very end, so until then a line still holds
 * the amount the host sent. Both LoadDocument overloads end in ReadDocument and differ only in
 * whether the original text is at hand for the trace.
 */
#include "document/PromoDocumentReader.h"

#include <algorithm>
#include <cmath>
#include <pugixml.hpp>
#include <stdexcept>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "document/DiscountEntries.h"
#include "document/kPromoUtil.h"

namespace promoe {

namespace {

using U = kPromoUtil;

// Marks entries made by the engine. Benefits with this source are dropped only when aLoadPE is
// false; choices and applied promotions with it are dropped regardless of the flag.
constexpr std::string_view kEngineSource = "PE";

// A line as read, with the unit net amount of its input entry (net amount / quantity as the host sent
// them), which orders the lines when pre-order is on.
struct ReadLine {
  // Owned here until ReadDocument moves it into the document; the entry is an empty shell
  // afterwards.
  std::unique_ptr<kPromoDocumentLine> fLine;
  // Kept beside the line because the split sets the quantity to 1 and CalcNetAmount later replaces
  // the net amount, after which it could not be worked out again.
  long double fUnitNetAmount;
};

// The customer element itself must be present, or GetRequiredNode throws.
void ReadCustomer(pugi::xml_node aHeader, const char* aName, kPromoCustomer& aCustomer) {
  const pugi::xml_node lNode = U::GetRequiredNode(aHeader, aName);
  aCustomer.fCode = U::GetNodeValueAsString(lNode, "Code");
  U::ReadAttrs(lNode, aCustomer.fAttributes);
}

void ReadHeader(pugi::xml_node aRoot, bool aLoadPE, kPromoDocument& aDocument) {
  const pugi::xml_node lHeader = U::GetRequiredNode(aRoot, "Header");
  aDocument.fId = U::GetNodeValueAsString(lHeader, "Id");
  aDocument.fStore = U::GetNodeValueAsString(lHeader, "Store");
  aDocument.fChannel = U::GetNodeValueAsString(lHeader, "Channel");
  aDocument.fDateTime = U::GetNodeValueAsDateTime(lHeader, "DateTime");
  // Zero stands for "no date", so a missing element becomes the current time. The two dates are
  // filled by separate calls to Now and may differ slightly when both are missing.
  if (aDocument.fDateTime.Value() == 0) aDocument.fDateTime = DateTime::Now();
  aDocument.fDeliveryDateTime = U::GetNodeValueAsDateTime(lHeader, "DeliveryDateTime");
  if (aDocument.fDeliveryDateTime.Value() == 0) aDocument.fDeliveryDateTime = DateTime::Now();
  ReadCustomer(lHeader, "LoyaltyCustomer", aDocument.fLoyaltyCustomer);
  ReadCustomer(lHeader, "Customer", aDocument.fCustomer);
  aDocument.fLanguage = U::GetNodeValueAsString(lHeader, "Language");
  ReadDiscountEntries(lHeader, aLoadPE, tkDiscountEntryForm::def_WithPriceBasis, aDocument.fDiscounts);
  // This list and the next are optional: a missing element gives no entries, unlike the two
  // customers above.
  U::ForEachEntry(lHeader.child("UsageItemsToIgnore"), [&](pugi::xml_node aEntry) {
    aDocument.fUsageItemsToIgnore.push_back(U::GetNodeValueAsString(aEntry, "Id"));
  });
  U::ForEachEntry(lHeader.child("PromosToIgnore"), [&](pugi::xml_node aEntry) {
    auto lIgnore = std::make_unique<kPromoToIgnore>();
    lIgnore->fPromoDefinition = U::GetNodeValueAsString(aEntry, "PromoDefinition");
    lIgnore->fPromotion = U::GetNodeValueAsString(aEntry, "Promotion");
    // An entry that names neither a definition nor a promotion would identify nothing, so it is
    // not stored.
    if (!lIgnore->fPromoDefinition.empty() || !lIgnore->fPromotion.empty())
      aDocument.fPromosToIgnore.push_back(std::move(lIgnore));
  });
}

// Makes a new, independent line on each call. ReadLines relies on this and calls it again for the
// same entry to get one line per unit, each with its own attributes and discounts.
std::unique_ptr<kPromoDocumentLine> ReadLineEntry(pugi::xml_node aEntry, bool aLoadPE) {
  auto lLine = std::make_unique<kPromoDocumentLine>();
  lLine->fId = U::GetNodeValueAsString(aEntry, "Id");
  lLine->SetType(U::GetNodeValueAsString(aEntry, "Type"));
  lLine->fCode = U::GetNodeValueAsString(aEntry, "Code");
  lLine->fQuantity = U::GetNodeValueAsCurrency(aEntry, "Quantity");
  lLine->fUnitBasePrice = U::GetNodeValueAsCurrency(aEntry, "UnitBasePrice");
  lLine->fUnitSpecialPrice = U::GetNodeValueAsCurrency(aEntry, "UnitSpecialPrice");
  // The amount sent matters only for the sort key and is replaced by CalcNetAmount at the end of
  // the load.
  lLine->fNetAmount = U::GetNodeValueAsCurrency(aEntry, "NetAmount");
  lLine->fSource = U::GetNodeValueAsString(aEntry, "Source");
  U::ReadAttrs(aEntry, lLine->fAttributes);
  // Each code is the text of the entry itself, not of a child element.
  U::ForEachEntry(aEntry.child("PromoDefinitionCodes"),
                  [&](pugi::xml_node aCode) { lLine->fPromoDefinitionCodes.push_back(U::GetNodeText(aCode)); });
  ReadDiscountEntries(aEntry, aLoadPE, tkDiscountEntryForm::def_WithPriceBasis, lLine->fDiscounts);
  return lLine;
}

// Piece k of n takes the per-unit share rounded to the cent; the last piece takes the rest, so the pieces
// add up to the amount of the input line.
Currency SplitShare(Currency aAmount, int64_t aPiece, int64_t aPieces) {
  // For 10.00 in 3 pieces the unit is 3.33, and pieces 1 and 2 return it.
  const Currency lUnit = RoundToCents(Currency::FromFormula(aAmount.AsLongDouble() / aPieces));
  if (aPiece < aPieces) return lUnit;
  // The last piece takes what the others left: 10.00 - 2 * 3.33 = 3.34, so the cent lost in
  // rounding is not missing from the total. With one piece nothing is subtracted and the full
  // amount returns.
  return aAmount - Currency::FromFormula(static_cast<long double>(aPieces - 1) * lUnit.AsLongDouble());
}

long double UnitNetAmount(const kPromoDocumentLine& aLine) {
  // Avoids a division by zero; such a line sorts as if its unit amount were 0.
  if (aLine.fQuantity.IsZero()) return 0;
  return aLine.fNetAmount.AsLongDouble() / aLine.fQuantity.AsLongDouble();
}

void ReadLines(pugi::xml_node aRoot, bool aLoadPE, const DocumentOptions& aOptions, std::vector<ReadLine>& aLines) {
  U::ForEachEntry(U::GetRequiredNode(aRoot, "Lines"), [&](pugi::xml_node aEntry) {
    auto lLine = ReadLineEntry(aEntry, aLoadPE);
    // Taken before the split, from the quantity and net amount as sent.
    const long double lUnitNetAmount = UnitNetAmount(*lLine);
    // With the split off, a line passes through whole, the line limit is not applied and fRefId is
    // not set here.
    if (!aOptions.fEnableCartLineRowSplit) {
      aLines.push_back({std::move(lLine), lUnitNetAmount});
      return;
    }
    // Copied because lLine is moved away in the first round of the loop below, while the count is
    // still needed.
    const Currency lQuantity = lLine->fQuantity;
    // Only whole quantities above 1 are split. 3 becomes three lines; 2.5 leaves a remainder and
    // stays one line, as do 1, 0 and negative quantities.
    const bool lSplit = lQuantity > Currency::FromInt(1) && lQuantity.Units() % Currency::kScale == 0;
    // A line that is not split counts as one piece, so it uses up the limit too. With a limit of
    // 10,000 and 9,998 lines present, a quantity of 2 still fits and 3 is refused. Comparing with
    // the room left, instead of adding to the line count, keeps a huge quantity from overflowing
    // the sum.
    const int64_t lPieces = lSplit ? lQuantity.Trunc() : 1;
    // Checked before any piece is made: one basket line of a huge quantity must not exhaust memory.
    if (lPieces > aOptions.fCartLineRowSplitMaxLines - static_cast<int64_t>(aLines.size())) {
      throw std::runtime_error("Error in processing node Quantity of line [" + lLine->fId + "] for the row split: [" +
                               lQuantity.ToString() + "] units would make the document more than " +
                               std::to_string(aOptions.fCartLineRowSplitMaxLines) +
                               " lines (CartLineRowSplitMaxLines).\r\n");
    }
    if (!lSplit) {
      // Gives unsplit lines the same reference as split ones, so that GetMergedLinesByRefId can
      // group by fRefId throughout.
      lLine->fRefId = lLine->fId;
      aLines.push_back({std::move(lLine), lUnitNetAmount});
      return;
    }
    for (int64_t k = 1; k <= lPieces; ++k) {
      // The first piece reuses the line already read; the others are read again from the entry, so
      // each starts with the full discount amounts that SplitShare divides.
      auto lPiece = k == 1 ? std::move(lLine) : ReadLineEntry(aEntry, aLoadPE);
      // Must come before the suffix is added: line "A" of quantity 3 becomes "A|1", "A|2" and
      // "A|3", all with fRefId "A", which is what lets the writer merge them again.
      lPiece->fRefId = lPiece->fId;
      lPiece->fId += "|" + std::to_string(k);
      // The piece still carries the net amount of the whole line at this point; CalcNetAmount
      // corrects that once the document is complete.
      lPiece->fQuantity = Currency::FromInt(1);
      for (auto& lDiscount : lPiece->fDiscounts) {
        // Only the two amounts are shared out. The percentage and the specific price are not
        // totals over the quantity, so each piece keeps them unchanged.
        lDiscount->fAmount = SplitShare(lDiscount->fAmount, k, lPieces);
        lDiscount->fAmountBeforeDiscount = SplitShare(lDiscount->fAmountBeforeDiscount, k, lPieces);
      }
      // All pieces get the same sort key, so the stable sort leaves them next to each other and in
      // order.
      aLines.push_back({std::move(lPiece), lUnitNetAmount});
    }
  });
}

// The engine tells lines apart by their Id (the lines a promotion counts once, the lines of the
// answer's triggers and benefits): two lines of one Id would be evaluated as one, and the answer could
// not say which of them a promotion took.
void RequireUniqueLineIds(const std::vector<ReadLine>& aLines) {
  // Holds views into the Ids of the lines, which must not change while the set is in use. As
  // pieces are checked too, a host line "A|1" clashes with the first piece of a split line "A".
  std::unordered_set<std::string_view> lIds;
  for (const ReadLine& lLine : aLines)
    if (!lIds.insert(lLine.fLine->fId).second)
      throw std::runtime_error("Error in processing node Id of line [" + lLine.fLine->fId +
                               "]: another line of the document has the same Id.\r\n");
}

// Highest unit net amount first, compared to three decimals; lines of equal amount keep document order.
// A line of quantity 0 counts as unit amount 0; negative amounts (returns) come after all others.
void SortLines(std::vector<ReadLine>& aLines) {
  // Rounding to an integer makes near-equal amounts truly equal: 3.3333 and 3.3334 both give 3333
  // and keep their order. Comparing with a tolerance instead would not give the consistent
  // ordering that the sort needs.
  const auto lKey = [](const ReadLine& aLine) { return std::llround(aLine.fUnitNetAmount * 1000); };
  std::stable_sort(aLines.begin(), aLines.end(),
                   [&](const ReadLine& aLeft, const ReadLine& aRight) { return lKey(aLeft) > lKey(aRight); });
}

void ReadPayments(pugi::xml_node aRoot, kPromoDocument& aDocument) {
  // `Payments` must be present even when there are none; an empty element is enough.
  U::ForEachEntry(U::GetRequiredNode(aRoot, "Payments"), [&](pugi::xml_node aEntry) {
    auto lPayment = std::make_unique<kPromoDocumentPayment>();
    lPayment->fId = U::GetNodeValueAsString(aEntry, "Id");
    lPayment->fCode = U::GetNodeValueAsString(aEntry, "Code");
    lPayment->fAmount = U::GetNodeValueAsCurrency(aEntry, "Amount");
    U::ReadAttrs(aEntry, lPayment->fAttributes);
    aDocument.fPayments.push_back(std::move(lPayment));
  });
}

void ReadBenefits(pugi::xml_node aRoot, bool aLoadPE, kPromoDocument& aDocument) {
  U::ForEachEntry(U::GetRequiredNode(aRoot, "Benefits"), [&](pugi::xml_node aEntry) {
    // Checked first, so a dropped benefit is not read any further.
    if (!aLoadPE && U::GetNodeValueAsString(aEntry, "Source") == kEngineSource) return;
    auto lBenefit = std::make_unique<kPromoDocumentBenefit>();
    lBenefit->fId = U::GetNodeValueAsString(aEntry, "Id");
    lBenefit->fType = U::GetNodeValueAsString(aEntry, "Type");
    lBenefit->fCampaign = U::GetNodeValueAsString(aEntry, "Campaign");
    lBenefit->fSalesPromo = U::GetNodeValueAsString(aEntry, "Promo");
    lBenefit->fPromoDefinition = U::GetNodeValueAsString(aEntry, "PromoDefinition");
    lBenefit->fSource = U::GetNodeValueAsString(aEntry, "Source");
    U::ReadAttrs(aEntry, lBenefit->fAttributes);
    aDocument.fBenefits.push_back(std::move(lBenefit));
  });
}

// Choices and applied promotions of this engine are always made afresh, so only the host's are kept.
void ReadPromoChoices(pugi::xml_node aRoot, kPromoDocument& aDocument) {
  // Optional, as is `PromosApplied`: a request without the element simply has no choices.
  U::ForEachEntry(aRoot.child("PromoChoices"), [&](pugi::xml_node aEntry) {
    if (U::GetNodeValueAsString(aEntry, "Source") == kEngineSource) return;
    auto lChoice = std::make_unique<kPromoDocumentChoice>();
    lChoice->fId = U::GetNodeValueAsString(aEntry, "Id");
    lChoice->fCampaign = U::GetNodeValueAsString(aEntry, "Campaign");
    lChoice->fSalesPromo = U::GetNodeValueAsString(aEntry, "Promo");
    lChoice->fPromoDefinition = U::GetNodeValueAsString(aEntry, "PromoDefinition");
    lChoice->fSource = U::GetNodeValueAsString(aEntry, "Source");
    aDocument.fPromoChoices.push_back(std::move(lChoice));
  });
}

void ReadPromosApplied(pugi::xml_node aRoot, kPromoDocument& aDocument) {
  U::ForEachEntry(aRoot.child("PromosApplied"), [&](pugi::xml_node aEntry) {
    if (U::GetNodeValueAsString(aEntry, "Source") == kEngineSource) return;
    auto lApplied = std::make_unique<kPromoDocumentPromoApplied>();
    lApplied->fSource = U::GetNodeValueAsString(aEntry, "Source");
    lApplied->fPromoDefinition = U::GetNodeValueAsString(aEntry, "PromoDefinition");
    lApplied->fUsageLimitRule = U::GetNodeValueAsString(aEntry, "UsageLimitRule");
    lApplied->fUsageLimitRuleCouponType = U::GetNodeValueAsString(aEntry, "UsageLimitRuleCouponType");
    // Spelled "BarCode" here, while the discounts of the customer-prices answer use "Barcode"; XML
    // names are case-sensitive, so the two cannot be swapped.
    lApplied->fUsageLimitRuleCouponBarCode = U::GetNodeValueAsString(aEntry, "UsageLimitRuleCouponBarCode");
    lApplied->fDiscountAmount = U::GetNodeValueAsCurrency(aEntry, "DiscountAmount");
    lApplied->fAmountBeforeDiscount = U::GetNodeValueAsCurrency(aEntry, "AmountBeforeDiscount");
    aDocument.fPromoDefinitionApplied.push_back(std::move(lApplied));
  });
}

// Lists each line with its discounts, attributes and definition codes, one per row and the details
// indented, for the trace of the row split.
std::string DumpLines(const kPromoDocumentLines& aLines) {
  std::string lText;
  for (const kPromoDocumentLine* lLine : aLines) {
    lText += "Line Id=" + lLine->fId + " RefId=" + lLine->fRefId + " Code=" + lLine->fCode +
             " Qty=" + lLine->fQuantity.ToString() + " UnitBasePrice=" + lLine->fUnitBasePrice.ToString() +
             " UnitSpecialPrice=" + lLine->fUnitSpecialPrice.ToString() + " NetAmount=" + lLine->fNetAmount.ToString() +
             "\r\n";
    for (const auto& lDiscount : lLine->fDiscounts)
      lText += "  Discount Id=" + lDiscount->fId + " PromoDefinition=" + lDiscount->fPromoDefinition +
               " Amount=" + lDiscount->fAmount.ToString() +
               " AmountBeforeDiscount=" + lDiscount->fAmountBeforeDiscount.ToString() + "\r\n";
    for (size_t i = 0; i < lLine->fAttributes.Count(); ++i)
      lText += "  Attr " + lLine->fAttributes.Names(i) + "=" + lLine->fAttributes.ValueFromIndex(i) + "\r\n";
    for (const std::string& lCode : lLine->fPromoDefinitionCodes) lText += "  PromoDefinitionCode " + lCode + "\r\n";
  }
  return lText;
}

// aText: the element's text as the caller gave it, or null when it has only the element.
std::unique_ptr<kPromoDocument> ReadDocument(pugi::xml_node aRoot, bool aLoadPE, const DocumentOptions& aOptions,
                                             const std::string* aText) {
  // An empty node has an empty name in pugixml, so it is refused here as well.
  if (std::string_view(aRoot.name()) != "PromoDocument") throw std::runtime_error("Root Node must be PromoDocument");

  auto lDocument = std::make_unique<kPromoDocument>();
  ReadHeader(aRoot, aLoadPE, *lDocument);
  std::vector<ReadLine> lLines;
  ReadLines(aRoot, aLoadPE, aOptions, lLines);
  // Has to follow the split, which creates new Ids, and precede the move into the document, which
  // empties the list.
  RequireUniqueLineIds(lLines);
  if (aOptions.fEnableCartLinePreOrder) SortLines(lLines);
  for (ReadLine& lLine : lLines) lDocument->fLines.Add(std::move(lLine.fLine));
  ReadPayments(aRoot, *lDocument);
  ReadBenefits(aRoot, aLoadPE, *lDocument);
  ReadPromoChoices(aRoot, *lDocument);
  ReadPromosApplied(aRoot, *lDocument);
  // Needs the final quantities and discount shares, so it comes after the split. Sorting is
  // already done and is not affected by the new amounts.
  for (kPromoDocumentLine* lLine : lDocument->fLines) lLine->CalcNetAmount();

  // The trace belongs to the row split only. It comes after the recalculation, so the dump shows
  // the amounts the engine will work with, and an empty fLog must not be called.
  if (aOptions.fEnableCartLineRowSplit && aOptions.fLog) {
    aOptions.fLog(lDocument->fId, "PromoDocument INPUT XML\r\n" + (aText ? *aText : U::ElementText(aRoot)));
    aOptions.fLog(lDocument->fId, "PromoDocument AFTER LOAD SPLIT\r\n" + DumpLines(lDocument->fLines));
  }
  return lDocument;
}

}  // namespace

std::unique_ptr<kPromoDocument> LoadDocument(const std::string& aDocument, bool aLoadPE,
                                             const DocumentOptions& aOptions) {
  pugi::xml_document lXml;
  const pugi::xml_parse_result lParsed =
      lXml.load_buffer(aDocument.data(), aDocument.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!lParsed)
    throw std::runtime_error(std::string("PromoDocument is not well-formed XML: ") + lParsed.description() +
                             " at offset " + std::to_string(lParsed.offset));
  // Passes the original text along so that the trace shows the input exactly as received. lXml
  // stays alive until the document has been built from its nodes.
  return ReadDocument(lXml.document_element(), aLoadPE, aOptions, &aDocument);
}

std::unique_ptr<kPromoDocument> LoadDocument(pugi::xml_node aElement, bool aLoadPE, const DocumentOptions& aOptions) {
  // Without the text, the trace writes the element out again through ElementText, and only when a
  // trace is wanted.
  return ReadDocument(aElement, aLoadPE, aOptions, nullptr);
}

}  // namespace promoe
