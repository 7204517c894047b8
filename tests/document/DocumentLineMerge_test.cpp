/*
 * Covers three operations on document lines: joining the discounts of a line that share a
 * promotion, joining split units back into the line they came from, and cloning a line. Discount
 * builds the input, and DiscountsText turns the discounts of a line into one text, so ids, sums
 * and order are compared together. The merge of split units also joins their discounts.
 */
#include "document/DocumentLineMerge.h"

#include <gtest/gtest.h>

namespace promoe {
namespace {

// Campaign, promo and source are the same for each discount made here, so two of them differ in
// their merge key only by promotion, reason code or what a test changes afterwards. The Id x makes
// it visible when a merge numbers the discounts anew.
std::unique_ptr<kPromoDocumentDiscount> Discount(const char* aPromo, const char* aAmount, const char* aBefore,
                                                 const char* aReasonCode = "R1", const char* aGroup = "") {
  auto lDiscount = std::make_unique<kPromoDocumentDiscount>();
  lDiscount->fId = "x";
  lDiscount->fCampaign = "CA";
  lDiscount->fSalesPromo = "SP";
  lDiscount->fPromoDefinition = aPromo;
  lDiscount->fReasonCode = aReasonCode;
  lDiscount->fSource = "PE";
  lDiscount->fAmount = *Currency::Parse(aAmount);
  lDiscount->fAmountBeforeDiscount = *Currency::Parse(aBefore);
  lDiscount->fGroup = aGroup;
  return lDiscount;
}

// One discount reads as id:promotion/reason=amount(amount before)group and a trailing blank, which
// the expected texts need too.
std::string DiscountsText(const kPromoDocumentLine& aLine) {
  std::string lText;
  for (const auto& d : aLine.fDiscounts)
    lText += d->fId + ":" + d->fPromoDefinition + "/" + d->fReasonCode + "=" + d->fAmount.ToString() + "(" +
             d->fAmountBeforeDiscount.ToString() + ")" + d->fGroup + " ";
  return lText;
}

TEST(DocumentLineMerge, DiscountsOfOnePromotionBecomeOneDiscount) {
  kPromoDocumentLine lLine;
  lLine.fDiscounts.push_back(Discount("P1", "1.50", "10", "R1", "{G1}"));
  lLine.fDiscounts.push_back(Discount("P2", "1", "8"));
  lLine.fDiscounts.push_back(Discount("P1", "2.25", "10", "R1", "{G2}"));
  lLine.fDiscounts.push_back(Discount("P1", "0.5", "10", "R2"));
  lLine.fDiscounts[0]->fPercentage = Currency::FromInt(15);
  MergeLineDiscountsByPromoDefinition(lLine);
  // The first and third discounts join: 1.50 + 2.25 = 3.75 and 10 + 10 = 20. Group and percentage
  // come from the first of them. The fourth has reason R2 and stays apart. Order follows the first
  // appearance, and Ids run from 1.
  EXPECT_EQ(DiscountsText(lLine), "1:P1/R1=3.75(20){G1} 2:P2/R1=1(8) 3:P1/R2=0.5(10) ");
  EXPECT_EQ(lLine.fDiscounts[0]->fPercentage.ToString(), "15");
}

TEST(DocumentLineMerge, EveryMergeKeyFieldSeparatesDiscounts) {
  struct Case {
    const char* field;
    void (*change)(kPromoDocumentDiscount&);
  };
  // Each change touches one field of the second discount. Without it the pair would join into one,
  // so a count of 2 shows that this field alone keeps them apart.
  const Case kCases[] = {
      {"campaign", [](kPromoDocumentDiscount& d) { d.fCampaign = "CB"; }},
      {"promo", [](kPromoDocumentDiscount& d) { d.fSalesPromo = "SQ"; }},
      {"definition", [](kPromoDocumentDiscount& d) { d.fPromoDefinition = "P9"; }},
      {"reason code", [](kPromoDocumentDiscount& d) { d.fReasonCode = "R9"; }},
      {"source", [](kPromoDocumentDiscount& d) { d.fSource = "POS"; }},
      {"based on", [](kPromoDocumentDiscount& d) { d.fBasedOn = "Special"; }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.field);
    kPromoDocumentLine lLine;
    lLine.fDiscounts.push_back(Discount("P1", "1", "5"));
    lLine.fDiscounts.push_back(Discount("P1", "2", "5"));
    c.change(*lLine.fDiscounts[1]);
    MergeLineDiscountsByPromoDefinition(lLine);
    EXPECT_EQ(lLine.fDiscounts.size(), 2u);
  }
}

TEST(DocumentLineMerge, SplitUnitsMergeBackIntoTheirInputLine) {
  kPromoDocumentLines lLines;
  // B stands between the units of A1, so the merge must collect units that are not neighbours. The
  // Piece attribute differs per unit, which shows that the merged line takes the attributes of the
  // first one.
  for (const char* lId : {"A1|1", "B", "A1|2", "A1|3"}) {
    auto lLine = std::make_unique<kPromoDocumentLine>();
    lLine->fId = lId;
    lLine->fRefId = std::string(lId).starts_with("A1|") ? "A1" : "";
    lLine->SetType("product");
    lLine->fCode = lLine->fRefId.empty() ? "PB" : "PA";
    lLine->fQuantity = Currency::FromInt(1);
    lLine->fUnitBasePrice = Currency::FromInt(4);
    lLine->fNetAmount = Currency::FromInt(3);
    lLine->fAttributes.Add(std::string("Piece=") + lId);
    lLine->fPromoDefinitionCodes.push_back("PD1");
    lLine->fDiscounts.push_back(Discount("P1", lId == std::string("A1|3") ? "0.34" : "0.33", "4"));
    lLine->fLoyaltyPoints["LP"] = *Currency::Parse("1.5");
    lLines.Add(std::move(lLine));
  }
  lLines[3].fLoyaltyPoints["LQ"] = Currency::FromInt(2);

  // Quantities, net amounts, discounts and points are summed: 3 x 3 = 9 net, 0.33 + 0.33 + 0.34 =
  // 1, 3 x 4 = 12 before discount, 3 x 1.5 = 4.5 points. The unit price stays 4. LQ exists on one
  // unit only and is still carried over.
  const kPromoDocumentLines lMerged = GetMergedLinesByRefId(lLines);
  EXPECT_TRUE(lMerged.OwnsLines());
  ASSERT_EQ(lMerged.Count(), 2u);
  const kPromoDocumentLine& a = lMerged[0];
  EXPECT_EQ(a.fId, "A1");
  EXPECT_EQ(a.fRefId, "A1");
  EXPECT_EQ(a.fCode, "PA");
  EXPECT_EQ(a.fQuantity.ToString(), "3");
  EXPECT_EQ(a.fNetAmount.ToString(), "9");
  EXPECT_EQ(a.fUnitBasePrice.ToString(), "4");
  EXPECT_EQ(a.fAttributes.Values("Piece"), "A1|1");
  EXPECT_EQ(a.fPromoDefinitionCodes, std::vector<std::string>{"PD1"});
  EXPECT_EQ(DiscountsText(a), "1:P1/R1=1(12) ");
  EXPECT_EQ(a.fLoyaltyPoints,
            (kPromoLineLoyaltyPointsData{{"LP", *Currency::Parse("4.5")}, {"LQ", Currency::FromInt(2)}}));
  EXPECT_EQ(lMerged[1].fId, "B");
  // B had an empty reference; the merged line takes its own Id for it.
  EXPECT_EQ(lMerged[1].fRefId, "B");
  EXPECT_EQ(lMerged[1].fQuantity.ToString(), "1");
  // The document's lines are left as they were.
  EXPECT_EQ(lLines[0].fDiscounts[0]->fAmount.ToString(), "0.33");
  EXPECT_EQ(lLines[0].fDiscounts[0]->fId, "x");
}

TEST(DocumentLineMerge, CloneCopiesValuesButNotUse) {
  kPromoDocumentLine lSource;
  lSource.fId = "A1|1";
  lSource.fRefId = "A1";
  lSource.fQuantityToInvolve = Currency::FromInt(2);
  lSource.fDiscounts.push_back(Discount("P1", "1", "5", "R1", "{G}"));
  lSource.fLoyaltyPoints["LP"] = Currency::FromInt(3);
  lSource.fCumulativeData["P1"] = {Currency::FromInt(1), Currency(), {1}};
  lSource.fBenefitCumulativeData["P1"] = Currency::FromInt(1);
  const auto lClone = CloneDocumentLine(lSource);
  // A clone keeps the engine id of its source, unlike the units of a row split, which get ids of
  // their own.
  EXPECT_EQ(lClone->fPEId, lSource.fPEId);
  EXPECT_EQ(lClone->fRefId, "A1");
  EXPECT_EQ(lClone->fQuantityToInvolve.ToString(), "2");
  EXPECT_EQ(DiscountsText(*lClone), "x:P1/R1=1(5){G} ");
  EXPECT_NE(lClone->fDiscounts[0].get(), lSource.fDiscounts[0].get());
  EXPECT_EQ(lClone->fLoyaltyPoints, lSource.fLoyaltyPoints);
  EXPECT_TRUE(lClone->fCumulativeData.empty());
  EXPECT_TRUE(lClone->fBenefitCumulativeData.empty());
}

}  // namespace
}  // namespace promoe
