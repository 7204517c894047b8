// Building the product-cluster index at load, against the sort of the same code lists that the loader
// already does for each cluster it fetches: a chain's catalogue of PRODUCTS products, each in 3 of
// CLUSTERS clusters. The ratio of the two (same process, same lists) is the load's extra cost;
// heap_MB is the heap the index holds once built (glibc's count of bytes in use).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "catalogue/ClusterMembershipIndex.h"
#include "catalogue/CodeList.h"
#include "catalogue/PromoCollections.h"

namespace promoe::bench {

namespace {

kProductClusters ChainClusters(int aProducts, int aClusters) {
  kProductClusters lClusters;
  for (int i = 0; i < aClusters; ++i) lClusters["PC-" + std::to_string(i + 1)];
  std::vector<std::vector<std::string>*> lLists;
  for (auto& [lCode, lList] : lClusters) lLists.push_back(&lList);
  for (int i = 0; i < aProducts; ++i)
    for (int lMembership = 0; lMembership < 3; ++lMembership)
      lLists[(i + lMembership * (aClusters / 3)) % aClusters]->push_back("ART-" + std::to_string(1000000 + i));
  return lClusters;
}

void BM_SortClusterLists(benchmark::State& aState) {
  const kProductClusters lClusters =
      ChainClusters(static_cast<int>(aState.range(0)), static_cast<int>(aState.range(1)));
  for (auto _ : aState) {
    aState.PauseTiming();
    kProductClusters lCopy = lClusters;
    aState.ResumeTiming();
    for (auto& [lCode, lList] : lCopy) SortCodeList(lList);
    benchmark::DoNotOptimize(lCopy);
  }
}
BENCHMARK(BM_SortClusterLists)
    ->ArgNames({"products", "clusters"})
    ->Args({100000, 2000})
    ->Args({20000, 90})
    ->Unit(benchmark::kMillisecond);

void BM_BuildProductClusterIndex(benchmark::State& aState) {
  kProductClusters lClusters = ChainClusters(static_cast<int>(aState.range(0)), static_cast<int>(aState.range(1)));
  for (auto& [lCode, lList] : lClusters) SortCodeList(lList);
  for (auto _ : aState) {
    const ClusterMembershipIndex lIndex(lClusters);
    benchmark::DoNotOptimize(&lIndex);
  }
  const size_t lBefore = mallinfo2().uordblks;
  const ClusterMembershipIndex lIndex(lClusters);
  aState.counters["heap_MB"] = static_cast<double>(mallinfo2().uordblks - lBefore) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BuildProductClusterIndex)
    ->ArgNames({"products", "clusters"})
    ->Args({100000, 2000})
    ->Args({20000, 90})
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace promoe::bench
