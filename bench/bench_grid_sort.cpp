// Sorting 100000 rows of a 20-column grid by one column, text and numeric order.
#include <benchmark/benchmark.h>

#include <random>

#include "QuorGrid/grid/CGridModel.h"

namespace {

// Times sorting by column 3, on shuffled keys and on rows already in order. The fixed seed makes
// every call write the same keys, so passes and runs are comparable. Row 0 gets no key, which
// leaves 100000 filled rows of 100001.
void Fill(CGridModel& g, bool numbers) {
  std::mt19937 rng(7);
  for (int r = 1; r < g.GetRowCount(); ++r) {
    const unsigned v = rng() % 1000000;
    g.SetItemText(r, 3, numbers ? std::to_string(v) : "item " + std::to_string(v));
  }
}

void BM_SortRows(benchmark::State& state) {
  const bool numeric = state.range(0) != 0;
  CGridModel g(100001, 20, 1, 1);
  for (auto _ : state) {
    // The last pass left the rows in order, so the keys are written again, untimed; otherwise
    // later passes would measure sorted input.
    state.PauseTiming();
    Fill(g, numeric);
    state.ResumeTiming();
    benchmark::DoNotOptimize(g.SortItems(numeric ? CGridModel::pfnCellNumericCompare : CGridModel::pfnCellTextCompare,
                                         3, true));
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_SortRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SortSortedRows(benchmark::State& state) {
  CGridModel g(100001, 20, 1, 1);
  Fill(g, true);
  // This untimed sort puts the rows in order for the loop.
  g.SortItems(CGridModel::pfnCellNumericCompare, 3, true);
  for (auto _ : state) benchmark::DoNotOptimize(g.SortItems(CGridModel::pfnCellNumericCompare, 3, true));
}
BENCHMARK(BM_SortSortedRows)->Unit(benchmark::kMillisecond);

}  // namespace
