/*
 * Answers the platform's commands: AnswerCommand picks a handler by the folded command name, and
 * the handler works on the dataset and raffle desk that the context carries. Handlers that query
 * build a new evaluator for each command, set to the current local time. Bad input is reported
 * either by a handler's own error answer or by a QueryError, which AnswerCommand turns into one.
 * CommandClassName stands apart from this path and only tells which class a command is about.
 */
#include "CommandEndpoint.h"

#include <charconv>
#include <cstdint>

#include "CaseFold.h"
#include "ClusterMembership.h"
#include "IsoMoment.h"
#include "QueryError.h"
#include "QueryEvaluator.h"
#include "QueryParser.h"
#include "ViewAnswer.h"

namespace promoe::sim {

namespace {

// Gives the default only when the argument is absent. One that is present must be a whole number
// from start to end: "12" gives 12, while "", "-1", "12x" and a number too large for size_t throw
// QueryError.
size_t CountArgument(const CommandText& aCommand, const std::string& aName, size_t aDefault) {
  const auto lIt = aCommand.fArguments.find(aName);
  if (lIt == aCommand.fArguments.end()) return aDefault;
  size_t lValue = 0;
  const std::string& lText = lIt->second;
  const auto [lEnd, lError] = std::from_chars(lText.data(), lText.data() + lText.size(), lValue);
  if (lText.empty() || lError != std::errc() || lEnd != lText.data() + lText.size())
    throw QueryError(aName + " must be a whole number: " + lText);
  return lValue;
}

SimResponse ProcessCustomView(const CommandContext& aContext, const CommandText& aCommand, const std::string& aBody) {
  const View lView = ParseView(aBody);
  QueryEvaluator lEvaluator(aContext.fData, LocalNowIso());
  // Without the two arguments the rows start at 0 and have no practical limit.
  const ViewRows lRows =
      lEvaluator.Run(lView, CountArgument(aCommand, "start", 0), CountArgument(aCommand, "maxrecord", SIZE_MAX));
  return SuccessAnswer(ViewAnswer(lView.fName, lRows));
}

// The notification service will listen on this same port, under /{env}/ws.
SimResponse GetSystemInfo(const CommandContext& aContext) {
  // The port and environment come from the context, so the URL follows the port the simulator runs
  // on. It is given without a scheme.
  return SuccessAnswer(
      {{"logEnabled", false},
       {"exceptionlogEnabled", false},
       {"incrementalsearchCount", 20},
       {"websocketurl", "127.0.0.1:" + std::to_string(aContext.fPort) + "/" + aContext.fEnvironment + "/ws"},
       {"websocketsecureurl", ""},
       {"environmenttype", "test"},
       {"defaultlocale", "en"}});
}

SimResponse IsInClusterCommand(const CommandContext& aContext, const CommandText& aCommand) {
  QueryEvaluator lEvaluator(aContext.fData, LocalNowIso());
  // The field defaults to "code" when the command names none. The result goes out as the text "1"
  // or "0", not as a JSON Boolean.
  const bool lMember =
      IsInCluster(aContext.fData, lEvaluator, aCommand.Argument("classname"), aCommand.Argument("clusterid"),
                  aCommand.Argument("fieldname", "code"), aCommand.Argument("fieldvalue"));
  return SuccessAnswer(lMember ? "1" : "0");
}

SimResponse GetPromoUsageLimit(const CommandContext& aContext, const CommandText& aCommand, const std::string& aBody) {
  if (!Trim(aBody).empty()) {
    // Parsing without exceptions gives a discarded value for broken JSON, which is no object
    // either, so one test covers both cases. The payload is only checked; the answer is made from
    // the command's arguments.
    const auto lPayload = nlohmann::json::parse(aBody, nullptr, false);
    if (!lPayload.is_object()) return ErrorAnswer(200, "The payload is not a JSON object", 400);
  }
  return SuccessAnswer(aContext.fData.Usage().Answer(aCommand.fArguments));
}

SimResponse GetRaffleTicket(const CommandContext& aContext, const CommandText& aCommand) {
  // One ticket is allocated when no number is given. The count is capped before the cast to int,
  // so 3000000000 becomes 2147483647 instead of a negative number.
  const auto lCount = CountArgument(aCommand, "nrtickets", 1);
  const RaffleDesk::Allocation lAllocation = aContext.fRaffles.Allocate(
      aContext.fData.RafflePools(), aCommand.Argument("contestcode"),
      static_cast<int>(std::min<size_t>(lCount, INT32_MAX)), SameText(aCommand.Argument("atleastone"), "true"));
  if (!lAllocation.fError.empty()) return ErrorAnswer(200, lAllocation.fError, 404);
  nlohmann::ordered_json lTickets = nlohmann::ordered_json::array();
  for (const std::string& lCode : lAllocation.fTickets) {
    // Every ticket repeats the caller's allocation id and the expiration shared by the whole
    // allocation.
    lTickets.push_back({{"code", lCode},
                        {"allocationid", aCommand.Argument("allocationid")},
                        {"allocationexpiration", lAllocation.fExpiration}});
  }
  return SuccessAnswer(lTickets);
}

// The lifecycle records: only kept in the journal.
SimResponse PerformWrite(const std::string& aBody) {
  const auto lRecord = nlohmann::json::parse(aBody, nullptr, false);
  // Broken JSON parses to a discarded value, neither object nor array, and so gets this error too.
  if (!lRecord.is_object() && !lRecord.is_array()) return ErrorAnswer(200, "The body is not a JSON record", 400);
  return SuccessAnswerWithoutData();
}

}  // namespace

// The name is folded once, so the texts compared below must be written in lower case. Only
// QueryError is caught here; any other exception goes on to the caller.
SimResponse AnswerCommand(const CommandContext& aContext, const CommandText& aCommand, const std::string& aBody) {
  const std::string lName = Fold(aCommand.fName);
  try {
    if (lName == "processcustomview") return ProcessCustomView(aContext, aCommand, aBody);
    if (lName == "getsysteminfo") return GetSystemInfo(aContext);
    if (lName == "isincluster") return IsInClusterCommand(aContext, aCommand);
    if (lName == "promoengine_getpromousagelimit") return GetPromoUsageLimit(aContext, aCommand, aBody);
    if (lName == "promoengine_getraffleticket") return GetRaffleTicket(aContext, aCommand);
    if (lName == "performinsert" || lName == "performpatch") return PerformWrite(aBody);
    if (lName == "ping") return SuccessAnswerWithoutData();
  } catch (const QueryError& e) {
    return ErrorAnswer(200, e.what(), 400);
  }
  return ErrorAnswer(200, "Unknown command: " + aCommand.fName, 404);
}

// A custom view names its class in the body, so the body is parsed for it. An unreadable view
// gives an empty name instead of an exception; AnswerCommand reports the parse error when it
// handles the same body.
std::string CommandClassName(const CommandText& aCommand, const std::string& aBody) {
  if (SameText(aCommand.fName, "processcustomview")) {
    try {
      return ParseView(aBody).fClassName;
    } catch (const QueryError&) {
      return {};
    }
  }
  const std::string lClass = aCommand.Argument("class");
  // "class" takes precedence; "classname", which isincluster uses, is read only when it is empty.
  return lClass.empty() ? aCommand.Argument("classname") : lClass;
}

}  // namespace promoe::sim
