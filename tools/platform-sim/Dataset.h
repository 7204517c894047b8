#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "DecodeTable.h"
#include "EqualityIndex.h"
#include "PriceList.h"
#include "RafflePool.h"
#include "Record.h"
#include "UsageLimits.h"

namespace promoe::sim {

// Everything the simulator answers from: one file per platform class ("kStore.json", an array of record objects)
// and the simulator's own files, whose names begin with "_" ("_decode.json", "_prices.json", "_usage.json",
// "_raffle.json"). Immutable once built, apart from the look-up indexes it builds on demand under its own lock; a
// reload builds a new dataset and swaps it in.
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

  // The member at the end of the path (folded segments) from a record's folded data, following relations: a
  // text or whole number met before the last segment is the id of the record to go on from. Null when the path
  // leads nowhere.
  const nlohmann::json* Follow(const nlohmann::json* aStart, const std::vector<std::string>& aSegments) const;

  // The positions in the class (an existing one) of the records whose path may give the folded text; see
  // EqualityIndex. The index of a class and path is built on first use and kept.
  std::vector<size_t> EqualCandidates(std::string_view aClassName, const std::vector<std::string>& aSegments,
                                      const std::string& aFoldedText) const;

  const DecodeTable& Decodes() const { return fDecodes; }
  const PriceList& Prices() const { return fPrices; }
  const UsageLimits& Usage() const { return fUsage; }
  const std::vector<RafflePool>& RafflePools() const { return fRafflePools; }

 private:
  Dataset() = default;
  void AddClass(const std::string& aClassName, const nlohmann::ordered_json& aRecords);
  void AddSimulatorFile(const std::string& aFileName, const nlohmann::json& aContent);
  void IndexIds();

  std::map<std::string, std::vector<Record>> fClasses;   // folded class name -> records
  std::unordered_map<std::string, const Record*> fById;  // folded id -> record
  DecodeTable fDecodes;
  PriceList fPrices;
  UsageLimits fUsage;
  std::vector<RafflePool> fRafflePools;

  mutable std::mutex fIndexMutex;
  mutable std::map<std::string, EqualityIndex> fIndexes;  // folded class "|" path -> index; guarded by fIndexMutex
};

}  // namespace promoe::sim
