#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Dataset.h"
#include "QueryAst.h"

namespace promoe::sim {

// The rows of a view: for each row, the values of the view's columns in column order.
struct ViewRows {
  std::vector<std::string> fColumns;
  std::vector<std::vector<nlohmann::json>> fValues;
};

// Evaluates parsed views and filters against one dataset. A view's rows are the records of its class; a joined
// reference ("*kSalesPriceGroup.Code") anywhere in the view pairs each record with every record of that class, so
// that a filter on the joined class chooses the pairs. Used for one request and then dropped: it remembers the
// values of the sub-views it has evaluated.
class QueryEvaluator {
 public:
  // aNow: the moment that GetDate() gives, "yyyy-mm-ddThh:nn:ss.zzz".
  QueryEvaluator(const Dataset& aData, std::string aNow);
  QueryEvaluator(const QueryEvaluator&) = delete;
  QueryEvaluator& operator=(const QueryEvaluator&) = delete;

  // The rows of the view after its filter and order; aStart rows are skipped and at most aMax kept.
  // Throws QueryError for an unknown class or function.
  ViewRows Run(const View& aView, size_t aStart = 0, size_t aMax = SIZE_MAX);

  // The records of the class that the filter admits (every record without one), in dataset order.
  std::vector<const Record*> Select(std::string_view aClassName, const Condition* aFilter);

 private:
  struct Row {
    const Record* fRecord = nullptr;
    std::vector<std::pair<std::string, const Record*>> fJoined;  // folded class name -> its record in this row
  };

  std::vector<Row> Rows(std::string_view aClassName, const std::vector<std::string>& aJoinedClasses,
                        const Condition* aFilter);
  const std::vector<Record>& ClassRecords(std::string_view aClassName) const;
  bool Admits(const Condition& aCondition, const Row& aRow);
  bool Holds(const Comparison& aComparison, const Row& aRow);
  const std::unordered_set<std::string>& SubViewValues(const SubView& aSubView);
  nlohmann::json Resolve(const Reference& aReference, const Row& aRow);
  nlohmann::json CallFunction(const FunctionRef& aFunction, const Row& aRow);

  const Dataset& fData;
  const std::string fNow;
  std::map<const SubView*, std::unordered_set<std::string>> fSubViewValues;
};

}  // namespace promoe::sim
