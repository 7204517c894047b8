#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "base/DateTime.h"

namespace promoe {

class kPromoEngine;

// The campaigns whose promotions the catalogue offers in aStore, over aDays days from aFrom:
//
//   {"store": "S001", "days": ["2026-03-09", ...],
//    "campaigns": [{"campaign", "description", "ranges": ["2026-01-01 - 2027-12-31"], "weekDays": "Sat Sun",
//                   "hours": "08:00-12:00", "promotions": ["WEEKEND-FRUIT-15"], "active": [false, true, ...]}]}
//
// A day is active when one of the campaign's validity ranges holds it and, when the campaign names week
// days, it is one of them; the hours (the campaign's daily window, or each week day's own) are shown, not
// applied to the day. Campaigns in the order of their first promotion, highest priority first. An empty
// list for a store the catalogue does not serve.
nlohmann::ordered_json CampaignCalendar(const kPromoEngine& aEngine, const std::string& aStore, DateTime aFrom,
                                        int aDays);

}  // namespace promoe
