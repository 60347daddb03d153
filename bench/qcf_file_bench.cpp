// Reading and writing a script file of about 10 MB (body size) in the plain and the
// packed container. The code lines vary so that the ZIP layers cannot shrink the work.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "QuorFrame/JScript.h"
#include "platform/Folders.h"

namespace {

JScript BigScript() {
  JScript s;
  uint64_t x = 88172645463325252ull;  // xorshift: varied, repeatable text
  auto next = [&x] {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  };
  char line[80];
  for (int a = 0; a < 1000; ++a) {
    JAction act;
    act.m_sName = "action" + std::to_string(a);
    for (int i = 0; i < 100; ++i) {
      std::snprintf(line, sizeof line, "local v%llx = math.max(%llu, w) * 0.%llu",
                    static_cast<unsigned long long>(next() & 0xFFFFFF),
                    static_cast<unsigned long long>(next() % 100000),
                    static_cast<unsigned long long>(next() % 1000000));
      act.m_asCode.emplace_back(line);
    }
    s.m_actions.Add(act);
  }
  return s;
}

JScript& Script() {
  static JScript s = BigScript();
  return s;
}

void BM_WriteQcf(benchmark::State& state) {
  JScript& s = Script();
  s.m_bPacked = static_cast<int>(state.range(0));
  const std::string path = plat::UniqueTempPath("bench", ".qcf");
  for (auto _ : state) {
    if (s.SaveFile(path, 0) != 1) state.SkipWithError("save failed");
  }
  std::string text;
  s.SaveString(text, 0, 0);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size() / 2));
  std::remove(path.c_str());
}

void BM_ReadQcf(benchmark::State& state) {
  JScript& s = Script();
  s.m_bPacked = static_cast<int>(state.range(0));
  const std::string path = plat::UniqueTempPath("bench", ".qcf");
  s.SaveFile(path, 0);
  for (auto _ : state) {
    JScript back;
    if (back.ReadFile(path, 0) != 1) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(back.m_actions.GetSize());
  }
  std::string text;
  s.SaveString(text, 0, 0);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size() / 2));
  std::remove(path.c_str());
}

}  // namespace

// Argument: 0 plain container, 1 packed container.
BENCHMARK(BM_WriteQcf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadQcf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
