/*
 * Loads JSON files into a dataset that lookups then read by class, id, member path or equal text.
 * Load collects the file texts, and FromFiles hands them to AddClass or, for names with a leading
 * underscore, to AddSimulatorFile. IndexIds must run after the last class is added, because it
 * stores pointers into the record vectors. The records stay unchanged from then on; only the
 * equality indexes are still added, on first use and under a mutex.
 */
#include "Dataset.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "CaseFold.h"

namespace promoe::sim {

namespace {

// Folds the names at every depth but leaves the values as written. When two names of one object
// differ only in case, the later one overwrites the earlier.
nlohmann::json FoldNames(const nlohmann::ordered_json& aValue) {
  if (aValue.is_object()) {
    nlohmann::json lResult = nlohmann::json::object();
    for (const auto& [lName, lMember] : aValue.items()) lResult[Fold(lName)] = FoldNames(lMember);
    return lResult;
  }
  if (aValue.is_array()) {
    nlohmann::json lResult = nlohmann::json::array();
    for (const auto& lElement : aValue) lResult.push_back(FoldNames(lElement));
    return lResult;
  }
  return nlohmann::json(aValue);
}

std::vector<RafflePool> ReadRafflePools(const nlohmann::json& aFile) {
  if (!aFile.is_array()) throw std::runtime_error("must hold an array of contests");
  std::vector<RafflePool> lPools;
  for (const auto& lEntry : aFile) {
    if (!lEntry.is_object() || !lEntry.value("contest", nlohmann::json()).is_string() ||
        !lEntry.value("tickets", nlohmann::json()).is_array())
      throw std::runtime_error("each contest needs \"contest\" and a \"tickets\" array: " + lEntry.dump());
    // The expiration is optional and becomes an empty text when missing.
    RafflePool lPool{lEntry["contest"].get<std::string>(), lEntry.value("expiration", std::string()), {}};
    for (const auto& lTicket : lEntry["tickets"]) {
      if (!lTicket.is_string()) throw std::runtime_error("tickets must be strings: " + lTicket.dump());
      lPool.fTickets.push_back(lTicket.get<std::string>());
    }
    lPools.push_back(std::move(lPool));
  }
  return lPools;
}

// The number 42 and the text "42" both give 42, so a reference finds its record whichever way
// either was written.
std::string IdText(const nlohmann::json& aId) { return aId.is_string() ? aId.get<std::string>() : aId.dump(); }

}  // namespace

std::shared_ptr<const Dataset> Dataset::FromFiles(const std::map<std::string, std::string>& aFiles) {
  std::shared_ptr<Dataset> lData(new Dataset());
  for (const auto& [lFileName, lText] : aFiles) {
    const std::filesystem::path lPath(lFileName);
    if (lPath.extension() != ".json") continue;
    try {
      const auto lContent = nlohmann::ordered_json::parse(lText);
      const std::string lStem = lPath.stem().string();
      if (lStem.starts_with("_"))
        lData->AddSimulatorFile(lFileName, lContent);
      else
        lData->AddClass(lStem, lContent);
    } catch (const std::exception& e) {
      // Puts the file name in front of parse errors and structural errors alike.
      throw std::runtime_error(lFileName + ": " + e.what());
    }
  }
  lData->IndexIds();
  return lData;
}

std::shared_ptr<const Dataset> Dataset::Load(const std::filesystem::path& aDirectory) {
  if (!std::filesystem::is_directory(aDirectory))
    throw std::runtime_error("dataset directory not found: " + aDirectory.string());
  std::map<std::string, std::string> lFiles;
  for (const auto& lEntry : std::filesystem::directory_iterator(aDirectory)) {
    if (!lEntry.is_regular_file() || lEntry.path().extension() != ".json") continue;
    std::ifstream lIn(lEntry.path(), std::ios::binary);
    std::ostringstream lText;
    lText << lIn.rdbuf();
    // A file that cannot be opened leaves lIn failed. An empty one does not; the parser refuses it
    // later.
    if (!lIn) throw std::runtime_error("cannot read " + lEntry.path().string());
    // The map sorts by file name, so the order of loading does not depend on the order in which
    // the directory lists its files.
    lFiles[lEntry.path().filename().string()] = lText.str();
  }
  return FromFiles(lFiles);
}

void Dataset::AddClass(const std::string& aClassName, const nlohmann::ordered_json& aRecords) {
  if (!aRecords.is_array()) throw std::runtime_error("a class file must hold an array of records");
  // The key is folded, so kStore.json and kstore.json name the same class, and the second is
  // refused once the first has brought in records.
  auto& lRecords = fClasses[Fold(aClassName)];
  if (!lRecords.empty()) throw std::runtime_error("class " + aClassName + " is given twice");
  lRecords.reserve(aRecords.size());
  for (const auto& lRecord : aRecords) {
    if (!lRecord.is_object()) throw std::runtime_error("records must be objects: " + lRecord.dump());
    // Keeps each record twice: as written, for answers that show the original names and order, and
    // with folded names, for lookups.
    lRecords.push_back({aClassName, lRecord, FoldNames(lRecord)});
  }
}

void Dataset::AddSimulatorFile(const std::string& aFileName, const nlohmann::json& aContent) {
  if (aFileName == "_decode.json")
    fDecodes = DecodeTable(aContent);
  else if (aFileName == "_prices.json")
    fPrices = PriceList(aContent);
  else if (aFileName == "_usage.json")
    fUsage = UsageLimits(aContent);
  else if (aFileName == "_raffle.json")
    fRafflePools = ReadRafflePools(aContent);
  else
    throw std::runtime_error("unknown simulator file (expected _decode, _prices, _usage or _raffle)");
}

// Records without an id, or with a null one, are left out and cannot be the target of a reference.
void Dataset::IndexIds() {
  for (const auto& [lClass, lRecords] : fClasses) {
    for (const Record& lRecord : lRecords) {
      const auto lId = lRecord.fFolded.find("id");
      if (lId == lRecord.fFolded.end() || lId->is_null()) continue;
      // emplace does not replace an existing entry, so on a duplicate lIt still points to the
      // earlier record, which the message names. Ids must be unique across classes because
      // FindById is given no class.
      const auto [lIt, lAdded] = fById.emplace(Fold(IdText(*lId)), &lRecord);
      if (!lAdded)
        throw std::runtime_error("id " + IdText(*lId) + " is used in " + lIt->second->fClassName + " and in " +
                                 lRecord.fClassName + "; ids must be unique across all classes");
    }
  }
}

const std::vector<Record>* Dataset::FindClass(std::string_view aName) const {
  const auto lIt = fClasses.find(Fold(aName));
  return lIt == fClasses.end() ? nullptr : &lIt->second;
}

// Walks a member path and steps into another record where a reference is crossed. The segments
// must be folded already, as they are looked up in folded records. Returns null for an unknown id,
// a missing member, or an array in the middle of the path.
const nlohmann::json* Dataset::Follow(const nlohmann::json* aStart, const std::vector<std::string>& aSegments) const {
  const nlohmann::json* lValue = aStart;
  for (const std::string& lSegment : aSegments) {
    // A text or whole number with segments still to come is taken as an id. The last value is not
    // resolved: the path store gives the id itself, while store, code gives the code of the record
    // it names.
    if (lValue->is_string() || lValue->is_number_integer()) {
      const Record* lTarget = FindById(IdText(*lValue));
      if (!lTarget) return nullptr;
      lValue = &lTarget->fFolded;
    }
    if (!lValue->is_object()) return nullptr;
    const auto lMember = lValue->find(lSegment);
    if (lMember == lValue->end()) return nullptr;
    lValue = &*lMember;
  }
  return lValue;
}

// Returns positions in the vector of FindClass, which must know the class. They narrow the search
// only; the caller still has to compare the values.
std::vector<size_t> Dataset::EqualCandidates(std::string_view aClassName, const std::vector<std::string>& aSegments,
                                             const std::string& aFoldedText) const {
  std::string lKey = Fold(aClassName);
  // Class kStore with the path region, code gives the key "kstore|region|code", so each path gets
  // its own index.
  for (const std::string& lSegment : aSegments) lKey += "|" + lSegment;
  // Held while an index is built, so concurrent lookups do not build it twice. Follow and
  // FindClass take no lock, so calling them here cannot deadlock.
  std::lock_guard lLock(fIndexMutex);
  auto lIndex = fIndexes.find(lKey);
  if (lIndex == fIndexes.end()) {
    EqualityIndex lNew;
    const std::vector<Record>& lRecords = *FindClass(aClassName);
    for (size_t i = 0; i < lRecords.size(); ++i) {
      const nlohmann::json* lValue = Follow(&lRecords[i].fFolded, aSegments);
      // Only strings are indexed by text. Missing members, nulls, numbers and other values go on a
      // separate list, since their text form is not worked out here.
      if (lValue && lValue->is_string())
        lNew.Add(Fold(lValue->get_ref<const std::string&>()), i);
      else
        lNew.AddOther(i);
    }
    lIndex = fIndexes.emplace(std::move(lKey), std::move(lNew)).first;
  }
  return lIndex->second.Candidates(aFoldedText);
}

const Record* Dataset::FindById(std::string_view aId) const {
  const auto lIt = fById.find(Fold(aId));
  return lIt == fById.end() ? nullptr : lIt->second;
}

}  // namespace promoe::sim
