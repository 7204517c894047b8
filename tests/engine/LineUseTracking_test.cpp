/*
 * Checks how units and amounts of a document line, or of a payment, are booked to promotions and
 * how much then remains for another promotion. Uses sit in maps on the line keyed by promotion
 * code: tentative use in fTempCumulativeData, confirmed use in fCumulativeData, and a separate map
 * for benefits. The tests fill these maps by hand or through the add functions, call the function
 * under test, and compare what is left in the maps or the remainder handed back. The closing tests
 * cover which lines a promotion may look at and the trace text of the use maps.
 */
#include "evaluation/LineUseTracking.h"

#include <gtest/gtest.h>

#include "document/kPromoDocumentLine.h"
#include "document/kPromoDocumentLines.h"
#include "document/kPromoDocumentPayment.h"
#include "engine/PaymentUseTracking.h"
#include "engine/UseTrackingText.h"
#include "evaluation/DefinitionsByCode.h"
#include "evaluation/PromoEnabledLines.h"

namespace promoe {
namespace {

// Dereferences the parse result without a check, so each text in the tables has to be a
// well-formed number.
Currency Cur(const char* aText) { return *Currency::Parse(aText); }

// The definition D under test and another promotion OTHER of group G, both in the catalogue.
struct Catalogue {
  // D gets no group code, so an exception for group G can match OTHER and not D itself.
  Catalogue() {
    fList["OTHER"] = std::make_unique<kPromoDefinition>();
    fList["OTHER"]->fCode = "OTHER";
    fList["OTHER"]->fGroup_Code = "G";
    fList["D"] = std::make_unique<kPromoDefinition>();
    fList["D"]->fCode = "D";
  }
  kPromoDefinition& D() { return *fList["D"]; }

  DefinitionsByCode fList;
};

// How D is set up in a row of the cumulation tables.
struct DefinitionSetup {
  bool fCumulative = false;
  bool fStrictlyNotCumulative = false;
  const char* fExceptionCode = "";
  const char* fExceptionGroup = "";

