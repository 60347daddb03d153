// What the restricted state of scripts kept in drawings costs per run: opening a state
// and running a short chunk, full (the suite's own scripts) beside restricted.
#include <benchmark/benchmark.h>

#include <optional>

#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/CLuaScript.h"

namespace {

void BM_OpenAndRun(benchmark::State& state) {
  const bool restricted = state.range(0) != 0;
  for (auto _ : state) {
    std::optional<CLuaRestricted::Scope> scope;
    if (restricted) scope.emplace();
    CLuaScript host;
    host.Init("");
    const bool ok = host.RunBuffer("local s = 0 for i = 1, 100 do s = s + i end r = s", "");
    benchmark::DoNotOptimize(ok);
  }
  state.SetLabel(restricted ? "restricted" : "full");
}

}  // namespace

BENCHMARK(BM_OpenAndRun)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
