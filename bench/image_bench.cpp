// Colour quantisation of a 4096 × 4096 picture: the octree fed every pixel and the
// picture converted to 8 bits with an optimal palette.
#include <benchmark/benchmark.h>

#include <memory>

#include "QuorView/CDibData.h"
#include "QuorView/CQuantizer.h"

namespace {

// Makes one picture outside the timing, then times two routes from it to few colours. Red follows
// x, green y and blue their XOR, all wrapped at 256, so the picture repeats every 256 pixels and
// holds 65536 distinct colours, far more than a palette of 256. Both rates count pixels.
QImage Gradient(int side) {
  QImage img(side, side, QImage::Format_RGB32);
  for (int y = 0; y < side; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < side; ++x) line[x] = qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
  }
  return img;
}

void BM_QuantiseImage(benchmark::State& state) {
  const QImage img = Gradient(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CQuantizer q(256, 8);
    q.ProcessImage(img);
    benchmark::DoNotOptimize(q.GetColorCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_QuantiseImage)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_ConvertDibTo8Bits(benchmark::State& state) {
  CDibData dib;
  dib.CreateDIB(Gradient(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    // The pointer owns the converted picture and frees it inside the pass, so its release is timed
    // too.
    std::unique_ptr<CDibData> eight(dib.GetConvertedDIB(8, true));
    benchmark::DoNotOptimize(eight.get());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_ConvertDibTo8Bits)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace
