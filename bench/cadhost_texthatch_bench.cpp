// Text geometry and hatch lines at survey coordinates: the extents of a single-line
// text measured in its face, a paragraph wrapped at its width, and the pattern lines of
// a hatch over a site parcel.
#include <benchmark/benchmark.h>

#include <string>

#include "cadhost/AcDbHatch.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcGiTextStyle.h"

namespace {

void TextExtents(benchmark::State& state) {
  AcGiTextStyle style("DejaVu Sans", "", 2.5, 1.0, 0.0, 0.0, false, false, false, false, false);
  for (auto _ : state) benchmark::DoNotOptimize(style.extents("Plot 12 north boundary", false));
}
BENCHMARK(TextExtents);

void ParagraphWrap(benchmark::State& state) {
  std::string words;
  for (int i = 0; i < state.range(0); ++i) words.append("peg").append(std::to_string(i)).append(" ");
  AcDbMText t;
  t.setLocation(AcGePoint3d(500000, 4000000, 0));
  t.setWidth(60);
  t.setContents(words.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(t.actualHeight());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(ParagraphWrap)->RangeMultiplier(4)->Range(16, 1024)->Complexity();

// A parcel of side state.range(0) metres hatched with 45-degree lines 3.175 m apart.
void HatchLines(benchmark::State& state) {
  const double side = static_cast<double>(state.range(0));
  AcDbHatch h;
  AcGePoint2dArray pts;
  pts.append(AcGePoint2d(500000, 4000000)), pts.append(AcGePoint2d(500000 + side, 4000000));
  pts.append(AcGePoint2d(500000 + side, 4000000 + side)), pts.append(AcGePoint2d(500000, 4000000 + side));
  h.appendLoop(AcDbHatch::kExternal, pts, AcGeDoubleArray());
  h.setPattern(AcDbHatch::kPreDefined, "ANSI31");
  for (auto _ : state) benchmark::DoNotOptimize(h.evaluateHatch());
  state.counters["lines"] = h.numHatchLines();
}
BENCHMARK(HatchLines)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
