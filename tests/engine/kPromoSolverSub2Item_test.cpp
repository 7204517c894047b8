/*
 * Checks two decisions of a solver candidate, which joins a campaign, a channel and a definition.
 * The first is whether it is active for a document's date, delivery date and channel, with the
 * reason text given on refusal. The second is whether it may apply together with another
 * candidate, given the lines each one uses. Both tests run a table of cases, and each case sets up
 * its own definition before building the item, because the item is given pointers to these
 * objects.
 */
#include "evaluation/kPromoSolverSub2Item.h"

#include <gtest/gtest.h>

#include <functional>

#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocumentLines.h"

namespace promoe {
namespace {

DateTime At(int aDay, int aHour, int aMinute = 0) { return DateTime::Encode({2026, 3, aDay, aHour, aMinute}); }
// A time of day is a fraction of a day, counted in minutes out of 1440: 08:00 is 480 / 1440, a
// third, and 12:00 is 0.5.
DateTime TimeOfDay(int aHour, int aMinute = 0) { return DateTime((aHour * 60 + aMinute) / 1440.0); }

TEST(SolverSub2Item, IsActiveChecksDatesWindowsAndChannel) {
  // 2026-03-14 is a Saturday (7).
  struct Case {
    const char* fName;
    // Alters the campaign or definition from the common starting point, a March 2026 validity and
    // an enabled definition, so each case shows only what differs.
    std::function<void(kPromoCampaign&, kPromoDefinition&)> fSetup;
    DateTime fDateTime;
    DateTime fDeliveryDateTime;
    const char* fDocumentChannel;
    bool fActive;
    // The whole text expected, including the trailing separator after a date range. It is empty
    // for an active item and also for a disabled definition, which is refused without a reason.
    const char* fReason;
  };
  // The last validity day counts in full: the range ends on 31 March at 00:00, yet 18:00 that day
  // is active. A start time with an end of 0 is not open-ended; it refuses 10:30 and midnight
  // alike.
  const Case kCases[] = {
      {"inside the validity", [](auto&, auto&) {}, At(14, 10, 30), At(14, 10, 30), "POS", true, ""},
      {"last validity day in the evening", [](auto&, auto&) {}, At(31, 18), At(14, 10), "POS", true, ""},
      {"after the validity", [](auto&, auto&) {}, DateTime::Encode({2026, 4, 1, 9}), At(14, 10), "POS", false,
       "Document DateTime out of Campaign date ranges : From [2026-03-01 00:00:00] To [2026-03-31 00:00:00] -- "},
      {"start 08:00 with end 0 refuses 10:30", [](auto& aCampaign, auto&) { aCampaign.fStartTime = TimeOfDay(8); },
       At(14, 10, 30), At(14, 10), "POS", false, "Document DateTime out of Campaign time range"},
      {"start 08:00 with end 0 refuses midnight", [](auto& aCampaign, auto&) { aCampaign.fStartTime = TimeOfDay(8); },
       At(14, 0), At(14, 10), "POS", false, "Document DateTime out of Campaign time range"},
      {"inside 08:00-12:00",
       [](auto& aCampaign, auto&) {
         aCampaign.fStartTime = TimeOfDay(8);
         // The end of the window is included, since a document at exactly 12:00 is active.
         aCampaign.fEndTime = TimeOfDay(12);
       },
       At(14, 12), At(14, 10), "POS", true, ""},
      {"week days replace the daily window",
       [](auto& aCampaign, auto&) {
         aCampaign.fStartTime = TimeOfDay(8);
         // Both times at zero enable the whole of Saturday. 06:00 lies before the 08:00 start and
         // is still accepted, because the daily window is not applied once week days are given.
         aCampaign.fWeekDays.push_back({7, DateTime(), DateTime()});
       },
       At(14, 6), At(14, 10), "POS", true, ""},
      {"not on a Monday-only campaign",
       [](auto& aCampaign, auto&) {
         // Day 2 is Monday in a count where Sunday is 1, so Saturday the 14th is refused.
         aCampaign.fWeekDays.push_back({2, DateTime(), DateTime()});
       },
       At(14, 10), At(14, 10), "POS", false, "Document DateTime out of Campaign weekly datetime range"},
      {"delivery after the delivery ranges",
       [](auto& aCampaign, auto&) {
         // The document date is inside the validity and delivery on the 16th is past the 15th, so
         // the refusal comes from the delivery date alone.
         aCampaign.fDeliveryDateRanges.push_back({At(1, 0), At(15, 0)});
       },
       At(14, 10), At(16, 10), "POS", false,
       "Document DeliveryDateTime out of Campaign delivery date ranges : From [2026-03-01 00:00:00] To [2026-03-15 "
       "00:00:00] -- "},
      {"delivery window ignored without delivery ranges",
       [](auto& aCampaign, auto&) { aCampaign.fDeliveryStartTime = TimeOfDay(20); }, At(14, 10), At(14, 10), "POS",
       true, ""},
      {"delivery outside the delivery window",
       [](auto& aCampaign, auto&) {
         // The range is needed for the window to count: without delivery ranges the delivery times
         // are ignored, as the case before shows. Here 10:00 falls outside 14:00 to 18:00.
         aCampaign.fDeliveryDateRanges.push_back({At(1, 0), At(31, 0)});
         aCampaign.fDeliveryStartTime = TimeOfDay(14);
         aCampaign.fDeliveryEndTime = TimeOfDay(18);
       },
       At(14, 10), At(14, 10), "POS", false, "Document DeliveryDateTime out of Campaign delivery time range"},
      {"delivery on a week day not enabled",
       [](auto& aCampaign, auto&) {
         aCampaign.fDeliveryDateRanges.push_back({At(1, 0), At(31, 0)});
         // Day 1 is Sunday, while the delivery is on Saturday the 14th.
         aCampaign.fDeliveryWeekDays.push_back({1, DateTime(), DateTime()});
       },
       At(14, 10), At(14, 10), "POS", false, "Document DeliveryDateTime out of Campaign delivery weekly dettime range"},
      {"other channel", [](auto&, auto&) {}, At(14, 10), At(14, 10), "WEB", false,
       "Document Channel [WEB] different from campaign channel [POS]"},
      {"document without channel", [](auto&, auto&) {}, At(14, 10), At(14, 10), "", true, ""},
      {"disabled definition", [](auto&, auto& aDefinition) { aDefinition.fEnabled = false; }, At(14, 10), At(14, 10),
       "POS", false, ""},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    kPromoCampaign lCampaign;
    lCampaign.fValidityDateRanges.push_back({At(1, 0), At(31, 0)});
    kPromoDefinition lDefinition;
    lDefinition.fEnabled = true;
    lCase.fSetup(lCampaign, lDefinition);
    const kPromoSolverSub2Item lItem(&lCampaign, "POS", &lDefinition);
    // Starts with leftover text so that the empty reasons prove IsActive clears the string, even
    // when it accepts.
    std::string lReason = "stale";
    EXPECT_EQ(lItem.IsActive(lCase.fDateTime, lCase.fDeliveryDateTime, lCase.fDocumentChannel, lReason), lCase.fActive);
    EXPECT_EQ(lReason, lCase.fReason);
  }
}

// Two promotions that use no common line can always stand together in these cases. When they share
// one, the first definition's flag decides, and an exception naming the second reverses it.
TEST(SolverSub2Item, StrictlyCumulativeUnlessTheyShareATriggerLine) {
  kPromoDocumentLines lOwned;
  for (const char* lId : {"L1", "L2", "L3"}) {
    auto lLine = std::make_unique<kPromoDocumentLine>();
    lLine->fId = lId;
    lOwned.Add(std::move(lLine));
  }
  // Builds the line sets from the same three lines, so a line in two sets is the same line. lOwned
  // received the lines and must outlive the views.
  const auto lView = [&](std::initializer_list<size_t> aIndexes) {
    kPromoDocumentLines lLines = kPromoDocumentLines::View();
    for (size_t lIndex : aIndexes) lLines.Add(lOwned[lIndex]);
    return lLines;
  };
  struct Case {
    const char* fName;
    bool fCumulative;
    // Code of the promotion treated as the exception; an empty string stands for no exception.
    const char* fException;
    bool fShareLine;
    bool fExpected;
  };
  const Case kCases[] = {
      {"cumulative, shared line", true, "", true, true},
      {"not cumulative, shared line", false, "", true, false},
      {"not cumulative, separate lines", false, "", false, true},
      {"cumulative excepting the second, shared line", true, "Q", true, false},
      {"not cumulative excepting the second", false, "Q", true, true},
  };
  kPromoCampaign lCampaign;
  kPromoDefinition lSecondDefinition;
  lSecondDefinition.fCode = "Q";
  // Only the code of the second definition is set, as the question is put to the first item and
  // its settings.
  const kPromoSolverSub2Item lSecond(&lCampaign, "", &lSecondDefinition);
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    kPromoDefinition lDefinition;
    lDefinition.fCode = "P";
    lDefinition.fCumulateWithOtherPromos = lCase.fCumulative;
    // The test on the first character skips the empty string, so no exception with a blank code is
    // added.
    if (*lCase.fException) lDefinition.fCumulateExceptions.push_back({"", lCase.fException});
    const kPromoSolverSub2Item lItem(&lCampaign, "", &lDefinition);
    // The first item uses L1 and L2. The second uses L2 and L3 when a line is to be shared, L2
    // being the common one, and otherwise L3 alone.
    EXPECT_EQ(lItem.IsStrictlyCumulativeWith(lView({0, 1}), lSecond, lCase.fShareLine ? lView({1, 2}) : lView({2})),
              lCase.fExpected);
  }
}

}  // namespace
}  // namespace promoe
