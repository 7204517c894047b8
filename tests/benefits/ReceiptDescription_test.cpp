#include "benefits/ReceiptDescription.h"

#include <gtest/gtest.h>

#include "BenefitTestSupport.h"

namespace promoe::test {
namespace {

// The text is kept for the life of one document: the same benefit in a document of another language,
// or of a store with another default language, gets that document's text, and each benefit its own.
TEST(ReceiptDescription, EachDocumentAndBenefitKeepsItsOwnText) {
  BenefitScenario s;  // its engine serves S1, no store language
  kPromoBenefit lTenOff;
  lTenOff.fReceiptDescription = "Ten off";
  lTenOff.fTranslatable["fr"]["receiptdescription"] = "Dix";
  kPromoBenefit lFiveOff;
  lFiveOff.fReceiptDescription = "Five off";
  lFiveOff.fTranslatable["fr"]["receiptdescription"] = "Cinq";
  kPromoDocument lFrench;
  lFrench.fStore = "S1";
  lFrench.fLanguage = "FR";
  kPromoDocument lGerman;
  lGerman.fStore = "S1";
  lGerman.fLanguage = "de";

  EXPECT_EQ(TranslatedReceiptDescription(s.fEngine, lTenOff, lFrench), "Dix");
  EXPECT_EQ(TranslatedReceiptDescription(s.fEngine, lTenOff, lGerman), "Ten off");
  EXPECT_EQ(TranslatedReceiptDescription(s.fEngine, lFiveOff, lFrench), "Cinq");
  EXPECT_EQ(TranslatedReceiptDescription(s.fEngine, lFiveOff, lGerman), "Five off");
  EXPECT_EQ(TranslatedReceiptDescription(s.fEngine, lTenOff, lFrench), "Dix");
}

}  // namespace
}  // namespace promoe::test
