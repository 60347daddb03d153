// Start-up of the script editor and of the image menu as a person sees them, under a
// display (xvfb-run -a): a fresh `QuorScript /p` process opening a script of 10^4 code
// lines until its window is mapped, beside a bare QPlainTextEdit program opening the same
// lines; and `QuorScript menu.mni` first opening a menu of 200 scripts with pictures (an
// empty picture cache each time), all on one page, on pages of 20 and on one page taller
// than the window (with the time until every picture is made), beside a bare list of 200
// painted cards. The window is seen
// through the display's own map notices on the root window (no polling), and the process
// is killed once it is shown. On a loaded machine the figures are notes, not targets.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <stdlib.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JSolid.h"
#include "platform/Folders.h"
#include "platform/Process.h"

namespace {

namespace fs = std::filesystem;

fs::path BuildDir() { return fs::path(plat::ProgramFile()).parent_path().parent_path(); }

// Settings of the runs go to a private folder, as on a first start on a fresh account.
// QUOR_IDE_BENCH_KEEP names a folder that takes the files instead and keeps them, for a
// profiler run on the same files.
struct IdeBenchFolder {
  std::string dir;
  bool keep = false;
  IdeBenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "quor-ide-bench.XXXXXX").string();
    if (const char* k = std::getenv("QUOR_IDE_BENCH_KEEP"); k && *k) {
      std::error_code ec;
      fs::create_directories(k, ec);
      dir = k;
      keep = true;
    } else if (mkdtemp(pattern.data())) {
      dir = pattern;
    }
    setenv("QUORVID_CONFIG_DIR", (dir + "/config").c_str(), 1);
    setenv("QUORVID_DATA_DIR", (dir + "/data").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  }
  ~IdeBenchFolder() {
    unsetenv("QUORVID_CONFIG_DIR");
    unsetenv("QUORVID_DATA_DIR");
    std::error_code ec;
    if (!dir.empty() && !keep) fs::remove_all(dir, ec);
  }
};

std::string CodeLine(int i) {
  return "local w" + std::to_string(i) + " = math.max(width * " + std::to_string(i) +
         ", 0.5) -- 宽度 " + std::to_string(i);
}

// The same 10^4 lines as the script's one action and as a plain text file.
void WriteFiles(const std::string& dir, std::string& qcf, std::string& txt) {
  qcf = dir + "/big.qcf";
  txt = dir + "/big.lua";
  JScript s;
  JAction act;
  act.m_sName = "动作";
  std::string all;
  for (int i = 0; i < 10000; ++i) {
    act.m_asCode.push_back(CodeLine(i));
    all += CodeLine(i) + "\n";
  }
  s.m_actions.Add(act);
  s.m_nCurAction = 0;
  s.SaveFile(qcf, 0);
  if (FILE* f = std::fopen(txt.c_str(), "wb")) {
    std::fwrite(all.data(), 1, all.size(), f);
    std::fclose(f);
  }
}

struct XcbClose {
  void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

// Starts argv and waits until it maps a managed top-level window; false after 60 s or
// when the program ends first. With `done`, the program is then kept until done() holds
// (at most 60 s more) and the milliseconds from its start are put in *doneMs.
bool StartUntilMapped(xcb_connection_t* c, const std::vector<std::string>& argv, std::string& why,
                      const std::function<bool()>& done = {}, double* doneMs = nullptr,
                      double* mappedMs = nullptr) {
  const auto started = std::chrono::steady_clock::now();
  plat::Process p;
  plat::Process::Options opt;
  opt.mergeStderr = false;
  if (!p.Start(argv, opt)) {
    why = argv[0] + " could not be started";
    return false;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool mapped = false;
  std::string out, err;
  pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
  while (!mapped && std::chrono::steady_clock::now() < until) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
      if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY &&
          !reinterpret_cast<xcb_map_notify_event_t*>(e)->override_redirect)
        mapped = true;
      free(e);
    }
    if (mapped) break;
    if (!p.OutputClosed()) p.Read(out, err, 0);
    if (p.OutputClosed()) {
      why = argv[0] + " ended before its window was shown: " + err;
      break;
    }
    poll(&pfd, 1, 20);
  }
  if (!mapped && why.empty()) why = "no window within 60 s";
  if (mappedMs)
    *mappedMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
  if (mapped && done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < limit && !p.OutputClosed()) {
      p.Read(out, err, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (doneMs)
      *doneMs =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
              .count();
  }
  p.Kill();
  p.Wait();
  return mapped;
}

void TimeStarts(benchmark::State& state, bool ours) {
  const char* d = std::getenv("DISPLAY");
  if (!d || !*d) return state.SkipWithError("no display: run under xvfb-run -a");
  IdeBenchFolder folder;
  std::string qcf, txt;
  WriteFiles(folder.dir, qcf, txt);
  std::unique_ptr<xcb_connection_t, XcbClose> c(xcb_connect(nullptr, nullptr));
  if (xcb_connection_has_error(c.get())) return state.SkipWithError("the display cannot be reached");
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c.get())).data;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c.get(), screen->root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(c.get());
  const std::vector<std::string> argv =
      ours ? std::vector<std::string>{(BuildDir() / "stage" / "bin" / "QuorScript").string(), "/p", qcf}
           : std::vector<std::string>{(BuildDir() / "bench" / "bare_plaintext_open").string(), txt};
  for (auto _ : state) {
    std::string why;
    if (!StartUntilMapped(c.get(), argv, why)) {
      state.SkipWithError(why.c_str());
      break;
    }
  }
}

