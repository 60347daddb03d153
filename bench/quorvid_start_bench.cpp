// Start-up of the windowed program as a person sees it, under a display (xvfb-run -a):
// a fresh Quorvid process until its main window is on the screen, and the same with the
// sample site script opened from its command line, until the window shows the script's
// tab. QuorScript --help, a process that loads the libraries and opens no window, runs in
// the same program as the reference. The window is found by polling the display's window
// tree (xwininfo) every few milliseconds, which adds that much to each figure. On a loaded
// machine the figures are notes, not targets.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/Folders.h"
#include "platform/Process.h"

namespace {

namespace fs = std::filesystem;

// The bench program lives in <build>/bench; the install tree is staged in <build>/stage.
fs::path Stage() { return fs::path(plat::ProgramFile()).parent_path().parent_path() / "stage"; }

// Settings of the runs go to a private folder, as on a first start on a fresh account.
struct PrivateSettings {
  std::string dir;
  PrivateSettings() {
    std::string pattern = (fs::temp_directory_path() / "quor-quorvid-bench.XXXXXX").string();
    if (mkdtemp(pattern.data())) dir = pattern;
    setenv("QUORVID_CONFIG_DIR", (dir + "/config").c_str(), 1);
    setenv("QUORVID_DATA_DIR", (dir + "/data").c_str(), 1);
  }
  ~PrivateSettings() {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
};

std::string WindowTree() {
  plat::Process p;
  plat::Process::Options opt;
  opt.mergeStderr = false;
  if (!p.Start({"xwininfo", "-root", "-tree"}, opt)) return std::string();
  std::string out, err;
  while (!p.OutputClosed())
    if (p.Read(out, err, -1) < 0) break;
  p.Wait();
  return out;
}

// Starts Quorvid with the arguments and waits until a window whose name holds `shown` is
// there; false after 60 s or when the program ends first.
bool StartUntilShown(const std::vector<std::string>& args, const std::string& shown, std::string& why) {
  std::vector<std::string> argv{(Stage() / "bin" / "Quorvid").string()};
  argv.insert(argv.end(), args.begin(), args.end());
  plat::Process p;
  plat::Process::Options opt;
  opt.mergeStderr = false;
  if (!p.Start(argv, opt)) {
    why = "Quorvid could not be started";
    return false;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool seen = false;
  std::string out, err;
  while (!seen && std::chrono::steady_clock::now() < until) {
    seen = WindowTree().find(shown) != std::string::npos;
    if (seen) break;
    if (!p.OutputClosed()) p.Read(out, err, 0);
    if (p.OutputClosed()) {
      why = "Quorvid ended before its window was shown: " + err;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!seen && why.empty()) why = "no Quorvid window within 60 s";
  p.Kill();
  p.Wait();
  return seen;
}

bool HasDisplay(benchmark::State& state) {
  const char* d = std::getenv("DISPLAY");
  if (d && *d) return true;
  state.SkipWithError("no display: run under xvfb-run -a");
  return false;
}

void BM_QuorScriptHelpReference(benchmark::State& state) {
  PrivateSettings settings;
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
}

void BM_QuorvidColdStartToWindow(benchmark::State& state) {
  if (!HasDisplay(state)) return;
  PrivateSettings settings;
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  for (auto _ : state) {
    std::string why;
    if (!StartUntilShown({}, "Quorvid", why)) {
      state.SkipWithError(why.c_str());
      break;
    }
  }
}

void BM_QuorvidOpenSample(benchmark::State& state) {
  if (!HasDisplay(state)) return;
  PrivateSettings settings;
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  const std::string sample = (Stage() / "samples" / "site" / "site.qcf").string();
  if (!fs::exists(sample)) {
    state.SkipWithError("the sample is not staged");
    return;
  }
  for (auto _ : state) {
    std::string why;
    // The frame is shown once its command-line files are open; its title names the tab.
    if (!StartUntilShown({sample}, "site.qcf", why)) {
      state.SkipWithError(why.c_str());
      break;
    }
  }
}

BENCHMARK(BM_QuorScriptHelpReference)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_QuorvidColdStartToWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_QuorvidOpenSample)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
