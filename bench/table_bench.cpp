// Table files: a table of 10^5 cells (1000 rows of 100 columns) with 10^3 merged
// 2 x 2 blocks written to and read from a table file; merging those blocks, inserting
// and deleting rows through them, and paging the table.
#include <benchmark/benchmark.h>

#include <string>

#include "QuorGrid/CTableParam.h"
#include "QuorGrid/TablePartParamArray.h"
#include "platform/Folders.h"

namespace {

// Times saving, loading, merging, row editing and page splitting on a generated table. Cells fills
// in numbered text, MergeBlocks joins the blocks, and Table does both in that order. BM_TableMerge
// starts from the unmerged cells; the other benchmarks take the merged table, built before their
// timed loops.
constexpr int kRows = 1000;
constexpr int kCols = 100;
constexpr int kMerges = 1000;

CTableParam Cells() {
  // Nothing sizes the table first: the loop relies on GetItemPtr to give a usable cell for each
  // index. Cell (3, 7) gets the number 307.
  CTableParam t;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) t.GetItemPtr(r, c)->m_sText = "单元" + std::to_string(r * kCols + c);
  return t;
}

// 2 x 2 blocks down the table, ten to a band of rows.
void MergeBlocks(CTableParam& t) {
  for (int i = 0; i < kMerges; ++i) {
    // Block 237 covers rows 92 and 93, columns 70 and 71. Steps of 4 rows and 10 columns keep the
    // blocks apart, and the last band ends at row 397.
    const int r = (i / 10) * 4, c = (i % 10) * 10;
    t.Merge(CCellID(r, c), CCellID(r + 1, c + 1));
  }
}

CTableParam Table() {
  CTableParam t = Cells();
  MergeBlocks(t);
  return t;
}

std::string FilePath() { return plat::ProcessTempDir() + "/bench.tab"; }

void BM_TableFileWrite(benchmark::State& state) {
  CTableParam t = Table();
  const std::string path = FilePath();
  for (auto _ : state) benchmark::DoNotOptimize(t.SaveFile(path));
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_TableFileWrite)->Unit(benchmark::kMillisecond);

void BM_TableFileRead(benchmark::State& state) {
  CTableParam src = Table();
  const std::string path = FilePath();
  // Saving here lets this benchmark run without BM_TableFileWrite, which uses the same path.
  if (!src.SaveFile(path)) state.SkipWithError("cannot write the table file");
  for (auto _ : state) {
    CTableParam t;
    if (!t.LoadFile(path) || t.m_aHorUnion.GetSize() != 2 * kMerges) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(t.GetSize());
  }
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_TableFileRead)->Unit(benchmark::kMillisecond);

void BM_TableMerge(benchmark::State& state) {
  const CTableParam cells = Cells();
  for (auto _ : state) {
    state.PauseTiming();
    // Merging changes the table, so each pass gets a new unmerged copy while the timer is stopped.
    CTableParam t = cells;
    state.ResumeTiming();
    MergeBlocks(t);
    benchmark::DoNotOptimize(t.m_aVerUnion.GetSize());
  }
  state.SetItemsProcessed(state.iterations() * kMerges);
}
BENCHMARK(BM_TableMerge)->Unit(benchmark::kMillisecond);

void BM_TableInsertDeleteRows(benchmark::State& state) {
  CTableParam t = Table();
  for (auto _ : state) {
    // Each insert is followed by a delete at the same index, so the table does not keep growing
    // from pass to pass.
    t.InsertRow(kRows / 2, 1);
    t.DelRow(kRows / 2);
  }
}
BENCHMARK(BM_TableInsertDeleteRows)->Unit(benchmark::kMillisecond);

void BM_TableSplitPages(benchmark::State& state) {
  const CTableParam t = Table();
  for (auto _ : state) {
    TablePartParamArray pages;
    benchmark::DoNotOptimize(pages.SpliteTable2Array(t, 50, 2));
  }
}
BENCHMARK(BM_TableSplitPages)->Unit(benchmark::kMillisecond);

}  // namespace
