/*
 * Reads a Parameters file and refuses it before OPEN sees it, with an error that names the place
 * and the key. ReadParametersFile walks the table of known keys, lets CheckValue judge each value
 * by the key's form, and collects the stores on the way. Elements outside the table only cause
 * warnings. The text handed on is the file's own, not one rebuilt from the checked values.
 */
#include "ParametersFile.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "ParametersKeys.h"
#include "XmlFile.h"
#include "base/TextUtils.h"
#include "engine/EngineTrace.h"

namespace promoe {

namespace {

// Ends an error text with the key's meaning from the table, so the user learns what the value is
// for.
std::string Explained(const ParametersKey& aKey) { return " (" + std::string(aKey.fMeaning) + ")"; }

bool IsInteger(const std::string& aText) {
  // Parsed in 64 bits first, so that a number too large for 32 bits is seen and refused rather
  // than wrapped: 2147483647 passes, 2147483648 does not.
  const std::optional<int64_t> lValue = TryStrToInt(aText);
  return lValue && *lValue >= INT32_MIN && *lValue <= INT32_MAX;
}

// The library's rule: items up to the first empty one; a code listed twice fails OPEN.
std::vector<std::string> StoreList(const XmlFile& aFile, const pugi::xml_node& aNode) {
  std::vector<std::string> lStores;
  const std::string lText = aNode.text().get();
  for (int lIndex = 1;; ++lIndex) {
    // Fields count from 1. "S1;S2;;S3" gives S1 and S2, as the empty third field ends the list; an
    // empty Store gives no stores and no error.
    std::string lStore = GetDelimitedField(lText, lIndex, ';');
    if (lStore.empty()) break;
    if (std::find(lStores.begin(), lStores.end(), lStore) != lStores.end())
      throw std::runtime_error(aFile.Where(aNode) + ": Store: '" + lStore + "' is listed twice");
    lStores.push_back(std::move(lStore));
  }
  return lStores;
}

// Throws on the first fault and returns nothing. Forms other than the trace level and the three
// integer ones are not checked here.
void CheckValue(const XmlFile& aFile, const ParametersKey& aKey, const pugi::xml_node& aNode) {
  const std::string lText = aNode.text().get();
  if (aKey.fForm == KeyForm::TraceLevel) {
    try {
      ParseEngineTrace(lText);  // the library's own reading, so the two never disagree
    } catch (const std::exception& e) {
      throw std::runtime_error(aFile.Where(aNode) + ": " + e.what() + Explained(aKey));
    }
  }
  const bool lInteger =
      aKey.fForm == KeyForm::Integer || aKey.fForm == KeyForm::PositiveInteger || aKey.fForm == KeyForm::RetryCount;
  // An optional number may be left empty; a required one goes on to the integer check.
  if (!lInteger || (lText.empty() && !aKey.fRequired)) return;
  if (!IsInteger(lText))
    throw std::runtime_error(aFile.Where(aNode) + ": " + std::string(aKey.fName) + ": '" + lText +
                             "' is not a valid integer value" + Explained(aKey));
  // TryStrToInt can be dereferenced here and below only because IsInteger has already accepted the
  // text; keep this order.
  if (aKey.fForm == KeyForm::PositiveInteger && *TryStrToInt(lText) < 1)
    throw std::runtime_error(aFile.Where(aNode) + ": " + std::string(aKey.fName) + ": '" + lText +
                             "' must be at least 1" + Explained(aKey));
  if (aKey.fForm == KeyForm::RetryCount && *TryStrToInt(lText) == INT32_MAX)
    throw std::runtime_error(aFile.Where(aNode) + ": " + std::string(aKey.fName) + ": '" + lText +
                             "' is too large: the attempts, one more than it, must be counted in 32 bits" +
                             Explained(aKey));
}

}  // namespace

ParametersFile ReadParametersFile(const std::string& aFileName) {
  const XmlFile lFile(aFileName);
  const pugi::xml_node lParameters = lFile.Root().child("Parameters");
  if (!lParameters)
    throw std::runtime_error(lFile.Where(lFile.Root()) + ": no Parameters element under <" + lFile.Root().name() + ">");

  ParametersFile lResult;
  // The table's order, not the file's, decides which fault is reported first.
  for (const ParametersKey& lKey : ParametersKeys()) {
    const pugi::xml_node lNode = lParameters.child(std::string(lKey.fName).c_str());
    if (!lNode) {
      if (lKey.fRequired)
        throw std::runtime_error(aFileName + ": Parameters key " + std::string(lKey.fName) + " is missing" +
                                 Explained(lKey));
      continue;
    }
    CheckValue(lFile, lKey, lNode);
    if (lKey.fForm == KeyForm::StoreList) lResult.fStores = StoreList(lFile, lNode);
  }
  // The element is there at this point: MorbelinHost is a required key, and the loop above throws
  // when one is missing.
  lResult.fPlatform = lParameters.child("MorbelinHost").text().get();
  // Goes through the file's elements rather than the table, since a misspelt key can only be found
  // from this side. A misspelt required key never gets here, as its right name is already reported
  // missing.
  for (const pugi::xml_node lNode : lParameters.children())
    if (lNode.type() == pugi::node_element && !FindParametersKey(lNode.name()))
      lResult.fWarnings.push_back(lFile.Where(lNode) + ": unknown Parameters key " + lNode.name() +
                                  " (OPEN ignores it)");
  lResult.fText = lFile.Text();
  return lResult;
}

}  // namespace promoe
