// Loading lists of 10^3 to 10^4 layers and text styles from a settings file and from an
// XML settings document: the time per record should stay flat as the list grows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "QuorStd/CXMLFile.h"
#include "QuorStd/JFontArray.h"
#include "QuorStd/JLayerArray.h"
#include "platform/Folders.h"

namespace {

// Measures how long layer and font lists take to load back after being saved once. Each benchmark
// builds a list of state.range(0) records; a shared template saves it before the timed loop and
// then loads it into a new, empty list on every pass. SetComplexityN gives the record count to the
// fit that Complexity() asks for, so growth steeper than the list's own shows in the fitted curve.
JLayerArray Layers(int n) {
  JLayerArray a;
  // The number i % 255 + 1 stays within 1 to 255: record 254 gets 255 and record 255 starts again
  // at 1.
  for (int i = 0; i < n; ++i)
    a.push_back(JLayer("Tag" + std::to_string(i), "Layer" + std::to_string(i), i % 255 + 1,
                       i % 2 ? "DASHED" : "CONTINUOUS", "acadiso.lin"));
  return a;
}

JFontArray Fonts(int n) {
  JFontArray a;
  for (int i = 0; i < n; ++i)
    a.push_back(JFont("Tag" + std::to_string(i), "Style" + std::to_string(i), "txt.shx",
                      "hztxt.shx", 2.5 + i % 7, 0.7));
  return a;
}

template <class List>
void LoadFromSettingsFile(benchmark::State& state, const List& list) {
  std::string path = plat::UniqueTempPath("styles-bench", "ini");
  // A failed save marks the run as an error, and the loop below then makes no passes, so loading
  // from an unsaved file is never timed.
  if (!list.SaveAllData("List", "", path)) state.SkipWithError("save failed");
  for (auto _ : state) {
    List back;
    back.LoadAllData("List", "", path);
    benchmark::DoNotOptimize(back.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
  std::remove(path.c_str());
}

template <class List>
void LoadFromXml(benchmark::State& state, const List& list) {
  CXMLFile xml;
  xml.load(plat::UniqueTempPath("styles-bench", "xml"), "xmlRoot");
  if (!list.SaveAllDataToXML("Options", "List", xml)) state.SkipWithError("save failed");
  for (auto _ : state) {
    List back;
    // Every pass reads the same xml object that the save above filled, under the same two names,
    // so the timing holds no xml.load call.
    back.LoadAllDataToXML("Options", "List", xml);
    benchmark::DoNotOptimize(back.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}

void BM_LayersFromSettingsFile(benchmark::State& state) {
  LoadFromSettingsFile(state, Layers(static_cast<int>(state.range(0))));
}
void BM_LayersFromXml(benchmark::State& state) {
  LoadFromXml(state, Layers(static_cast<int>(state.range(0))));
}
void BM_FontsFromSettingsFile(benchmark::State& state) {
  LoadFromSettingsFile(state, Fonts(static_cast<int>(state.range(0))));
}
void BM_FontsFromXml(benchmark::State& state) {
  LoadFromXml(state, Fonts(static_cast<int>(state.range(0))));
}

BENCHMARK(BM_LayersFromSettingsFile)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_LayersFromXml)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_FontsFromSettingsFile)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_FontsFromXml)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
