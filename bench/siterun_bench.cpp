// The suite's end-to-end figure: one run of the staged sample site design, as
// scripts/run does it (a fresh QuorScript process that triangulates the terrain, grades
// the platform, draws contours, the road and the texts, and writes the drawing, the
// model and the table of quantities).
#include <benchmark/benchmark.h>

#include "SurveyHill.h"
#include <sys/resource.h>
#include <sys/wait.h>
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


struct RunFigures {
  bool ok = false;
  double wall = 0, cpu = 0, peakMb = 0;
};

// One run of the sample from a forked child that starts it and waits for it alone, so
// that the child's figure for its children's peak memory is this run's own.
RunFigures RunMeasured(const fs::path& dir) {
  RunFigures r;
  int fd[2];
  if (pipe(fd) != 0) return r;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    RunFigures o;
    std::string text;
    const auto t0 = std::chrono::steady_clock::now();
    o.ok = RunSample(dir, dir, text);
    o.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    rusage ru{};
    getrusage(RUSAGE_CHILDREN, &ru);
    o.cpu = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
            static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e-6;
    o.peakMb = static_cast<double>(ru.ru_maxrss) / 1024.0;
    const ssize_t w = write(fd[1], &o, sizeof o);
    _exit(w == static_cast<ssize_t>(sizeof o) ? 0 : 1);
  }
  close(fd[1]);
  if (pid < 0 || read(fd[0], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) r = RunFigures();
  close(fd[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return r;
}

// The sample on a large survey, scattered (grid 0) or surveyed row by row on a regular
// grid (grid 1): wall time, processor time (a loaded machine stretches the wall time
// only) and the run's peak resident memory.
void BM_SiteSampleSurvey(benchmark::State& state) {
  const fs::path dir = FreshDir();
  const bool grid = state.range(1) != 0;
  if (dir.empty() || !(grid ? quorbench::WriteHillGrid(dir / "hill.xyz", state.range(0))
                            : quorbench::WriteHill(dir / "hill.xyz", state.range(0)))) {
    state.SkipWithError("the survey points could not be written");
    return;
  }
  RunFigures f;
  for (auto _ : state) {
    f = RunMeasured(dir);
    if (!f.ok) {
      state.SkipWithError("the sample run failed");
      break;
    }
  }
  state.counters["wall_s"] = f.wall;
  state.counters["cpu_s"] = f.cpu;
  state.counters["peak_rss_MB"] = f.peakMb;
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_SiteSampleSurvey)
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->ArgNames({"points", "grid"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
