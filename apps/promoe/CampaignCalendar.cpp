/*
 * Builds a JSON calendar that tells on which of a run of days each campaign of a store is active.
 * It gathers the campaigns and their promotion codes from the engine's solver items, then tests
 * each campaign against each day. The "days" list and every "active" list run over the same day
 * offsets, so position i means the same day in both.
 */
#include "CampaignCalendar.h"

#include <algorithm>
#include <map>
#include <vector>

#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"
#include "engine/kPromoEngine.h"
#include "engine/kPromoSolverItem.h"

namespace promoe {

namespace {

using nlohmann::ordered_json;

// Days count from 1 for Sunday, so index 0 is only a filler.
constexpr const char* kDayNames[] = {"", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::string Day(DateTime aValue) { return FormatDateTime("yyyy-mm-dd", aValue); }

// Two zero times mean no limit on the hours.
bool AllDay(DateTime aStart, DateTime aEnd) { return aStart.Value() == 0 && aEnd.Value() == 0; }

std::string Window(DateTime aStart, DateTime aEnd) {
  return FormatDateTime("hh:nn", aStart) + "-" + FormatDateTime("hh:nn", aEnd);
}

// Monday without hours and Tuesday from 08:00 to 12:00 give "Mon Tue 08:00-12:00".
std::string WeekDays(const kPromoCampaignWeekDayList& aWeekDays) {
  std::string lText;
  for (const kPromoCampaignWeekDay& lDay : aWeekDays) {
    // Keeps the index inside kDayNames.
    if (lDay.fDayOfWeek < 1 || lDay.fDayOfWeek > 7) continue;
    lText += (lText.empty() ? "" : " ") + std::string(kDayNames[lDay.fDayOfWeek]);
    if (!AllDay(lDay.fStartTime, lDay.fEndTime)) lText += " " + Window(lDay.fStartTime, lDay.fEndTime);
  }
  return lText;
}

// Needs a matching date range and, if week days are listed, a matching one. Hours are not looked
// at, so a campaign that runs only in the morning counts for the whole day.
bool ActiveOn(const kPromoCampaign& aCampaign, DateTime aDay) {
  if (!aCampaign.fValidityDateRanges.CheckDate(aDay)) return false;
  if (aCampaign.fWeekDays.empty()) return true;
  return std::any_of(aCampaign.fWeekDays.begin(), aCampaign.fWeekDays.end(),
                     [&](const kPromoCampaignWeekDay& aWeekDay) { return aWeekDay.fDayOfWeek == aDay.DayOfWeek(); });
}

}  // namespace

ordered_json CampaignCalendar(const kPromoEngine& aEngine, const std::string& aStore, DateTime aFrom, int aDays) {
  ordered_json lDays = ordered_json::array();
  for (int i = 0; i < aDays; ++i) lDays.push_back(Day(aFrom.DateOnly().AddDays(i)));

  std::vector<const kPromoCampaign*> lOrder;
  std::map<const kPromoCampaign*, std::vector<std::string>> lPromotions;
  // A store without solver items gives an empty campaign list, not an error.
  if (const auto lItem = aEngine.SolverItemList().find(aStore); lItem != aEngine.SolverItemList().end()) {
    for (const auto& lGroup : lItem->second->fSubItemList) {
      for (const auto& lCandidate : lGroup->fSub2ItemList) {
        const kPromoCampaign* lCampaign = lCandidate->fCampaign;
        // The map is sorted by address, so lOrder keeps the order of first appearance for the
        // output. The test must come before the operator[] below, which inserts the campaign.
        if (!lPromotions.contains(lCampaign)) lOrder.push_back(lCampaign);
        lPromotions[lCampaign].push_back(lCandidate->fDefinition->fCode);
      }
    }
  }

  ordered_json lCampaigns = ordered_json::array();
  for (const kPromoCampaign* lCampaign : lOrder) {
    ordered_json lRanges = ordered_json::array();
    for (const DateRangeEntry& lRange : lCampaign->fValidityDateRanges)
      lRanges.push_back(Day(lRange.fStart) + " - " + Day(lRange.fEnd));
    ordered_json lActive = ordered_json::array();
    for (int i = 0; i < aDays; ++i) lActive.push_back(ActiveOn(*lCampaign, aFrom.DateOnly().AddDays(i)));
    lCampaigns.push_back(
        {{"campaign", lCampaign->fCode},
         {"description", lCampaign->fDescription},
         {"ranges", lRanges},
         {"weekDays", WeekDays(lCampaign->fWeekDays)},
         {"hours",
          AllDay(lCampaign->fStartTime, lCampaign->fEndTime) ? "" : Window(lCampaign->fStartTime, lCampaign->fEndTime)},
         {"promotions", lPromotions[lCampaign]},
         {"active", lActive}});
  }
  return {{"store", aStore}, {"days", lDays}, {"campaigns", lCampaigns}};
}

}  // namespace promoe
