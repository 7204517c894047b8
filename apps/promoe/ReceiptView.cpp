/*
 * Turns the XML answer of an evaluation into the JSON of a receipt: lines with their discounts
 * step by step, discounts on the whole basket, applied promotions, benefits, open choices and
 * totals. ReceiptFromAnswer checks the root element and walks the sections; Line also adds to a
 * Totals that the basket's own discounts then complete, so the totals are written last. Sums are
 * made in Currency and turned into text only for output. An absent element reads as empty text or
 * zero, but text that is no amount ends the whole conversion with an exception.
 */
#include "ReceiptView.h"

#include <optional>
#include <pugixml.hpp>
#include <stdexcept>
#include <string_view>

#include "DisplayAmount.h"
#include "base/Currency.h"

namespace promoe {

namespace {

using nlohmann::ordered_json;

// pugixml answers a missing child with a null node whose text is "", so absent elements need no
// check here or in the callers.
std::string Text(const pugi::xml_node& aParent, const char* aName) { return aParent.child(aName).text().get(); }

// Missing or empty text counts as zero. Other text that Currency cannot parse throws, and the
// message names the element, so a bad amount does not pass as 0.
Currency Amount(const pugi::xml_node& aParent, const char* aName) {
  const std::string lText = Text(aParent, aName);
  const std::optional<Currency> lValue = Currency::Parse(lText);
  if (!lValue && !lText.empty()) throw std::runtime_error(std::string("Not an amount in ") + aName + ": " + lText);
  return lValue.value_or(Currency());
}

std::string Money(const pugi::xml_node& aParent, const char* aName) { return DisplayAmount(Amount(aParent, aName)); }

// A discount without a promotion shows its reason code in parentheses, which keeps it apart from a
// promotion code: reason 7 reads "(7)".
std::string PromotionOf(const pugi::xml_node& aDiscount) {
  const std::string lPromotion = Text(aDiscount, "PromoDefinition");
  return lPromotion.empty() ? "(" + Text(aDiscount, "ReasonCode") + ")" : lPromotion;
}

// The first attribute of that name wins; without one the value is empty.
std::string AttributeValue(const pugi::xml_node& aParent, std::string_view aName) {
  for (const pugi::xml_node lAttr : aParent.child("Attrs").children("Attr"))
    if (aName == lAttr.attribute("Name").value()) return lAttr.attribute("Value").value();
  return std::string();
}

// Sorts benefit types into a few kinds for display. A type not listed here becomes "other" and can
// still be told by the "type" written beside it.
std::string_view BenefitKind(std::string_view aType) {
  if (aType == "LoyaltyPoints" || aType == "LoyaltyPointsMultiplier") return "points";
  if (aType == "Coupon") return "coupon";
  if (aType == "Message") return "message";
  if (aType == "RaffleTicket") return "raffle";
  return "other";
}

// Running sums over the receipt. fBefore grows by the lines alone, fDiscounts by the lines and by
// the discounts on the whole basket.
struct Totals {
  Currency fBefore;
  Currency fDiscounts;
};

// The line's discounts are listed in the order they were given; each takes its amount off what the
// ones before it left.
ordered_json Line(const pugi::xml_node& aLine, Totals& aTotals) {
  // The price before discounts is rebuilt from the net amount by adding every discount back: net
  // 7.00 with discounts of 2.00 and 1.00 gives 10.00.
  const Currency lNet = Amount(aLine, "NetAmount");
  Currency lBefore = lNet;
  for (const pugi::xml_node lDiscount : aLine.child("Discounts").children("Discount"))
    lBefore += Amount(lDiscount, "Amount");
  aTotals.fBefore += lBefore;
  ordered_json lSteps = ordered_json::array();
  // A second pass is needed because the starting amount is known only once all discounts are
  // added. In the same example "after" runs 8.00, then 7.00, so the last step ends at the net
  // amount.
  Currency lRunning = lBefore;
  for (const pugi::xml_node lDiscount : aLine.child("Discounts").children("Discount")) {
    const Currency lAmount = Amount(lDiscount, "Amount");
    aTotals.fDiscounts += lAmount;
    lRunning -= lAmount;
    lSteps.push_back({{"promotion", PromotionOf(lDiscount)},
                      {"description", Text(lDiscount, "Description")},
                      {"discount", DisplayAmount(lAmount)},
                      {"after", DisplayAmount(lRunning)}});
  }
  // A special price of zero, whether absent or written as 0, counts as none, and the base price is
  // shown instead.
  const Currency lSpecialPrice = Amount(aLine, "UnitSpecialPrice");
  return {{"id", Text(aLine, "Id")},
          {"code", Text(aLine, "Code")},
          {"description", AttributeValue(aLine, "Description")},
          {"quantity", Amount(aLine, "Quantity").ToString()},
          {"unitPrice", DisplayAmount(lSpecialPrice.IsZero() ? Amount(aLine, "UnitBasePrice") : lSpecialPrice)},
          {"before", DisplayAmount(lBefore)},
          {"net", DisplayAmount(lNet)},
          {"steps", lSteps}};
}

// Attributes become a list of name and value pairs rather than one object, which keeps their order
// and any repeated names. A missing Benefits element gives an empty array.
ordered_json Benefits(const pugi::xml_node& aBenefits) {
  ordered_json lBenefits = ordered_json::array();
  for (const pugi::xml_node lBenefit : aBenefits.children("Benefit")) {
    ordered_json lDetails = ordered_json::array();
    for (const pugi::xml_node lAttr : lBenefit.child("Attrs").children("Attr"))
      lDetails.push_back({{"name", lAttr.attribute("Name").value()}, {"value", lAttr.attribute("Value").value()}});
    const std::string lType = Text(lBenefit, "Type");
    lBenefits.push_back({{"kind", BenefitKind(lType)},
                         {"type", lType},
                         {"promotion", Text(lBenefit, "PromoDefinition")},
                         {"details", lDetails}});
  }
  return lBenefits;
}

// Gives two results: the promotion choices are returned, and the item choices replace whatever
// aItemChoices held.
ordered_json Choices(const pugi::xml_node& aDocument, ordered_json& aItemChoices) {
  ordered_json lPromotions = ordered_json::array();
  for (const pugi::xml_node lChoice : aDocument.child("PromoChoices").children("PromoChoice"))
    lPromotions.push_back({{"promotion", Text(lChoice, "PromoDefinition")},
                           {"campaign", Text(lChoice, "Campaign")},
                           {"totalDiscount", Money(lChoice, "TotalDiscountAmount")}});
  aItemChoices = ordered_json::array();
  for (const pugi::xml_node lChoice : aDocument.child("ItemChoices").children("ItemsToChoose")) {
    ordered_json lItems = ordered_json::array();
    for (const pugi::xml_node lCode : lChoice.child("Items").children("Code")) lItems.push_back(lCode.text().get());
    aItemChoices.push_back({{"promotion", Text(lChoice, "PromoDefinition")},
                            {"type", Text(lChoice, "Type")},
                            {"items", Amount(lChoice, "NrItems").ToString()},
                            {"price", Money(lChoice, "Price")},
                            {"amount", Money(lChoice, "Amount")},
                            {"percentage", Amount(lChoice, "Percentage").ToString()},
                            {"choices", lItems}});
  }
  return lPromotions;
}

}  // namespace

ordered_json ReceiptFromAnswer(const std::string& aAnswer) {
  pugi::xml_document lXml;
  // Well-formed XML with another root is refused too; otherwise its missing sections would read as
  // an empty receipt with zero totals.
  if (!lXml.load_buffer(aAnswer.data(), aAnswer.size()) ||
      std::string_view(lXml.document_element().name()) != "PromoDocument")
    throw std::runtime_error("The answer is not a PromoDocument");
  const pugi::xml_node lDocument = lXml.document_element();

  Totals lTotals;
  ordered_json lLines = ordered_json::array();
  for (const pugi::xml_node lLine : lDocument.child("Lines").children("Line")) lLines.push_back(Line(lLine, lTotals));

  ordered_json lDocumentDiscounts = ordered_json::array();
  // Discounts on the whole basket belong to no line, so they add to fDiscounts and leave fBefore
  // alone.
  for (const pugi::xml_node lDiscount : lDocument.child("Header").child("Discounts").children("Discount")) {
    const Currency lAmount = Amount(lDiscount, "Amount");
    lTotals.fDiscounts += lAmount;
    lDocumentDiscounts.push_back({{"promotion", PromotionOf(lDiscount)},
                                  {"description", Text(lDiscount, "Description")},
                                  {"amount", DisplayAmount(lAmount)}});
  }

  // These discounts are not added to lTotals, which takes its amounts from the lines and the
  // header.
  ordered_json lApplied = ordered_json::array();
  for (const pugi::xml_node lPromo : lDocument.child("PromosApplied").children("Promotion"))
    lApplied.push_back({{"order", Text(lPromo, "Order")},
                        {"promotion", Text(lPromo, "PromoDefinition")},
                        {"source", Text(lPromo, "Source")},
                        {"discount", Money(lPromo, "DiscountAmount")},
                        {"amountBeforeDiscount", Money(lPromo, "AmountBeforeDiscount")},
                        {"usageLimitRule", Text(lPromo, "UsageLimitRule")}});

  // Choices fills lItemChoices as well, so it has to run before the result below copies that
  // value.
  ordered_json lItemChoices;
  ordered_json lPromotionChoices = Choices(lDocument, lItemChoices);
  const pugi::xml_node lHeader = lDocument.child("Header");
  // The net total is worked out here, not read from the answer: lines of 15.00 before, with 3.00
  // off on lines and 2.00 off on the basket, give 10.00.
  return {{"transaction", Text(lHeader, "Id")},
          {"store", Text(lHeader, "Store")},
          {"lines", lLines},
          {"documentDiscounts", lDocumentDiscounts},
          {"promotionsApplied", lApplied},
          {"benefits", Benefits(lDocument.child("Benefits"))},
          {"promotionChoices", lPromotionChoices},
          {"itemChoices", lItemChoices},
          {"totals",
           {{"before", DisplayAmount(lTotals.fBefore)},
            {"discounts", DisplayAmount(lTotals.fDiscounts)},
            {"net", DisplayAmount(lTotals.fBefore - lTotals.fDiscounts)}}}};
}

}  // namespace promoe
