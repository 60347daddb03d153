// A Lua loop calling a registered function through the host's bridge, against the same
// loop calling a bare C function.
#include <benchmark/benchmark.h>

#include <lua.hpp>
#include <string>

#include "QuorFrame/CLuaScript.h"
#include "QuorStd/CSTDGlobeInfo.h"

namespace {

// Times Lua chunks that make 1000 calls in a for loop; one benchmark iteration is one RunBuffer,
// and the item rate is per call. The bare functions go straight into the Lua state as globals,
// while the bridged ones are registered by name in STDGlobeInfo. Each kind comes with and without
// a result.
constexpr int kCalls = 1000;

int Bare(lua_State*) { return 0; }
// The returned 1 tells Lua how many values on top of its stack are results.
int BareWithResult(lua_State* L) {
  lua_pushinteger(L, 1);
  return 1;
}
void Trivial() {}
void TrivialWithResult() { STDGlobeInfo()->SetResult("1"); }

std::string Loop(const char* call) {
  return "for i = 1, " + std::to_string(kCalls) + " do " + call + " end";
}

void Run(benchmark::State& state, CLuaScript& host, const std::string& chunk) {
  for (auto _ : state) {
    if (!host.RunBuffer(chunk, "")) state.SkipWithError(host.ErrorMessage().c_str());
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}

// The loop alone, so that the cost of a call can be taken net of it.
void BM_EmptyLoop(benchmark::State& state) {
  CLuaScript host;
  host.Init("");
  Run(state, host, Loop("local s = 'Trivial'"));
}
BENCHMARK(BM_EmptyLoop);

void BM_BareCFunction(benchmark::State& state) {
  CLuaScript host;
  host.Init("");
  // Sets a global of this host's state only, so each benchmark with its own host registers the
  // function again.
  lua_register(host.GetState(), "bare", &Bare);
  Run(state, host, Loop("bare('Trivial', '', '')"));
}
BENCHMARK(BM_BareCFunction);

void BM_BareCFunctionWithResult(benchmark::State& state) {
  CLuaScript host;
  host.Init("");
  lua_register(host.GetState(), "bare", &BareWithResult);
  Run(state, host, Loop("local r = bare('Trivial', '', 'n')"));
}
BENCHMARK(BM_BareCFunctionWithResult);

void BM_JCallFunction(benchmark::State& state) {
  // The registry name carries the prefix QC_, which the script leaves out when it calls Trivial.
  STDGlobeInfo()->AddFunction("QC_Trivial", &Trivial);
  CLuaScript host;
  host.Init("");
  Run(state, host, Loop("JCallFunction('Trivial', '', '')"));
}
BENCHMARK(BM_JCallFunction);

void BM_JCallFunctionWithResult(benchmark::State& state) {
  STDGlobeInfo()->AddFunction("QC_TrivialResult", &TrivialWithResult);
  CLuaScript host;
  host.Init("");
  Run(state, host, Loop("local r = JCallFunction('TrivialResult', 'a=|=b', 'n')"));
}
BENCHMARK(BM_JCallFunctionWithResult);

}  // namespace
