// Refilling a model's script instances: 100 instances, each running its script (a loop
// that draws n lines at survey coordinates) without a window and taking the output as
// its children. The peer is plain Lua running the same loop in 100 fresh states, so the
// difference is what the suite's run (chunk building, output collection, placing the
// children) adds to the interpreter itself.
#include <benchmark/benchmark.h>

#include <lua.hpp>
#include <string>

#include "QuorFrame/JAction.h"
#include "QuorFrame/JQcGroup.h"
#include "QuorView/JDatabase.h"
#include "platform/UiHooks.h"

namespace {

constexpr int kInstances = 100;

std::string LoopCode(int lines) {
  return "for i = 1, " + std::to_string(lines) +
         " do\n"
         "  local x, y = 500000 + i, 4000000 + i * 0.5\n"
         "  outputimage(string.format('LINE=|=%.3f,%.3f,120=|=%.3f,%.3f,121=|=0=|=1', x, y, x + 1, "
         "y + 2))\n"
         "end";
}

void FillModel(JDatabase& db, int lines) {
  JScript script;
  JAction act;
  act.m_sName = "draw";
  act.m_nKind = JAction::kDrawing;
  act.m_asCode = {LoopCode(lines)};
  script.m_actions.Add(act);
  script.SetCurrentAction(0);
  for (int i = 0; i < kInstances; ++i) {
    auto* g = new JQcGroup;
    g->SetScript(script);
    g->transformBy(JMatrix().Translation(i * 10.0, 0, 0));
    db.AddImgToDb(g);
  }
}

void BM_RefillModel(benchmark::State& state) {
  plat::HeadlessUiHost quiet;
  quiet.echo = false;
  plat::SetUiHost(&quiet);
  JQcGroup::RxInit();
  const int lines = static_cast<int>(state.range(0));
  JDatabase db;
  FillModel(db, lines);
  for (auto _ : state) {
    if (JQcGroup::RefillModel(db, JQcGroup::kTrusted) != kInstances)
      state.SkipWithError("refill failed");
  }
  state.SetItemsProcessed(state.iterations() * kInstances);
  state.counters["lines"] = static_cast<double>(kInstances) * lines;
  plat::SetUiHost(nullptr);
}
BENCHMARK(BM_RefillModel)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

int CountLine(lua_State* L) {
  luaL_checkstring(L, 1);
  lua_pushinteger(L, 1);
  return 1;
}

void BM_PlainLuaPeer(benchmark::State& state) {
  const std::string code = LoopCode(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (int i = 0; i < kInstances; ++i) {
      lua_State* L = luaL_newstate();
      luaL_openlibs(L);
      lua_register(L, "outputimage", &CountLine);
      if (luaL_dostring(L, code.c_str()) != LUA_OK) state.SkipWithError("lua failed");
      lua_close(L);
    }
  }
  state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_PlainLuaPeer)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
