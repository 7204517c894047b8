#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BenefitTestSupport.h"
#include "catalogue/kPromoLoader_SimSupport.h"

namespace promoe::test {
namespace {

// The calculators that ask the platform during a transaction, against the real simulator over HTTP:
// the small chain's price of P1 in PG1 (1.5, none for abc) and its raffle contest SPRING (tickets
// T1, T2, T3).
class PlatformLookupsSim : public ::testing::Test {
 protected:
  PlatformLookupsSim() {
    WriteDataset(fScenario.fDirectory.Path() / "data", SmallChain());
    fSim = std::make_unique<PlatformSim>(fScenario.fDirectory.Path() / "data");
    kPromoLoader& lLoader = fEngine.Loader();
    lLoader.SetServer(fSim->Url());
    lLoader.SetEnvironment(PlatformSim::kEnvironment);
    lLoader.SetToken(PlatformSim::kToken);
  }

  // Applies the scenario's benefit to all its lines with a manager of the engine that talks to the
  // simulator.
  bool Apply() {
    const kPromoDocumentLines lLines = kPromoDocumentLines::View(&fScenario.fDocument.fLines);
    fScenario.fManager = std::make_unique<kPromoBenefitManager>(fEngine);
    return fScenario.fManager->ApplyBenefit(
        fScenario.fItem, fScenario.fBenefit, fScenario.fPromoCount, nullptr, fScenario.fDocument, lLines, nullptr,
        fEngine.ProductClusters(), /*aSimulateBenefitApplication=*/false, Currency::FromInt(1), std::string(), nullptr);
  }

  BenefitScenario fScenario;
  kPromoEngine fEngine{fScenario.Directory("cache"), fScenario.Directory("temp"), fScenario.Directory("static"),
                       /*aEnableMorbelinClientLog=*/false, /*aUseCacheFiles=*/false};
  std::unique_ptr<PlatformSim> fSim;
};

TEST_F(PlatformLookupsSim, PriceListFromThePlatform) {
  ASSERT_TRUE(fSim->Running());
  fScenario.Line("A", "P1", "2", "2");
  fScenario.Line("B", "abc", "1", "3");
  fScenario.fBenefit.fType = tkPromoBenefitType::ApplyPriceList;
  fScenario.fBenefit.fPriceGroup_Code = "PG1";
  fScenario.fBenefit.fPercentage = Cur("20");
  ASSERT_TRUE(Apply());
  // 1.5 less 20 % is 1.2: two units of 2 take 1.6 off; abc has no price above 0 in PG1.
  EXPECT_EQ(fScenario.AllDiscounts(), "A:1.6");
  EXPECT_EQ(fScenario.fDocument.fLines[0].fDiscounts[0]->fBasedOnSpecificPrice, Cur("1.5"));
}

TEST_F(PlatformLookupsSim, RaffleTicketsUntilThePoolIsEmpty) {
  ASSERT_TRUE(fSim->Running());
  fScenario.fBenefit.fType = tkPromoBenefitType::RaffleTicket;
  fScenario.fBenefit.fContest_Code = "SPRING";
  fScenario.fBenefit.fNrRaffleTickets = 2;
  ASSERT_TRUE(Apply());
  ASSERT_EQ(fScenario.fDocument.fBenefits.size(), 2u);
  EXPECT_EQ(fScenario.fDocument.fBenefits[0]->fAttributes.Values("TicketCode"), "T1");
  EXPECT_EQ(fScenario.fDocument.fBenefits[1]->fAttributes.Values("TicketCode"), "T2");
  EXPECT_EQ(fScenario.fDocument.fBenefits[1]->fAttributes.Values("AllocationId"), "T1");
  EXPECT_EQ(fScenario.fDocument.fBenefits[1]->fAttributes.Values("ExpirationDateTime"), "2026-06-30T23:59:59");

  // One ticket is left: two are refused, unless one is enough.
  EXPECT_FALSE(Apply());
  EXPECT_EQ(fScenario.fDocument.fBenefits.size(), 2u);
  fScenario.fBenefit.fAtLeastOneTicketAvailable = true;
  ASSERT_TRUE(Apply());
  ASSERT_EQ(fScenario.fDocument.fBenefits.size(), 3u);
  EXPECT_EQ(fScenario.fDocument.fBenefits[2]->fAttributes.Values("TicketCode"), "T3");
}

}  // namespace
}  // namespace promoe::test
