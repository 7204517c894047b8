// The exports that take no input: RELOAD, VERSION and CLOSE.
#include "base/tZR_Application.h"
#include "host/ExportRequests.h"
#include "host/ResultEnvelope.h"
#include "instance/ReloadPE.h"
#include "instance/kIN_PROMOE.h"

namespace promoe {

// Answers envelope A whether the reload starts or is refused: its outcome reaches only the logs and
// the lifecycle reports. Before any OPEN there is nothing to reload, and ReloadPE says so.
ExportAnswer ReloadRequest(const std::string&) {
  ReloadPE(0, /*aReloadAfterStart=*/false);
  return {true, EnvelopeSuccess(Application().GetLogFileName())};
}

ExportAnswer VersionRequest(const std::string&) { return {true, kIN_PROMOE::GetDriverVersion()}; }

// The instance and its background work stay as they are: the host may call CLOSE and go on.
ExportAnswer CloseRequest(const std::string&) { return {true, std::string()}; }

}  // namespace promoe
