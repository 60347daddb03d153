// Cell formulas: recalculating a long running total after its first cell changes, one
// cell read by many formulas, and a rectangle sum over a column.
#include <benchmark/benchmark.h>

#include <string>

#include "QuorGrid/grid/CGridModel.h"

namespace {

// Builds grids whose cells depend on each other and times how long a change takes to reach the
// dependent cells. Every formula is entered before the timed loop, so building the grid is not
// measured. In two cases the loop rewrites the one source cell; in the third it asks for the same
// formula again.
void Formula(CGridModel& g, int r, int c, const std::string& f) {
  g.SetItemType(r, c, 6);
  g.SetItemFormula(r, c, CellParam(f));
}

void BM_RunningTotalRecalculation(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CGridModel g(n, 1);
  g.SetItemText(0, 0, "0");
  // Row 1 holds =A0+1, row 2 holds =A1+1, so the last row hangs on the first cell through n-1
  // links. Row numbers in the text start at 0.
  for (int r = 1; r < n; ++r) Formula(g, r, 0, "=A" + std::to_string(r - 1) + "+1");
  int v = 0;
  for (auto _ : state) g.SetItemText(0, 0, std::to_string(++v));
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RunningTotalRecalculation)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_OneSourceManyFormulas(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CGridModel g(n, 2);
  g.SetItemText(0, 1, "2");
  for (int r = 0; r < n; ++r) Formula(g, r, 0, "=B0*" + std::to_string(r));
  int v = 0;
  for (auto _ : state) g.SetItemText(0, 1, std::to_string(++v));
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_OneSourceManyFormulas)->Arg(300)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RectangleSum(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CGridModel g(n + 1, 2);
  for (int r = 0; r < n; ++r) g.SetItemText(r, 0, std::to_string(r));
  // The sum sits in row n of the other column, outside its own range: n = 1000 gives
  // =sum(A0:A999).
  Formula(g, n, 1, "=sum(A0:A" + std::to_string(n - 1) + ")");
  for (auto _ : state) g.FlashFormula(n, 1);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RectangleSum)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
