#pragma once

#include <string>

#include "instance/OpenParameters.h"
#include "instance/tPENotifyData.h"

namespace promoe {

class kPromoEngine;

// The five lifecycle reports that tell the platform about the starts and reloads of this instance:
// StartReceived and Start (OPEN), ReloadReceived, ReloadStart and Reload (ReloadPE). Each report
// creates its own platform client (diagnostic files on), sends its records in order on the calling
// thread and frees the client. The reports are informative: their outcome is never read, a failure
// is left to the client's diagnostic files, and nothing is thrown to the caller. Each request is
// bounded by the data's fLookupTimeoutSec; once the process ends, a report stops at once.

// The name of this instance on the platform: InstanceName + "-" + computer name, or the computer
// name alone without InstanceName; then ":" + QEBPort when there is one (PE-TILL01:5000).
std::string BuildInstanceName();

// From the Parameters that OPEN has just read, before any instance exists; fStore and fPromoLinks
// stay empty. The option switches are on only for the text "1".
void FillNotifyDataFromParams(tPENotifyData& aData, const OpenParameters& aParameters);
// From a loaded engine: its loader's platform and options, its managed stores and its links. The
// caller keeps the engine from being reset meanwhile.
void FillNotifyDataFromEngine(tPENotifyData& aData, const kPromoEngine& aEngine);

void NotifyStartReceived(const tPENotifyData& aData) noexcept;
void NotifyStart(const tPENotifyData& aData, bool aSuccess, const std::string& aStatus) noexcept;
// The server state is patched only for an accepted request that is not the reload after start.
void NotifyReloadReceived(const tPENotifyData& aData, bool aReloadAfterStart, bool aAccepted,
                          const std::string& aReason) noexcept;
void NotifyReloadStart(const tPENotifyData& aData, bool aReloadAfterStart) noexcept;
void NotifyReload(const tPENotifyData& aData, bool aSuccess, const std::string& aReason,
                  bool aReloadAfterStart) noexcept;

}  // namespace promoe
