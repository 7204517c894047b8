/*
 * Turns an evaluated PromoDocument into a plain-text report. The answer is parsed once, its parts
 * are read into text tables, and Section prints the tables that have rows. The pass that fills the
 * line and discount tables also adds up the totals, so these are worked out from the single
 * amounts and not read from the document. Document discounts are taken first, then each line with
 * its own discounts. An amount that cannot be parsed throws and ends the whole report.
 */
#include "BasketSummary.h"

#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "DisplayAmount.h"
#include "TextTable.h"
#include "base/Currency.h"

namespace promoe {

namespace {

using Align = TextTable::Align;

// A missing or empty element counts as zero, while a text that is there but does not parse throws.
// The second half of the condition makes that difference.
Currency Amount(const pugi::xml_node& aParent, const char* aName) {
  const char* lText = aParent.child(aName).text().get();
  const std::optional<Currency> lValue = Currency::Parse(lText);
  if (!lValue && *lText) throw std::runtime_error(std::string("Not an amount in ") + aName + ": " + lText);
  return lValue.value_or(Currency());
}

std::string Money(const pugi::xml_node& aParent, const char* aName) { return DisplayAmount(Amount(aParent, aName)); }

std::string Text(const pugi::xml_node& aParent, const char* aName) { return aParent.child(aName).text().get(); }

// The first Attr with the name wins; without one the text is empty.
std::string Attribute(const pugi::xml_node& aParent, std::string_view aName) {
  for (const pugi::xml_node lAttr : aParent.child("Attrs").children("Attr"))
    if (aName == lAttr.attribute("Name").value()) return lAttr.attribute("Value").value();
  return std::string();
}

// Keeps the document's order: Points 10 and Reason Bonus come out as "Points=10, Reason=Bonus".
std::string Attributes(const pugi::xml_node& aParent) {
  std::string lText;
  for (const pugi::xml_node lAttr : aParent.child("Attrs").children("Attr"))
    lText += std::string(lText.empty() ? "" : ", ") + lAttr.attribute("Name").value() + "=" +
             lAttr.attribute("Value").value();
  return lText;
}

std::string Joined(const pugi::xml_node& aParent, const char* aName) {
  std::string lText;
  for (const pugi::xml_node lNode : aParent.children(aName))
    lText += (lText.empty() ? "" : " ") + std::string(lNode.text().get());
  return lText;
}

// A discount of the host (a markdown at the till) names no promotion; its reason code tells it.
std::string PromotionOf(const pugi::xml_node& aDiscount) {
  const std::string lPromotion = Text(aDiscount, "PromoDefinition");
  // Brackets tell a reason code from a promotion: a discount with reason 12 and no promotion shows
  // as "(12)".
  return lPromotion.empty() ? "(" + Text(aDiscount, "ReasonCode") + ")" : lPromotion;
}

// An empty table drops its title too, so callers can pass every table without testing it first.
void Section(std::ostringstream& aOut, const char* aTitle, const TextTable& aTable) {
  if (!aTable.Empty()) aOut << aTitle << "\n" << aTable.Render();
}

constexpr const char* kDocumentLevel = "-";  // line column of a discount on the whole document

struct Totals {
  Currency fNet;    // sum of the lines' net amounts: their own discounts already taken off
  Currency fGross;  // before any discount
  Currency fDiscounts;
};

// Adds one row per discount and keeps the totals in step with the rows. aLine is the line's Id or
// kDocumentLevel, and it decides how the gross amount is treated, not just what the column shows.
void AddDiscounts(const pugi::xml_node& aDiscounts, const std::string& aLine, TextTable& aTable, Totals& aTotals) {
  for (const pugi::xml_node lDiscount : aDiscounts.children("Discount")) {
    const Currency lAmount = Amount(lDiscount, "Amount");
    aTotals.fDiscounts += lAmount;
    // A line's net amount already has its own discounts off, so adding them back gives the price
    // before them. A document discount is not in any line's net, and adding it here would make the
    // gross too high.
    if (aLine != kDocumentLevel) aTotals.fGross += lAmount;
    aTable.AddRow({aLine, PromotionOf(lDiscount), Text(lDiscount, "Description"), DisplayAmount(lAmount)});
  }
}

// Benefits by kind, in this order; a kind the engine does not make (the host's own) goes last.
struct BenefitKindRow {
  std::string_view fTitle;
  std::vector<std::string_view> fTypes;
};
// The order of the rows is the order of the sections in the report. A type listed here leaves the
// "Other benefits" table by itself, as WriteBenefits uses this table for both.
const BenefitKindRow kBenefitKinds[] = {
    {"Loyalty points", {"LoyaltyPoints", "LoyaltyPointsMultiplier"}},
    {"Coupons", {"Coupon"}},
    {"Messages", {"Message"}},
    {"Raffle tickets", {"RaffleTicket"}},
};

void WriteBenefits(std::ostringstream& aOut, const pugi::xml_node& aBenefits) {
  // Returns the address of a row in kBenefitKinds, so kinds can be compared by pointer; null
  // stands for a type that no row lists.
  const auto lKindOf = [](std::string_view aType) -> const BenefitKindRow* {
    for (const BenefitKindRow& lKind : kBenefitKinds)
      for (std::string_view lType : lKind.fTypes)
        if (lType == aType) return &lKind;
    return nullptr;
  };
  // Goes through the benefits once per kind, which groups them by section while keeping the
  // document's order inside each.
  for (const BenefitKindRow& lKind : kBenefitKinds) {
    TextTable lTable({{"Promotion"}, {"Details"}});
    for (const pugi::xml_node lBenefit : aBenefits.children("Benefit"))
      if (lKindOf(Text(lBenefit, "Type")) == &lKind)
        lTable.AddRow({Text(lBenefit, "PromoDefinition"), Attributes(lBenefit)});
    Section(aOut, std::string(lKind.fTitle).c_str(), lTable);
  }
  // The title does not tell the kind here, so the rows carry type and source themselves.
  TextTable lOthers({{"Type"}, {"Promotion"}, {"Source"}, {"Details"}});
  for (const pugi::xml_node lBenefit : aBenefits.children("Benefit"))
    if (!lKindOf(Text(lBenefit, "Type")))
      lOthers.AddRow(
          {Text(lBenefit, "Type"), Text(lBenefit, "PromoDefinition"), Text(lBenefit, "Source"), Attributes(lBenefit)});
  Section(aOut, "Other benefits", lOthers);
}

void WriteChoices(std::ostringstream& aOut, const pugi::xml_node& aDocument) {
  TextTable lPromotions({{"Promotion"}, {"Campaign"}, {"Total discount", Align::Right}});
  for (const pugi::xml_node lChoice : aDocument.child("PromoChoices").children("PromoChoice"))
    lPromotions.AddRow(
        {Text(lChoice, "PromoDefinition"), Text(lChoice, "Campaign"), Money(lChoice, "TotalDiscountAmount")});
  Section(aOut, "Promotion choices offered", lPromotions);

  TextTable lItems({{"Promotion"},
                    {"Type"},
                    {"Items", Align::Right},
                    {"Price", Align::Right},
                    {"Amount", Align::Right},
                    {"%", Align::Right},
                    {"To choose from"}});
  // NrItems and Percentage pass through Amount for its parsing and its zero for a missing element,
  // but are shown with ToString and not as money.
  for (const pugi::xml_node lChoice : aDocument.child("ItemChoices").children("ItemsToChoose"))
    lItems.AddRow({Text(lChoice, "PromoDefinition"), Text(lChoice, "Type"), Amount(lChoice, "NrItems").ToString(),
                   Money(lChoice, "Price"), Money(lChoice, "Amount"), Amount(lChoice, "Percentage").ToString(),
                   Joined(lChoice.child("Items"), "Code")});
  Section(aOut, "Item choices offered", lItems);
}

void WriteApplied(std::ostringstream& aOut, const pugi::xml_node& aDocument) {
  TextTable lApplied({{"Order", Align::Right},
                      {"Promotion"},
                      {"Source"},
                      {"Discount", Align::Right},
                      {"Before discount", Align::Right},
                      {"Usage rule"}});
  // Rows stay in the document's order; the Order column is shown as text and not sorted by.
  for (const pugi::xml_node lPromo : aDocument.child("PromosApplied").children("Promotion"))
    lApplied.AddRow({Text(lPromo, "Order"), Text(lPromo, "PromoDefinition"), Text(lPromo, "Source"),
                     Money(lPromo, "DiscountAmount"), Money(lPromo, "AmountBeforeDiscount"),
                     Text(lPromo, "UsageLimitRule")});
  Section(aOut, "Promotions applied", lApplied);
}

}  // namespace

std::string FormatBasketSummary(const std::string& aTitle, const std::string& aAnswer) {
  pugi::xml_document lXml;
  // The root itself has to be the PromoDocument; one inside a wrapper element is refused like text
  // that does not parse.
  if (!lXml.load_buffer(aAnswer.data(), aAnswer.size()) ||
      std::string_view(lXml.document_element().name()) != "PromoDocument")
    throw std::runtime_error("The answer is not a PromoDocument");
  const pugi::xml_node lDocument = lXml.document_element();
  const pugi::xml_node lHeader = lDocument.child("Header");

  std::ostringstream lOut;
  lOut << "== " << aTitle << ": transaction " << Text(lHeader, "Id") << ", store " << Text(lHeader, "Store") << " ==\n";

  TextTable lLines(
      {{"Id"}, {"Code"}, {"Description"}, {"Qty", Align::Right}, {"Price", Align::Right}, {"Net", Align::Right}});
  TextTable lDiscounts({{"Line"}, {"Promotion"}, {"Description"}, {"Amount", Align::Right}});
  Totals lTotals;
  // Done before the lines, so discounts on the whole document head the table.
  AddDiscounts(lHeader.child("Discounts"), kDocumentLevel, lDiscounts, lTotals);
  for (const pugi::xml_node lLine : lDocument.child("Lines").children("Line")) {
    const Currency lSpecialPrice = Amount(lLine, "UnitSpecialPrice");
    // A special price other than zero replaces the base price: with a base of 1.09 and a special
    // price of 0.99 the line shows 0.99, with a special price of 0 or none it shows 1.09.
    const Currency lPrice = lSpecialPrice.IsZero() ? Amount(lLine, "UnitBasePrice") : lSpecialPrice;
    const Currency lNet = Amount(lLine, "NetAmount");
    lTotals.fNet += lNet;
    // Starts the line's gross from its net; AddDiscounts below adds the line's own discounts back.
    lTotals.fGross += lNet;
    lLines.AddRow({Text(lLine, "Id"), Text(lLine, "Code"), Attribute(lLine, "Description"),
                   Amount(lLine, "Quantity").ToString(), DisplayAmount(lPrice), DisplayAmount(lNet)});
    AddDiscounts(lLine.child("Discounts"), Text(lLine, "Id"), lDiscounts, lTotals);
  }
  Section(lOut, "Lines", lLines);
  // Section would print nothing for an empty table, so the case of no discounts is written out
  // here and the heading appears in every report.
  if (lDiscounts.Empty())
    lOut << "Discounts\n  (none)\n";
  else
    Section(lOut, "Discounts", lDiscounts);
  WriteChoices(lOut, lDocument);
  WriteBenefits(lOut, lDocument.child("Benefits"));
  WriteApplied(lOut, lDocument);

  TextTable lTotalsTable({{""}, {"", Align::Right}});
  lTotalsTable.AddRow({"Before discounts", DisplayAmount(lTotals.fGross)});
  lTotalsTable.AddRow({"Discounts", DisplayAmount(lTotals.fDiscounts)});
  // Worked out from the gross so that document discounts come off as well. One line of net 9.00
  // after 1.00 off, with 2.00 off the document, gives 10.00 before discounts, 3.00 discounts and
  // 7.00 net.
  lTotalsTable.AddRow({"Net", DisplayAmount(lTotals.fGross - lTotals.fDiscounts)});
  lOut << "Totals\n" << lTotalsTable.Render();
  return lOut.str();
}

}  // namespace promoe