  void ApplyTo(kPromoDefinition& aDefinition) const {
    aDefinition.fCumulateWithOtherPromos = fCumulative;
    aDefinition.fStrictlyNotCumulative = fStrictlyNotCumulative;
    // A row without an exception must leave the list empty instead of adding a blank entry. The
    // group comes first in the pushed entry and the code second, the reverse of the field order
    // above.
    if (*fExceptionCode || *fExceptionGroup)
      aDefinition.fCumulateExceptions.push_back({fExceptionGroup, fExceptionCode});
  }
};

TEST(LineUseTracking, QuantityUseGrowsUpToTheLineQuantityAndListsEachTriggerOnce) {
  struct Case {
    const char* fName;
    std::vector<std::pair<int32_t, const char*>> fUses;  // trigger number, quantity
    const char* fQuantity;
    const char* fTriggerNrs;
  };
  // The line holds 3. Two uses of 2 add up to 4 and are cut to 3, while a first use of 5 is stored
  // as it comes. Trigger numbers keep the order in which they arrived, and 1 must be added after
  // 10 although the text "10" already contains a 1.
  const Case kCases[] = {
      {"second use capped at the line's 3", {{1, "2"}, {2, "2"}}, "3", "1,2"},
      {"same trigger listed once", {{1, "1"}, {1, "1"}}, "2", "1"},
      {"a first use is not capped", {{1, "5"}}, "5", "1"},
      {"trigger 1 is not part of trigger 10", {{10, "1"}, {1, "1"}}, "2", "10,1"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    kPromoDocumentLine lLine;
    lLine.fQuantity = Cur("3");
    for (const auto& [lTriggerNr, lQuantity] : lCase.fUses) AddLineQuantityUse(lLine, "P", lTriggerNr, Cur(lQuantity));
    const TCumulativeData& lUse = lLine.fTempCumulativeData.at("P");
    EXPECT_EQ(lUse.Quantity, Cur(lCase.fQuantity));
    // Booking a quantity must not touch the amount side of the entry.
    EXPECT_EQ(lUse.Value, Currency());
    EXPECT_EQ(lUse.TriggerNrs.Text(), lCase.fTriggerNrs);
  }
}

// One use of 1 unit and 10 in value stands on the line in each row, so a counted use leaves 2 and
// 20, an ignored one 3 and 30.
TEST(LineUseTracking, AvailableQuantityAndAmountFollowTheCumulationRule) {
  struct Case {
    const char* fName;
    DefinitionSetup fSetup;
    const char* fUsedBy;
    bool fConfirmed;
    const char* fQuantity;  // of 3
    const char* fAmount;    // of 30
  };
  // A non-cumulative promotion subtracts the uses of others unless they are excepted; a cumulative
  // one subtracts just the excepted ones, and there its own code can be an exception too. Strictly
  // not cumulative turns a confirmed use of another promotion into nothing left, but a tentative
  // one is merely subtracted. A code missing from the catalogue is ignored even then.
  const Case kCases[] = {
      {"non-cumulative: another promotion's use counts", {}, "OTHER", true, "2", "20"},
      {"strictly not cumulative: another's confirmed use leaves nothing", {false, true}, "OTHER", true, "0", "0"},
      {"strictly not cumulative: another's tentative use only counts", {false, true}, "OTHER", false, "2", "20"},
      {"non-cumulative excepting the other: its use is ignored", {false, false, "OTHER"}, "OTHER", true, "3", "30"},
      {"non-cumulative: its own use never limits it", {}, "D", true, "3", "30"},
      {"cumulative: sees the full line", {true}, "OTHER", true, "3", "30"},
      {"cumulative excepting the other by code", {true, false, "OTHER"}, "OTHER", true, "2", "20"},
      {"cumulative excepting the other's group", {true, false, "", "G"}, "OTHER", true, "2", "20"},
      {"cumulative excepting its own code", {true, false, "D"}, "D", true, "2", "20"},
      {"a promotion the catalogue does not hold", {false, true}, "GONE", true, "3", "30"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    Catalogue lCatalogue;
    lCase.fSetup.ApplyTo(lCatalogue.D());
    kPromoDocumentLine lLine;
    lLine.fQuantity = Cur("3");
    lLine.fNetAmount = Cur("30");
    // The same use goes into one of the two maps, so confirmed against tentative is the sole
    // difference between the second and third rows.
    auto& lUses = lCase.fConfirmed ? lLine.fCumulativeData : lLine.fTempCumulativeData;
    lUses[lCase.fUsedBy] = {Cur("1"), Cur("10"), {1}};
    EXPECT_EQ(GetLineQuantity(lLine, lCatalogue.D(), lCatalogue.fList), Cur(lCase.fQuantity));
    EXPECT_EQ(GetLineNetAmount(lLine, lCatalogue.D(), lCatalogue.fList), Cur(lCase.fAmount));
  }
}

TEST(LineUseTracking, StrictlyNotCumulativeNeverGoesBelowZero) {
  Catalogue lCatalogue;
  lCatalogue.D().fStrictlyNotCumulative = true;
  kPromoDocumentLine lLine;
  lLine.fQuantity = Cur("3");
  // The confirmed entry alone already brings the available quantity to 0. Taking the tentative 2
  // off as well would give -2, so the result has to stop at zero.
  lLine.fTempCumulativeData["OTHER"] = {Cur("2"), Currency(), {1}};
  lLine.fCumulativeData["OTHER"] = {Cur("1"), Currency(), {1}};
  EXPECT_EQ(GetLineQuantity(lLine, lCatalogue.D(), lCatalogue.fList), Currency());
}

// Quantity and amount are passed by reference as the remainder still to confirm. P holds 3 and the
// caller asks for 5, so 3 move over and 2 come back for the next line.
TEST(LineUseTracking, ConfirmByTriggerMovesUpToTheRemainderAndPassesTheRestOn) {
  kPromoDocumentLine lLine;
  lLine.fQuantity = Cur("3");
  lLine.fTempCumulativeData["P"] = {Cur("3"), Currency(), {1, 2}};
  lLine.fTempCumulativeData["Q"] = {Cur("1"), Currency(), {1}};
  Currency lQuantity = Cur("5");
  Currency lAmount;
  ConfirmLineUseByTrigger(lLine, 2, lQuantity, lAmount);
  EXPECT_EQ(lQuantity, Cur("2"));
  EXPECT_EQ(lLine.fCumulativeData.at("P"), (TCumulativeData{Cur("3"), Currency(), {1, 2}}));
  // The tentative entry stays in the map with quantity 0; at() would throw if it had been erased.
  EXPECT_EQ(lLine.fTempCumulativeData.at("P").Quantity, Currency());
  EXPECT_FALSE(lLine.fCumulativeData.contains("Q")) << "trigger 2 did not use Q's share";

  // Q belongs to trigger 1 and would match this call, so the zero remainder alone must keep it
  // from being confirmed. The confirmed map therefore still holds just P.
  Currency lNothing;
  ConfirmLineUseByTrigger(lLine, 1, lNothing, lAmount);
  EXPECT_EQ(lLine.fCumulativeData.size(), 1u) << "nothing to confirm moves nothing";
}

// Confirming the whole line ignores trigger numbers and empties the tentative map, unlike
// confirming by trigger. For P the quantities add to 1 + 2 = 3, the values to 0 + 5 = 5, and
// trigger 1, present on both sides, is listed once. Q had no confirmed entry and is carried over
// unchanged.
TEST(LineUseTracking, ConfirmMergesTentativeIntoConfirmedUse) {
  kPromoDocumentLine lLine;
  lLine.fCumulativeData["P"] = {Cur("1"), Currency(), {1}};
  lLine.fTempCumulativeData["P"] = {Cur("2"), Cur("5"), {2, 1}};
  lLine.fTempCumulativeData["Q"] = {Cur("1"), Currency(), {3}};
  ConfirmLineUse(lLine);
  EXPECT_TRUE(lLine.fTempCumulativeData.empty());
  EXPECT_EQ(lLine.fCumulativeData.at("P"), (TCumulativeData{Cur("3"), Cur("5"), {1, 2}}));
  EXPECT_EQ(lLine.fCumulativeData.at("Q"), (TCumulativeData{Cur("1"), Currency(), {3}}));
}

// The remainder is what the promotion's count still needs, and each entry of the trigger may keep
// at most that much. A value of 30 against 20 keeps 20 and leaves 0; 15 against 20 keeps 15 and
// leaves 5 for the next line.
TEST(LineUseTracking, CleanByTriggerKeepsOnlyWhatTheCountNeeds) {
  struct Case {
    const char* fName;
    const char* fValue;
    const char* fAmountBefore;
    const char* fKept;
    const char* fAmountAfter;
  };
  const Case kCases[] = {
      {"entry larger than the remainder", "30", "20", "20", "0"},
      {"entry smaller than the remainder", "15", "20", "15", "5"},
      {"no remainder left", "15", "0", "0", "0"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    kPromoDocumentLine lLine;
    lLine.fTempCumulativeData["P"] = {Cur("2"), Cur(lCase.fValue), {1}};
    lLine.fTempCumulativeData["R"] = {Cur("2"), Cur(lCase.fValue), {2}};
    // Starts at zero, so the entry's 2 units are trimmed to 0 in every row while the amount is
    // handled separately.
    Currency lQuantity;
    Currency lAmount = Cur(lCase.fAmountBefore);
    CleanTempLineUseByTrigger(lLine, 1, lQuantity, lAmount);
    EXPECT_EQ(lAmount, Cur(lCase.fAmountAfter));
    EXPECT_EQ(lLine.fTempCumulativeData.at("P"), (TCumulativeData{Currency(), Cur(lCase.fKept), {1}}));
    EXPECT_EQ(lLine.fTempCumulativeData.at("R").Value, Cur(lCase.fValue)) << "another trigger's entry stays";
  }
}

// Without an entry the own use is zero, and a confirmed entry is read when there is no tentative
// one.
TEST(LineUseTracking, OwnUsePrefersTheTentativeEntry) {
  Catalogue lCatalogue;
  kPromoDocumentLine lLine;
  EXPECT_EQ(GetLineTriggerQty(lLine, lCatalogue.D()), Currency());
  lLine.fCumulativeData["D"] = {Cur("2"), Cur("20"), {1}};
  EXPECT_EQ(GetLineTriggerQty(lLine, lCatalogue.D()), Cur("2"));
  // A tentative entry hides the confirmed one even when its quantity is 0: the answer becomes 0
  // and not 2, and the amount becomes 5 and not 20.
  lLine.fTempCumulativeData["D"] = {Currency(), Cur("5"), {1}};
  EXPECT_EQ(GetLineTriggerQty(lLine, lCatalogue.D()), Currency());
  EXPECT_EQ(GetLineTriggerAmount(lLine, lCatalogue.D()), Cur("5"));
}

// Without summing, the larger use wins, so 2 followed by 1 stays 2. With summing, the next 1 is
// added and gives 3.
TEST(LineUseTracking, BenefitUseSumsOrKeepsTheLarger) {
  kPromoDocumentLine lLine;
  AddLineBenefitUse(lLine, "P", Cur("2"), /*aSumQuantityUsed=*/false);
  AddLineBenefitUse(lLine, "P", Cur("1"), /*aSumQuantityUsed=*/false);
  EXPECT_EQ(lLine.fBenefitCumulativeData.at("P"), Cur("2"));
  AddLineBenefitUse(lLine, "P", Cur("1"), /*aSumQuantityUsed=*/true);
  EXPECT_EQ(lLine.fBenefitCumulativeData.at("P"), Cur("3"));
}

// The gross is 3 x 2.5 = 7.5. Both discounts bring it to 5.8, and leaving out P's 1.2 takes off
// just Q's 0.5, which gives 7.
TEST(LineUseTracking, NetAmountLeavesOutTheDiscountsOfOnePromotion) {
  kPromoDocumentLine lLine;
  lLine.fQuantity = Cur("3");
  lLine.fUnitBasePrice = Cur("2.5");
  for (const auto& [lPromo, lAmount] : {std::pair{"P", "1.2"}, std::pair{"Q", "0.5"}}) {
    auto lDiscount = std::make_unique<kPromoDocumentDiscount>();
    lDiscount->fPromoDefinition = lPromo;
    lDiscount->fAmount = Cur(lAmount);
    lLine.fDiscounts.push_back(std::move(lDiscount));
  }
  // Has to run after the discounts are attached, since the last check expects the stored net
  // amount to include both of them.
  lLine.CalcNetAmount();
  EXPECT_EQ(NetAmountExludePromos(lLine, "P"), Cur("7"));
  EXPECT_EQ(lLine.fNetAmount, Cur("5.8")) << "the line is not changed";
}

// Payments differ from lines in one point: a non-cumulative promotion still counts the use of a
// promotion it excepts, where the same setup on a line ignores it.
TEST(LineUseTracking, PaymentAmountIgnoresExceptionsOfANonCumulativePromotion) {
  struct Case {
    const char* fName;
    DefinitionSetup fSetup;
    const char* fAvailable;  // of 50, after a use of 20 by OTHER
  };
  const Case kCases[] = {
      {"non-cumulative", {}, "30"},
      {"non-cumulative excepting the other still counts it", {false, false, "OTHER"}, "30"},
      {"strictly not cumulative", {false, true}, "0"},
      {"cumulative", {true}, "50"},
      {"cumulative excepting the other", {true, false, "OTHER"}, "30"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    Catalogue lCatalogue;
    lCase.fSetup.ApplyTo(lCatalogue.D());
    kPromoDocumentPayment lPayment;
    lPayment.fAmount = Cur("50");
    // The two uses by OTHER must add up to 20, which leaves 50 - 20 = 30 in the rows that count
    // them.
    AddTransactionAmountUse(lPayment, "OTHER", Cur("15"));
    AddTransactionAmountUse(lPayment, "OTHER", Cur("5"));
    // D's own 7 must not reduce the result; otherwise the rows would show 23 and 43 in place of 30
    // and 50.
    AddTransactionAmountUse(lPayment, "D", Cur("7"));
    EXPECT_EQ(GetTransactionAmount(lPayment, lCatalogue.D(), lCatalogue.fList), Cur(lCase.fAvailable));
  }
}

// If at least one line names the promotion, exactly those lines are enabled; if none does, the
// lines without any codes are. A names L1 and L2, C names nothing and falls back to L4 and L5.
// Excluding promotion items then drops L2 or L4.
TEST(PromoEnabledLines, SelectedLinesExcludeAllOthers) {
  kPromoDocumentLines lLines;
  const auto lAdd = [&](const char* aId, std::vector<std::string> aCodes, bool aItemInPromotion) {
    auto lLine = std::make_unique<kPromoDocumentLine>();
    lLine->fId = aId;
    lLine->fPromoDefinitionCodes = std::move(aCodes);
    if (aItemInPromotion) lLine->fAttributes.Add("ItemInPromotion=True");
    lLines.Add(std::move(lLine));
  };
  lAdd("L1", {"A"}, false);
  lAdd("L2", {"B", "A"}, true);
  lAdd("L3", {"B"}, false);
  lAdd("L4", {}, true);
  lAdd("L5", {}, false);
  struct Case {
    const char* fDefinition;
    bool fExclude;
    bool fSelected;
    std::vector<std::string> fIds;
  };
  const Case kCases[] = {
      {"A", false, true, {"L1", "L2"}},
      {"A", true, true, {"L1"}},
      {"C", false, false, {"L4", "L5"}},
      {"C", true, false, {"L5"}},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(std::string(lCase.fDefinition) + (lCase.fExclude ? " excluding promotion items" : ""));
    // Starts with the opposite of the expected value, so the check fails if the call does not
    // write the output argument.
    bool lSelected = !lCase.fSelected;
    const kPromoDocumentLines lEnabled = GetPromoEnabledLines(lLines, lCase.fDefinition, lCase.fExclude, lSelected);
    EXPECT_EQ(lSelected, lCase.fSelected);
    std::vector<std::string> lIds;
    for (const kPromoDocumentLine* lLine : lEnabled) lIds.push_back(lLine->fId);
    EXPECT_EQ(lIds, lCase.fIds);
    // The result merely points at lines owned by lLines, which therefore has to outlive it.
    EXPECT_FALSE(lEnabled.OwnsLines());
  }
}

// The texts are compared character by character, so the differing brackets and spaces of the three
// forms are part of what is kept.
TEST(UseTrackingText, TraceFormsOfTheUseDictionaries) {
  EXPECT_EQ(CumulativeDataText({}), "[EMPTY]");
  EXPECT_EQ(CumulativeDataText({{"P", {Cur("2"), Cur("0.5"), {1, 2}}}}),
            "[PROMO[P],QUANTITY[2], VALUE[0.5],TRIGGERS[1,2]]");
  // Of 25 triggers the text lists the first 20 and sums up the other 5 as "...(+5)", which keeps
  // trace lines short.
  TCumulativeData lManyTriggers{Cur("1"), Currency(), {}};
  for (int32_t lTriggerNr = 1; lTriggerNr <= 25; ++lTriggerNr) lManyTriggers.TriggerNrs.Add(lTriggerNr);
  EXPECT_EQ(CumulativeDataText({{"P", lManyTriggers}}),
            "[PROMO[P],QUANTITY[1], VALUE[0],TRIGGERS[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,...(+5)]]");
  EXPECT_EQ(PaymentCumulativeDataText({{"P", Cur("12.5")}}), "[PP, P12.5]");
  EXPECT_EQ(BenefitCumulativeDataText({{"P", Cur("2")}, {"Q", Cur("1")}}), " PROMO[P,2] PROMO[Q,1]");
}

}  // namespace
}  // namespace promoe
