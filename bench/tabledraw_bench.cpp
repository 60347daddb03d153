// Rebuilding a table from a drawing of about 10^4 lines and texts: a table drawn by
// hand with one segment per cell side and a text per cell, and the same table drawn
// as the table drawer draws it (one line per border run). The time per entity should
// stay flat as the table grows.
#include <benchmark/benchmark.h>

#include <string>

#include "QuorGrid/CDrawTable.h"
#include "QuorGrid/CPickTable.h"
#include "QuorView/JLine.h"
#include "QuorView/JText.h"

namespace {

// n x n cells of 30 x 10, one segment per cell side, one text per cell.
JImageArray HandDrawn(int n) {
  JImageArray a;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j < n; ++j)
      a.Add(new JLine(JPoint3d(j * 30.0, -i * 10.0, 0), JPoint3d((j + 1) * 30.0, -i * 10.0, 0), ""));
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i < n; ++i)
      a.Add(new JLine(JPoint3d(j * 30.0, -i * 10.0, 0), JPoint3d(j * 30.0, -(i + 1) * 10.0, 0), ""));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      a.Add(new JText(JPoint3d(j * 30.0 + 15, -i * 10.0 - 5, 0), std::to_string(i * n + j), 1, 1, "", 2.5, 0.7));
  return a;
}

// The same table through the table drawer, with every fifth row merged across.
JImageArray Drawn(int n) {
  CTableParam t;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) t.GetItemPtr(r, c)->m_sText = std::to_string(r * n + c);
  for (int r = 0; r < n; r += 5) t.m_aHorUnion.Merge(r, r, 0, n - 1);
  CDrawTable d;
  return d.DrawTable(t, JPoint3d(100, 100, 0), 0, 1, 1, 0);
}

void Pick(benchmark::State& state, JImageArray (*make)(int)) {
  JImageArray drawing = make(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CPickTable pick;
    CTableParam table;
    if (!pick.PickTable(table, drawing)) state.SkipWithError("nothing recognised");
    benchmark::DoNotOptimize(table.GetSize());
  }
  state.SetItemsProcessed(state.iterations() * drawing.GetSize());
  state.counters["entities"] = static_cast<double>(drawing.GetSize());
}

void BM_PickHandDrawnTable(benchmark::State& state) { Pick(state, HandDrawn); }
void BM_PickDrawnTable(benchmark::State& state) { Pick(state, Drawn); }

void BM_DrawTable(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CTableParam t;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) t.GetItemPtr(r, c)->m_sText = std::to_string(r * n + c);
  for (auto _ : state) {
    CDrawTable d;
    JImageArray out = d.DrawTable(t, JPoint3d(), 0, 1, 1, 0);
    benchmark::DoNotOptimize(out.GetSize());
  }
  state.SetItemsProcessed(state.iterations() * n * n);
}

}  // namespace

// 60 x 60 cells drawn by hand: 7320 lines and 3600 texts.
BENCHMARK(BM_PickHandDrawnTable)->Arg(15)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);
// 100 x 100 drawn cells: 10^4 texts and the border runs.
BENCHMARK(BM_PickDrawnTable)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawTable)->Arg(30)->Unit(benchmark::kMillisecond);
