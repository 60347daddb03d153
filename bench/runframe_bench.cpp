// Index image menu of a folder of 1,000 scripts in 20 sub-folders, and the pictures of
// those scripts at a menu button's size: the first build (every script read) beside the
// build again over the cache (no script read). The cache lives in a private folder made
// for the run.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "QuorFrame/CFrameParam.h"
#include "QuorFrame/CScriptPreviewCache.h"
#include "QuorFrame/JImgMenuArray.h"
#include "QuorFrame/JScript.h"
#include "QuorView/JLine.h"
#include "platform/NumText.h"

namespace fs = std::filesystem;

namespace {

constexpr int kScripts = 1000;

// The first call builds the whole script folder and later calls return the same path. Scripts go
// under /scripts and the cache under /cache, so the cache can be wiped without touching the
// scripts.
std::string Root() {
  static const std::string root = [] {
    std::string base = (fs::temp_directory_path() / "runframe-bench-XXXXXX").string();
    // mkdtemp writes the final name over the X's in base itself, so every path below must be built
    // after this call.
    if (!mkdtemp(base.data())) std::abort();
    setenv("QUORVID_CACHE_DIR", (base + "/cache").c_str(), 1);
    // The exit handler is a plain function pointer and cannot capture base, hence the static copy.
    // It is constructed before the handler is registered, so it is still alive when the handler
    // runs.
    static const std::string s_base = base;
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(s_base, ec);
    });
    for (int i = 0; i < kScripts; ++i) {
      JScript s;
      // Odd-numbered scripts get a variable added and even ones do not, which splits the set in
      // half.
      if (i % 2) {
        JVariable v(0, "1", "x", "x");
        s.m_variables.Add(v);
      }
      // A small drawing at survey coordinates as the picture.
      for (int k = 0; k < 20; ++k)
        s.m_preview.Database().AddImgToDb(
            new JLine(JPoint3d(5e5 + k, 4e6, 0), JPoint3d(5e5 + k, 4e6 + 10, 0), "0"));
      // The remainder spreads the scripts evenly, 50 to a folder: script 37 becomes
      // folder17/s37.qcf.
      const std::string dir = base + "/scripts/folder" + std::to_string(i % 20);
      fs::create_directories(dir);
      s.SaveFile(dir + "/s" + std::to_string(i) + ".qcf", 0);
    }
    return base;
  }();
  return root;
}

void ClearCache() { fs::remove_all(Root() + "/cache"); }

void BM_IndexMenuFirstBuild(benchmark::State& state) {
  // Calling Root() before the loop keeps the writing of the scripts out of the measured time.
  const std::string scripts = Root() + "/scripts";
  for (auto _ : state) {
    // Each pass must start with no cache, but deleting the old one is not part of the build, so
    // the clock stops for it.
    state.PauseTiming();
    ClearCache();
    state.ResumeTiming();
    JImgMenuArray menu;
    CFrameParam::BuildIndexMenu(scripts, menu);
    benchmark::DoNotOptimize(menu.size());
  }
}
BENCHMARK(BM_IndexMenuFirstBuild)->Unit(benchmark::kMillisecond);

void BM_IndexMenuCached(benchmark::State& state) {
  const std::string scripts = Root() + "/scripts";
  JImgMenuArray warm;
  // This untimed build fills the cache, so even the first timed pass finds it there.
  CFrameParam::BuildIndexMenu(scripts, warm);
  for (auto _ : state) {
    JImgMenuArray menu;
    CFrameParam::BuildIndexMenu(scripts, menu);
    benchmark::DoNotOptimize(menu.size());
  }
}
BENCHMARK(BM_IndexMenuCached)->Unit(benchmark::kMillisecond);

void EnsureApp() {
  static QGuiApplication* app = [] {
    // An unset or empty platform choice becomes offscreen, so no display is needed; a value
    // already given is kept.
    if (!std::getenv("QT_QPA_PLATFORM") || !*std::getenv("QT_QPA_PLATFORM"))
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt keeps references to argc and argv for the life of the application object, so they are
    // static too.
    static int argc = 1;
    static char name[] = "runframe_bench";
    static char* argv[] = {name, nullptr};
    auto* created = new QGuiApplication(argc, argv);
    // On Unix, constructing the application adopts the user's locale, so this has to come after
    // it.
    plat::KeepNumericC();
    return created;
  }();
  (void)app;
}

void Pictures(benchmark::State& state, bool cached) {
  EnsureApp();
  std::vector<std::string> files = CFrameParam::FolderMenuFiles(Root() + "/scripts");
  if (cached)
    for (const std::string& f : files) CScriptPreviewCache::PictureFor(f, 100, 100);
  for (auto _ : state) {
    if (!cached) {
      state.PauseTiming();
      ClearCache();
      state.ResumeTiming();
    }
    int made = 0;
    // Adds one for each picture that is not empty; using the total keeps the calls from being
    // optimised away.
    for (const std::string& f : files) made += !CScriptPreviewCache::PictureFor(f, 100, 100).empty();
    benchmark::DoNotOptimize(made);
  }
}
void BM_PicturesFirstShow(benchmark::State& state) { Pictures(state, false); }
void BM_PicturesCached(benchmark::State& state) { Pictures(state, true); }
BENCHMARK(BM_PicturesFirstShow)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PicturesCached)->Unit(benchmark::kMillisecond);

}  // namespace
