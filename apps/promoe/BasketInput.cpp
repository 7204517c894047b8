/*
 * Turns the JSON of a basket into the XML text that APPLYPROMO takes. A pasted document goes
 * first: it is parsed, wrapped if it is bare, and written out again, with the form fields left
 * unread. Otherwise the header, lines and payment are built as a pugixml tree from checked fields
 * and then serialized. The first bad value throws std::invalid_argument, so a half-built input
 * never reaches the caller. Lines have to be added before the payment, because their total is its
 * amount.
 */
#include "BasketInput.h"

#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "base/Currency.h"
#include "base/DateTime.h"

namespace promoe {

namespace {

using nlohmann::json;

// An absent field and a null one both give an empty text, and the caller decides whether that is
// allowed. Other types are refused rather than converted: a store of 5 gives "store must be a
// text, not 5".
std::string TextField(const json& aObject, const char* aName, const std::string& aWhere) {
  const auto lFound = aObject.find(aName);
  if (lFound == aObject.end() || lFound->is_null()) return std::string();
  if (!lFound->is_string()) throw std::invalid_argument(aWhere + aName + " must be a text, not " + lFound->dump());
  return lFound->get<std::string>();
}

// Amounts come as texts ("1.09") or as JSON numbers; either way they are read as the documents read them.
Currency AmountField(const json& aObject, const char* aName, const std::string& aWhere) {
  const auto lFound = aObject.find(aName);
  if (lFound == aObject.end()) throw std::invalid_argument(aWhere + aName + " is missing");
  // dump() gives a JSON number its text form, so 6 and "6" reach the same parser. Unlike in
  // TextField, an absent field is an error here.
  const std::string lText = lFound->is_string() ? lFound->get<std::string>() : lFound->dump();
  const std::optional<Currency> lValue = Currency::Parse(lText);
  if (!lValue) throw std::invalid_argument(aWhere + aName + " '" + lText + "' is not a number");
  return *lValue;
}

std::string DocumentDateTime(const std::string& aText) {
  const std::optional<DateTime> lValue = ParseIso8601(aText);
  // Emptiness is tested on its own, so an empty text is refused whatever the parser makes of it.
  // Formatting the parsed value again puts each accepted spelling into the one form the document
  // gets.
  if (aText.empty() || !lValue)
    throw std::invalid_argument("dateTime '" + aText + "' is not a date and time (2026-03-14T10:42)");
  return FormatIso8601(*lValue);
}

// An empty text still leaves its element in the document.
void AddText(pugi::xml_node aParent, const char* aName, const std::string& aText) {
  aParent.append_child(aName).text().set(aText.c_str());
}

std::string Serialized(const pugi::xml_document& aXml) {
  std::ostringstream lText;
  aXml.save(lText, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return lText.str();
}

std::string PastedDocumentInput(const std::string& aText) {
  pugi::xml_document lPasted;
  const pugi::xml_parse_result lParsed = lPasted.load_buffer(aText.data(), aText.size());
  if (!lParsed) {
    size_t lLine = 1, lColumn = 1;
    for (ptrdiff_t i = 0; i < lParsed.offset && i < static_cast<ptrdiff_t>(aText.size()); ++i, ++lColumn)
      if (aText[i] == '\n') ++lLine, lColumn = 0;
    throw std::invalid_argument("document:" + std::to_string(lLine) + ":" + std::to_string(lColumn) + ": " +
                                lParsed.description());
  }
  const pugi::xml_node lRoot = lPasted.document_element();
  pugi::xml_document lInput;
  // A bare document gets the ApplyPromo wrapper; a root that already holds a PromoDocument is
  // copied under its own name.
  if (std::string_view(lRoot.name()) == "PromoDocument")
    lInput.append_child("ApplyPromo").append_copy(lRoot);
  else if (lRoot.child("PromoDocument"))
    lInput.append_copy(lRoot);
  else
    throw std::invalid_argument("document: the root is <" + std::string(lRoot.name()) +
                                ">, neither a PromoDocument nor an element that holds one");
  return Serialized(lInput);
}

// The net amounts of the lines, for a payment of the whole basket.
Currency AddLines(pugi::xml_node aDocument, const json& aLines) {
  if (!aLines.is_array()) throw std::invalid_argument("lines must be a list");
  pugi::xml_node lLines = aDocument.append_child("Lines");
  size_t lNumber = 0;
  Currency lTotal;
  for (const json& lLine : aLines) {
    ++lNumber;
    std::string lWhere = "line " + std::to_string(lNumber) + ": ";
    if (!lLine.is_object()) throw std::invalid_argument(lWhere + "must be an object");
    const std::string lCode = TextField(lLine, "code", lWhere);
    if (lCode.empty()) throw std::invalid_argument(lWhere + "code is missing");
    lWhere = "line " + std::to_string(lNumber) + " (" + lCode + "): ";
    const Currency lQuantity = AmountField(lLine, "quantity", lWhere);
    // A quantity must be above 0, while a unit price of 0 passes the check below.
    if (lQuantity <= Currency())
      throw std::invalid_argument(lWhere + "quantity " + lQuantity.ToString() + " is not above 0");
    const Currency lUnitPrice = AmountField(lLine, "unitPrice", lWhere);
    if (lUnitPrice < Currency())
      throw std::invalid_argument(lWhere + "unitPrice " + lUnitPrice.ToString() + " is below 0");
    // The product is formed in long double and only the result becomes a Currency: 6 times 1.09
    // gives 6.54.
    const Currency lNet = Currency::FromFormula(lQuantity.AsLongDouble() * lUnitPrice.AsLongDouble());

    pugi::xml_node lNode = lLines.append_child("Line");
    AddText(lNode, "Id", std::to_string(lNumber));
    AddText(lNode, "Type", "product");
    AddText(lNode, "Code", lCode);
    const std::string lDescription = TextField(lLine, "description", lWhere);
    // Attrs is written even when it stays empty; only the Attr inside depends on a description.
    pugi::xml_node lAttrs = lNode.append_child("Attrs");
    if (!lDescription.empty()) {
      pugi::xml_node lAttr = lAttrs.append_child("Attr");
      lAttr.append_attribute("Name") = "Description";
      lAttr.append_attribute("Value") = lDescription.c_str();
    }
    AddText(lNode, "Quantity", lQuantity.ToString());
    AddText(lNode, "UnitBasePrice", lUnitPrice.ToString());
    // FormatBasketSummary reads a zero special price as none and shows the base price instead.
    AddText(lNode, "UnitSpecialPrice", "0");
    AddText(lNode, "NetAmount", lNet.ToString());
    AddText(lNode, "Source", "POS");
    // Sums the same Currency values the lines carry, so a payment of the total matches the lines'
    // net amounts.
    lTotal += lNet;
  }
  return lTotal;
}

}  // namespace

std::string BasketInputFromJson(const json& aBasket, const std::string& aTransactionId) {
  if (!aBasket.is_object()) throw std::invalid_argument("the basket must be a JSON object");
  const std::string lPasted = TextField(aBasket, "document", "");
  // A pasted document keeps its own header, Id included; aTransactionId is not used for it.
  if (!lPasted.empty()) return PastedDocumentInput(lPasted);

  const std::string lStore = TextField(aBasket, "store", "");
  if (lStore.empty()) throw std::invalid_argument("store is missing");
  const std::string lDateTime = DocumentDateTime(TextField(aBasket, "dateTime", ""));
  const std::string lChannel = TextField(aBasket, "channel", "");
  const std::string lLanguage = TextField(aBasket, "language", "");

  pugi::xml_document lInput;
  pugi::xml_node lDocument = lInput.append_child("ApplyPromo").append_child("PromoDocument");
  pugi::xml_node lHeader = lDocument.append_child("Header");
  AddText(lHeader, "Id", aTransactionId);
  AddText(lHeader, "Store", lStore);
  AddText(lHeader, "Channel", lChannel.empty() ? "STORE" : lChannel);
  AddText(lHeader, "Language", lLanguage);
  AddText(lHeader, "DateTime", lDateTime);
  AddText(lHeader, "DeliveryDateTime", lDateTime);
  AddText(lHeader.append_child("LoyaltyCustomer"), "Code", TextField(aBasket, "loyaltyCustomer", ""));
  AddText(lHeader.append_child("Customer"), "Code", TextField(aBasket, "customer", ""));
  // The contains test is needed because operator[] on a const json must not be given an absent
  // key. Without lines, the document gets an empty Lines element and the total is zero.
  const Currency lTotal = AddLines(lDocument, aBasket.contains("lines") ? aBasket["lines"] : json::array());
  pugi::xml_node lPayments = lDocument.append_child("Payments");
  // Payments is there in either case; a Payment goes into it only when a tender is named.
  if (const std::string lTender = TextField(aBasket, "payment", ""); !lTender.empty()) {
    pugi::xml_node lPayment = lPayments.append_child("Payment");
    AddText(lPayment, "Id", "1");
    AddText(lPayment, "Code", lTender);
    AddText(lPayment, "Amount", lTotal.ToString());
  }
  lDocument.append_child("Benefits");
  return Serialized(lInput);
}

// Gives an empty text when the input does not parse or lacks an element on the path.
std::string StoreOfInput(const std::string& aInput) {
  pugi::xml_document lXml;
  lXml.load_buffer(aInput.data(), aInput.size());
  return lXml.document_element().child("PromoDocument").child("Header").child("Store").text().get();
}

}  // namespace promoe
