// The suite's end-to-end figure: one run of the staged sample site design, as
// scripts/run does it (a fresh QuorScript process that triangulates the terrain, grades
// the platform, draws contours, the road and the texts, and writes the drawing, the
// model and the table of quantities).
#include <benchmark/benchmark.h>

#include "SurveyHill.h"
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Folders.h"
#include "platform/Process.h"

namespace {

namespace fs = std::filesystem;

// The bench program lives in <build>/bench; the install tree is staged in <build>/stage.
fs::path Stage() { return fs::path(plat::ProgramFile()).parent_path().parent_path() / "stage"; }

// A fresh private folder for one case's data and results.
fs::path FreshDir() {
  std::string pattern = (fs::temp_directory_path() / "quor-siterun-bench.XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

// Runs the sample once with its points from dataDir and its results into outDir. False
// when it could not start or failed.
bool RunSample(const fs::path& dataDir, const fs::path& outDir, std::string& text) {
  const fs::path sample = Stage() / "samples" / "site";
  setenv("QUOR_SITE_DATA", dataDir.c_str(), 1);
  setenv("QUOR_SITE_OUT", outDir.c_str(), 1);
  const std::vector<std::string> argv{(Stage() / "bin" / "QuorScript").string(), "/pt",
                                      (sample / "site.qcf").string(), (sample / "site.lua").string()};
  plat::Process p;
  if (!p.Start(argv)) return false;
  std::string err;
  while (!p.OutputClosed())
    if (p.Read(text, err, -1) < 0) break;
  return p.Wait() == 0;
}

void BM_SiteSampleRun(benchmark::State& state) {
  const fs::path sample = Stage() / "samples" / "site";
  const fs::path out = FreshDir();
  for (auto _ : state) {
    std::string text;
    if (!RunSample(sample, out, text)) {
      state.SkipWithError("the sample run failed");
      break;
    }
    benchmark::DoNotOptimize(text);
  }
  std::error_code ec;
  const auto bytes = fs::file_size(out / "site.dxf", ec);
  if (!ec) state.counters["dxf_bytes"] = static_cast<double>(bytes);
  fs::remove_all(out, ec);
}
BENCHMARK(BM_SiteSampleRun)->Unit(benchmark::kMillisecond)->UseRealTime();


// The children's processor time so far, user and system.
double ChildrenCpu() {
  rusage ru{};
  getrusage(RUSAGE_CHILDREN, &ru);
  return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
         static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e-6;
}

// The sample on a large survey: wall time, processor time (a loaded machine stretches
// the wall time only) and the run's peak resident memory. The children's peak is the
// largest of any child waited for so far, so the cases run from small to large.
void BM_SiteSampleSurvey(benchmark::State& state) {
  const fs::path dir = FreshDir();
  if (dir.empty() || !quorbench::WriteHill(dir / "hill.xyz", state.range(0))) {
    state.SkipWithError("the survey points could not be written");
    return;
  }
  double wall = 0, cpu = 0;
  for (auto _ : state) {
    std::string text;
    const double cpu0 = ChildrenCpu();
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = RunSample(dir, dir, text);
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu = ChildrenCpu() - cpu0;
    if (!ok) {
      state.SkipWithError("the sample run failed");
      break;
    }
    benchmark::DoNotOptimize(text);
  }
  rusage ru{};
  getrusage(RUSAGE_CHILDREN, &ru);
  state.counters["wall_s"] = wall;
  state.counters["cpu_s"] = cpu;
  state.counters["peak_rss_MB"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_SiteSampleSurvey)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
