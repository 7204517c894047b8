#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/EngineTrace.h"

namespace promoe {

// The Parameters of OPEN. Texts are kept as received: the instance log shows them that way and a
// reload builds its instance from the same texts. Switches are on only for the text "1", except
// SmartProcessCustomView, which is on unless the text is "0" (see IsSwitchOn, IsOnUnlessZero).
struct OpenParameters {
  // Required keys.
  std::string fMorbelinHost;
  std::string fMorbelinEnvironment;
  std::string fMorbelinBearer;  // secret: never logged
  std::string fStore;           // store codes separated by ";"

  std::string fLoadOldCampaigns;
  std::string fCumulativeLogicOnBenefit;
  std::string fEnablePromoChoices;
  std::string fSaveClusterCacheToFile;
  std::string fNrPastDaysLoaded;
  std::string fNrRetry;
  std::string fWSSUrl;
  std::string fWSSTLS;
  std::string fLoadTestPromo;
  std::string fPromoEngineTestInstance;
  std::string fInstanceName;
  std::string fQEBPort;
  std::string fEnableLoyaltyCustomerCrmService;
  std::string fEnableMorbelinClientLog;
  std::string fEnableWSSLog;
  std::string fWSSLogFileName;
  std::string fMorbelinDownNoRetryIntervalSec;  // "1800" when absent or empty; converted only by the retry gate
  std::string fSmartProcessCustomView;
  std::string fEnableCartLinePreOrder;
  std::string fEnableCartLineRowSplit;
  std::string fCartLineRowSplitMaxLines;
  std::string fLogDirectoryMaxSizeMB;
  std::string fEngineTrace;

  // Each request is tried NrRetry + 1 times, which must stay a signed 32-bit count.
  static constexpr int32_t kMaxNrRetry = 2147483646;

  // Converted at reading; a text that is not an integer fails OPEN, and so does an NrRetry above
  // kMaxNrRetry.
  int32_t fNrPastDaysLoadedValue = 0;
  int32_t fNrRetryValue = 0;
  int32_t fStartReloadDelaySec = 3600;  // 3600 when absent or empty
  // Most lines the row split may make of one document: 10,000 when absent or empty; at least 1.
  int32_t fCartLineRowSplitMaxLinesValue = 10000;

  // Ten minutes: several thousand platform requests at an ordinary pace, while a platform that
  // answers one class never, or a few bytes a second, cannot hold a start or a reload for hours.
  static constexpr int32_t kDefaultLoadConfigTimeoutSec = 600;
  // LoadConfigTimeoutSec: the whole catalogue load from the platform must end within this many
  // seconds, or it counts as failed. The default when absent or empty; at least 1.
  int32_t fLoadConfigTimeoutSec = kDefaultLoadConfigTimeoutSec;
  // LookupTimeoutSec: bound on each platform request a sale waits for (prices, usage limits,
  // membership, coupons, raffle tickets) and on each lifecycle report; 5 when absent or empty; at
  // least 1.
  int32_t fLookupTimeoutSec = 5;
  // LookupBackOffSec: after a look-up could not reach the platform, look-ups answer at once as failed
  // calls for this many seconds; 10 when absent or empty; at least 1.
  int32_t fLookupBackOffSec = 10;
  // Most megabytes the log files of each log directory may hold together: 1024 when absent or empty;
  // at least 1.
  int32_t fLogDirectoryMaxSizeMBValue = 1024;
  // PlatformAnswerMaxSizeMB: one answer of the platform larger than this is refused as a malformed
  // one: 256 when absent or empty; at least 1.
  int32_t fPlatformAnswerMaxSizeMBValue = 256;
  // LoadMaxSizeMB: the answers of one catalogue load together; past it the load fails. 4096 when
  // absent or empty; at least 1.
  int32_t fLoadMaxSizeMBValue = 4096;
  // How much of each evaluation the instance log shows: full when absent or empty.
  tkEngineTrace fEngineTraceValue = tkEngineTrace::et_full;
};

// Reads the Parameters child of the root element (whatever the root's name) of aXml. A key may
// stand anywhere among the children; the first element of a name counts. An empty required element
// is accepted as the empty text. Throws when the text is not well-formed, the Parameters child or a
// required key is missing, StartReloadDelaySec, CartLineRowSplitMaxLines, LoadConfigTimeoutSec,
// LookupTimeoutSec, LookupBackOffSec, LogDirectoryMaxSizeMB, PlatformAnswerMaxSizeMB or LoadMaxSizeMB (when not
// empty), NrPastDaysLoaded or NrRetry (also when absent) is not an integer ("'<text>' is not a valid integer
// value"), or CartLineRowSplitMaxLines, LoadConfigTimeoutSec, LookupTimeoutSec, LookupBackOffSec,
// LogDirectoryMaxSizeMB, PlatformAnswerMaxSizeMB or LoadMaxSizeMB is below 1, or EngineTrace is not empty, full,
// decisions or off.
OpenParameters ReadOpenParameters(std::string_view aXml);

// A switch: on only for exactly "1".
bool IsSwitchOn(std::string_view aText);
// SmartProcessCustomView: on unless exactly "0" (absent and empty are on).
bool IsOnUnlessZero(std::string_view aText);

}  // namespace promoe
