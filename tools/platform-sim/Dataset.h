#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "DecodeTable.h"
#include "PriceList.h"
#include "RafflePool.h"
#include "Record.h"
#include "UsageLimits.h"

namespace promoe::sim {

// Everything the simulator answers from: one file per platform class ("kStore.json", an array of record objects)
// and the simulator's own files, whose names begin with "_" ("_decode.json", "_prices.json", "_usage.json",
// "_raffle.json"). Immutable once built; a reload builds a new one and swaps it in.
//
// Record ids ("id") are unique across all classes, so that a member holding an id (a relation) reaches its target
// record whatever its class: "campaign.code" on a link reads the code of the record whose id the link's
// "campaign" holds.
class Dataset {
 public:
  // File name ("kStore.json") -> file text. Throws std::runtime_error naming the file for a text that is not JSON,
  // a class file that is not an array of objects, an unknown "_" file, or an id used twice.
  static std::shared_ptr<const Dataset> FromFiles(const std::map<std::string, std::string>& aFiles);
  // Every "*.json" file of the directory.
  static std::shared_ptr<const Dataset> Load(const std::filesystem::path& aDirectory);

  Dataset(const Dataset&) = delete;
  Dataset& operator=(const Dataset&) = delete;

  // The records of a class (name without regard to case); null for an unknown class.
  const std::vector<Record>* FindClass(std::string_view aName) const;
  // The record with that id (without regard to case), in any class; null when none.
  const Record* FindById(std::string_view aId) const;
  size_t ClassCount() const { return fClasses.size(); }

  const DecodeTable& Decodes() const { return fDecodes; }
  const PriceList& Prices() const { return fPrices; }
  const UsageLimits& Usage() const { return fUsage; }
  const std::vector<RafflePool>& RafflePools() const { return fRafflePools; }

 private:
  Dataset() = default;
  void AddClass(const std::string& aClassName, const nlohmann::ordered_json& aRecords);
  void AddSimulatorFile(const std::string& aFileName, const nlohmann::json& aContent);
  void IndexIds();

  std::map<std::string, std::vector<Record>> fClasses;           // folded class name -> records
  std::unordered_map<std::string, const Record*> fById;          // folded id -> record
  DecodeTable fDecodes;
  PriceList fPrices;
  UsageLimits fUsage;
  std::vector<RafflePool> fRafflePools;
};

}  // namespace promoe::sim
