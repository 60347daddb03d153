// Inserting rows into the grid model: appended, in the middle, and with merged blocks
// that every insertion keeps in place.
#include <benchmark/benchmark.h>

#include "QuorGrid/grid/CGridModel.h"

namespace {

constexpr int kColumns = 20;

void BM_InsertRowsAppend(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    CGridModel grid(1, kColumns, 1, 1);
    for (int i = 0; i < n; ++i) grid.InsertRow("");
    benchmark::DoNotOptimize(grid.GetRowCount());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InsertRowsAppend)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_InsertRowsAtTop(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    CGridModel grid(2, kColumns, 1, 1);
    for (int i = 0; i < n; ++i) grid.InsertRow("", 1);
    benchmark::DoNotOptimize(grid.GetRowCount());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InsertRowsAtTop)->Arg(10000)->Unit(benchmark::kMillisecond);

// A merged title block: every insertion walks the cells to move blocks.
void BM_InsertRowsWithMergedTitle(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    CGridModel grid(2, kColumns, 1, 0);
    grid.MergeCells(0, 0, 0, kColumns - 1);
    for (int i = 0; i < n; ++i) grid.InsertRow("");
    benchmark::DoNotOptimize(grid.GetRowCount());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InsertRowsWithMergedTitle)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
