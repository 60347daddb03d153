// The drawing library's list of a folder of 1,000 drawings, each carrying a 170 × 101
// 8-bit preview: the list shown with every thumbnail read, first with an empty
// thumbnail cache (each drawing read and its thumbnail stored) and then with the cache
// filled; and the cache alone, without the list. Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "QuorFrame/CDwgFileOps.h"
#include "QuorFrame/CDwgThumbnail.h"
#include "QuorFrame/ui/CViewBmp.h"
#include "platform/UiHooks.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 1000;

void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A binary drawing whose preview directory points at an 8-bit bitmap.
std::string Drawing(int seed) {
  const int w = 170, h = 101, stride = 172;
  std::string dib;
  Put32(dib, 40);
  Put32(dib, w);
  Put32(dib, h);
  dib += std::string("\x01\x00\x08\x00", 4);
  for (int i = 0; i < 6; ++i) Put32(dib, 0);
  for (int i = 0; i < 256; ++i) Put32(dib, static_cast<uint32_t>(i * 0x010101));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < stride; ++x) dib.push_back(static_cast<char>((x + y + seed) & 0xFF));
  std::string d = "AC1018";
  d.resize(0x0D, '\0');
  Put32(d, 0x20);
  d.resize(0x20, '\0');
  d.append(16, '\x5A');
  Put32(d, static_cast<uint32_t>(dib.size()));
  d.push_back(1);
  d.push_back(2);
  Put32(d, static_cast<uint32_t>(d.size() + 8));
  Put32(d, static_cast<uint32_t>(dib.size()));
  return d + dib + std::string(20000, '\0');  // the drawing's own data
}

struct Fixture {
  std::string root, lib;
  Fixture() {
    char tmpl[] = "/tmp/dwglib-bench-XXXXXX";
    root = mkdtemp(tmpl);
    lib = root + "/lib";
    fs::create_directories(lib);
    for (int i = 0; i < kFiles; ++i) {
      std::ofstream f(lib + "/d" + std::to_string(i) + ".dwg", std::ios::binary);
      f << Drawing(i);
    }
    setenv("QUORVID_DATA_DIR", (root + "/data").c_str(), 1);
    setenv("QUORVID_CONFIG_DIR", (root + "/config").c_str(), 1);
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Fixture& Files() {
  static Fixture f;
  return f;
}

void EnsureApp() {
  static QApplication* app = [] {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "dwglib_bench";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)app;
}

void BM_ListFirstShow(benchmark::State& state) {
  EnsureApp();
  Fixture& f = Files();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CViewBmp view;
    view.m_cache = CDwgThumbCache(f.root + "/cache-first-" + std::to_string(round++));
    state.ResumeTiming();
    view.FormatList(f.lib);
    view.LoadThumbnails();
    benchmark::DoNotOptimize(view.GetImageCount());
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ListFirstShow)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ListWithCache(benchmark::State& state) {
  EnsureApp();
  Fixture& f = Files();
  const std::string cacheDir = f.root + "/cache-warm";
  {
    CViewBmp warm;
    warm.m_cache = CDwgThumbCache(cacheDir);
    warm.FormatList(f.lib);
    warm.LoadThumbnails();
  }
  for (auto _ : state) {
    CViewBmp view;
    view.m_cache = CDwgThumbCache(cacheDir);
    view.FormatList(f.lib);
    view.LoadThumbnails();
    benchmark::DoNotOptimize(view.GetImageCount());
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ListWithCache)->Unit(benchmark::kMillisecond);

// The list's first part alone: the folder read and the items with placeholders, before
// any thumbnail.
void BM_ListFirstPaint(benchmark::State& state) {
  EnsureApp();
  Fixture& f = Files();
  for (auto _ : state) {
    CViewBmp view;
    view.FormatList(f.lib);
    benchmark::DoNotOptimize(view.GetItemCount());
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ListFirstPaint)->Unit(benchmark::kMillisecond);

void BM_CacheOnly(benchmark::State& state) {
  Fixture& f = Files();
  CDwgThumbCache cache(f.root + "/cache-core");
  std::vector<DwgFileEntry> files;
  CDwgFileOps::ListFolder(f.lib, files);
  DwgPicture pic;
  for (const auto& e : files) cache.Get(e.path, pic);
  for (auto _ : state) {
    for (const auto& e : files) cache.Get(e.path, pic);
    benchmark::DoNotOptimize(pic.width);
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_CacheOnly)->Unit(benchmark::kMillisecond);

}  // namespace
