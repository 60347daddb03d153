// Map tiles of a large metafile picture: the picture spans 16384 × 16384 pixels at zoom
// level 8 (a quarter of the world's side, 64 × 64 tiles), and every tile of levels 0 to 8
// is rendered from it (about 5600 tiles with the edge tiles: planning, rendering on 4
// workers, encoding and writing). The picture holds a grid of filled squares and lines
// in a 16384-unit window. Timed: one whole call of QC_SpliteBitmap, from reading the
// picture to the last tile written; the counter gives tiles per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/JMercatorTiles.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/Folders.h"
#include "platform/NumText.h"

namespace {

void Put16(std::vector<std::uint8_t>& b, int v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  Put16(b, static_cast<int>(v & 0xFFFF));
  Put16(b, static_cast<int>(v >> 16));
}

// cells × cells squares of alternating colours with a diagonal line each.
std::string MakePicture(const std::string& dir, int cells) {
  std::vector<std::uint8_t> r;
  int objects = 0;
  auto rec = [&r](int function, std::vector<int> params) {
    Put32(r, static_cast<std::uint32_t>(3 + params.size()));
    Put16(r, function);
    for (int p : params) Put16(r, p);
  };
  rec(0x020B, {0, 0});
  rec(0x020C, {16384, 16384});
  rec(0x02FA, {0, 8, 0, 0x3020, 0x10});  // dark pen for the lines
  rec(0x02FC, {0, 0x40C0, 0x20, 0});     // two brushes
  rec(0x02FC, {0, 0xC040, 0x80, 0});
  objects = 3;
  rec(0x012D, {0});
  const int step = 16384 / cells;
  for (int y = 0; y < cells; ++y) {
    for (int x = 0; x < cells; ++x) {
      rec(0x012D, {1 + (x + y) % 2});
      const int l = x * step, t = y * step;
      rec(0x041B, {t + step * 3 / 4, l + step * 3 / 4, t, l});
      rec(0x0214, {t, l});               // move to
      rec(0x0213, {t + step, l + step});  // line to
    }
  }
  std::vector<std::uint8_t> out;
  Put16(out, 1);
  Put16(out, 9);
  Put16(out, 0x0300);
  Put32(out, static_cast<std::uint32_t>(9 + r.size() / 2 + 3));
  Put16(out, objects);
  Put32(out, 8);
  Put16(out, 0);
  out.insert(out.end(), r.begin(), r.end());
  Put32(out, 3);
  Put16(out, 0);
  const std::string path = dir + "/big.wmf";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return path;
}

void BM_TilesZoom0To8(benchmark::State& state) {
  const std::string ext = state.range(0) ? "png" : "jpg";
  const std::string dir = plat::UniqueTempPath("tilesbench");
  std::filesystem::create_directories(dir);
  const std::string picture = MakePicture(dir, 64);
  const double side = JMercatorTiles::kHalfWorld / 2 / 1000;  // a quarter of the world
  long long tiles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(dir + "/t");
    CSTDGlobeInfo* g = STDGlobeInfo();
    g->SetParameter();
    for (const std::string& p :
         {picture, dir + "/t", std::string("500000,4000000,0"),
          plat::CFormat("%.9f,%.9f,0", 500000 + side, 4000000 - side), std::string("0"),
          std::string("8"), std::string("0,0,0"), std::string("500000,4000000,0"),
          std::string("1000"), std::string("1"), std::string(), ext, std::string("1"),
          std::string("4"), std::string("0"), std::string("0"), std::string(), std::string("0"),
          std::string("-1"), std::string("-1")})
      g->AddParameter(p);
    state.ResumeTiming();
    CRunJImage::SpliteBitmap();
    state.PauseTiming();
    if (g->GetResult(0) != "1") state.SkipWithError("the tile run failed");
    long long n = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir + "/t"))
      n += e.is_regular_file();
    tiles = n;
    state.ResumeTiming();
  }
  state.counters["tiles"] = static_cast<double>(tiles);
  state.counters["tiles_per_s"] =
      benchmark::Counter(static_cast<double>(tiles) * state.iterations(), benchmark::Counter::kIsRate);
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_TilesZoom0To8)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
