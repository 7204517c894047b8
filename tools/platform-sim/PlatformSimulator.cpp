/*
 * Takes a request from its target to a response: FindRoute works out what it addresses, the fault
 * table is asked, the bearer token is checked, the endpoint answers, Spoil applies the fault to
 * the answer, and the journal gets the entry. Admin requests branch off first and so pass by the
 * faults, the token check and the journal here. Handle can run on several threads at once; the
 * dataset pointer and its directory share one mutex.
 */
#include "PlatformSimulator.h"

#include <optional>

#include "AdminEndpoint.h"
#include "CaseFold.h"
#include "CommandEndpoint.h"
#include "CommandText.h"
#include "DataResource.h"
#include "QueryError.h"
#include "RequestTarget.h"

namespace promoe::sim {

namespace {

enum class Endpoint { kUnknown, kData, kCommand };

// What a request addresses, known before it is answered so that faults can target it.
struct Route {
  Endpoint fEndpoint = Endpoint::kUnknown;
  std::string fEnvironment;
  std::string fClassName;
  std::optional<std::string> fKey;      // data: the record key after the class
  std::optional<CommandText> fCommand;  // command: the parsed command text
  std::string fCommandName;             // command: as sent, also when its arguments cannot be read
  std::string fCommandError;            // command: why its text cannot be read
};

// A target that fits neither form stays kUnknown with empty names, so a fault on "*" can still
// apply to it before Handle answers 404.
Route FindRoute(const RequestTarget& aTarget, const std::string& aBody) {
  Route lRoute;
  const auto& s = aTarget.fSegments;
  if (s.size() >= 4 && s.size() <= 5 && SameText(s[1], "api") && SameText(s[2], "data")) {
    lRoute.fEndpoint = Endpoint::kData;
    lRoute.fEnvironment = s[0];
    lRoute.fClassName = s[3];
    if (s.size() == 5) lRoute.fKey = s[4];
  } else if (s.size() == 3 && SameText(s[1], "v2.0") && SameText(s[2], "execservice.vcmd")) {
    lRoute.fEndpoint = Endpoint::kCommand;
    lRoute.fEnvironment = s[0];
    const auto lText = aTarget.fQuery.find("commands");
    const std::string lCommandText = lText == aTarget.fQuery.end() ? "" : lText->second;
    // Cut from the raw text before parsing, so that the journal and the faults have the name even
    // when the parser throws. Without a blank, find gives npos and substr takes the whole text.
    lRoute.fCommandName = std::string(Trim(lCommandText).substr(0, Trim(lCommandText).find(' ')));
    try {
      lRoute.fCommand = ParseCommandText(lCommandText);
      // If this throws a QueryError, fCommand stays set and the class name empty, and Handle still
      // passes the command on to AnswerCommand.
      lRoute.fClassName = CommandClassName(*lRoute.fCommand, aBody);
    } catch (const QueryError& e) {
      lRoute.fCommandError = e.what();
    }
  }
  return lRoute;
}

void Spoil(SimResponse& aResponse, FaultKind aKind, int aDelayMs) {
  switch (aKind) {
    case FaultKind::malformed:
      // Half a JSON text is never JSON: its brackets do not close.
      aResponse.fBody = aResponse.fBody.size() > 1 ? aResponse.fBody.substr(0, aResponse.fBody.size() / 2) : "{";
      break;
    case FaultKind::truncated:
      aResponse.fDelivery = Delivery::kTruncate;
      break;
    case FaultKind::delay:
      aResponse.fDelayMs = aDelayMs;
      break;
    default:
      break;
  }
}

}  // namespace

PlatformSimulator::PlatformSimulator(std::shared_ptr<const Dataset> aData, std::filesystem::path aDirectory,
                                     std::string aToken)
    : fToken(std::move(aToken)), fData(std::move(aData)), fDirectory(std::move(aDirectory)) {}

std::shared_ptr<const Dataset> PlatformSimulator::Data() const {
  // The copy made under the lock keeps the dataset alive for the caller even if a reload swaps it
  // out meanwhile.
  std::lock_guard lLock(fDataMutex);
  return fData;
}

bool PlatformSimulator::Authorized(const SimRequest& aRequest) const {
  const std::string_view lHeader = Trim(aRequest.fAuthorization);
  const size_t lBlank = lHeader.find(' ');
  if (lBlank == std::string_view::npos || !SameText(lHeader.substr(0, lBlank), "bearer")) return false;
  return Trim(lHeader.substr(lBlank + 1)) == fToken;
}

SimResponse PlatformSimulator::Handle(const SimRequest& aRequest) {
  const RequestTarget lTarget = ParseRequestTarget(aRequest.fTarget);
  if (!lTarget.fSegments.empty() && lTarget.fSegments[0] == "_admin") return AnswerAdmin(*this, aRequest, lTarget);

  const Route lRoute = FindRoute(lTarget, aRequest.fBody);
  JournalEntry lEntry{aRequest.fMethod, lTarget.fDecoded, lRoute.fCommandName, lRoute.fClassName, aRequest.fBody, 0};
  // Take may use up a counted fault, so it is called once per request. It comes before the token
  // check, so a request refused with 401 uses up a count as well.
  const std::optional<Fault> lFault = fFaults.Take(lRoute.fClassName, lRoute.fCommandName);
  const FaultKind lKind = lFault ? lFault->fKind : FaultKind::none;
  if (lKind == FaultKind::down) {
    fJournal.Add(std::move(lEntry));
    return {0, {}, Delivery::kCloseWithoutAnswer};
  }

  SimResponse lResponse;
  if (lKind == FaultKind::status500) {
    lResponse = ErrorAnswer(500, "Internal Server Error", 500);
  } else if (!Authorized(aRequest)) {
    lResponse = ErrorAnswer(401, "Unauthorized: a valid bearer token is required", 401);
  } else if (lRoute.fEndpoint == Endpoint::kData) {
    // The temporary shared pointer from Data() lives to the end of the full expression, so the
    // dataset reference stays valid throughout the call.
    lResponse = aRequest.fMethod == "GET" ? AnswerDataResource(*Data(), lRoute.fClassName,
                                                               lRoute.fKey ? &*lRoute.fKey : nullptr, lTarget.fQuery)
                                          : ErrorAnswer(405, "Method not allowed: " + aRequest.fMethod, 405);
  } else if (lRoute.fEndpoint == Endpoint::kCommand) {
    // A wrong method gets a real 405, but a command text that cannot be parsed is refused with
    // status 200 and carries 400 inside the error.
    if (aRequest.fMethod != "GET" && aRequest.fMethod != "POST")
      lResponse = ErrorAnswer(405, "Method not allowed: " + aRequest.fMethod, 405);
    else if (!lRoute.fCommand)
      lResponse = ErrorAnswer(200, lRoute.fCommandError, 400);
    else
      lResponse = AnswerCommand({*Data(), fRaffles, lRoute.fEnvironment, fPort}, *lRoute.fCommand, aRequest.fBody);
  } else {
    lResponse = ErrorAnswer(404, "Not found: " + lTarget.fDecoded, 404);
  }
  Spoil(lResponse, lKind, lFault ? lFault->fDelayMs : 0);
  lEntry.fStatus = lResponse.fStatus;
  fJournal.Add(std::move(lEntry));
  return lResponse;
}

void PlatformSimulator::Reset() {
  fFaults.Clear();
  fJournal.Clear();
  fPush.ClearMessages();
  fRaffles.Reset();
}

size_t PlatformSimulator::ReloadData(const std::filesystem::path& aDirectory) {
  std::filesystem::path lDirectory;
  {
    std::lock_guard lLock(fDataMutex);
    lDirectory = aDirectory.empty() ? fDirectory : aDirectory;
  }
  // Loading runs without the lock, so requests go on with the old dataset meanwhile; if it throws,
  // neither fData nor fDirectory has changed.
  auto lData = Dataset::Load(lDirectory);
  // Read before the move below, which leaves lData null.
  const size_t lClasses = lData->ClassCount();
  {
    std::lock_guard lLock(fDataMutex);
    fData = std::move(lData);
    fDirectory = lDirectory;
  }
  fRaffles.Reset();
  return lClasses;
}

}  // namespace promoe::sim
