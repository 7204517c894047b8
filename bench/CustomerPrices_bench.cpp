// GETCUSTOMERPRICES through the exports on the synthetic catalogue's store of 50 candidates, for
// requests of 500 to 100,000 products, each priced alone, at the default trace and, for 100,000, with
// the trace off. The cost per product must stay flat as the request grows; each figure is reported
// against pugixml alone parsing and serializing the answer, measured in the same run (x_pugixml).
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <string>

#include "BenchCatalogue.h"
#include "HostExports.h"
#include "PugixmlFloor.h"
#include "SyntheticCatalogue.h"
#include "ZRIN_PROMOE_10.h"
#include "base/TextUtils.h"

namespace promoe::bench {

namespace {

using Clock = std::chrono::steady_clock;

std::string MakeCustomerPricesInput(const std::string& aStore, int aProducts) {
  std::ostringstream lOut;
  lOut << "<Request><GetCustomerPricesDocument><Header><Id>BENCH-PRICES-" << aProducts << "</Id><Store>" << aStore
       << "</Store><Channel>STORE</Channel><Language>en</Language><DateTime>2026-12-14T10:00:00.000</DateTime>"
          "<DeliveryDateTime>2026-12-14T10:00:00.000</DeliveryDateTime>"
          "<LoyaltyCustomer><Code>LC-BENCH</Code></LoyaltyCustomer><Customer><Code></Code></Customer>"
          "<Coupon></Coupon><CouponBarCode></CouponBarCode></Header><Products>";
  for (int i = 0; i < aProducts; ++i) {
    const int lPriceCents = 149 + (i * 37) % 1100;
    const std::string lPrice = std::to_string(lPriceCents / 100) + "." + std::to_string(lPriceCents % 100 / 10) +
                               std::to_string(lPriceCents % 10);
    lOut << "<Product><Id>" << i + 1 << "</Id><Code>" << SyntheticProductCode(i) << "</Code><UnitBasePrice>" << lPrice
         << "</UnitBasePrice><UnitSpecialPrice>0</UnitSpecialPrice><NetAmount>" << lPrice << "</NetAmount></Product>";
  }
  lOut << "</Products></GetCustomerPricesDocument></Request>";
  return lOut.str();
}

// The catalogue opened again at aLevel for the life of the object, then at its default level.
class ScopedTraceLevel {
 public:
  ScopedTraceLevel(BenchCatalogue& aCatalogue, const std::string& aLevel) : fCatalogue(aCatalogue) {
    if (aLevel.empty()) return;
    fCatalogue.SetEngineTrace(aLevel);
    fFailure = fCatalogue.Open();
  }
  ~ScopedTraceLevel() {
    fCatalogue.SetEngineTrace("");
    fCatalogue.Open();
  }
  ScopedTraceLevel(const ScopedTraceLevel&) = delete;
  ScopedTraceLevel& operator=(const ScopedTraceLevel&) = delete;
  const std::string& Failure() const { return fFailure; }

 private:
  BenchCatalogue& fCatalogue;
  std::string fFailure;
};

void BM_CustomerPrices(benchmark::State& aState) {
  const int lProducts = static_cast<int>(aState.range(0));
  BenchCatalogue* lCatalogue = UseCatalogue(aState, BenchCatalogue::Evaluation);
  if (lCatalogue == nullptr) return;
  const ScopedTraceLevel lLevel(*lCatalogue, aState.range(1) ? "off" : "");
  if (!lLevel.Failure().empty()) {
    aState.SkipWithError(lLevel.Failure().c_str());
    return;
  }
  const std::u16string lInput = Utf8ToUtf16(MakeCustomerPricesInput(SyntheticStoreCode(50), lProducts));
  const ExportResult lAnswer = CallExport(GETCUSTOMERPRICES, lInput);
  if (lAnswer.fReturnCode != 0) {
    aState.SkipWithError(("GETCUSTOMERPRICES failed: " + lAnswer.fResult).c_str());
    return;
  }
  const JobSeconds lFloor = PugixmlRoundTripSeconds(lAnswer.fResult);

  const Clock::time_point lStart = Clock::now();
  for (auto _ : aState) CallExport(GETCUSTOMERPRICES, lInput);
  const double lPerCall = std::chrono::duration<double>(Clock::now() - lStart).count() / aState.iterations();
  aState.counters["x_pugixml"] = lPerCall / lFloor.fWall;
  aState.counters["us_per_product"] = lPerCall * 1e6 / lProducts;
  aState.counters["discounts"] = static_cast<double>(CountOccurrences(lAnswer.fResult, "<Discount>"));
  lCatalogue->RemoveRotatedLogs();
}

}  // namespace

// trace_off 0: the default trace (full); 1: EngineTrace off.
BENCHMARK(BM_CustomerPrices)
    ->ArgNames({"products", "trace_off"})
    ->ArgsProduct({{500, 1000, 4000, 100000}, {0}})
    ->Args({100000, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace promoe::bench
