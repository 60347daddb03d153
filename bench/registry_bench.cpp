// Cost of calling across modules through the function registry.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "QuorStd/CFunctionRegistry.h"

namespace {

// AddThree takes no arguments, so it reaches the registry through this pointer. A benchmark that
// runs functions points it at its local registry before the first call and clears it before that
// registry is destroyed.
CFunctionRegistry* g_reg = nullptr;

// Reads three parameters and answers one result, as a typical script function does.
void AddThree() {
  // Parameters arrive as text, and std::stod throws on text that holds no number. With 1.5, 2 and
  // 3.25 the sum is 6.75, so the result is "1".
  const double sum = std::stod(g_reg->GetParameter(0)) + std::stod(g_reg->GetParameter(1)) +
                     std::stod(g_reg->GetParameter(2));
  g_reg->SetResult(sum > 0 ? "1" : "0");
}

// The registry ends up with nNames + 1 names, all bound to AddThree, so only the number of names
// differs between sizes.
void Fill(CFunctionRegistry& reg, int nNames) {
  for (int i = 0; i < nNames; ++i) reg.AddFunction("QC_Function" + std::to_string(i), AddThree);
  reg.AddFunction("QC_AddThree", AddThree);
}

void BM_RunFunctionThreeParamsOneResult(benchmark::State& state) {
  CFunctionRegistry reg;
  g_reg = &reg;
  Fill(reg, static_cast<int>(state.range(0)));
  const std::vector<std::string> params{"1.5", "2", "3.25"};
  for (auto _ : state) {
    benchmark::DoNotOptimize(reg.RunFunction("QC_AddThree", params));
    benchmark::DoNotOptimize(reg.GetResult(0));
  }
  g_reg = nullptr;
}
BENCHMARK(BM_RunFunctionThreeParamsOneResult)->Arg(10)->Arg(1000);

void BM_RunFunctionWithNameParts(benchmark::State& state) {
  CFunctionRegistry reg;
  g_reg = &reg;
  Fill(reg, 1000);
  const std::vector<std::string> params{"3.25"};
  for (auto _ : state) {
    // AddThree needs three parameters: the vector holds one, and the other two travel in the name
    // after each ">".
    benchmark::DoNotOptimize(reg.RunFunction("QC_AddThree>1.5>2", params));
  }
  g_reg = nullptr;
}
BENCHMARK(BM_RunFunctionWithNameParts);

void BM_HasFunction(benchmark::State& state) {
  CFunctionRegistry reg;
  Fill(reg, static_cast<int>(state.range(0)));
  // A name from the middle of the filled range, so it is always present: 1000 names give
  // QC_Function500. Nothing is run here, so g_reg stays unset.
  const std::string name = "QC_Function" + std::to_string(state.range(0) / 2);
  for (auto _ : state) benchmark::DoNotOptimize(reg.HasFunction(name));
}
BENCHMARK(BM_HasFunction)->Arg(10)->Arg(1000)->Arg(100000);

}  // namespace