constexpr int kMenuScripts = 200;

// How the 200 cards are laid out: one page of 10 x 20 (as good as all of it in a window
// on a 1280 x 1024 screen), pages of 4 x 5, or one page of 40 x 5, taller than the window.
enum class Layout { kOnePage, kPaged, kTall };

// 200 scripts, each with a picture of a box at survey coordinates, and their menu.
std::string WriteMenu(const std::string& dir, std::vector<std::string>& scripts, Layout layout) {
  const char* geometry = layout == Layout::kPaged  ? "4|5"
                         : layout == Layout::kTall ? "40|5"
                                                   : "10|20";
  std::string menu = std::string("scripts,0\r\n***g|t|") + geometry + "|60|60|0|1|1|1\r\n";
  for (int i = 0; i < kMenuScripts; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "s%03d.qcf", i);
    JScript s;
    JAction a;
    s.m_actions.Add(a);
    s.SetCurrentAction(0);
    auto* box = new JSolid();
    box->CreateBox(30, 20 + i % 7, 10 + i % 5, 0);
    box->m_ptPosition = JPoint3d(5e5 + i, 4e6 + 2 * i, 15);
    box->TransFace2Position();
    box->m_nColor = 1 + i % 7;
    s.m_preview.Database().AddImgToDb(box);
    s.SaveFile(dir + "/" + name, 0);
    scripts.push_back(dir + "/" + name);
    menu += std::string(name) + "|" + std::string(name, 4) + "\r\n";
  }
  const std::string path = dir + "/menu.mni";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(menu.data(), 1, menu.size(), f);
    std::fclose(f);
  }
  return path;
}

// The pictures in the cache folder (made and written), not those being written.
int CachedPictureCount(const std::string& cache) {
  int n = 0;
  std::error_code ec;
  for (fs::directory_iterator it(cache + "/previews", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".png") ++n;
  return n;
}

// Also reports, for ours, the time until all 200 pictures are in the cache folder (the
// window up, the cards out of sight made after it).
void TimeMenuStarts(benchmark::State& state, bool ours, Layout layout = Layout::kOnePage) {
  const char* d = std::getenv("DISPLAY");
  if (!d || !*d) return state.SkipWithError("no display: run under xvfb-run -a");
  IdeBenchFolder folder;
  std::vector<std::string> scripts;
  const std::string menu = WriteMenu(folder.dir, scripts, layout);
  std::unique_ptr<xcb_connection_t, XcbClose> c(xcb_connect(nullptr, nullptr));
  if (xcb_connection_has_error(c.get())) return state.SkipWithError("the display cannot be reached");
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c.get())).data;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c.get(), screen->root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(c.get());
  std::vector<std::string> argv;
  if (ours) {
    argv = {(BuildDir() / "stage" / "bin" / "QuorScript").string(), menu};
  } else {
    argv = {(BuildDir() / "bench" / "bare_card_list").string()};
    argv.insert(argv.end(), scripts.begin(), scripts.end());
  }
  int n = 0, timed = 0;
  double allPicturesMs = 0;
  for (auto _ : state) {
    // Each open is a first one: the pictures are not cached yet.
    const std::string cache = folder.dir + "/cache" + std::to_string(n++);
    setenv("QUORVID_CACHE_DIR", cache.c_str(), 1);
    std::string why;
    const bool everyPicture = ours && layout != Layout::kPaged;
    double allMs = 0, mappedMs = 0;
    const bool shown = StartUntilMapped(c.get(), argv, why,
                                        everyPicture ? std::function<bool()>([&] {
                                          return CachedPictureCount(cache) >= kMenuScripts;
                                        })
                                                     : std::function<bool()>(),
                                        &allMs, &mappedMs);
    // The time is the window's: from the start until it is mapped.
    state.SetIterationTime(mappedMs / 1000.0);
    if (everyPicture) {
      allPicturesMs += allMs;
      ++timed;
    }
    std::error_code ec;
    fs::remove_all(cache, ec);
    if (!shown) {
      state.SkipWithError(why.c_str());
      break;
    }
  }
  unsetenv("QUORVID_CACHE_DIR");
  if (timed > 0) state.counters["every_picture_ms"] = allPicturesMs / timed;
}

void BM_ImageMenuFirstOpen200(benchmark::State& state) { TimeMenuStarts(state, true); }
void BM_BareCardListOpens200(benchmark::State& state) { TimeMenuStarts(state, false); }
// The same 200 scripts on pages of 20: only the first page's pictures are made to open.
void BM_ImageMenuFirstOpen200InPagesOf20(benchmark::State& state) {
  TimeMenuStarts(state, true, Layout::kPaged);
}
// The 200 on one page taller than the window: the cards out of sight come after it is up.
void BM_ImageMenuFirstOpen200TallerThanTheWindow(benchmark::State& state) {
  TimeMenuStarts(state, true, Layout::kTall);
}

BENCHMARK(BM_ImageMenuFirstOpen200)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_BareCardListOpens200)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_ImageMenuFirstOpen200InPagesOf20)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(BM_ImageMenuFirstOpen200TallerThanTheWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

void BM_EditorOpens10kLines(benchmark::State& state) { TimeStarts(state, true); }
void BM_BarePlainTextEditOpens10kLines(benchmark::State& state) { TimeStarts(state, false); }

BENCHMARK(BM_EditorOpens10kLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_BarePlainTextEditOpens10kLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
