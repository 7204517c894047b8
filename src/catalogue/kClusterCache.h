#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "catalogue/PromoEnums.h"

namespace promoe {

// Answer of a customer-cluster membership check held by the cluster cache.
enum class tkClusterCacheValue : uint8_t {
  ctcv_NotFound = 0,  // no answer stored for the key
  ctcv_True = 1,      // the customer belongs to the cluster
  ctcv_False = 2,     // the customer does not belong to the cluster
};

// The answers of customer-cluster membership checks, per document, so that one transaction asks
// the platform once per cluster and customer. Key: "A|" (loyalty-customer cluster) or "Z|"
// (customer cluster) + cluster code + "|" + document id + "|" + customer code. The generic key has
// kGenericDocumentId as document id and stands for any document: the file ClusterCache.txt holds
// only generic entries, so that a start with the platform down can still answer membership.
//
// Threads: every operation takes the cache's lock, so concurrent transactions may share one cache.
class kClusterCache {
 public:
  static constexpr const char* kGenericDocumentId = "XXXXXX";

  kClusterCache() = default;
  kClusterCache(const kClusterCache&) = delete;
  kClusterCache& operator=(const kClusterCache&) = delete;

  // The stored answer, ctcv_NotFound when none.
  tkClusterCacheValue GetItem(tkClusterType aClusterType, const std::string& aClusterCode,
                              const std::string& aDocumentId, const std::string& aItemId) const;
  // Stores the answer unless the key has one already: the first answer for a key stays.
  void SetItem(tkClusterType aClusterType, const std::string& aClusterCode, const std::string& aDocumentId,
               const std::string& aItemId, tkClusterCacheValue aValue);

  // The file text: the answers of documents in the order they were stored, each under its generic
  // key, then the generic entries (those read from the file) that no answer of a document replaced;
  // one item per generic key without regard to case, the first wins, written as key "=" "true" or
  // "false" on one delimited line. aSave tells whether the cache holds any answer of a document,
  // that is, anything the file may lack.
  std::string ToFileText(bool& aSave) const;
  // Replaces the content with the items of a file text: the part before the first "=" is the key,
  // ctcv_True when the part after it is "true", ctcv_False otherwise. Items without "=" are skipped.
  void LoadFromString(const std::string& aString);

 private:
  static std::string Key(tkClusterType aClusterType, const std::string& aClusterCode, const std::string& aDocumentId,
                         const std::string& aItemId);

  mutable std::mutex fLock;
  std::unordered_map<std::string, tkClusterCacheValue> fItems;  // guarded by fLock
  std::vector<std::string> fOrder;                              // keys of fItems as stored; guarded by fLock
};

}  // namespace promoe
