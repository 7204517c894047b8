#pragma once

#include <string>

#include "QueryEvaluator.h"

namespace promoe::sim {

// The membership service: whether the object of class aClassName whose member aFieldName holds aFieldValue
// belongs to the cluster with id aClusterId. The cluster is a record of aClassName + "_C"; when its filter type
// decodes to "list", the members are the records of aClassName + "_C_ObjectList_L" whose "parentid" is the
// cluster and whose "childid" names the object; otherwise the members are the objects that the cluster's
// "filter" admits. Throws QueryError for an unknown cluster or class, or an unreadable cluster filter.
bool IsInCluster(const Dataset& aData, QueryEvaluator& aEvaluator, const std::string& aClassName,
                 const std::string& aClusterId, const std::string& aFieldName, const std::string& aFieldValue);

}  // namespace promoe::sim
