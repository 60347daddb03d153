// Solids placed with QC_RUN hold the faces the headless run writes: faces of any corner
// count, at survey coordinates, and no empty mesh where a solid has nothing to draw.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "../QcTestUtil.h"

namespace {

namespace fs = std::filesystem;

// Per layer, the triangles of the placed drawing's meshes, surfaces and solids beside the
// headless drawing's 3-D faces moved by the placement point: their counts, areas and
// corners (to the millimetre). Bodies without a face are listed by type.
const char* const kCompare = R"(
import sys, math, ezdxf
from ezdxf.tools import crypt
placed, alone = ezdxf.readfile(sys.argv[1]), ezdxf.readfile(sys.argv[2])
ox, oy = float(sys.argv[3]), float(sys.argv[4])
def area(a, b, c):
    u = [b[i] - a[i] for i in range(3)]; v = [c[i] - a[i] for i in range(3)]
    n = [u[1]*v[2] - u[2]*v[1], u[2]*v[0] - u[0]*v[2], u[0]*v[1] - u[1]*v[0]]
    return math.sqrt(sum(x * x for x in n)) / 2
def size(t):
    return max(abs(t[i][k] - t[j][k]) for i in range(3) for j in range(3) for k in range(3))
def keep(out, layer, t):
    if area(*t) > 1e-9 * size(t) ** 2:
        out.setdefault(layer, []).append(t)
want = {}
for f in alone.modelspace().query('3DFACE'):
    p = [tuple(f.dxf.get(k)) for k in ('vtx0', 'vtx1', 'vtx2', 'vtx3')]
    p = [(x + ox, y + oy, z) for x, y, z in p]
    keep(want, f.dxf.layer, p[:3])
    if p[3] != p[2]:
        keep(want, f.dxf.layer, (p[0], p[2], p[3]))
got, empty = {}, []
for e in placed.modelspace().query('MESH SURFACE 3DSOLID'):
    if e.dxftype() == 'MESH':
        v = list(e.vertices)
        tris = []
        for face in e.faces:
            tris += [(face[0], face[i], face[i + 1]) for i in range(1, len(face) - 1)]
    else:
        v, tris = [], []
        for line in crypt.encode(e.sat):
            w = line.split()
            if w and w[0] == 'v': v.append(tuple(float(x) for x in w[1:4]))
            if w and w[0] == 't': tris.append(tuple(int(x) for x in w[1:4]))
    if not tris:
        empty.append(e.dxftype())
    for t in tris:
        keep(got, e.dxf.layer, tuple(v[i] for i in t))
print('empty', empty)
def corners(ts):
    return sorted({tuple(round(c, 3) for c in p) for t in ts for p in t})
for layer in sorted(set(want) | set(got)):
    a, b = want.get(layer, []), got.get(layer, [])
    sa, sb = sum(area(*t) for t in a), sum(area(*t) for t in b)
    print(layer, len(a), len(b), abs(sa - sb) <= 1e-9 * max(sa, 1), corners(a) == corners(b))
)";

std::string Load() {
  return "ARX\nLoad\n\"" + qctest::Module("QuorCADStd.arx") + "\"\nARX\nLoad\n\"" +
         qctest::Module("Quorcode.arx") + "\"\n";
}

