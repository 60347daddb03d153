// The CAD loader bringing the suite's plug-ins into the host: one load pass of a load
// list (EA) and the unload pass that takes them out again (QEA), in milliseconds. The
// list names the CAD library the other plug-ins link, and three small modules besides.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/CadHost.h"

namespace {

namespace fs = std::filesystem;

// An install tree in a private temporary folder: the loader and the listed modules in
// "bin/", the list in the root.
std::string Tree(const std::string& list) {
  const fs::path root = fs::temp_directory_path() / ("loader-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "bin");
  fs::copy_file(LOADQUORCAD_MODULE, root / "bin" / "LoadQuorCAD.so");
  fs::copy_file(QUORCADSTD_MODULE, root / "bin" / "libQuorCADStd.so");
  const fs::path built = LOADTEST_MODULE_DIR;
  for (const char* tag : {"A", "B", "C"})
    fs::copy_file(built / ("LoadTest" + std::string(tag)) += ".so", (root / "bin" / tag) += ".so");
  std::ofstream(root / "Acad.rx") << list;
  return root.string();
}

void Pass(benchmark::State& state, const std::string& list) {
  const std::string root = Tree(list);
  cadhost::Host host;
  acDocManager->appContextNewDocument();
  if (!acrxDynamicLinker->loadModule((root + "/bin/LoadQuorCAD.arx").c_str(), true)) {
    state.SkipWithError("the loader did not load");
    return;
  }
  for (auto _ : state) {
    host.Input().AddScriptLines({"EA"});
    host.RunUntilIdle();
    state.PauseTiming();
    host.Input().AddScriptLines({"QEA"});
    host.RunUntilIdle();
    host.ClearOutput();
    state.ResumeTiming();
  }
  acrxDynamicLinker->unloadModule("LoadQuorCAD.arx");
  fs::remove_all(root);
}

void BM_LoadPassCadLibrary(benchmark::State& state) { Pass(state, "QuorCADStd.arx=1,the CAD library\n"); }
void BM_LoadPassFourPlugins(benchmark::State& state) {
  Pass(state, "QuorCADStd.arx=1,the CAD library\nA.arx,B.arx,C.arx=1,plug-ins\n");
}

}  // namespace

BENCHMARK(BM_LoadPassCadLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPassFourPlugins)->Unit(benchmark::kMillisecond);
