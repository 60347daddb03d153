// Building the chunk of a script with 10^3 variables, and building plus running it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariable.h"
#include "QuorStd/BillRecord.h"

namespace {

// Builds a script of numbered variables, one public function and one drawing action, then times
// assembling its lines and the full build. Even variables hold numbers and odd ones quoted text,
// so v2 is 0.500000 and v3 is text "3" with a line break; v0 must stay a number because the action
// passes it to twice. The public action is added first, which makes the drawing action number 1,
// the one set as current.
JScript MakeScript(int nVariables) {
  JScript script;
  for (int i = 0; i < nVariables; ++i) {
    JVariable var(i % 2, i % 2 ? "text \"" + std::to_string(i) + "\"\n" : std::to_string(i * 0.25),
                  "v" + std::to_string(i), "");
    script.m_variables.Add(var);
  }
  JAction pub;
  pub.m_nKind = JAction::kPublic;
  pub.m_asCode = {"function twice(x)", "  return x * 2", "end"};
  script.m_actions.Add(pub);
  JAction act;
  act.m_nKind = JAction::kDrawing;
  act.m_asCode = {"local s = twice(v0)"};
  script.m_actions.Add(act);
  script.SetCurrentAction(1);
  return script;
}

void BM_ImportVarAndPublic(benchmark::State& state) {
  JScript script = MakeScript(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::vector<std::string> lines, other;
    CLuaScript::ImportVarAndPublic(script, lines, other, 1);
    benchmark::DoNotOptimize(lines.data());
  }
  // RunningScript() is reached from everywhere and outlives this function, so it is reset before
  // another benchmark uses it.
  RunningScript()->Reset();
}
BENCHMARK(BM_ImportVarAndPublic)->Arg(1000);

void BM_BuildScript(benchmark::State& state) {
  JScript script = MakeScript(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    BillRecord watch;
    std::vector<std::string> lines;
    std::string message;
    int line = -1;
    if (!CLuaScript::BuildScript(script, watch, lines, message, line, nullptr, nullptr))
      state.SkipWithError(message.c_str());
    // Resetting inside the loop starts each build from the same state; the reset is part of the
    // measured time.
    RunningScript()->Reset();
  }
}
BENCHMARK(BM_BuildScript)->Arg(1000);

}  // namespace
