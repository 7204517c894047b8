#pragma once

#include <cstdint>
#include <string>

#include "base/DateTime.h"

namespace promoe {

// What a lifecycle report tells the platform about this engine instance. A plain value: each report
// thread works on its own copy, so the caller may go on changing its record.
struct tPENotifyData {
  std::string fPEInstanceName;  // see BuildInstanceName
  std::string fMorbelinServer;
  std::string fEnvironment;
  std::string fBearer;  // used to send, never written into a record
  std::string fStore;   // JSON array text of the managed store codes; empty when filled from OPEN's texts
  bool fLoadOldCampaigns = false;
  bool fCumulativeLogicOnBenefit = false;
  bool fEnablePromoChoices = false;
  int32_t fNrPastDaysLoaded = 0;
  int32_t fNrRetry = 0;
  bool fSaveClusterCacheToFile = false;  // carried, written into no record
  bool fLoadTestPromo = false;
  bool fPromoEngineTestInstance = false;
  int32_t fReloadDelayParam = 0;    // upper limit of the random delay, seconds
  int32_t fReloadDelayChoosed = 0;  // chosen delay of a reload, seconds; 0 when none
  DateTime fMsgReceivedTime;
  DateTime fLoadConfigStartTime;
  DateTime fLoadConfigEndTime;
  bool fSmartProcessCustomView = false;  // carried, written into no record
  std::string fPromoLinks;               // JSON array text of the loaded links; empty when filled from OPEN's texts
  // Bound on each request of the report, its connection included (LookupTimeoutSec): a report nobody
  // waits for still must not keep the process from ending. Written into no record.
  int32_t fLookupTimeoutSec = 5;
};

}  // namespace promoe