// Faces of five and six corners (one concave and tilted), a face that lists two
// triangles, and a solid whose only face covers nothing, placed far out and written by
// the headless run at the origin.
TEST(QcPlacedSolids, FacesOfAnyCornerCountArePlacedAsTheHeadlessRunWritesThem) {
  const std::string dir = quortest::FreshDir("placedsolids");
  const std::vector<std::string> code = {
      quortest::kQcPrelude,
      "local s = qc('AddFace', -1, '0,0,0:2,0,0:3,1,0:1,3,0:-1,1,0')",
      "qc('AddFace', s, '10,0,0:12,0,0:12,1,1:11,1,1:11,2,2:10,2,2')",
      "qc('AddFace', -1, '20,0,0:24,0,0:20,3,0:24,0,0:24,3,0:20,3,0')",
      "qc('AddFace', -1, '30,0,0:31,0,0')"};
  JScript script = quortest::MakeScript(dir + "/faces.qcf", {code});
  ASSERT_TRUE(script.SaveFile(dir + "/faces.qcf", 0));
  std::string lua;
  for (const std::string& l : code) lua += l + "\n";
  quortest::WriteFile(dir + "/faces.lua", lua + "qc('EntSaveFile', '" + dir + "/alone.dxf', '')\n");

  const std::string stage = (quortest::StageDir() / "bin").string();
  quortest::ProgramResult r = quortest::RunArgv({stage + "/QuorScript", "/pt", "faces.qcf", "faces.lua"}, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  quortest::WriteFile(dir + "/place.scr", Load() + "QC_RUN\n\"faces.qcf\"\n\n512345.25,4012345.5\n");
  r = quortest::RunArgv({stage + "/QuorHost", "--script", dir + "/place.scr", dir + "/placed.dxf"}, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string said = "\n实体没有可绘制的面，未绘制。";
  const size_t at = r.out.find(said);
  EXPECT_NE(at, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(said, at + 1), std::string::npos) << "said once, for the one solid";

  std::string out;
  ASSERT_EQ(quortest::RunPython(kCompare, {dir + "/placed.dxf", dir + "/alone.dxf", "512345.25", "4012345.5"}, out),
            0)
      << out;
  // 3 + 3 triangles of the first solid, 2 of the listed ones; the last solid has none.
  EXPECT_EQ(out, "empty []\n0 8 8 True True\n");
}

// The sample placed at survey coordinates: every mesh, surface and solid holds faces,
// and each layer's faces are the headless run's, moved by the placement point.
TEST(QcPlacedSolids, TheSamplesSolidsMatchTheHeadlessRun) {
  const std::string dir = quortest::FreshDir("placedsample");
  for (const char* f : {"site.qcf", "site.lua", "hill.xyz"})
    fs::copy_file(quortest::StageDir() / "samples" / "site" / f, fs::path(dir) / f);
  const std::string stage = (quortest::StageDir() / "bin").string();
  // The sample writes its files into $PWD.
  quortest::ProgramResult r =
      quortest::RunArgv({"/usr/bin/env", "PWD=" + dir, stage + "/QuorScript", "/pt", "site.qcf", "site.lua"}, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  fs::rename(dir + "/site.dxf", dir + "/alone.dxf");  // the placing run writes its own
  quortest::WriteFile(dir + "/place.scr", Load() + "QC_RUN\n\"site.qcf\"\n\n500000,4000000\n");
  r = quortest::RunArgv(
      {"/usr/bin/env", "PWD=" + dir, stage + "/QuorHost", "--script", dir + "/place.scr", dir + "/plan.dxf"}, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  std::string out;
  ASSERT_EQ(
      quortest::RunPython(kCompare, {dir + "/plan.dxf", dir + "/alone.dxf", "500000", "4000000"}, out), 0)
      << out;
  EXPECT_EQ(out.substr(0, out.find('\n')), "empty []") << out;
  for (const char* layer : {"0", "Terrain", "Platform"}) {
    const std::string line = std::string("\n") + layer + " ";
    const size_t at = out.find(line);
    ASSERT_NE(at, std::string::npos) << layer << "\n" << out;
    const std::string row = out.substr(at + 1, out.find('\n', at + 1) - at - 1);
    EXPECT_EQ(row.substr(row.size() - 10), " True True") << row;
    std::istringstream in(row.substr(row.find(' ')));
    int want = -1, got = -2;
    in >> want >> got;
    EXPECT_EQ(want, got) << row;
    EXPECT_GT(want, 0) << row;
  }
}

}  // namespace
