/*
 * Loads a JSON array of prices into memory and answers lookups by scanning it. The constructor
 * checks every entry and converts its dates to moments up front, so a malformed list fails on
 * loading and Find only has to compare.
 */
#include "PriceList.h"

#include <stdexcept>

#include "CaseFold.h"
#include "IsoMoment.h"

namespace promoe::sim {

namespace {

// A missing or null date gives nullopt, which Find treats as an open end. A value that is present
// but unreadable throws, so a mistyped date cannot turn into an unlimited period.
std::optional<int64_t> ReadMoment(const nlohmann::json& aEntry, const char* aKey) {
  const auto lIt = aEntry.find(aKey);
  if (lIt == aEntry.end() || lIt->is_null()) return std::nullopt;
  const auto lMoment = lIt->is_string() ? ParseIsoMoment(lIt->get<std::string>()) : std::nullopt;
  if (!lMoment) throw std::runtime_error(std::string("\"") + aKey + "\" must be an ISO date: " + lIt->dump());
  return lMoment;
}

}  // namespace

PriceList::PriceList(const nlohmann::json& aFile) {
  if (!aFile.is_array()) throw std::runtime_error("must hold an array of prices");
  for (const auto& lEntry : aFile) {
    if (!lEntry.is_object() || !lEntry.value("product", nlohmann::json()).is_string() ||
        !lEntry.value("pricegroup", nlohmann::json()).is_string() ||
        !lEntry.value("price", nlohmann::json()).is_number())
      throw std::runtime_error("each price needs \"product\", \"pricegroup\" and a numeric \"price\": " +
                               lEntry.dump());
    fEntries.push_back({lEntry["product"].get<std::string>(), lEntry["pricegroup"].get<std::string>(), lEntry["price"],
                        ReadMoment(lEntry, "startdate"), ReadMoment(lEntry, "enddate")});
  }
}

nlohmann::json PriceList::Find(const std::string& aProductCode, const std::string& aPriceGroupCode,
                               std::optional<int64_t> aMoment) const {
  const Entry* lBest = nullptr;
  for (const Entry& lEntry : fEntries) {
    if (!SameText(lEntry.fProduct, aProductCode) || !SameText(lEntry.fPriceGroup, aPriceGroupCode)) continue;
    // Without a moment the periods are not checked at all, and the latest start alone decides.
    if (aMoment && ((lEntry.fStart && *lEntry.fStart > *aMoment) || (lEntry.fEnd && *lEntry.fEnd < *aMoment))) continue;
    // A missing start ranks as the earliest possible. With equal starts, >= lets the entry later
    // in the file win.
    if (!lBest || lEntry.fStart.value_or(INT64_MIN) >= lBest->fStart.value_or(INT64_MIN)) lBest = &lEntry;
  }
  return lBest ? lBest->fPrice : nlohmann::json();
}

}  // namespace promoe::sim
