#include "base/tZR_Application.h"
#include "host/ExportRequests.h"
#include "host/ResultEnvelope.h"
#include "instance/OpenInstance.h"

namespace promoe {

// A start that loaded no catalogue answers -1 with envelope B, whatever instance still serves.
ExportAnswer OpenRequest(const std::string& aInput) {
  const bool lLoaded = OpenInstance(aInput);
  const std::string lLogFile = Application().GetLogFileName();
  if (lLoaded) return {true, EnvelopeSuccess(lLogFile)};
  return {false, EnvelopeLoadFailure(lLogFile)};
}

}  // namespace promoe
