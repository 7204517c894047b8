/*
 * Serves records of a class as plain JSON, either one found by key or an array chosen by a filter.
 * The class is checked first, because the key lookup depends on its existence. A request with a
 * key never reads the filter. Both kinds of answer are shaped by the same function, which drops
 * the id members unless they are asked for.
 */
#include "DataResource.h"

#include "CaseFold.h"
#include "IsoMoment.h"
#include "QueryError.h"
#include "QueryEvaluator.h"
#include "QueryParser.h"
#include "ValueCompare.h"

namespace promoe::sim {

namespace {

bool Flag(const std::map<std::string, std::string>& aQuery, const char* aName) {
  const auto lIt = aQuery.find(aName);
  return lIt != aQuery.end() && SameText(lIt->second, "true");
}

// Works through objects and arrays at every depth and keeps the member order: {"ID": 1, "store":
// {"id": 2, "code": "A"}} becomes {"store": {"code": "A"}}.
nlohmann::ordered_json WithoutIds(const nlohmann::ordered_json& aValue) {
  if (aValue.is_object()) {
    nlohmann::ordered_json lResult = nlohmann::ordered_json::object();
    for (const auto& [lName, lMember] : aValue.items()) {
      if (!SameText(lName, "id")) lResult[lName] = WithoutIds(lMember);
    }
    return lResult;
  }
  if (aValue.is_array()) {
    nlohmann::ordered_json lResult = nlohmann::ordered_json::array();
    for (const auto& lElement : aValue) lResult.push_back(WithoutIds(lElement));
    return lResult;
  }
  return aValue;
}

// The class must exist, since the result of FindClass is dereferenced unchecked. The pointer
// returned points into the dataset.
const Record* FindByKey(const Dataset& aData, const std::string& aClassName, const std::string& aKey, bool aForceId) {
  const std::vector<Record>& lRecords = *aData.FindClass(aClassName);
  const auto lFind = [&](const char* aMember) -> const Record* {
    for (const size_t i : aData.EqualCandidates(aClassName, {aMember}, Fold(aKey))) {
      // Candidates are only possible matches: the index keeps values that are not strings apart
      // from the texts. So the member is looked up and compared again, and the first that matches
      // wins.
      const auto lValue = lRecords[i].fFolded.find(aMember);
      if (lValue != lRecords[i].fFolded.end() && !lValue->is_null() && SameText(ValueText(*lValue), aKey))
        return &lRecords[i];
    }
    return nullptr;
  };
  if (!aForceId) {
    // A record whose code equals the key hides another whose id does; forceid skips this step.
    if (const Record* lByCode = lFind("code")) return lByCode;
  }
  return lFind("id");
}

}  // namespace

SimResponse AnswerDataResource(const Dataset& aData, const std::string& aClassName, const std::string* aKey,
                               const std::map<std::string, std::string>& aQuery) {
  const std::vector<Record>* lRecords = aData.FindClass(aClassName);
  if (!lRecords) return ErrorAnswer(404, "Class not found: " + aClassName, 404);
  const bool lShowIds = Flag(aQuery, "showids");
  const auto lShape = [&](const Record& aRecord) { return lShowIds ? aRecord.fData : WithoutIds(aRecord.fData); };
  if (aKey) {
    const Record* lRecord = FindByKey(aData, aClassName, *aKey, Flag(aQuery, "forceid"));
    if (!lRecord) return ErrorAnswer(404, "Record not found: " + aClassName + " " + *aKey, 404);
    return {200, lShape(*lRecord).dump()};
  }
  try {
    const auto lFilterText = aQuery.find("filter");
    // Stays null for a missing or blank filter, and Select is then given no condition.
    std::unique_ptr<Condition> lFilter;
    if (lFilterText != aQuery.end() && !Trim(lFilterText->second).empty())
      lFilter = std::make_unique<Condition>(ParseCondition(lFilterText->second));
    QueryEvaluator lEvaluator(aData, LocalNowIso());
    nlohmann::ordered_json lAnswer = nlohmann::ordered_json::array();
    for (const Record* lRecord : lEvaluator.Select(aClassName, lFilter.get())) lAnswer.push_back(lShape(*lRecord));
    return {200, lAnswer.dump()};
  } catch (const QueryError& e) {
    // Unlike a command's refusal, an unreadable filter shows in the HTTP status as well as in the
    // error object.
    return ErrorAnswer(400, e.what(), 400);
  }
}

}  // namespace promoe::sim
