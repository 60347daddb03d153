// Rich-text controls: loading a large report as RTF, saving it again, and finding the
// links of a long text.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "QuorCtrl/richedit/CUrlRichEditCtrl.h"
#include "platform/NumText.h"

namespace {

// Times the load, save and link search of rich-text controls on a generated report. Report()
// writes the RTF by hand, and its size grows in step with the paragraph count. Loading is timed on
// its own; the save and link cases load the report once before their loops.
QApplication& App() {
  static int argc = 1;
  static char arg0[] = "bench_richedit";
  static char* argv[] = {arg0, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM") || !*std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(argc, argv);
  return app;
}

// A report of n paragraphs with bold, coloured and Chinese runs.
std::string Report(int n) {
  // The colour table starts with an empty entry, so entry 0 is the default colour and \cf1 picks
  // red.
  std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}\n";
  for (int i = 0; i < n; ++i)
    rtf += plat::CFormat("\\pard Row %d {\\b total} {\\cf1 %d.5} \\u20013?\\u25991? www.site%d.org\\par\n", i, i * 7, i);
  // Closes the group opened by the header; without it the document is incomplete.
  return rtf + "}";
}

void BM_LoadRtf(benchmark::State& state) {
  App();
  const std::string rtf = Report(static_cast<int>(state.range(0)));
  CRichEditBaseCtrl e;
  for (auto _ : state) benchmark::DoNotOptimize(e.SetRTF(rtf));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rtf.size()));
}
BENCHMARK(BM_LoadRtf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SaveRtf(benchmark::State& state) {
  App();
  CRichEditBaseCtrl e;
  e.SetRTF(Report(static_cast<int>(state.range(0))));
  std::string out;
  for (auto _ : state) {
    e.GetRTF(out, true);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_SaveRtf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FindLinks(benchmark::State& state) {
  App();
  CUrlRichEditCtrl e;
  e.SetRTF(Report(static_cast<int>(state.range(0))));
  for (auto _ : state) e.ParseAndFormatText(1);
  // Each paragraph holds one web address, so this count can be set against the paragraph count.
  state.counters["links"] = e.GetUrlCount();
}
BENCHMARK(BM_FindLinks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
