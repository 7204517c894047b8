/*
 * Turns the XML text of an OPEN into one OpenParameters value, or throws at the first thing it
 * cannot accept. Reading runs in stages: parse the document, find the Parameters node, check that
 * the required keys exist, copy the texts, then convert and range-check the numbers. Since an
 * absent optional key reads as empty text, the later stages test for emptiness alone and leave the
 * struct's default in place. The result is returned only after the last check, so a caller never
 * sees a half-filled one. The two switch helpers at the end interpret texts that stay unconverted
 * here.
 */
#include "instance/OpenParameters.h"

#include <functional>
#include <pugixml.hpp>
#include <stdexcept>
#include <utility>

#include "base/TextUtils.h"

namespace promoe {

namespace {

// Only presence is checked, in this order, so when several are missing the error names the first
// one listed.
constexpr const char* kRequiredKeys[] = {"MorbelinHost", "MorbelinEnvironment", "MorbelinBearer", "Store"};

// A missing child is a null node in pugixml, whose text reads as "", so absent and empty keys look
// the same from here on.
std::string KeyText(const pugi::xml_node& aParameters, const char* aKey) {
  return aParameters.child(aKey).text().get();
}

}  // namespace

OpenParameters ReadOpenParameters(std::string_view aXml) {
  pugi::xml_document lXml;
  // The length is passed along, so aXml needs no terminating zero. The encoding is fixed as UTF-8
  // rather than detected.
  const pugi::xml_parse_result lParsed =
      lXml.load_buffer(aXml.data(), aXml.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!lParsed)
    throw std::runtime_error(std::string("Parameters XML is not well-formed: ") + lParsed.description() +
                             " at offset " + std::to_string(lParsed.offset));
  const pugi::xml_node lParameters = lXml.document_element().child("Parameters");
  if (!lParameters) throw std::runtime_error("Parameters node not found under the root element");
  // This must test the nodes and not their texts: after KeyText, a missing Store and an empty
  // <Store/> could no longer be told apart.
  for (const char* lKey : kRequiredKeys)
    if (!lParameters.child(lKey)) throw std::runtime_error(std::string("Parameters key ") + lKey + " not found");

  OpenParameters lResult;
  lResult.fMorbelinHost = KeyText(lParameters, "MorbelinHost");
  lResult.fMorbelinEnvironment = KeyText(lParameters, "MorbelinEnvironment");
  lResult.fMorbelinBearer = KeyText(lParameters, "MorbelinBearer");
  lResult.fStore = KeyText(lParameters, "Store");
  lResult.fLoadOldCampaigns = KeyText(lParameters, "LoadOldCampaigns");
  lResult.fCumulativeLogicOnBenefit = KeyText(lParameters, "CumulativeLogicOnBenefit");
  lResult.fEnablePromoChoices = KeyText(lParameters, "EnablePromoChoices");
  lResult.fSaveClusterCacheToFile = KeyText(lParameters, "SaveClusterCacheToFile");
  lResult.fNrPastDaysLoaded = KeyText(lParameters, "NrPastDaysLoaded");
  lResult.fNrRetry = KeyText(lParameters, "NrRetry");
  lResult.fWSSUrl = KeyText(lParameters, "WSSUrl");
  lResult.fWSSTLS = KeyText(lParameters, "WSSTLS");
  lResult.fLoadTestPromo = KeyText(lParameters, "LoadTestPromo");
  lResult.fPromoEngineTestInstance = KeyText(lParameters, "PromoEngineTestInstance");
  lResult.fInstanceName = KeyText(lParameters, "InstanceName");
  lResult.fQEBPort = KeyText(lParameters, "QEBPort");
  lResult.fEnableLoyaltyCustomerCrmService = KeyText(lParameters, "EnableLoyaltyCustomerCrmService");
  lResult.fEnableMorbelinClientLog = KeyText(lParameters, "EnableMorbelinClientLog");
  lResult.fEnableWSSLog = KeyText(lParameters, "EnableWSSLog");
  lResult.fWSSLogFileName = KeyText(lParameters, "WSSLogFileName");
  lResult.fMorbelinDownNoRetryIntervalSec = KeyText(lParameters, "MorbelinDownNoRetryIntervalSec");
  // The default goes in as text because this key is not converted here; a text that is no number
  // passes this function unnoticed.
  if (lResult.fMorbelinDownNoRetryIntervalSec.empty()) lResult.fMorbelinDownNoRetryIntervalSec = "1800";
  lResult.fSmartProcessCustomView = KeyText(lParameters, "SmartProcessCustomView");
  lResult.fEnableCartLinePreOrder = KeyText(lParameters, "EnableCartLinePreOrder");
  lResult.fEnableCartLineRowSplit = KeyText(lParameters, "EnableCartLineRowSplit");
  lResult.fCartLineRowSplitMaxLines = KeyText(lParameters, "CartLineRowSplitMaxLines");
  lResult.fLogDirectoryMaxSizeMB = KeyText(lParameters, "LogDirectoryMaxSizeMB");
  lResult.fEngineTrace = KeyText(lParameters, "EngineTrace");
  lResult.fEngineTraceValue = ParseEngineTrace(lResult.fEngineTrace);

  // Only the number is kept, and it has no lower bound here: ReloadPE skips the wait for a delay
  // of 0 or less.
  const std::string lStartReloadDelaySec = KeyText(lParameters, "StartReloadDelaySec");
  if (!lStartReloadDelaySec.empty()) lResult.fStartReloadDelaySec = StrToIntOrThrow(lStartReloadDelaySec);
  if (!lResult.fCartLineRowSplitMaxLines.empty()) {
    lResult.fCartLineRowSplitMaxLinesValue = StrToIntOrThrow(lResult.fCartLineRowSplitMaxLines);
    if (lResult.fCartLineRowSplitMaxLinesValue < 1)
      throw std::runtime_error("CartLineRowSplitMaxLines '" + lResult.fCartLineRowSplitMaxLines +
                               "' is not a number of lines: at least 1");
  }
  // A key that, when given, holds a whole number of at least 1; aRefusal words the refusal of aText.
  const auto lAtLeastOne = [&lParameters](const char* aKey, int32_t& aValue,
                                          const std::function<std::string(const std::string&)>& aRefusal) {
    const std::string lText = KeyText(lParameters, aKey);
    // Leaves aValue untouched, so the default of the struct member stands.
    if (lText.empty()) return;
    aValue = StrToIntOrThrow(lText);
    if (aValue < 1) throw std::runtime_error(aRefusal(lText));
  };
  // Each key is paired with the address of the member it fills, so one loop serves several fields.
  // The init-capture copies lKey because C++17 lambdas cannot capture a structured binding
  // directly.
  for (auto [lKey, lValue] : {std::pair{"LoadConfigTimeoutSec", &lResult.fLoadConfigTimeoutSec},
                              std::pair{"LookupTimeoutSec", &lResult.fLookupTimeoutSec},
                              std::pair{"LookupBackOffSec", &lResult.fLookupBackOffSec}})
    lAtLeastOne(lKey, *lValue, [lKey = lKey](const std::string& aText) {
      return std::string(lKey) + " must be at least 1 second: '" + aText + "'";
    });
  // For example, "0" for LoadMaxSizeMB converts, fails the minimum and throws "LoadMaxSizeMB '0'
  // is not a number of megabytes: at least 1".
  for (auto [lKey, lValue] : {std::pair{"LogDirectoryMaxSizeMB", &lResult.fLogDirectoryMaxSizeMBValue},
                              std::pair{"PlatformAnswerMaxSizeMB", &lResult.fPlatformAnswerMaxSizeMBValue},
                              std::pair{"LoadMaxSizeMB", &lResult.fLoadMaxSizeMBValue}})
    lAtLeastOne(lKey, *lValue, [lKey = lKey](const std::string& aText) {
      return std::string(lKey) + " '" + aText + "' is not a number of megabytes: at least 1";
    });
  // The lifecycle reports carry both as integers, so a start with either missing is refused.
  lResult.fNrPastDaysLoadedValue = StrToIntOrThrow(lResult.fNrPastDaysLoaded);
  lResult.fNrRetryValue = StrToIntOrThrow(lResult.fNrRetry);
  // With 2147483646 the tries come to 2147483647, the largest int32_t; one retry more would
  // overflow the count.
  if (lResult.fNrRetryValue > OpenParameters::kMaxNrRetry)
    throw std::runtime_error("NrRetry '" + lResult.fNrRetry +
                             "' is too large: each request is tried NrRetry + 1 times, so " + "NrRetry is at most " +
                             std::to_string(OpenParameters::kMaxNrRetry));
  return lResult;
}

// The match is exact: "true", " 1" and the empty text are all off.
bool IsSwitchOn(std::string_view aText) { return aText == "1"; }

// The opposite leaning: even "false" counts as on.
bool IsOnUnlessZero(std::string_view aText) { return aText != "0"; }

}  // namespace promoe
