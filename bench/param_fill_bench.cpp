// Filling the parameter dialog's grid from a script of 10^3 variables: the full fill,
// the one-variable fill that every picker and edit causes, and the read-back before a
// run; beside writing the same texts into the grid model bare, the least a fill costs.
#include <benchmark/benchmark.h>

#include <string>

#include "QuorFrame/CScriptParamCore.h"
#include "QuorGrid/grid/CGridModel.h"

namespace {

class BenchDialog : public CScriptParamCore {
 public:
  BenchDialog(int count, int cols) {
    m_pGrid = &grid;
    m_nCurCols = cols;
    for (int i = 0; i < count; ++i) {
      if (i % 25 == 0) {
        JVariable group(5, "1", "g" + std::to_string(i), "Group " + std::to_string(i));
        group.m_nStat = i % 50 == 0 ? 1 : 2;
        group.m_dValue = 1;
        m_script.m_variables.Add(group);
        continue;
      }
      JVariable v(i % 3 == 0 ? 1 : 0,
                  i % 3 == 0 ? "text " + std::to_string(i) : std::to_string(i * 0.5),
                  "v" + std::to_string(i), "Value " + std::to_string(i));
      v.m_sUnit = i % 4 == 0 ? "m" : "";
      m_script.m_variables.Add(v);
    }
  }
  CGridModel grid;
};

void BM_FullFill(benchmark::State& state) {
  BenchDialog d(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(d.FillGrid(-1));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FullFill)->Args({1000, 1})->Args({1000, 3})->Unit(benchmark::kMillisecond);

void BM_OneVariableFill(benchmark::State& state) {
  BenchDialog d(1000, 3);
  d.FillGrid(-1);
  for (auto _ : state) benchmark::DoNotOptimize(d.FillGrid(501));
}
BENCHMARK(BM_OneVariableFill)->Unit(benchmark::kMicrosecond);

void BM_ReadBack(benchmark::State& state) {
  BenchDialog d(1000, 3);
  d.FillGrid(-1);
  for (auto _ : state) benchmark::DoNotOptimize(d.ReadGrid());
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ReadBack)->Unit(benchmark::kMillisecond);

// The same caption and value texts written straight into a grid model of the same shape.
void BM_BareTexts(benchmark::State& state) {
  BenchDialog d(1000, 3);
  d.FillGrid(-1);
  CGridModel grid;
  grid.SetRowCount(d.grid.GetRowCount());
  grid.SetColumnCount(d.grid.GetColumnCount());
  for (auto _ : state) {
    for (int r = 0; r < d.grid.GetRowCount(); ++r)
      for (int c = 0; c < d.grid.GetColumnCount(); ++c)
        grid.SetItemText(r, c, d.grid.GetItemText(r, c, 1));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_BareTexts)->Unit(benchmark::kMillisecond);

}  // namespace
