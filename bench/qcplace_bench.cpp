// Placing a script's output in the CAD host beside the same script run headless: for
// each size, QuorScript /pt runs that write the drawing and QuorHost runs of QC_RUN that
// place the same output at the script's insertion point and save it, taken in turn.
// Both are fresh processes on the staged tree, timed in the same run, taking turns; the
// counters give the medians of both times (wall and processor), their ratios and the
// growth exponent of each from the size before. QUOR_BENCH_KEEP set keeps each case's folder (scripts and drawings).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "QuorFrame/JScript.h"
#include "platform/Folders.h"
#include "platform/Process.h"

namespace {

namespace fs = std::filesystem;

fs::path Stage() { return fs::path(plat::ProgramFile()).parent_path().parent_path() / "stage"; }

fs::path FreshDir() {
  std::string pattern = (fs::temp_directory_path() / "quor-qcplace-bench.XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Lines, polylines and circles in turn on rows at the site, each kind on a layer of its
// own; with texts, every fourth entity is a text instead.
std::string DrawCode(long n, bool texts) {
  char head[96];
  std::snprintf(head, sizeof head, "local n, kinds = %ld, %d\n", n, texts ? 4 : 3);
  return std::string(head) + R"(
local e0, n0 = 512000, 4012000
local layers = {'Road', 'Kerb', 'Tree', 'Text'}
for i = 0, n - 1 do
  local x, y = e0 + (i % 1000) * 1.5, n0 + math.floor(i / 1000) * 1.5
  local k = i % kinds
  local layer = layers[k + 1]
  if k == 0 then
    outputimage('LINE=|=' .. x .. ',' .. y .. ',0=|=' .. (x + 1) .. ',' .. (y + 0.5) .. ',0=|=' .. layer .. '=|=256')
  elseif k == 1 then
    outputimage('POLYLINE=|=' .. x .. ',' .. y .. ',0:' .. (x + 0.5) .. ',' .. (y + 1) .. ',0:' .. (x + 1) .. ',' .. y ..
                ',0=|==|=0=|=0=|=' .. layer .. '=|=256=|==|==|==|=0')
  elseif k == 2 then
    outputimage('CIRCLE=|=' .. x .. ',' .. y .. ',0=|=0.4=|=' .. layer .. '=|=256')
  else
    outputimage('TEXT=|=' .. x .. ',' .. y .. ',0=|=' .. layer .. '=|=Standard=|=0.3=|=1=|=0=|=0=|=0=|=256=|=T' .. i ..
                '=|=0,0,1=|=')
  end
end
)";
}

// The children's processor time so far, user and system.
double ChildrenCpu() {
  rusage ru{};
  getrusage(RUSAGE_CHILDREN, &ru);
  return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
         static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e-6;
}

struct Timing {
  double wall = 0, cpu = 0;
};

bool Run(const std::vector<std::string>& argv, const fs::path& dir, Timing& t) {
  plat::Process p;
  plat::Process::Options opt;
  opt.workDir = dir.string();
  const double cpu0 = ChildrenCpu();
  const auto start = std::chrono::steady_clock::now();
  if (!p.Start(argv, opt)) return false;
  std::string out, err;
  while (!p.OutputClosed())
    if (p.Read(out, err, -1) < 0) break;
  const int status = p.Wait();
  t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  t.cpu = ChildrenCpu() - cpu0;
  if (status != 0) std::fprintf(stderr, "%s failed (%d):\n%s%s\n", argv[0].c_str(), status, out.c_str(), err.c_str());
  return status == 0;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Last {
  long n = 0;
  double headless = 0, host = 0;
};

void BM_PlaceBesideHeadless(benchmark::State& state) {
  static Last last[2];
  const long n = state.range(0);
  const bool texts = state.range(1) != 0;
  const fs::path dir = FreshDir();
  setenv("QUORVID_CONFIG_DIR", (dir / "config").c_str(), 1);
  setenv("QUORVID_DATA_DIR", (dir / "data").c_str(), 1);
  JScript script;
  script.m_sFilePath = (dir / "place.qcf").string();
  if (!script.SaveFile(script.m_sFilePath, 0)) {
    state.SkipWithError("the script could not be written");
    return;
  }
  const std::string draw = DrawCode(n, texts);
  Write(dir / "host.lua", draw);
  Write(dir / "headless.lua",
        draw + "JCallFunction('EntSaveFile', '" + (dir / "headless.dxf").string() + "=|=', '')\n"
               "if JGetResult(0) ~= '1' then error('not saved') end\n");
  Write(dir / "place.scr", "ARX\nLoad\n\"" + (Stage() / "bin" / "QuorCADStd.arx").string() + "\"\nARX\nLoad\n\"" +
                               (Stage() / "bin" / "Quorcode.arx").string() +
                               "\"\nQC_RUN\n\"place.qcf\"\n\"host.lua\"\n\n");
  // On a shared machine the median of a few runs of each is the figure; processor
  // times are given beside the wall times.
  const int runs = 3;
  std::vector<double> wall[2], cpu[2];
  for (auto _ : state) {
    for (int r = 0; r < runs; ++r) {
      std::error_code ec;
      fs::remove(dir / "placed.dxf", ec);
      Timing t[2];
      if (!Run({(Stage() / "bin" / "QuorScript").string(), "/pt", (dir / "place.qcf").string(),
                (dir / "headless.lua").string()},
               dir, t[0]) ||
          !Run({(Stage() / "bin" / "QuorHost").string(), "--script", (dir / "place.scr").string(),
                (dir / "placed.dxf").string()},
               dir, t[1])) {
        state.SkipWithError("a run failed");
        break;
      }
      for (int k = 0; k < 2; ++k) {
        wall[k].push_back(t[k].wall);
        cpu[k].push_back(t[k].cpu);
      }
    }
    state.SetIterationTime(Median(wall[1]));
  }
  const Timing mid[2] = {{Median(wall[0]), Median(cpu[0])}, {Median(wall[1]), Median(cpu[1])}};
  const double headless = mid[0].wall, host = mid[1].wall;
  state.counters["headless_s"] = headless;
  state.counters["host_s"] = host;
  state.counters["ratio"] = headless > 0 ? host / headless : 0;
  state.counters["headless_cpu_s"] = mid[0].cpu;
  state.counters["host_cpu_s"] = mid[1].cpu;
  state.counters["cpu_ratio"] = mid[0].cpu > 0 ? mid[1].cpu / mid[0].cpu : 0;
  Last& before = last[texts ? 1 : 0];
  if (before.n > 0 && n > before.n) {
    const double span = std::log(static_cast<double>(n) / static_cast<double>(before.n));
    state.counters["exp_headless"] = std::log(headless / before.headless) / span;
    state.counters["exp_host"] = std::log(host / before.host) / span;
  }
  before = {n, headless, host};
  std::error_code ec;
  if (!getenv("QUOR_BENCH_KEEP")) fs::remove_all(dir, ec);
  else std::fprintf(stderr, "kept %s\n", dir.c_str());
}
// Second argument 1: a quarter of the entities are texts, which the host measures by
// their glyphs to place their justified insertion points.
BENCHMARK(BM_PlaceBesideHeadless)
    ->ArgNames({"n", "texts"})
    ->ArgsProduct({{10000, 100000, 300000, 1000000}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
