/*
 * Answers a membership question by building a condition and letting the evaluator select with it:
 * one selected record or more means yes. A list cluster is looked up in its link records, any
 * other cluster among the objects themselves.
 */
#include "ClusterMembership.h"

#include "CaseFold.h"
#include "QueryError.h"
#include "QueryParser.h"
#include "ValueCompare.h"

namespace promoe::sim {

namespace {

// The condition "reference eq('value')", built directly so that the value never passes through a query text.
std::unique_ptr<Condition> Equals(Reference aReference, const std::string& aValue) {
  auto lCondition = std::make_unique<Condition>();
  lCondition->fFirst.fLeft = std::move(aReference);
  lCondition->fFirst.fOp = CompareOp::eq;
  lCondition->fFirst.fValues.push_back({aValue, true});
  return lCondition;
}

}  // namespace

bool IsInCluster(const Dataset& aData, QueryEvaluator& aEvaluator, const std::string& aClassName,
                 const std::string& aClusterId, const std::string& aFieldName, const std::string& aFieldValue) {
  const Record* lCluster = aData.FindById(aClusterId);
  // An id that belongs to a record of another class counts as not found, just like an unknown id.
  if (!lCluster || !SameText(lCluster->fClassName, aClassName + "_C"))
    throw QueryError("Cluster not found: " + aClassName + "_C " + aClusterId);
  const Reference lField = ParseReference(aFieldName);
  const std::string lType = ValueText(lCluster->fFolded.value("filtertype", nlohmann::json()));
  // A filter type that has no decode is compared as it stands.
  const bool lIsList = SameText(aData.Decodes().Decode("filtertype", lType).value_or(lType), "list");
  if (lIsList) {
    auto lFilter = Equals(ParseReference("parentid"), aClusterId);
    Reference lChildField = lField;
    // The link record does not hold the object's fields itself, so the path is led through
    // "childid": a field "code" becomes the segments "childid", "code". References of other forms
    // stay unchanged.
    if (auto* lPath = std::get_if<PathRef>(&lChildField.fForm))
      lPath->fSegments.insert(lPath->fSegments.begin(), "childid");
    lFilter->fChain.push_back({Junction::kAnd, Equals(std::move(lChildField), aFieldValue)});
    return !aEvaluator.Select(aClassName + "_C_ObjectList_L", lFilter.get()).empty();
  }
  auto lFilter = Equals(lField, aFieldValue);
  const std::string lClusterFilter = ValueText(lCluster->fFolded.value("filter", nlohmann::json()));
  // A blank filter adds no condition, so any object with the field value is a member. Otherwise
  // the parsed filter is added as one nested condition, which keeps its own junctions grouped
  // apart from the field test.
  if (!Trim(lClusterFilter).empty())
    lFilter->fChain.push_back({Junction::kAnd, std::make_unique<Condition>(ParseCondition(lClusterFilter))});
  return !aEvaluator.Select(aClassName, lFilter.get()).empty();
}

}  // namespace promoe::sim
