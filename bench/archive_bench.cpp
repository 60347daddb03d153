// Archive throughput: 10^6 small records (an int, a double and a short text) written
// to and read from a memory file.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Archive.h"

namespace {

constexpr int kRecords = 1000000;

void WriteRecords(plat::CMemFile& mem) {
  plat::CArchive ar(&mem, plat::CArchive::store);
  const std::string names[] = {"Layer0", "图层", "Dimension"};
  for (int i = 0; i < kRecords; ++i) ar << int32_t{i} << i * 0.5 << names[i % 3];
  ar.Close();
}

void BM_ArchiveWrite(benchmark::State& state) {
  for (auto _ : state) {
    plat::CMemFile mem(1 << 20);
    WriteRecords(mem);
    benchmark::DoNotOptimize(mem.GetLength());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ArchiveWrite)->Unit(benchmark::kMillisecond);

void BM_ArchiveRead(benchmark::State& state) {
  plat::CMemFile mem(1 << 20);
  WriteRecords(mem);
  for (auto _ : state) {
    mem.SeekToBegin();
    plat::CArchive ar(&mem, plat::CArchive::load);
    int32_t n = 0;
    double d = 0;
    std::string s;
    int64_t sum = 0;
    for (int i = 0; i < kRecords; ++i) {
      ar >> n >> d >> s;
      sum += n + static_cast<int64_t>(s.size());
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ArchiveRead)->Unit(benchmark::kMillisecond);

}  // namespace
