// Reading a load list of 10^4 lines and a system-variable list of 10^4 items, both
// just written (the settings cache then checks a recent file's bytes on each look-up).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "QuorStd/CJSysVar.h"
#include "QuorStd/JArxFileArray.h"
#include "platform/Folders.h"

namespace {

constexpr int kItems = 10000;

void BM_LoadListOf10k(benchmark::State& state) {
  std::string path = plat::UniqueTempPath("arx-bench", "rx");
  std::string text;
  for (int i = 0; i < kItems; ++i)
    text += "Module" + std::to_string(i) + ".so=" + std::to_string(i % 3) + ",Label " +
            std::to_string(i) + "\r\n";
  plat::WriteFileAtomic(path, text);
  for (auto _ : state) {
    JArxFileArray list;
    benchmark::DoNotOptimize(list.LoadIni(path));
    benchmark::DoNotOptimize(list.hasFile("module9999.so"));
  }
  state.SetItemsProcessed(state.iterations() * kItems);
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadListOf10k)->Unit(benchmark::kMillisecond);

void BM_SysVarListOf10k(benchmark::State& state) {
  // Never the user's own configuration: per-user folders go to the private temporary one.
  setenv("QUORVID_CONFIG_DIR", (plat::ProcessTempDir() + "/config").c_str(), 1);
  setenv("QUORVID_DATA_DIR", (plat::ProcessTempDir() + "/data").c_str(), 1);
  std::vector<std::string> items;
  for (int i = 0; i < kItems; ++i) items.push_back("item " + std::to_string(i));
  CJSysVar::SetVar("BENCH_LIST", items);
  for (auto _ : state) {
    std::vector<std::string> read;
    CJSysVar::GetVar("BENCH_LIST", read);
    benchmark::DoNotOptimize(read.size());
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_SysVarListOf10k)->Unit(benchmark::kMillisecond);

}  // namespace
