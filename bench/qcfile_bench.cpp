// Script functions on files and consoles called through the registry, as scripts do.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "QuorFrame/CRunJImage.h"
#include "QuorStd/CSTDGlobeInfo.h"

namespace {

void Register() {
  // The static's initialiser runs once per process, so the library may call the benchmark function
  // repeatedly without registering the functions again.
  static bool done = [] {
    std::vector<std::string> names;
    CRunJImage::InitFileFunctions(names);
    return true;
  }();
  (void)done;
}

// Packing and unpacking a folder of 200 small files.
void BM_ZipRoundTrip(benchmark::State& state) {
  Register();
  namespace fs = std::filesystem;
  // The process id keeps runs going on at the same time out of each other's folders.
  const fs::path dir = fs::temp_directory_path() / ("qcfile-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir / "src/sub");
  fs::create_directories(dir / "out");
  for (int i = 0; i < 200; ++i) {
    // Odd i goes to the subfolder, even i to its parent: 100 files each. The stream closes at the
    // end of each pass, so the files are complete before packing starts.
    std::ofstream f(dir / (i % 2 ? "src/sub" : "src") / ("f" + std::to_string(i) + ".txt"));
    f << std::string(2000, static_cast<char>('a' + i % 26));
  }
  // The archive lies beside src, not inside it, so it is not among the files being packed.
  const std::string zip = (dir / "t.zip").string();
  for (auto _ : state) {
    STDGlobeInfo()->RunFunction("QC_ZipFile", zip, (dir / "src").string());
    STDGlobeInfo()->RunFunction("QC_UnZipFile", zip, (dir / "out").string());
    if (STDGlobeInfo()->GetResult(0) != "1") state.SkipWithError("unzip failed");
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_ZipRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
