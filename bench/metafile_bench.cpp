// Metafile pictures: writing a picture of many polylines as an EMF, playing it onto a
// 1024 × 1024 picture, and reading a WMF of as many records (converted to our EMF).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <string>
#include <vector>

#include "QuorView/CEmfDC.h"
#include "QuorView/CMetaFile.h"

namespace {

// Builds metafiles in memory and times writing, playing and reading them. ManyLines draws through
// CEmfDC and returns the bytes, which BM_PlayEmf hands to a CMetaFile before its loop.
// ManyWmfLines puts a WMF together byte by byte, so reading it does not depend on a writer of the
// program.
std::vector<std::uint8_t> ManyLines(int count) {
  CEmfDC dc;
  for (int i = 0; i < count; ++i) {
    // The product wraps at 32 bits and its low 24 give the colour. The factor is odd, so the
    // colours of 100000 lines all differ.
    dc.SelectPen(
        {static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF, 0, plat::PenStyle::Solid});
    const double a = i * 0.001;
    dc.Polyline({{512 + 500 * std::cos(a), 512 + 500 * std::sin(a)},
                 {512 + 250 * std::cos(a * 3), 512 + 250 * std::sin(a * 3)},
                 {512, 512}});
  }
  return dc.Close();
}

std::vector<std::uint8_t> ManyWmfLines(int count) {
  std::vector<std::uint8_t> r;
  // Low byte first, and p32 low word first, whatever the byte order of the machine.
  auto p16 = [&r](int v) {
    r.push_back(static_cast<std::uint8_t>(v));
    r.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto p32 = [&p16](std::uint32_t v) {
    p16(static_cast<int>(v & 0xFFFF));
    p16(static_cast<int>(v >> 16));
  };
  p16(1);
  p16(9);
  p16(0x0300);
  p32(0);  // size, patched below
  p16(0);
  p32(8);
  p16(0);
  p32(5);
  p16(0x020C);
  p16(1024);
  p16(1024);
  // Each pass adds two records of five words: two for the size, one for the function, two for the
  // coordinates, y before x.
  for (int i = 0; i < count; ++i) {
    p32(5);
    p16(0x0214);
    p16(i % 1024);
    p16(0);
    p32(5);
    p16(0x0213);
    p16(1023 - i % 1024);
    p16(1023);
  }
  p32(3);
  p16(0);
  const std::uint32_t words = static_cast<std::uint32_t>(r.size() / 2);
  // The size field follows three words, so it starts at byte 6. For 100000 lines it is 9 + 5 +
  // 1000000 + 3 = 1000017 words.
  for (int i = 0; i < 4; ++i) r[6 + i] = static_cast<std::uint8_t>(words >> (8 * i));
  return r;
}

void BM_WriteEmf(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ManyLines(static_cast<int>(state.range(0))).size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteEmf)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PlayEmf(benchmark::State& state) {
  CMetaFile mf;
  mf.SetEmf(ManyLines(static_cast<int>(state.range(0))));
  QImage img(1024, 1024, QImage::Format_RGB32);
  for (auto _ : state) {
    // Clearing the picture is part of the timed pass.
    img.fill(Qt::white);
    QPainter p(&img);
    mf.Display(&p, {0, 0, 1024, 1024}, MA_STRETCH);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlayEmf)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadWmf(benchmark::State& state) {
  const std::vector<std::uint8_t> wmf = ManyWmfLines(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CMetaFile mf;
    benchmark::DoNotOptimize(mf.Read(wmf.data(), wmf.size()));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadWmf)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
