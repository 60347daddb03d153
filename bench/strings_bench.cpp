// Number text formatting and the splitting and joining of long lists.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "QuorStd/CStringOpr.h"

namespace {

// Times number-to-text conversion and the splitting and joining of lists in CStringOpr. The
// TrimZero loops change their number on every pass, so one value is not formatted over and over.
// MakeItems builds the input of the list benchmarks before their timed loops, and the splitting
// ones first join those items into a single text.
void BM_TrimZeroStandard(benchmark::State& state) {
  double v = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CStringOpr::TrimZero(v, -1, 1));
    v += 1.125;
  }
}
BENCHMARK(BM_TrimZeroStandard);

void BM_TrimZeroDecimals(benchmark::State& state) {
  double v = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CStringOpr::TrimZero(v, 3, 1));
    // Steps of 1/16 add up without rounding error, and values such as 0.0625 have four decimal
    // digits, one more than the 3 passed here.
    v += 0.0625;
  }
}
BENCHMARK(BM_TrimZeroDecimals);

void BM_TrimZeroExponentFormat(benchmark::State& state) {
  double v = 1.5e10;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CStringOpr::TrimZero(v, "%e"));
    v *= 1.0001;
  }
}
BENCHMARK(BM_TrimZeroExponentFormat);

std::vector<std::string> MakeItems(int n) {
  std::vector<std::string> items;
  items.reserve(static_cast<std::size_t>(n));
  // Item 7 is the text of 1.75 followed by a multi-byte character, as is every seventh item
  // counted from 0; the others are number text alone.
  for (int i = 0; i < n; ++i)
    items.push_back(CStringOpr::TrimZero(i * 0.25, -1, 1) + (i % 7 == 0 ? "中" : ""));
  return items;
}

void BM_SplitList(benchmark::State& state) {
  const std::string text =
      CStringOpr::MergeAryToStr(MakeItems(static_cast<int>(state.range(0))), "=|=", 1);
  std::vector<std::string> out;
  for (auto _ : state) {
    CStringOpr::SpliteStrToAry(text, "=|=", out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SplitList)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_JoinList(benchmark::State& state) {
  const std::vector<std::string> items = MakeItems(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(CStringOpr::MergeAryToStr(items, ",", 1));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_JoinList)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_JoinListDropEmpty(benchmark::State& state) {
  std::vector<std::string> items = MakeItems(static_cast<int>(state.range(0)));
  // Blanks items 0, 3, 6 and so on: 33334 of 100000, which leaves 66666 with text.
  for (std::size_t i = 0; i < items.size(); i += 3) items[i].clear();
  for (auto _ : state) benchmark::DoNotOptimize(CStringOpr::MergeAryToStr(items, ",", 0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_JoinListDropEmpty)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SplitByLength(benchmark::State& state) {
  const std::string text = CStringOpr::MergeAryToStr(MakeItems(20000), "", 1);
  for (auto _ : state) {
    // A new vector on each pass makes its growth part of the measured time, whereas BM_SplitList
    // hands over the same vector again.
    std::vector<std::string> out;
    CStringOpr::SpliteStrToAry(text, 8, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_SplitByLength)->Unit(benchmark::kMillisecond);

}  // namespace
