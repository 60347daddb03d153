// Start-up cost of the stand-alone script program: a fresh QuorScript process that only
// prints its usage (the libraries it links load and start, no window, no script).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Folders.h"
#include "platform/Process.h"

namespace {

namespace fs = std::filesystem;

// The bench program lives in <build>/bench; the install tree is staged in <build>/stage.
fs::path Stage() { return fs::path(plat::ProgramFile()).parent_path().parent_path() / "stage"; }

void BM_QuorScriptHelp(benchmark::State& state) {
  // Settings of the run go to a private folder, as a first start on a fresh account.
  std::string pattern = (fs::temp_directory_path() / "quor-qscript-bench.XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  setenv("QUORVID_CONFIG_DIR", (pattern + "/config").c_str(), 1);
  setenv("QUORVID_DATA_DIR", (pattern + "/data").c_str(), 1);
  const std::vector<std::string> argv{(Stage() / "bin" / "QuorScript").string(), "--help"};
  for (auto _ : state) {
    plat::Process p;
    if (!p.Start(argv)) {
      state.SkipWithError("QuorScript could not be started");
      break;
    }
    std::string out, err;
    while (!p.OutputClosed())
      if (p.Read(out, err, -1) < 0) break;
    if (p.Wait() != 0 || out.rfind("usage: QuorScript", 0) != 0) {
      state.SkipWithError("QuorScript --help failed");
      break;
    }
    benchmark::DoNotOptimize(out);
  }
  std::error_code ec;
  fs::remove_all(pattern, ec);
}
BENCHMARK(BM_QuorScriptHelp)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
