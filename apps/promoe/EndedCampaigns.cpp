/*
 * Asks the platform for promotions whose campaigns had ended before a cut-off and turns them into
 * "not-loaded" outcomes for one store. Promotions first fetches the links of campaigns with a
 * range ending in the look-back window, then all ranges of those campaigns to drop the ones still
 * running, and last the stores of each cluster that remains. The helpers report a refused request
 * by throwing NoAnswer, which Promotions stores in fProblem. That text also acts as a switch: once
 * it is set, later calls return nothing without a request.
 */
#include "EndedCampaigns.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "base/TextUtils.h"
#include "catalogue/kPromoLoader.h"
#include "platform/QuoteViewText.h"
#include "platform/ViewTable.h"
#include "platform/tZR_MorbelinClient.h"

namespace promoe {

namespace {

// Separates the lines of a view definition.
constexpr const char* kCrLf = "\r\n";

std::string Quoted(const std::string& aText) { return "'" + QuoteViewText(aText) + "'"; }

struct EndedLink {
  std::string fCampaign;
  std::string fPromotion;
  std::string fStoreCluster;
  int32_t fPriority = 0;
};

// Why a request got no answer, in the client's words.
struct NoAnswer {
  std::string fMessage;
};

// The loader's client made to wait no longer than a sale's look-up would, for as long as it lives: with
// the platform unreachable an explanation must not hang on it. The client's own bounds come back after.
class LookupBound {
 public:
  // The members are initialised in declaration order, so the lock is held before the old timeouts
  // are read. It is kept until the object goes, so other threads that take the same guard wait for
  // the whole series of requests.
  LookupBound(tZR_MorbelinClient& aClient, std::chrono::milliseconds aBound)
      : fClient(aClient), fLock(aClient.Guard()), fConnect(aClient.ConnectTimeout()), fTotal(aClient.TotalTimeout()) {
    // The connect timeout is only ever lowered, while the total timeout is set to the bound
    // whatever it was.
    fClient.SetConnectTimeout(std::min(fConnect, aBound));
    fClient.SetTotalTimeout(aBound);
  }
  // The body runs before the members are destroyed, so the old timeouts are put back while the
  // lock is still held.
  ~LookupBound() {
    fClient.SetConnectTimeout(fConnect);
    fClient.SetTotalTimeout(fTotal);
  }
  LookupBound(const LookupBound&) = delete;
  LookupBound& operator=(const LookupBound&) = delete;

