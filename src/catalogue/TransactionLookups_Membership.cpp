/*
 * Decides whether a customer belongs to a cluster by the first route that fits: a filter known to
 * accept everyone is answered here, other checks go to the platform as a view query or as the
 * IsInCluster command. Both remote routes take their client from LookupClient, which gives none
 * during a back-off pause. A false result together with aMorbelinDown set means "not known", not
 * "no member". Each path ends in one timed log line.
 */
#include "base/TextUtils.h"
#include "catalogue/LoaderLog.h"
#include "catalogue/LoaderOptions.h"
#include "catalogue/TransactionLookups.h"
#include "catalogue/kDynamicCluster.h"
#include "platform/CommandArguments.h"
#include "platform/QuoteViewText.h"
#include "platform/tZR_MorbelinClient.h"

namespace promoe {

namespace {

constexpr const char* kCrLf = "\r\n";

std::string Bool(bool aValue) { return aValue ? "true" : "false"; }

// Case and spaces don't matter, so "Field(1) EQ(1)" matches; a tab or an added condition makes the
// filter an ordinary one that the platform must evaluate.
bool IsAlwaysTrue(const kDynamicCluster& aCluster) {
  std::string lFilter = LowerCase(aCluster.fFilter);
  std::erase(lFilter, ' ');
  return lFilter == "field(1)eq(1)";
}

}  // namespace

bool TransactionLookups::IsInDynamicCluster(const kDynamicCluster& aCluster, const std::string& aCode,
                                            const std::string& aStoreCode, bool& aMorbelinDown) {
  aMorbelinDown = false;
  bool lResult = false;
  const std::string lMembers = MemberClass(aCluster.fClusterType);
  const bool lFilterCluster = aCluster.fFilterType == tkClusterFilterType::cft_filter;
  std::string lCall;
  LoaderLog::TimerScope lTimer(fLog);
  // An empty code gets no shortcut: it falls through to the view, or, on the command route, is
  // answered false without a call.
  if (lFilterCluster && IsAlwaysTrue(aCluster) && !aCode.empty()) {
    lResult = true;
  } else if (aCluster.fClusterType == tkClusterType::ct_Customer || !fOptions.EnableLoyaltyCustomerCrmService()) {
    lCall = "vkClusterList";
    // For code 42 and filter F the first form asks for filter(field(code) eq('42') and(F)). F goes
    // in unquoted because it is itself view syntax, while code and id are literals and pass
    // through QuoteViewText.
    const std::string lView =
        lFilterCluster
            ? "view name(vkClusterFilter) class(" + lMembers + ") filter(field(code) eq('" + QuoteViewText(aCode) +
                  "') and(" + aCluster.fFilter + "))" + kCrLf + "viewcolumn name(item) reference(code)"
            : "view name(vkClusterList) class(" + lMembers + "_C_ObjectList_L) filter(field(parentid) eq('" +
                  QuoteViewText(aCluster.fId) + "') and(field(childid.code) eq('" + QuoteViewText(aCode) + "')))" +
                  kCrLf + "viewcolumn name(item) reference(childid.code)";
    std::string lRefusal;
    const std::unique_ptr<tZR_MorbelinClient> lClient = LookupClient(lRefusal);
    std::unique_ptr<ViewTable> lRow;
    if (!lClient) {
      aMorbelinDown = true;
    } else if (lClient->ProcessCustomView(1, 0, lView, lRow, fOptions.SmartProcessCustomView())) {
      lResult = lRow->RecordCount() > 0;
    } else {
      // Every failed view counts as platform down, whereas the command route looks at the result
      // code.
      aMorbelinDown = true;
      fLog.ProcessError(lClient->LastResultMessage());
    }
  } else if (!aCode.empty()) {
    lCall = "IsInCluster";
    bool lAnswered = false;
    CommandArguments lArguments;
    lArguments.Add("classname", lMembers)
        .Add("clusterid", aCluster.fId)
        .Add("storecode", aStoreCode)
        .Add("fieldname", "code")
        .Add("fieldvalue", aCode);
    // Refused arguments leave a message here, so no client is made; the message is logged below
    // and aMorbelinDown stays false.
    std::string lMessage = lArguments.Refusal().empty() ? "" : "IsInCluster NOT SENT: " + lArguments.Refusal();
    std::string lRefusal;
    const std::unique_ptr<tZR_MorbelinClient> lClient = lMessage.empty() ? LookupClient(lRefusal) : nullptr;
    if (lClient) {
      std::string lData;
      lAnswered = lClient->ExecService("IsInCluster", lArguments.Text(), "", lData, "application/json");
      if (lAnswered) {
        lResult = lData == "1";
      } else {
        // Other failure codes give a plain false with the platform's message in the log.
        aMorbelinDown = lClient->LastResultCode() == -1;
        lMessage = lClient->LastResultMessage();
      }
    }
    if (!lRefusal.empty())
      aMorbelinDown = true;
    else if (!lAnswered)
      fLog.ProcessError(lMessage);
  }
  lTimer.Close("IsInDynamicCluster ClusterCode[" + aCluster.fCode + "], ClusterId [" + aCluster.fId +
               "], CustomerCode [" + aCode + "], FilterType [" + (lFilterCluster ? "filter" : "list") + "], Filter [" +
               (lFilterCluster ? LowerCase(aCluster.fFilter) : std::string()) + "] => CALL [" + lCall +
               "] => MorbelinDown [" + Bool(aMorbelinDown) + "], Result [" + Bool(lResult) + "]");
  return lResult;
}

}  // namespace promoe
