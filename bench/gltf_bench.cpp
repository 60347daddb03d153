// GLB export of one mesh of n triangular faces and of n/4 quadrilaterals: time per
// face should stay flat as n grows (linear), up to 10^6 faces.
#include <benchmark/benchmark.h>

#include <string>

#include "QuorView/J3DFile.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JFace3d.h"
#include "QuorView/JFace3dArray.h"
#include "QuorView/JSolid.h"
#include "platform/Folders.h"

namespace {

// Each face carries its own vertices, even where neighbours touch. Any corners value other than 4
// gives triangles. Face 2345 starts at (345, 2, 0).
JSolid* Mesh(int faces, int corners) {
  JFace3dArray list;
  list.SetSize(faces);
  for (int i = 0; i < faces; ++i) {
    JVertexArray v;
    const double x = i % 1000, y = i / 1000;
    v.Add(JVertex(JPoint3d(x, y, 0), JPoint3d(0, 0, 1), JPoint3d(0, 0, 0)));
    v.Add(JVertex(JPoint3d(x + 1, y, 0), JPoint3d(0, 0, 1), JPoint3d(1, 0, 0)));
    v.Add(JVertex(JPoint3d(x + 1, y + 1, 0.5), JPoint3d(0, 0, 1), JPoint3d(1, 1, 0)));
    // Added last, so the corners keep running counter-clockwise seen from above, matching the
    // upward normals.
    if (corners == 4) v.Add(JVertex(JPoint3d(x, y + 1, 0.5), JPoint3d(0, 0, 1), JPoint3d(0, 1, 0)));
    list[i] = JFace3d(v);
  }
  return new JSolid(list);
}

void BM_GlbExport(benchmark::State& state, int corners) {
  const int faces = static_cast<int>(state.range(0));
  JDatabase db;
  db.AddImgToDb(Mesh(faces, corners));
  // One path serves all iterations, so each export after the first writes over the previous file;
  // it is removed after the loop.
  const std::string path = plat::UniqueTempPath("bench", ".glb");
  for (auto _ : state) {
    CIntArray ids;
    if (!J3DFile::SaveGltfFile(path, ids, db, "")) state.SkipWithError("export failed");
  }
  state.SetItemsProcessed(state.iterations() * faces);
  ::remove(path.c_str());
}

}  // namespace

BENCHMARK_CAPTURE(BM_GlbExport, triangles, 3)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
// The sizes are 1000, 10000, 100000 and 1000000 faces, as for triangles. At equal size quads carry
// more vertices: 4000 against 3000 for 1000 faces.
BENCHMARK_CAPTURE(BM_GlbExport, quads, 4)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