 private:
  tZR_MorbelinClient& fClient;
  std::unique_lock<std::recursive_mutex> fLock;
  const std::chrono::milliseconds fConnect;
  const std::chrono::milliseconds fTotal;
};

std::unique_ptr<ViewTable> AskView(tZR_MorbelinClient& aClient, const std::string& aView, bool aSmartView) {
  std::unique_ptr<ViewTable> lRows;
  if (!aClient.ProcessCustomView(aView, lRows, aSmartView)) throw NoAnswer{aClient.LastResultMessage()};
  return lRows;
}

// The links of the campaigns with a date range that ended in [aFrom, aCutOff); such a campaign may have
// another range still running.
std::vector<EndedLink> LinksOfEndingRanges(tZR_MorbelinClient& aClient, bool aSmartView, DateTime aFrom,
                                           DateTime aCutOff) {
  // The inner view picks the campaigns by their date ranges, the outer one returns the links of
  // those campaigns. The end date is compared with ge and lt, so a range ending exactly at aCutOff
  // is left out.
  const std::string lView =
      "view name(vwEndedCampaignLinks) class(kPromoLink) filter(field(campaign) in("
      "view class(kPromoCampaign_DateRanges) reference(ParentId) filter(field(DateRange.EndDate) ge(" +
      Quoted(FormatPlatformDateTime(aFrom)) + ") and(field(DateRange.EndDate) lt(" +
      Quoted(FormatPlatformDateTime(aCutOff)) + ")))))" + kCrLf +
      "viewcolumn name(promocampaign) reference(campaign.code)" + kCrLf +
      "viewcolumn name(promodefinition) reference(definition.code)" + kCrLf +
      "viewcolumn name(storecluster) reference(storecluster.code)" + kCrLf +
      "viewcolumn name(priority) reference(definition.priority)";
  const std::unique_ptr<ViewTable> lRows = AskView(aClient, lView, aSmartView);
  std::vector<EndedLink> lLinks;
  // A priority that is not a number counts as 0 and does not lose the link.
  for (lRows->First(); !lRows->Eof(); lRows->Next())
    lLinks.push_back({lRows->AsString("promocampaign"), lRows->AsString("promodefinition"),
                      lRows->AsString("storecluster"),
                      static_cast<int32_t>(TryStrToInt(lRows->AsString("priority")).value_or(0))});
  return lLinks;
}

// The last day of each campaign of aLinks whose every date range ended before aCutOff. A range whose end
// cannot be read keeps its campaign out: nobody can say it ended.
std::map<std::string, DateTime> EndOfEndedCampaigns(tZR_MorbelinClient& aClient, bool aSmartView,
                                                    const std::vector<EndedLink>& aLinks, DateTime aCutOff) {
  // A campaign can have many links; the set names it once in the query. aLinks must not be empty,
  // or the in() list would be empty too, and Promotions returns before that can happen.
  std::set<std::string> lCodes;
  for (const EndedLink& lLink : aLinks) lCodes.insert(lLink.fCampaign);
  std::string lList;
  for (const std::string& lCode : lCodes) lList += (lList.empty() ? "" : ",") + Quoted(lCode);
  const std::string lView =
      "view name(vwEndedCampaignRanges) class(kPromoCampaign_DateRanges) filter(field(ParentId.code) in(" + lList +
      "))" + kCrLf + "viewcolumn name(campaign) reference(ParentId.code)" + kCrLf +
      "viewcolumn name(enddate) reference(DateRange.EndDate)";
  const std::unique_ptr<ViewTable> lRows = AskView(aClient, lView, aSmartView);
  // An entry without a value marks a campaign with an unreadable end date, which is different from
  // a campaign not seen yet.
  std::map<std::string, std::optional<DateTime>> lEnds;
  for (lRows->First(); !lRows->Eof(); lRows->Next()) {
    const std::optional<DateTime> lEnd = ParseIso8601(lRows->AsString("enddate"));
    const auto [lFound, lFirst] = lEnds.try_emplace(lRows->AsString("campaign"), lEnd);
    if (lFirst) continue;
    // Keeps the latest end, and once an end was unreadable the entry stays without a value
    // whatever follows. Ranges ending 2026-06-30 and 2026-08-31 give 2026-08-31; a third one
    // ending 2026-12-31 moves the end there, so with a cut-off in September the campaign has not
    // ended.
    lFound->second = lFound->second && lEnd ? std::optional(std::max(*lFound->second, *lEnd)) : std::nullopt;
  }
  std::map<std::string, DateTime> lEnded;
  for (const auto& [lCampaign, lEnd] : lEnds)
    if (lEnd && *lEnd < aCutOff) lEnded.emplace(lCampaign, *lEnd);
  return lEnded;
}

bool ClusterHoldsStore(tZR_MorbelinClient& aClient, bool aSmartView, const std::string& aCluster,
                       const std::string& aStore) {
  std::vector<std::string> lStores;
  if (!aClient.GetClusterObjectsCode("kStore", aCluster, lStores, aSmartView))
    throw NoAnswer{aClient.LastResultMessage()};
  return std::find(lStores.begin(), lStores.end(), aStore) != lStores.end();
}

}  // namespace

std::vector<PromoOutcome> EndedCampaigns::Promotions(const std::string& aStore, DateTime aEvaluation) {
  std::vector<PromoOutcome> lPromotions;
  // An earlier failure is final for this object, so many baskets do not each wait for a platform
  // that does not answer.
  if (!fProblem.empty()) return lPromotions;
  // With old campaigns loaded the cut-off is a midnight: an evaluation on 2026-09-10 at 15:00 with
  // 10 past days gives 2026-08-31 00:00, and the window then starts on 2026-06-02. Otherwise it is
  // the exact moment of evaluation.
  const DateTime lCutOff = fLoader.LoadOldCampaigns()
                               ? aEvaluation.DateOnly().AddDays(-static_cast<double>(fLoader.NrPastDaysLoaded()))
                               : aEvaluation;
  const bool lSmart = fLoader.SmartProcessCustomView();
  tZR_MorbelinClient& lClient = fLoader.Client();
  try {
    // Lives to the end of the try block, so it covers the cluster requests in the loop as well as
    // both views.
    const LookupBound lBound(lClient, fLoader.LookupTimeout());
    const std::vector<EndedLink> lLinks =
        LinksOfEndingRanges(lClient, lSmart, lCutOff.AddDays(-kLookBackDays), lCutOff);
    if (lLinks.empty()) return lPromotions;
    const std::map<std::string, DateTime> lEnded = EndOfEndedCampaigns(lClient, lSmart, lLinks, lCutOff);
    // Remembers the answer for each cluster, so links sharing a cluster cost one request.
    std::map<std::string, bool> lClusters;
    for (const EndedLink& lLink : lLinks) {
      const auto lEnd = lEnded.find(lLink.fCampaign);
      // Skipped before the cluster is looked up, so no request is spent on a campaign with a range
      // still running or on a link without a cluster.
      if (lEnd == lEnded.end() || lLink.fStoreCluster.empty()) continue;
      auto lHolds = lClusters.find(lLink.fStoreCluster);
      if (lHolds == lClusters.end())
        lHolds = lClusters.emplace(lLink.fStoreCluster, ClusterHoldsStore(lClient, lSmart, lLink.fStoreCluster, aStore))
                     .first;
      // Several clusters can link the same promotion and campaign to the store; the first such
      // link that holds it gives the outcome and its priority.
      const bool lTold = std::any_of(lPromotions.begin(), lPromotions.end(), [&](const PromoOutcome& aOutcome) {
        return aOutcome.fPromotion == lLink.fPromotion && aOutcome.fCampaign == lLink.fCampaign;
      });
      if (!lHolds->second || lTold) continue;
      PromoOutcome lOutcome;
      lOutcome.fPriority = lLink.fPriority;
      lOutcome.fPromotion = lLink.fPromotion;
      lOutcome.fCampaign = lLink.fCampaign;
      lOutcome.fOutcome = "not-loaded";
      lOutcome.fRule = "ended";
      lOutcome.fReason = "not loaded: campaign ended on " + FormatDateTime("yyyy-mm-dd", lEnd->second);
      lPromotions.push_back(std::move(lOutcome));
    }
  } catch (const NoAnswer& e) {
    // The text must not be empty, since an empty fProblem means that the platform answers.
    fProblem = e.fMessage.empty() ? "no answer" : e.fMessage;
    // Outcomes gathered before the failure are dropped, so the caller gets either the complete
    // list or none.
    lPromotions.clear();
  } catch (const std::exception& e) {
    fProblem = e.what();
    lPromotions.clear();
  }
  return lPromotions;
}

}  // namespace promoe
