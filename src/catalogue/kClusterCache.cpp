/*
 * Keeps membership answers under text keys and converts them to and from the file form. The map
 * serves look-ups, and a parallel list of keys remembers the order of storing, which the file text
 * follows. Both change together under one lock. Writing strips the document from each key, so
 * answers from several documents can meet under one generic key, where the earliest written wins.
 */
#include "catalogue/kClusterCache.h"

#include <unordered_set>

#include "base/DelimitedText.h"
#include "base/TextUtils.h"

namespace promoe {

namespace {

// The key with the generic document id in its third field; the rest stays as it was, so a
// customer code holding "|" keeps it.
std::string GenericKey(const std::string& aKey) {
  // For example "A|C1|D7|x|y" becomes "A|C1|XXXXXX|x|y": the fourth field is read to the end of
  // the key.
  return GetDelimitedField(aKey, 1, '|') + "|" + GetDelimitedField(aKey, 2, '|') + "|" +
         kClusterCache::kGenericDocumentId + "|" + GetDelimitedField(aKey, 4, '|', /*aToEnd=*/true);
}

}  // namespace

std::string kClusterCache::Key(tkClusterType aClusterType, const std::string& aClusterCode,
                               const std::string& aDocumentId, const std::string& aItemId) {
  return std::string(aClusterType == tkClusterType::ct_LoyaltyCustomer ? "A|" : "Z|") + aClusterCode + "|" +
         aDocumentId + "|" + aItemId;
}

tkClusterCacheValue kClusterCache::GetItem(tkClusterType aClusterType, const std::string& aClusterCode,
                                           const std::string& aDocumentId, const std::string& aItemId) const {
  const std::string lKey = Key(aClusterType, aClusterCode, aDocumentId, aItemId);
  std::lock_guard lLock(fLock);
  const auto lFound = fItems.find(lKey);
  return lFound == fItems.end() ? tkClusterCacheValue::ctcv_NotFound : lFound->second;
}

void kClusterCache::SetItem(tkClusterType aClusterType, const std::string& aClusterCode, const std::string& aDocumentId,
                            const std::string& aItemId, tkClusterCacheValue aValue) {
  std::string lKey = Key(aClusterType, aClusterCode, aDocumentId, aItemId);
  std::lock_guard lLock(fLock);
  // The key joins fOrder only when the map took it, so fOrder has no duplicates and fItems.at
  // finds each of its keys when the file text is built.
  if (fItems.emplace(lKey, aValue).second) fOrder.push_back(std::move(lKey));
}

std::string kClusterCache::ToFileText(bool& aSave) const {
  std::lock_guard lLock(fLock);
  std::vector<std::string> lLines;
  std::unordered_set<std::string> lWritten;  // upper-case generic keys
  const auto lAdd = [&](const std::string& aGenericKey, tkClusterCacheValue aValue) {
    // The map itself tells case apart, so keys that differ only in case can both be stored yet
    // give one line here.
    if (!lWritten.insert(UpperCase(aGenericKey)).second) return;
    lLines.push_back(aGenericKey + "=" + (aValue == tkClusterCacheValue::ctcv_True ? "true" : "false"));
  };
  size_t lGenericEntries = 0;
  // Document answers go first to claim their generic keys. If the file said false for
  // "Z|C1|XXXXXX|42" and document D7 later stored true, only the true line is written.
  for (const std::string& lKey : fOrder) {
    if (lKey.find(kGenericDocumentId) != std::string::npos)
      ++lGenericEntries;
    else
      lAdd(GenericKey(lKey), fItems.at(lKey));
  }
  // The answers read from the file stay in it, unless a document has since had a newer answer.
  for (const std::string& lKey : fOrder) {
    if (lKey.find(kGenericDocumentId) != std::string::npos) lAdd(lKey, fItems.at(lKey));
  }
  // With three keys of which two are generic this is true; with generic keys alone, or none, there
  // is nothing new to save.
  aSave = fOrder.size() != lGenericEntries;
  return JoinDelimited(lLines);
}

void kClusterCache::LoadFromString(const std::string& aString) {
  std::lock_guard lLock(fLock);
  fItems.clear();
  fOrder.clear();
  for (const std::string& lItem : SplitDelimited(aString)) {
    const size_t lEquals = lItem.find('=');
    if (lEquals == std::string::npos) continue;
    std::string lKey = lItem.substr(0, lEquals);
    // The match is exact: "TRUE" or an empty value reads as false.
    const tkClusterCacheValue lValue = lItem.compare(lEquals + 1, std::string::npos, "true") == 0
                                           ? tkClusterCacheValue::ctcv_True
                                           : tkClusterCacheValue::ctcv_False;
    if (fItems.emplace(lKey, lValue).second) fOrder.push_back(std::move(lKey));
  }
}

}  // namespace promoe
