// Formula evaluation, as a table or a curve evaluates one parsed formula many times,
// and parsing with derivatives for comparison.
#include <benchmark/benchmark.h>

#include "QuorView/CExpression.h"
#include "QuorView/CVariableLib.h"

namespace {

const char* kFormula = "r*cos(t)+2*sin(t)^2-sqrt(fabs(t)+1)/max(t,1,2)";

void BM_FormulaEvaluateMillion(benchmark::State& state) {
  CVariableLib lib;
  lib.Add("t");
  // Execute is handed t alone; r is not passed there and has its value, 2.5, from the library.
  lib.Add("r", 2.5);
  CExpression e;
  if (!e.ParseFormula(kFormula, 1, &lib)) {
    state.SkipWithError("parse failed");
    return;
  }
  for (auto _ : state) {
    double sum = 0.0;
    for (int i = 0; i < 1000000; ++i) {
      // t runs from 0 to 0.999999, so max(t,1,2) stays 2 and the division never meets zero.
      double v = 0.0, t = i * 1e-6;
      e.Execute(&v, &t);
      sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_FormulaEvaluateMillion)->Unit(benchmark::kMillisecond);

void BM_FormulaParseAndDerive(benchmark::State& state) {
  CVariableLib lib;
  lib.Add("t");
  lib.Add("r", 2.5);
  for (auto _ : state) {
    // Fresh objects make each iteration parse from the text; the derivative is taken from e, so
    // parsing has to come first.
    CExpression e, d;
    e.ParseFormula(kFormula, 1, &lib);
    e.GetFirstDerivative(&d);
    benchmark::DoNotOptimize(d.GetArgCount());
  }
}
BENCHMARK(BM_FormulaParseAndDerive);

}  // namespace
