/*
 * Decides whether a candidate promotion applies at a given moment and channel, and whether it may
 * stand beside a second candidate. The first decision runs through the campaign's conditions and
 * stops at the first that fails, so the error text names only that one. The second weighs the
 * cumulation setting first and compares trigger lines only when that setting forbids the
 * combination.
 */
#include "evaluation/kPromoSolverSub2Item.h"

#include <string_view>
#include <unordered_set>

#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocumentLines.h"

namespace promoe {

namespace {

// A daily window with both times 0 admits the whole day; a start time with an end time of 0 admits
// no time after midnight.
bool InTimeWindow(DateTime aStartTime, DateTime aEndTime, DateTime aMoment) {
  if (aStartTime.Value() <= 0 && aEndTime.Value() <= 0) return true;
  const int64_t lTime = aMoment.MillisecondsSinceMidnight();
  // Both ends are inclusive, to the millisecond: a window from 09:00 to 17:00 still admits
  // 17:00:00.000 but not 17:00:00.001.
  return aStartTime.MillisecondsSinceMidnight() <= lTime && lTime <= aEndTime.MillisecondsSinceMidnight();
}

bool InWeeklyWindow(const kPromoCampaignWeekDayList& aWeekDays, DateTime aStartTime, DateTime aEndTime,
                    DateTime aMoment) {
  // Weekday entries replace the daily times: once the list has any, aStartTime and aEndTime are
  // not read.
  if (aWeekDays.empty()) return InTimeWindow(aStartTime, aEndTime, aMoment);
  return aWeekDays.GetWeekDay(aMoment.DayOfWeek(), aMoment) != nullptr;
}

}  // namespace

bool kPromoSolverSub2Item::IsActive(DateTime aDateTime, DateTime aDeliveryDateTime, const std::string& aChannel,
                                    std::string& aErrorLog) const {
  // Cleared up front so that a caller reusing one string does not keep the reason of an earlier
  // candidate.
  aErrorLog.clear();
  const kPromoCampaign& lCampaign = *fCampaign;
  if (!lCampaign.fValidityDateRanges.CheckDate(aDateTime)) {
    aErrorLog = "Document DateTime out of Campaign date ranges : " + lCampaign.fValidityDateRanges.Print();
    return false;
  }
  if (!InWeeklyWindow(lCampaign.fWeekDays, lCampaign.fStartTime, lCampaign.fEndTime, aDateTime)) {
    aErrorLog = lCampaign.fWeekDays.empty() ? "Document DateTime out of Campaign time range"
                                            : "Document DateTime out of Campaign weekly datetime range";
    return false;
  }
  if (!lCampaign.fDeliveryDateRanges.empty()) {
    if (!lCampaign.fDeliveryDateRanges.CheckDate(aDeliveryDateTime)) {
      aErrorLog =
          "Document DeliveryDateTime out of Campaign delivery date ranges : " + lCampaign.fDeliveryDateRanges.Print();
      return false;
    }
    if (!InWeeklyWindow(lCampaign.fDeliveryWeekDays, lCampaign.fDeliveryStartTime, lCampaign.fDeliveryEndTime,
                        aDeliveryDateTime)) {
      aErrorLog = lCampaign.fDeliveryWeekDays.empty()
                      ? "Document DeliveryDateTime out of Campaign delivery time range"
                      : "Document DeliveryDateTime out of Campaign delivery weekly dettime range";
      return false;
    }
  }
  if (!fChannel.empty() && !aChannel.empty() && fChannel != aChannel) {
    aErrorLog = "Document Channel [" + aChannel + "] different from campaign channel [" + fChannel + "]";
    return false;
  }
  // This last condition sets no text, so a disabled definition gives false with aErrorLog empty;
  // use the return value, not the log, to tell whether the candidate is active.
  return fDefinition->fEnabled;
}

bool kPromoSolverSub2Item::IsStrictlyCumulativeWith(const kPromoDocumentLines& aCurrentPromoTriggerLines,
                                                    const kPromoSolverSub2Item& aSecondPromo,
                                                    const kPromoDocumentLines& aSecondPromoTriggerLines) const {
  const kPromoDefinition& lSecond = *aSecondPromo.fDefinition;
  // Only this definition's setting and exceptions are read, so asking the two candidates in the
  // opposite order can give a different answer. An exception flips the setting either way: false
  // with the second's group listed becomes true, and true becomes false.
  bool lCumulative = fDefinition->fCumulateWithOtherPromos;
  if (fDefinition->CumulateExceptionsContains(lSecond.fCode, lSecond.fGroup_Code)) lCumulative = !lCumulative;
  if (lCumulative) return true;
  // Lines are matched by fId rather than by address, so two line objects with the same identifier
  // count as shared. The set holds views into the second list's strings, which must stay unchanged
  // until the loop ends.
  std::unordered_set<std::string_view> lSecondIds;
  for (const kPromoDocumentLine* lOther : aSecondPromoTriggerLines) lSecondIds.insert(lOther->fId);
  for (const kPromoDocumentLine* lCurrent : aCurrentPromoTriggerLines)
    if (lSecondIds.contains(lCurrent->fId)) return false;
  return true;
}

std::unique_ptr<kPromoSolverSub2Item> kPromoSolverSub2Item::Duplicate() const {
  return std::make_unique<kPromoSolverSub2Item>(fCampaign, fChannel, fDefinition);
}

}  // namespace promoe
