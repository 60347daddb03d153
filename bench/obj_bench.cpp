// OBJ import: a grid of quads (two triangles each) read into a fresh drawing, from 10^4
// to 10^6 triangles; the time per triangle should stay flat.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "QuorView/J3DFile.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JMatrix.h"
#include "platform/NumText.h"

namespace {

// A model file of about `triangles` triangles, made once per size.
const std::string& Model(int triangles) {
  // Kept for the whole process, as the library may call a benchmark several times. References into
  // a std::map stay valid when sizes are added, so the returned path can be held.
  static std::map<int, std::string> made;
  auto it = made.find(triangles);
  if (it != made.end()) return it->second;
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("quor_obj_bench_" + std::to_string(triangles) + ".obj"))
                               .string();
  const int side = 1;
  // The smallest square grid with enough triangles: for 10000, 70 columns give 9800, so 71 are
  // taken, with room for 10082.
  int cols = 1;
  while (2 * cols * cols < triangles) ++cols;
  std::string text = "mtllib none.mtl\n";
  for (int y = 0; y <= cols; ++y)
    for (int x = 0; x <= cols; ++x)
      text += plat::CFormat("v %d %d %.3f\n", x * side, y * side, 0.01 * ((x * 7 + y * 3) % 17));
  text += "g grid\n";
  // Counts two triangles a quad and ends the faces at the wanted number, though all vertices are
  // written.
  int written = 0;
  for (int y = 0; y < cols && written < triangles; ++y)
    for (int x = 0; x < cols && written < triangles; ++x) {
      // OBJ counts vertices from 1, and a row holds cols + 1 of them. With 71 columns the first
      // quad is 1, 2, 73, 72, which goes round its edge.
      const int a = y * (cols + 1) + x + 1, b = a + 1, c = a + cols + 2, d = a + cols + 1;
      text += plat::CFormat("f %d %d %d %d\n", a, b, c, d);
      written += 2;
    }
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  return made[triangles] = path;
}

void BM_ObjImport(benchmark::State& state) {
  const int triangles = static_cast<int>(state.range(0));
  const std::string& path = Model(triangles);
  for (auto _ : state) {
    state.PauseTiming();
    // The optional lets the drawing be built and destroyed while the clock is stopped.
    std::optional<JDatabase> db(std::in_place);
    state.ResumeTiming();
    const CIntArray ids = J3DFile::ObjLoadFile(path, *db, JMatrix());
    benchmark::DoNotOptimize(ids.data());
    state.PauseTiming();
    if (static_cast<int>(ids.size()) < triangles) state.SkipWithError("model not read whole");
    db.reset();
    state.ResumeTiming();
  }
  // Gives the size against which the linear fit asked for at registration is made.
  state.SetComplexityN(triangles);
  state.SetItemsProcessed(state.iterations() * triangles);
}

}  // namespace

BENCHMARK(BM_ObjImport)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
