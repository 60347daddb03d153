// Hostile files against the readers that bound them: image menus of millions of
// two-byte lines and of a gigabyte, a run-length bitmap and pictures of a few bytes
// claiming millions of pixels, a zipped script that inflates to 250 MB, a dictionary of
// a million empty entries, settings files of millions of lines or sections, and script
// window descriptions of long chains of tab lines. Each run
// reports its time per MB of the file and the peak of the bytes the program holds
// through new (peak_x: that peak over the file's size), measured from zero at the start
// of each iteration.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "QuorFrame/CTurnTextArray.h"
#include "QuorFrame/JImgMenuArray.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/ScriptWndDesc.h"
#include "QuorView/ImageLimits.h"
#include "platform/Profile.h"
#include "QuorStd/ZipKit.h"
#include "QuorView/CDibData.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace fs = std::filesystem;

namespace {

std::atomic<long long> g_held{0}, g_peak{0};

void Note(long long delta) {
  const long long now = g_held.fetch_add(delta, std::memory_order_relaxed) + delta;
  long long peak = g_peak.load(std::memory_order_relaxed);
  while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

void ResetPeak() { g_peak.store(g_held.load()); }
long long PeakAbove(long long base) { return g_peak.load() - base; }

// The readers' refusals are what is measured, not their messages.
void Quiet() {
  static plat::HeadlessUiHost quiet;
  static const bool once = [] {
    quiet.echo = false;
    plat::SetUiHost(&quiet);
    return true;
  }();
  (void)once;
}

std::string Dir() {
  Quiet();
  static const std::string dir = [] {
    std::string base = (fs::temp_directory_path() / "hostile-bench-XXXXXX").string();
    if (!mkdtemp(base.data())) std::abort();
    static const std::string s_base = base;
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(s_base, ec);
    });
    return base;
  }();
  return dir;
}

std::string Write(const std::string& name, const std::string& bytes) {
  const std::string path = Dir() + "/" + name;
  plat::WriteFileAtomic(path, bytes);
  return path;
}

void Report(benchmark::State& state, double fileBytes, long long peak) {
  state.counters["file_MB"] = fileBytes / 1048576.0;
  state.counters["s_per_MB"] = benchmark::Counter(
      fileBytes / 1048576.0 * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["peak_x"] = static_cast<double>(peak) / fileBytes;
}

// One group of two-byte lines, the file given in MB (the reader takes up to 16 MiB).
void BM_MenuOfBarLines(benchmark::State& state) {
  const std::size_t lines = static_cast<std::size_t>(state.range(0)) * 1048576 / 2;
  std::string text = "m,0\n***G\n";
  text.reserve(lines * 2 + text.size());
  for (std::size_t i = 0; i < lines; ++i) text += "|\n";
  const std::string path = Write("bars.mni", text);
  long long peak = 0;
  for (auto _ : state) {
    const long long base = g_held.load();
    ResetPeak();
    JImgMenuArray menu;
    benchmark::DoNotOptimize(menu.LoadToolbarFile(path, 1, 0));
    peak = std::max(peak, PeakAbove(base));
  }
  Report(state, static_cast<double>(text.size()), peak);
}
BENCHMARK(BM_MenuOfBarLines)->Arg(4)->Arg(15)->Unit(benchmark::kMillisecond);

// 67 bytes: an RLE8 header claiming 65289 x 513 and a few codes.
void BM_RunLengthBitmapClaimingTooMuch(benchmark::State& state) {
  std::string f(14 + 40 + 8, '\0');
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = static_cast<char>(v >> (8 * i));
  };
  f[0] = 'B', f[1] = 'M';
  put32(10, 14 + 48);
  put32(14, 40);
  put32(18, 65289);
  put32(22, 513);
  f[26] = 1, f[28] = 8;
  put32(30, 1);
  put32(46, 2);
  f += std::string("\xFF\x01\x00\x00\x00\x01", 6);
  while (f.size() < 67) f += '\0';
  put32(2, static_cast<std::uint32_t>(f.size()));
  long long peak = 0;
  for (auto _ : state) {
    const long long base = g_held.load();
    ResetPeak();
    CDibData d;
    benchmark::DoNotOptimize(
        d.LoadDIBFromBytes(reinterpret_cast<const std::uint8_t*>(f.data()), f.size()).isNull());
    peak = std::max(peak, PeakAbove(base));
  }
  Report(state, static_cast<double>(f.size()), peak);
}
BENCHMARK(BM_RunLengthBitmapClaimingTooMuch)->Unit(benchmark::kMicrosecond);

// A zipped script container whose entry inflates to 250 MB.
void BM_ZippedScriptBomb(benchmark::State& state) {
  static const std::string path = [] {
    std::string body;
    JScript().SaveToBytes(body, false);
    body.resize(250u << 20, ' ');
    std::string zip;
    if (ZipOneEntryInMemory("file.dat", body, zip) != ZR_OK) std::abort();
    return Write("bomb.qcf", zip);
  }();
  const double size = static_cast<double>(fs::file_size(path));
  long long peak = 0;
  for (auto _ : state) {
    const long long base = g_held.load();
    ResetPeak();
    JScript s;
    benchmark::DoNotOptimize(s.ReadFile(path));
    peak = std::max(peak, PeakAbove(base));
  }
  Report(state, size, peak);
}
BENCHMARK(BM_ZippedScriptBomb)->Unit(benchmark::kMillisecond);

