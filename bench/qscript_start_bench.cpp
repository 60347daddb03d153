// Start-up cost of the stand-alone script program: a fresh QuorScript process that only
// prints its usage (the libraries it links load and start, no window, no script), one
// that runs an empty script without a window, and beside them a bare Lua interpreter
// running nothing, the least a run of a Lua script can cost, and two bare programs that
// map only Qt Core, or Qt Core and Qt Gui: what loading those libraries costs any start.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Folders.h"
#include "platform/Process.h"

namespace {

namespace fs = std::filesystem;

// The bench program lives in <build>/bench; the install tree is staged in <build>/stage.
fs::path Stage() { return fs::path(plat::ProgramFile()).parent_path().parent_path() / "stage"; }

// Settings of the runs go to a private folder, as a first start on a fresh account.
class PrivateFolders {
 public:
  PrivateFolders() {
    path_ = (fs::temp_directory_path() / "quor-qscript-bench.XXXXXX").string();
    if (!mkdtemp(path_.data())) {
      path_.clear();
      return;
    }
    setenv("QUORVID_CONFIG_DIR", (path_ + "/config").c_str(), 1);
    setenv("QUORVID_DATA_DIR", (path_ + "/data").c_str(), 1);
  }
  ~PrivateFolders() {
    unsetenv("QUORVID_CONFIG_DIR");
    unsetenv("QUORVID_DATA_DIR");
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Starts argv once per iteration; the run must exit 0 and print what starts with expect.
void TimeRuns(benchmark::State& state, const std::vector<std::string>& argv,
              const std::string& expect) {
  for (auto _ : state) {
    plat::Process p;
    if (!p.Start(argv)) {
      state.SkipWithError((argv[0] + " could not be started").c_str());
      break;
    }
    std::string out, err;
    while (!p.OutputClosed())
      if (p.Read(out, err, -1) < 0) break;
    if (p.Wait() != 0 || out.rfind(expect, 0) != 0) {
      state.SkipWithError((argv[0] + " failed: " + err).c_str());
      break;
    }
    benchmark::DoNotOptimize(out);
  }
}

void BM_QuorScriptHelp(benchmark::State& state) {
  PrivateFolders folders;
  if (folders.Path().empty()) return state.SkipWithError("no temporary folder");
  TimeRuns(state, {(Stage() / "bin" / "QuorScript").string(), "--help"}, "usage: QuorScript");
}
BENCHMARK(BM_QuorScriptHelp)->Unit(benchmark::kMillisecond)->UseRealTime();

// QuorScript /pt on the sample script with an empty code file: what each run of a batch
// pays before its own work.
void BM_QuorScriptEmptyRun(benchmark::State& state) {
  PrivateFolders folders;
  if (folders.Path().empty()) return state.SkipWithError("no temporary folder");
  const std::string code = folders.Path() + "/empty.lua";
  if (FILE* f = std::fopen(code.c_str(), "w")) std::fclose(f);
  TimeRuns(state,
           {(Stage() / "bin" / "QuorScript").string(), "/pt",
            (Stage() / "samples" / "site" / "site.qcf").string(), code},
           "");
}
BENCHMARK(BM_QuorScriptEmptyRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: lua5.3 -e '' (Debian's lua5.3, installed by scripts/setup).
void BM_BareLuaEmptyRun(benchmark::State& state) {
  if (!fs::exists("/usr/bin/lua5.3")) return state.SkipWithError("/usr/bin/lua5.3 is not installed");
  TimeRuns(state, {"/usr/bin/lua5.3", "-e", ""}, "");
}
BENCHMARK(BM_BareLuaEmptyRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floors, built beside this program (bench/peer/bare_qt_start.cpp).
void TimeFloor(benchmark::State& state, const char* name) {
  const fs::path program = fs::path(plat::ProgramFile()).parent_path() / name;
  if (!fs::exists(program)) return state.SkipWithError((program.string() + " is not built").c_str());
  TimeRuns(state, {program.string()}, "");
}
void BM_BareQtCoreStart(benchmark::State& state) { TimeFloor(state, "bare_qtcore_start"); }
BENCHMARK(BM_BareQtCoreStart)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_BareQtGuiStart(benchmark::State& state) { TimeFloor(state, "bare_qtgui_start"); }
BENCHMARK(BM_BareQtGuiStart)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
