// Undo and redo of a paste of 10^5 cells (5,000 rows x 20 columns): the recorded step
// reads the pasted rectangle into a snapshot, undo and redo bind snapshots back.
#include <benchmark/benchmark.h>

#include <string>

#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/GridDoing.h"

namespace {

constexpr int kRows = 5000;
constexpr int kColumns = 20;

void Fill(CGridModel& grid, const std::string& prefix) {
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) grid.SetItemText(r, c, prefix + std::to_string(r * kColumns + c));
}

// What a paste does: one recorded step over its rectangle, then every cell written.
void Paste(CGridModel& grid, const std::string& prefix) {
  GridDoing step(&grid, 0, 0, kRows - 1, kColumns - 1);
  Fill(grid, prefix);
}

void BM_RecordPaste(benchmark::State& state) {
  CGridModel grid(kRows, kColumns);
  Fill(grid, "a");
  grid.SetUndoEnabled(true);
  for (auto _ : state) {
    Paste(grid, "b");
    state.PauseTiming();
    grid.ResetDo();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_RecordPaste)->Unit(benchmark::kMillisecond);

void BM_UndoRedoPaste(benchmark::State& state) {
  CGridModel grid(kRows, kColumns);
  Fill(grid, "a");
  grid.SetUndoEnabled(true);
  Paste(grid, "b");
  for (auto _ : state) {
    grid.Undo();
    grid.Redo();
  }
  benchmark::DoNotOptimize(grid.GetItemText(kRows - 1, kColumns - 1));
  state.counters["history_MiB"] = static_cast<double>(grid.GetUndoMemoryUsed()) / (1 << 20);
  state.SetItemsProcessed(state.iterations() * 2 * kRows * kColumns);
}
BENCHMARK(BM_UndoRedoPaste)->Unit(benchmark::kMillisecond);

}  // namespace

// Inserting a row into 10^5 rows x 10 columns with undo on, and taking it back: the
// step records the operation, not the grid. Goal: an insertion within 20 ms.
void BM_InsertRowWithUndo(benchmark::State& state) {
  constexpr int kBigRows = 100000, kBigColumns = 10;
  CGridModel grid(kBigRows, kBigColumns, 1, 1);
  for (int r = 0; r < kBigRows; ++r)
    for (int c = 0; c < kBigColumns; ++c) grid.SetItemText(r, c, std::to_string(r * kBigColumns + c));
  grid.SetUndoEnabled(true);
  for (auto _ : state) {
    grid.InsertRow("", kBigRows / 2);
    state.PauseTiming();
    grid.Undo();
    grid.ResetDo();
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(grid.GetRowCount());
}
BENCHMARK(BM_InsertRowWithUndo)->Unit(benchmark::kMillisecond);

void BM_UndoInsertRow(benchmark::State& state) {
  constexpr int kBigRows = 100000, kBigColumns = 10;
  CGridModel grid(kBigRows, kBigColumns, 1, 1);
  for (int r = 0; r < kBigRows; ++r)
    for (int c = 0; c < kBigColumns; ++c) grid.SetItemText(r, c, std::to_string(r * kBigColumns + c));
  grid.SetUndoEnabled(true);
  for (auto _ : state) {
    state.PauseTiming();
    grid.InsertRow("", kBigRows / 2);
    state.ResumeTiming();
    grid.Undo();
    state.PauseTiming();
    grid.ResetDo();
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(grid.GetRowCount());
}
BENCHMARK(BM_UndoInsertRow)->Unit(benchmark::kMillisecond);