// A common-words dictionary of a million entries: empty (one byte each), or two letters.
void BM_Dictionary(benchmark::State& state) {
  const bool empty = state.range(0) == 0;
  // The suite's own header, version and head; the count and entries follow.
  const std::string head = CTurnTextArray().SaveBytes(0);
  std::string bytes = head.substr(0, head.size() - 4);
  const int count = 1000000;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>(count >> (8 * i));
  for (int i = 0; i < count; ++i) bytes += empty ? std::string(1, '\0') : std::string("\x02" "ab");
  const std::string path = Write(empty ? "empty.dat" : "words.dat", bytes);
  long long peak = 0;
  for (auto _ : state) {
    const long long base = g_held.load();
    ResetPeak();
    CTurnTextArray list;
    int kind = -1;
    benchmark::DoNotOptimize(list.ReadFile(path, kind));
    peak = std::max(peak, PeakAbove(base));
  }
  Report(state, static_cast<double>(bytes.size()), peak);
}
BENCHMARK(BM_Dictionary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A menu file of a gigabyte (sparse): refused from its size, unread.
void BM_MenuOfAGigabyte(benchmark::State& state) {
  const std::string path = Write("huge.mni", "m,0\r\n***G\r\na.qcf\r\n");
  fs::resize_file(path, std::uintmax_t{1} << 30);
  long long peak = 0;
  for (auto _ : state) {
    const long long base = g_held.load();
    ResetPeak();
    JImgMenuArray menu;
    benchmark::DoNotOptimize(menu.LoadToolbarFile(path, 1, 0));
    peak = std::max(peak, PeakAbove(base));
  }
  Report(state, static_cast<double>(std::uintmax_t{1} << 30), peak);
}
BENCHMARK(BM_MenuOfAGigabyte)->Unit(benchmark::kMicrosecond);

// A run-length TGA of 46 bytes (range 0) and a BMP of 114 bytes (range 1) claiming
// 11000 x 12000 pixels.
void BM_PictureClaimingTooMuch(benchmark::State& state) {
  std::string f;
  if (state.range(0) == 0) {
    f.assign(18, '\0');
    f[2] = 10, f[12] = static_cast<char>(11000 & 0xFF), f[13] = static_cast<char>(11000 >> 8);
    f[14] = static_cast<char>(12000 & 0xFF), f[15] = static_cast<char>(12000 >> 8), f[16] = 24, f[17] = 0x20;
    for (int i = 0; i < 7; ++i) f += std::string("\xFF\x01\x02\x03", 4);
  } else {
    f.assign(54, '\0');
    auto put32 = [&](std::size_t at, std::uint32_t v) {
      for (int i = 0; i < 4; ++i) f[at + i] = static_cast<char>(v >> (8 * i));
    };
    f[0] = 'B', f[1] = 'M';
    put32(10, 54), put32(14, 40), put32(18, 11000), put32(22, 12000);
    f[26] = 1, f[28] = 24;
    f += std::string(60, '\x40');
  }
  long long peak = 0;
  for (auto _ : state) {
    const long long base = g_held.load();
    ResetPeak();
    benchmark::DoNotOptimize(quor::image::DecodesAsPicture(reinterpret_cast<const std::uint8_t*>(f.data()), f.size()));
    peak = std::max(peak, PeakAbove(base));
  }
  Report(state, static_cast<double>(f.size()), peak);
}
BENCHMARK(BM_PictureClaimingTooMuch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Settings files of about 7 MB: empty lines (range 0), sections (1), entries of one
// section (2); each read fresh, a value found and a key written.
void BM_SettingsFile(benchmark::State& state) {
  std::string text;
  for (int i = 0; text.size() < (7u << 20); ++i) {
    if (state.range(0) == 0) text += '\n';
    else if (state.range(0) == 1) text += "[sect" + std::to_string(1000000 + i) + "]\r\n";
    else text += (i ? "" : "[a]\n") + std::to_string(i) + "=v\n";
  }
  const std::string path = Write("hostile.ini", text);
  long long peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    plat::WriteFileAtomic(path, text);
    plat::WritePrivateProfileString(nullptr, nullptr, nullptr, path.c_str());  // forget the cached copy
    state.ResumeTiming();
    const long long base = g_held.load();
    ResetPeak();
    std::string value;
    benchmark::DoNotOptimize(plat::ReadProfileString(path, "a", "7", value));
    benchmark::DoNotOptimize(plat::WritePrivateProfileString("added", "k", "v", path.c_str()));
    peak = std::max(peak, PeakAbove(base));
  }
  Report(state, static_cast<double>(text.size()), peak);
}
BENCHMARK(BM_SettingsFile)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A script window description of a chain of tab lines, each under the one before: the
// lines the window builds and the description's faults.
void BM_ChainOfTabs(benchmark::State& state) {
  std::vector<std::string> desc = {"window=||==||=Main=||==||=-1"};
  for (int i = 1; i <= state.range(0); ++i) desc.push_back("tab=||==||==||==||=" + std::to_string(i - 1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ScriptWndDesc::LinesOfWindow(desc, 0));
    benchmark::DoNotOptimize(ScriptWndDesc::Problems(desc));
  }
  state.counters["lines"] = static_cast<double>(desc.size());
}
BENCHMARK(BM_ChainOfTabs)->Arg(8000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

// Every C++ allocation of the program is counted, with its size kept in front of it.
void* operator new(std::size_t n) {
  void* p = std::malloc(n + 16);
  if (!p) throw std::bad_alloc();
  *static_cast<std::size_t*>(p) = n;
  Note(static_cast<long long>(n));
  return static_cast<char*>(p) + 16;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  char* base = static_cast<char*>(p) - 16;
  Note(-static_cast<long long>(*reinterpret_cast<std::size_t*>(base)));
  std::free(base);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
