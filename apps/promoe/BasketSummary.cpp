#include "BasketSummary.h"

#include <pugixml.hpp>

#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "base/Currency.h"

namespace promoe {

namespace {

// Columns are counted in characters, not bytes, so accented descriptions line up.
size_t DisplayWidth(std::string_view aText) {
  size_t lWidth = 0;
  for (unsigned char lByte : aText)
    if ((lByte & 0xC0) != 0x80) ++lWidth;
  return lWidth;
}

std::string Left(std::string_view aText, size_t aWidth) {
  std::string lText(aText);
  const size_t lWidth = DisplayWidth(aText);
  if (lWidth < aWidth) lText.append(aWidth - lWidth, ' ');
  return lText + " ";
}

std::string Right(std::string_view aText, size_t aWidth) {
  const size_t lWidth = DisplayWidth(aText);
  return std::string(lWidth < aWidth ? aWidth - lWidth : 0, ' ') + std::string(aText) + " ";
}

std::string WithoutTrailingBlanks(const std::string& aText) {
  std::string lText;
  for (const char lChar : aText) {
    if (lChar == '\n')
      while (!lText.empty() && lText.back() == ' ') lText.pop_back();
    lText += lChar;
  }
  return lText;
}

Currency Amount(const pugi::xml_node& aParent, const char* aName) {
  const char* lText = aParent.child(aName).text().get();
  const std::optional<Currency> lValue = Currency::Parse(lText);
  if (!lValue && *lText) throw std::runtime_error(std::string("Not an amount in ") + aName + ": " + lText);
  return lValue.value_or(Currency());
}

std::string Attribute(const pugi::xml_node& aParent, std::string_view aName) {
  for (const pugi::xml_node lAttr : aParent.child("Attrs").children("Attr"))
    if (aName == lAttr.attribute("Name").value()) return lAttr.attribute("Value").value();
  return std::string();
}

constexpr const char* kDocumentLevel = "-";  // line column of a discount on the whole document

struct tDiscountRow {
  std::string fLine;
  std::string fPromotion;
  std::string fDescription;
  Currency fAmount;
};

void CollectDiscounts(const pugi::xml_node& aDiscounts, const std::string& aLine, std::vector<tDiscountRow>& aRows) {
  for (const pugi::xml_node lDiscount : aDiscounts.children("Discount")) {
    std::string lPromotion = lDiscount.child("PromoDefinition").text().get();
    // A discount of the host (a markdown at the till) names no promotion; its reason code tells it.
    if (lPromotion.empty()) lPromotion = std::string("(") + lDiscount.child("ReasonCode").text().get() + ")";
    aRows.push_back({aLine, lPromotion, lDiscount.child("Description").text().get(), Amount(lDiscount, "Amount")});
  }
}

}  // namespace

std::string FormatBasketSummary(const std::string& aTitle, const std::string& aAnswer) {
  pugi::xml_document lXml;
  if (!lXml.load_buffer(aAnswer.data(), aAnswer.size()) || std::string_view(lXml.document_element().name()) != "PromoDocument")
    throw std::runtime_error("The answer is not a PromoDocument");
  const pugi::xml_node lDocument = lXml.document_element();
  const pugi::xml_node lHeader = lDocument.child("Header");

  std::ostringstream lOut;
  lOut << "== " << aTitle << ": transaction " << lHeader.child("Id").text().get() << ", store "
       << lHeader.child("Store").text().get() << " ==\n";

  lOut << "Lines\n  " << Left("Id", 5) << Left("Code", 13) << Left("Description", 30) << Right("Qty", 8)
       << Right("Price", 9) << Right("Net", 10) << "\n";
  std::vector<tDiscountRow> lDiscounts;
  CollectDiscounts(lHeader.child("Discounts"), kDocumentLevel, lDiscounts);
  Currency lNet;
  for (const pugi::xml_node lLine : lDocument.child("Lines").children("Line")) {
    const std::string lId = lLine.child("Id").text().get();
    const Currency lSpecialPrice = Amount(lLine, "UnitSpecialPrice");
    const Currency lPrice = lSpecialPrice.IsZero() ? Amount(lLine, "UnitBasePrice") : lSpecialPrice;
    const Currency lLineNet = Amount(lLine, "NetAmount");
    lNet += lLineNet;
    lOut << "  " << Left(lId, 5) << Left(lLine.child("Code").text().get(), 13) << Left(Attribute(lLine, "Description"), 30)
         << Right(Amount(lLine, "Quantity").ToString(), 8) << Right(lPrice.ToString(), 9) << Right(lLineNet.ToString(), 10)
         << "\n";
    CollectDiscounts(lLine.child("Discounts"), lId, lDiscounts);
  }

  // A line's net amount already has its own discounts taken off; a document discount has not.
  lOut << "Discounts\n";
  Currency lGross = lNet;
  Currency lDiscountTotal;
  if (lDiscounts.empty()) lOut << "  (none)\n";
  for (const tDiscountRow& lRow : lDiscounts) {
    lDiscountTotal += lRow.fAmount;
    if (lRow.fLine != kDocumentLevel) lGross += lRow.fAmount;
    lOut << "  line " << Left(lRow.fLine, 5) << Left(lRow.fPromotion, 16) << Left(lRow.fDescription, 32)
         << Right(lRow.fAmount.ToString(), 9) << "\n";
  }

  const pugi::xml_node lBenefits = lDocument.child("Benefits");
  if (lBenefits.child("Benefit")) {
    lOut << "Benefits\n";
    for (const pugi::xml_node lBenefit : lBenefits.children("Benefit")) {
      std::string lAttributes;
      for (const pugi::xml_node lAttr : lBenefit.child("Attrs").children("Attr"))
        lAttributes += std::string(lAttributes.empty() ? "" : ", ") + lAttr.attribute("Name").value() + "=" +
                       lAttr.attribute("Value").value();
      lOut << "  " << Left(lBenefit.child("Type").text().get(), 14) << Left(lBenefit.child("PromoDefinition").text().get(), 16)
           << lAttributes << "\n";
    }
  }

  lOut << "Totals\n"
       << "  " << Left("Before discounts", 18) << Right(lGross.ToString(), 10) << "\n"
       << "  " << Left("Discounts", 18) << Right(lDiscountTotal.ToString(), 10) << "\n"
       << "  " << Left("Net", 18) << Right((lGross - lDiscountTotal).ToString(), 10) << "\n";
  return WithoutTrailingBlanks(lOut.str());
}

}  // namespace promoe
