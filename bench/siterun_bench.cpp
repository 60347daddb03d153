// The suite's end-to-end figure: one run of the staged sample site design, as
// scripts/run does it (a fresh QuorScript process that triangulates the terrain, grades
// the platform, draws contours, the road and the texts, and writes the drawing, the
// model and the table of quantities).
#include <benchmark/benchmark.h>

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

void BM_SiteSampleRun(benchmark::State& state) {
  const fs::path sample = Stage() / "samples" / "site";
  const fs::path out = fs::temp_directory_path() / "quor-siterun-bench";
  fs::create_directories(out);
  setenv("QUOR_SITE_DATA", sample.c_str(), 1);
  setenv("QUOR_SITE_OUT", out.c_str(), 1);
  const std::vector<std::string> argv{(Stage() / "bin" / "QuorScript").string(), "/pt",
                                      (sample / "site.qcf").string(), (sample / "site.lua").string()};
  for (auto _ : state) {
    plat::Process p;
    if (!p.Start(argv)) {
      state.SkipWithError("QuorScript could not be started");
      break;
    }
    std::string text, err;
    while (!p.OutputClosed())
      if (p.Read(text, err, -1) < 0) break;
    if (p.Wait() != 0) {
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

}  // namespace
