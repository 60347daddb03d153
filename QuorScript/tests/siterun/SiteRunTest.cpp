// Runs the staged sample site design as scripts/run does and checks its results with
// peer readers: the drawing with ezdxf, the model with the glTF validator.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "QuorLocaleTest.h"
#include "QuorProgramRun.h"
#include "QuorTestUtil.h"
#include "../ScriptTestUtil.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/Process.h"
#include "QuorView/CTriangle.h"
#include "QuorView/JPoint3dArray.h"

namespace {

namespace fs = std::filesystem;

using Result = quortest::ProgramResult;
using quortest::RunArgv;
using scripttest::Stage;
fs::path SourceRoot() { return fs::path(QUOR_TEST_SOURCE_DIR).parent_path().parent_path(); }

// The sample run with its data from dataDir and its results into outDir.
Result RunSample(const std::string& dataDir, const std::string& outDir,
                 const std::string& workDir = std::string()) {
  const fs::path sample = Stage() / "samples" / "site";
  setenv("QUOR_SITE_DATA", dataDir.c_str(), 1);
  setenv("QUOR_SITE_OUT", outDir.c_str(), 1);
  Result r = RunArgv({(Stage() / "bin" / "QuorScript").string(), "/pt", (sample / "site.qcf").string(),
                  (sample / "site.lua").string()},
                     workDir);
  unsetenv("QUOR_SITE_DATA");
  unsetenv("QUOR_SITE_OUT");
  return r;
}

// The number printed after label (e.g. "cut volume "), or NaN when it is not printed.
double Printed(const std::string& out, const std::string& label) {
  const std::regex re(label + "(-?[0-9.]+)");
  std::smatch m;
  if (!std::regex_search(out, m, re)) return std::nan("");
  return plat::CStrtod(m[1].str().c_str(), nullptr);
}

// The figures printed after label in out, in the order printed.
std::vector<double> AllPrinted(const std::string& out, const std::string& label) {
  std::vector<double> v;
  const std::regex re(label + "(-?[0-9.]+)");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), re); it != std::sregex_iterator(); ++it)
    v.push_back(plat::CStrtod((*it)[1].str().c_str(), nullptr));
  return v;
}

const char* const kDxfCheck = R"(
import sys, collections, ezdxf
doc = ezdxf.readfile(sys.argv[1])
audit = doc.audit()
for e in audit.errors: print('audit error:', e.message)
for e in audit.fixes: print('audit fix:', e.message)
print('fixes', len(audit.fixes))
# What a reader that regenerates the dimension shows: the measurement with the style's
# decimals, trailing zeros dropped only under DIMZIN bit 8.
for d in doc.modelspace().query('DIMENSION'):
    style = doc.dimstyles.get(d.dxf.dimstyle)
    want = '%.*f' % (style.dxf.dimdec, d.get_measurement())
    if style.dxf.dimzin & 8 and '.' in want: want = want.rstrip('0').rstrip('.')
    shown = [t.dxf.text for t in doc.blocks.get(d.dxf.geometry) if t.dxftype() == 'TEXT']
    print('dimension', shown, want)
kinds = collections.Counter(e.dxftype() for e in doc.modelspace())
layers = set(e.dxf.layer for e in doc.modelspace())
print('errors', len(audit.errors))
for k in sorted(kinds): print('kind', k, kinds[k])
for l in sorted(layers): print('layer', l)
)";

class SiteRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = quortest::FreshDir("siterun");
    result_ = RunSample((Stage() / "samples" / "site").string(), dir_);
  }
  static std::string dir_;
  static Result result_;
};
std::string SiteRun::dir_;
Result SiteRun::result_;

TEST_F(SiteRun, RunsAndReportsPlausibleVolumes) {
  ASSERT_EQ(result_.status, 0) << result_.out << result_.err;
  // Both are quantities of earth, printed as the table holds them. The platform sits at
  // the mean ground level of a hillside: both are of the same order.
  const double cut = Printed(result_.out, "cut volume ");
  const double fill = Printed(result_.out, "fill volume ");
  EXPECT_GT(cut, 100) << result_.out;
  EXPECT_GT(fill, 100) << result_.out;
  EXPECT_LT(cut, 20 * 1200) << result_.out;
  EXPECT_LT(fill, 20 * 1200) << result_.out;
  EXPECT_LT(std::fabs(fill - cut), std::max(fill, cut)) << result_.out;
  EXPECT_GT(Printed(result_.out, "contour lines "), 10) << result_.out;
  EXPECT_GT(Printed(result_.out, "road length "), 100) << result_.out;
  // The table of quantities and the drawing's note carry the same figures.
  const std::string csv = quortest::ReadFile(dir_ + "/quantities.csv");
  EXPECT_NE(csv.find(plat::CFormat("Cut volume,%.2f", cut)), std::string::npos) << csv;
  EXPECT_NE(csv.find(plat::CFormat("Fill volume,%.2f", fill)), std::string::npos) << csv;
  const std::string json = quortest::ReadFile(dir_ + "/quantities.json");
  EXPECT_NE(json.find("{\"item\":\"Cut volume\",\"quantity\":\"" + plat::CFormat("%.2f", cut)),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("{\"item\":\"Fill volume\",\"quantity\":\"" + plat::CFormat("%.2f", fill)),
            std::string::npos)
      << json;
  const std::string dxf = quortest::ReadFile(dir_ + "/site.dxf");
  EXPECT_NE(dxf.find(plat::CFormat("CUT %.0f m3  FILL %.0f m3", cut, fill)), std::string::npos);
}

// The printed volumes against an integral of their own: the ground is the terrain of
// hill.xyz (the planes of its triangulation), the graded surface the platform's level on
// the platform [110, 150] x [55, 85] and outside it the slopes the run prints, a plane
// off each edge and a cone off each corner, up to the ground in a cut and down to it in
// a fill. Each cell of a 0.1 m lattice counts the difference at its centre; cells of
// 0.05 and 0.025 m move that integral by 0.02 m3, so the run must agree with it to 0.05 %
// of the slopes' earthwork (it does to 0.01 %); grading each terrain face along one plane
// instead missed 3.9 % of the cut slope and 5 % of the fill slope, and cells of 1 m
// 0.3 % of the cut slope.
// Earthwork of a survey by the 0.1 m lattice above: volumes over the platform and the
// slopes, and of the slopes alone.
struct Lattice {
  double cut = 0, fill = 0, slopesCut = 0, slopesFill = 0;
};

Lattice LatticeOf(const std::string& points, double level, double cutSlope, double fillSlope) {
  JPoint3dArray pts;
  for (std::size_t at = 0; at < points.size();) {
    std::size_t end = points.find('\n', at);
    if (end == std::string::npos) end = points.size();
    JPoint3d p;
    char* next = nullptr;
    const std::string line = points.substr(at, end - at);
    p.x = plat::CStrtod(line.c_str(), &next);
    p.y = plat::CStrtod(next + 1, &next);
    p.z = plat::CStrtod(next + 1, &next);
    if (!line.empty()) pts.Add(p);
    at = end + 1;
  }
  CTriangle ground(pts);
  Lattice l;
  if (ground.Calculate() <= 0) return l;
  const double x0 = 110, y0 = 55, x1 = 150, y1 = 85, reach = 30, h = 0.1;
  for (double x = x0 - reach + h / 2; x < x1 + reach; x += h)
    for (double y = y0 - reach + h / 2; y < y1 + reach; y += h) {
      double z = 0;
      if (!ground.CalculateZ(z, JPoint3d(x, y, 0))) continue;
      const double d = std::hypot(std::max({x0 - x, 0.0, x - x1}), std::max({y0 - y, 0.0, y - y1}));
      const double g = d == 0 ? level : z > level ? std::min(z, level + d / cutSlope) : std::max(z, level - d / fillSlope);
      const double c = std::max(0.0, z - g) * h * h, f = std::max(0.0, g - z) * h * h;
      l.cut += c, l.fill += f;
      if (d > 0) l.slopesCut += c, l.slopesFill += f;
    }
  return l;
}

// A quantity of the run's table ("Cut area"), or NaN.
double Quantity(const std::string& csv, const std::string& item) {
  const std::size_t at = csv.find("\n" + item + ",");
  return at == std::string::npos ? std::nan("") : plat::CStrtod(csv.c_str() + at + item.size() + 2, nullptr);
}

TEST_F(SiteRun, VolumesAgreeWithAFineLatticeOverTheGradedSurface) {
  ASSERT_EQ(result_.status, 0) << result_.err;
  const double level = Printed(result_.out, "platform level ");
  const double cutSlope = Printed(result_.out, "cut slope 1:"), fillSlope = Printed(result_.out, "fill slope 1:");
  ASSERT_TRUE(std::isfinite(level) && cutSlope > 0 && fillSlope > 0) << result_.out;
  const Lattice l =
      LatticeOf(quortest::ReadFile((Stage() / "samples" / "site" / "hill.xyz").string()), level, cutSlope, fillSlope);
  ASSERT_GT(l.slopesCut, 0);
  RecordProperty("reference", plat::CFormat("cut %.2f fill %.2f, slopes %.2f %.2f", l.cut, l.fill, l.slopesCut,
                                            l.slopesFill));
  EXPECT_NEAR(Printed(result_.out, "cut volume "), l.cut, 5e-4 * l.slopesCut) << result_.out;
  EXPECT_NEAR(Printed(result_.out, "fill volume "), l.fill, 5e-4 * l.slopesFill) << result_.out;
}

// The plan area inside the daylight line of a drawing (its one closed ring), and the
// road's centre line: its first and last vertex and its length.
const char* const kDaylightAndRoad = R"(
import sys, math, ezdxf
msp = ezdxf.readfile(sys.argv[1]).modelspace()
for e in msp.query('POLYLINE[layer=="Daylight"]'):
    pts = [(p[0], p[1]) for p in e.points()]
    a = sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1] for i in range(len(pts)))
    print('ring %.6f closed %d' % (abs(a) / 2, e.is_closed))
for e in msp.query('LWPOLYLINE[layer=="Road centre line"]'):
    pts = list(e.get_points('xy'))
    print('road %.6f %.6f %.6f %.6f %.6f' % (pts[0][0], pts[0][1], pts[-1][0], pts[-1][1],
          sum(math.dist(pts[i], pts[i + 1]) for i in range(len(pts) - 1))))
)";

// A saddle under the platform, the ground rising to the east and west and falling to
// the north and south, surveyed on a jittered 10 m grid: the terrain hands over slope
// faces that reach past the daylight line.
std::string SaddleSurvey() {
  std::string points;
  std::uint32_t seed = 3;
  auto jitter = [&] { return ((seed = seed * 1103515245 + 12345) >> 16) % 1000 / 1000.0 - 0.5; };
  for (double x = 0; x <= 200; x += 10)
    for (double y = 0; y <= 160; y += 10) {
      const double px = std::clamp(x + 3 * jitter(), 0.0, 200.0), py = std::clamp(y + 3 * jitter(), 0.0, 160.0);
      const double z = 112 + 0.003 * (px - 120) * (px - 120) - 0.002 * (py - 65) * (py - 65);
      points += plat::CFormat("%.2f,%.2f,%.3f\n", px, py, z);
    }
  return points;
}

// The cut and fill areas of the table cover the ground inside the daylight line once:
// the platform, then each slope up to the daylight and no further. On the sample's own
// survey and on the saddle, whose slope faces stand up to 30 cm past the daylight (their
// whole areas made the slopes 0.9 % too large), the two areas add up to the area the
// daylight line encloses in the drawing.
TEST_F(SiteRun, CutAndFillAreasEndAtTheDaylightLine) {
  ASSERT_EQ(result_.status, 0) << result_.err;
  const std::string saddleDir = quortest::FreshDir("siterun-saddle");
  quortest::WriteFile(saddleDir + "/hill.xyz", SaddleSurvey());
  fs::create_directories(saddleDir + "/out");
  const Result saddleRun = RunSample(saddleDir, saddleDir + "/out");
  ASSERT_EQ(saddleRun.status, 0) << saddleRun.out << saddleRun.err;
  for (const std::string& out : {dir_, saddleDir + "/out"}) {
    SCOPED_TRACE(out);
    const Result r = RunArgv({"/usr/bin/python3", "-c", kDaylightAndRoad, out + "/site.dxf"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::vector<double> ring = AllPrinted(r.out, "ring ");
    ASSERT_EQ(ring.size(), 1u) << r.out;
    ASSERT_NE(r.out.find(" closed 1\n"), std::string::npos) << "the daylight line is one closed ring: " << r.out;
    const std::string csv = quortest::ReadFile(out + "/quantities.csv");
    const double cut = Quantity(csv, "Cut area"), fill = Quantity(csv, "Fill area");
    ASSERT_GT(cut, Quantity(csv, "Platform area") / 10) << csv;
    ASSERT_GT(fill, Quantity(csv, "Platform area") / 10) << csv;
    // The table holds two decimals: a centimetre of area is its rounding.
    EXPECT_NEAR(cut + fill, ring[0], 1e-5 * ring[0]) << csv << r.out;
  }
}

// The road: its table length is the alignment's from the start point to the end point
// (the tangents less what the transition curves and the arc cut off, plus their own
// lengths, as the clothoid series give them), and its centre line is drawn from the
// start point to the end point.
TEST_F(SiteRun, RoadRunsFromItsStartPointToItsEndPoint) {
  ASSERT_EQ(result_.status, 0) << result_.err;
  const double x0 = 0, y0 = 20, x1 = 95, y1 = 30, x2 = 130, y2 = 55, R = 60, Ls = 25;
  const double d1 = std::hypot(x1 - x0, y1 - y0), d2 = std::hypot(x2 - x1, y2 - y1);
  const double turn = std::atan2(y2 - y1, x2 - x1) - std::atan2(y1 - y0, x1 - x0);
  const double p = Ls * Ls / (24 * R) - std::pow(Ls, 4) / (2688 * std::pow(R, 3));
  const double q = Ls / 2 - std::pow(Ls, 3) / (240 * R * R);
  const double tangent = (R + p) * std::tan(turn / 2) + q;
  const double length = d1 + d2 - 2 * tangent + R * turn + Ls;
  const std::string csv = quortest::ReadFile(dir_ + "/quantities.csv");
  EXPECT_NEAR(Quantity(csv, "Road length"), length, 0.006) << csv;
  EXPECT_NEAR(Printed(result_.out, "road length "), length, 0.06) << result_.out;
  const Result r = RunArgv({"/usr/bin/python3", "-c", kDaylightAndRoad, dir_ + "/site.dxf"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  double sx = 0, sy = 0, ex = 0, ey = 0, drawn = 0;
  const std::size_t at = r.out.find("road ");
  ASSERT_NE(at, std::string::npos) << r.out;
  ASSERT_EQ(std::sscanf(r.out.c_str() + at + 5, "%lf %lf %lf %lf %lf", &sx, &sy, &ex, &ey, &drawn), 5) << r.out;
  EXPECT_NEAR(sx, x0, 1e-3);
  EXPECT_NEAR(sy, y0, 1e-3);
  EXPECT_NEAR(ex, x2, 1e-3);
  EXPECT_NEAR(ey, y2, 1e-3);
  // Chords of 2 m along the curves fall short of them by millimetres.
  EXPECT_NEAR(drawn, length, 0.01) << r.out;
}

// Reads the drawing with ezdxf and checks it against its own terrain faces: every
// contour vertex lies on the surface at the contour's level, every daylight point on the
// ground, the dimensions measure the platform, and the file states metres.
const char* const kSurfaceCheck = R"(
import sys, math, ezdxf
doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
faces = []
for e in msp.query('3DFACE[layer=="Terrain"]'):
    v = [e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2]
    faces.append(([(p.x, p.y, p.z) for p in v],
                  min(p.x for p in v), max(p.x for p in v), min(p.y for p in v), max(p.y for p in v)))
def ground(x, y):
    # Plane of the terrain face that holds (x, y), edges included (a millimetre of slack).
    for v, x0, x1, y0, y1 in faces:
        if x < x0 - 1e-3 or x > x1 + 1e-3 or y < y0 - 1e-3 or y > y1 + 1e-3: continue
        (ax, ay, az), (bx, by, bz), (cx, cy, cz) = v
        d = (by - cy) * (ax - cx) + (cx - bx) * (ay - cy)
        if abs(d) < 1e-12: continue
        l1 = ((by - cy) * (x - cx) + (cx - bx) * (y - cy)) / d
        l2 = ((cy - ay) * (x - cx) + (ax - cx) * (y - cy)) / d
        l3 = 1 - l1 - l2
        e = 1e-3 / math.sqrt(abs(d))
        if l1 >= -e and l2 >= -e and l3 >= -e:
            return l1 * az + l2 * bz + l3 * cz
    return None
off = worst = 0.0
missing = 0
lines = closed = 0
for e in msp.query('LWPOLYLINE[layer=="Contour" | layer=="Contour major"]'):
    lines += 1
    closed += 1 if e.closed else 0
    z = e.dxf.elevation.z if hasattr(e.dxf.elevation, 'z') else e.dxf.elevation
    pts = list(e.get_points('xy'))
    length = sum(math.dist(pts[i], pts[i + 1]) for i in range(len(pts) - 1))
    if length < 1e-3: print('zero-length contour at', z)
    for x, y in pts:
        g = ground(x, y)
        if g is None: missing += 1
        else: worst = max(worst, abs(g - z))
print('contour lines', lines, 'closed', closed)
print('contour vertices off the surface', missing)
print('contour worst %.4f' % worst)
day = [e for e in msp.query('POLYLINE[layer=="Daylight"]')]
dworst, dmissing = 0.0, 0
for e in day:
    for p in e.points():
        g = ground(p[0], p[1])
        if g is None: dmissing += 1
        else: dworst = max(dworst, abs(g - p[2]))
print('daylight lines', len(day), 'off the surface', dmissing)
print('daylight worst %.4f' % dworst)
# The earthworks replace the terrain inside the daylight line: no terrain face lies
# wholly inside it.
ring = [(p[0], p[1]) for p in day[0].points()] if day else []
def inside(x, y):
    c, j = False, len(ring) - 1
    for i in range(len(ring)):
        (xi, yi), (xj, yj) = ring[i], ring[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi: c = not c
        j = i
    return c
print('terrain faces inside the daylight line',
      sum(1 for v, *_ in faces if all(inside(x, y) for x, y, _z in v)))
for d in msp.query('DIMENSION'):
    print('dimension %.3f' % d.get_measurement())
print('insunits', doc.header.get('$INSUNITS', 0))
)";


void ExpectDrawingOnItsSurface(const std::string& dxfPath) {
  const Result r = RunArgv({"/usr/bin/python3", "-c", kSurfaceCheck, dxfPath});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("zero-length"), std::string::npos) << r.out;
  EXPECT_GT(Printed(r.out, "contour lines "), 10) << r.out;
  EXPECT_EQ(Printed(r.out, "contour vertices off the surface "), 0) << r.out;
  EXPECT_LT(Printed(r.out, "contour worst "), 0.002) << r.out;
  EXPECT_EQ(Printed(r.out, "daylight lines "), 1) << r.out;
  EXPECT_EQ(Printed(r.out, "off the surface "), 0) << r.out;
  EXPECT_LT(Printed(r.out, "daylight worst "), 0.005) << r.out;
  EXPECT_EQ(Printed(r.out, "terrain faces inside the daylight line "), 0) << r.out;
  const std::vector<double> dims = AllPrinted(r.out, "dimension ");
  ASSERT_EQ(dims.size(), 2u) << r.out;
  EXPECT_NEAR(dims[0], 40.0, 1e-6) << r.out;
  EXPECT_NEAR(dims[1], 30.0, 1e-6) << r.out;
  EXPECT_EQ(Printed(r.out, "insunits "), 6) << r.out;
}

TEST_F(SiteRun, DrawingLiesOnItsOwnSurface) {
  ASSERT_EQ(result_.status, 0) << result_.err;
  ExpectDrawingOnItsSurface(dir_ + "/site.dxf");
}

// Points missing from one corner leave the corner without ground: nothing is drawn there
// as if the ground were at 0.
TEST_F(SiteRun, CornerWithoutPointsDrawsNothingThere) {
  ASSERT_EQ(result_.status, 0) << result_.err;
  const std::string dir = quortest::FreshDir("siterun-corner");
  fs::create_directories(dir + "/out");
  const std::string all = quortest::ReadFile((Stage() / "samples" / "site" / "hill.xyz").string());
  std::string kept;
  int dropped = 0;
  std::size_t at = 0;
  while (at < all.size()) {
    std::size_t end = all.find('\n', at);
    if (end == std::string::npos) end = all.size();
    const std::string line = all.substr(at, end - at);
    at = end + 1;
    const double x = plat::CStrtod(line.c_str(), nullptr);
    const double y = plat::CStrtod(line.substr(line.find(',') + 1).c_str(), nullptr);
    if (x >= 175 && y >= 135) {
      ++dropped;
      continue;
    }
    kept += line + "\n";
  }
  ASSERT_GE(dropped, 9);
  quortest::WriteFile(dir + "/hill.xyz", kept);
  const Result r = RunSample(dir, dir + "/out");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  ExpectDrawingOnItsSurface(dir + "/out/site.dxf");
  // Fewer points, fewer or as many contours: none stacked along the missing corner.
  EXPECT_LE(Printed(r.out, "contour lines "), Printed(result_.out, "contour lines ")) << r.out;
}

TEST_F(SiteRun, DrawingReadsInEzdxfWithTheDesignedEntities) {
  ASSERT_EQ(result_.status, 0) << result_.err;
  ASSERT_EQ(RunArgv({"/usr/bin/python3", "-c", "import ezdxf"}).status, 0)
      << "the peer reader ezdxf is missing: run scripts/setup";
  const Result r = RunArgv({"/usr/bin/python3", "-c", kDxfCheck, dir_ + "/site.dxf"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("errors 0\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("fixes 0\n"), std::string::npos) << r.out;
  // Each dimension block holds one text, the one its style gives the measurement.
  const std::regex dim(R"(dimension \['([^']*)'\] (\S+))");
  int dims = 0;
  for (std::sregex_iterator it(r.out.begin(), r.out.end(), dim), end; it != end; ++it, ++dims)
    EXPECT_EQ((*it)[1].str(), (*it)[2].str()) << r.out;
  const std::regex anyDim("(^|\n)dimension ");
  EXPECT_EQ(dims, std::distance(std::sregex_iterator(r.out.begin(), r.out.end(), anyDim),
                                std::sregex_iterator()))
      << r.out;
  EXPECT_GE(dims, 2) << r.out;
  for (const char* kind : {"3DFACE", "LINE", "LWPOLYLINE", "TEXT", "DIMENSION"})
    EXPECT_NE(r.out.find(std::string("kind ") + kind + " "), std::string::npos) << kind << "\n" << r.out;
  for (const char* layer : {"Terrain", "Contour", "Contour major", "Cut slope", "Fill slope",
                            "Daylight", "Road centre line", "Dimension", "Platform"})
    EXPECT_NE(r.out.find(std::string("layer ") + layer + "\n"), std::string::npos) << layer << "\n" << r.out;
}

TEST_F(SiteRun, ModelPassesTheGltfValidator) {
  ASSERT_EQ(result_.status, 0) << result_.err;
  // The test main gives HOME a fresh folder; the validator lives under the real one.
  if (!std::getenv("QUORVID_NPM_DIR"))
    if (const passwd* pw = ::getpwuid(::getuid()))
      setenv("QUORVID_NPM_DIR", (std::string(pw->pw_dir) + "/.cache/quorvid/npm").c_str(), 1);
  const Result r = RunArgv({(SourceRoot() / "scripts" / "gltf-validate").string(), dir_ + "/site.glb"});
  ASSERT_NE(r.status, 2) << "the glTF validator is missing: run scripts/setup";
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("\"numErrors\": 0"), std::string::npos) << r.out;
}

// Every surface of the model faces up (the box of the platform has as many faces down as
// up), and the design surface is there: faces at the platform level beside the terrain.
const char* const kModelCheck = R"(
import sys, json, struct
d = open(sys.argv[1], 'rb').read()
level = float(sys.argv[2])
n = struct.unpack('<I', d[12:16])[0]
js = json.loads(d[20:20 + n]); at = 20 + n
blob = d[at + 8:at + 8 + struct.unpack('<I', d[at:at + 4])[0]]
def read(i):
    a = js['accessors'][i]; v = js['bufferViews'][a['bufferView']]
    c, size = {5126: ('f', 4), 5125: ('I', 4), 5123: ('H', 2), 5121: ('B', 1)}[a['componentType']]
    k = {'SCALAR': 1, 'VEC3': 3}[a['type']]
    o = v.get('byteOffset', 0) + a.get('byteOffset', 0)
    return [struct.unpack_from('<' + c * k, blob, o + j * size * k) for j in range(a['count'])]
def origin(mesh):
    for node in js['nodes']:
        if node.get('mesh') == mesh: return node.get('translation', [0, 0, 0])
    return [0, 0, 0]
for m, mesh in enumerate(js['meshes']):
    t = origin(m)
    for prim in mesh['primitives']:
        if prim.get('mode', 4) != 4:
            continue
        pos = [(p[0] + t[0], p[1] + t[1], p[2] + t[2]) for p in read(prim['attributes']['POSITION'])]
        idx = [i[0] for i in read(prim['indices'])] if 'indices' in prim else list(range(len(pos)))
        up = down = atlevel = 0
        for k in range(0, len(idx), 3):
            a, b, c = pos[idx[k]], pos[idx[k + 1]], pos[idx[k + 2]]
            ny = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2])
            if ny > 1e-9: up += 1
            elif ny < -1e-9: down += 1
            if all(abs(p[1] - level) < 1e-3 for p in (a, b, c)) and ny > 0: atlevel += 1
        print('mesh', len(idx) // 3, 'up', up, 'down', down, 'level', atlevel)
)";

TEST_F(SiteRun, ModelHoldsTheDesignSurfaceFacingUp) {
  ASSERT_EQ(result_.status, 0) << result_.err;
  const double level = Printed(result_.out, "platform level ");
  const Result r = RunArgv({"/usr/bin/python3", "-c", kModelCheck, dir_ + "/site.glb",
                            plat::CFormat("%.3f", level)});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::regex re("mesh ([0-9]+) up ([0-9]+) down ([0-9]+) level ([0-9]+)");
  int meshes = 0, withLevelTop = 0;
  for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), re); it != std::sregex_iterator(); ++it) {
    ++meshes;
    const int up = std::stoi((*it)[2]), down = std::stoi((*it)[3]), top = std::stoi((*it)[4]);
    EXPECT_LE(down, up) << r.out;
    // The design surface: its platform top and the slopes round it, all facing up
    // (texts at the platform level lie wholly at it).
    const int n = std::stoi((*it)[1]);
    if (top > 0 && top < n && down == 0 && n > 20) ++withLevelTop;
  }
  EXPECT_GE(meshes, 3) << r.out;
  EXPECT_EQ(withLevelTop, 1) << r.out;
}

// The labels of the plan in the model: each text's height against the highest surface
// of the model under it (terrain, slopes, platform), sampled over the text's own plan
// rectangle. Printed per text: its layer, its height and that surface's.
const char* const kLabelsOnTheGround = R"(
import sys, json, struct
d = open(sys.argv[1], 'rb').read()
n = struct.unpack('<I', d[12:16])[0]
js = json.loads(d[20:20 + n]); at = 20 + n
blob = d[at + 8:at + 8 + struct.unpack('<I', d[at:at + 4])[0]]
def read(i):
    a = js['accessors'][i]; v = js['bufferViews'][a['bufferView']]
    c, size = {5126: ('f', 4), 5125: ('I', 4), 5123: ('H', 2), 5121: ('B', 1)}[a['componentType']]
    k = {'SCALAR': 1, 'VEC3': 3}[a['type']]
    o = v.get('byteOffset', 0) + a.get('byteOffset', 0)
    return [struct.unpack_from('<' + c * k, blob, o + j * size * k) for j in range(a['count'])]
surfaces, labels = [], []
for node in js['nodes']:
    t = node.get('translation', [0, 0, 0])
    for prim in js['meshes'][node['mesh']]['primitives']:
        if prim.get('mode', 4) != 4: continue
        pos = [(p[0] + t[0], p[1] + t[1], p[2] + t[2]) for p in read(prim['attributes']['POSITION'])]
        idx = [i[0] for i in read(prim['indices'])] if 'indices' in prim else list(range(len(pos)))
        tris = [(pos[idx[k]], pos[idx[k + 1]], pos[idx[k + 2]]) for k in range(0, len(idx), 3)]
        if node.get('name') in ('Road text', 'Text', 'Contour text'): labels.append((node['name'], pos))
        else: surfaces.extend(tris)
def height(x, z):
    best = None
    for a, b, c in surfaces:
        det = (b[2] - c[2]) * (a[0] - c[0]) + (c[0] - b[0]) * (a[2] - c[2])
        if abs(det) < 1e-12: continue
        l1 = ((b[2] - c[2]) * (x - c[0]) + (c[0] - b[0]) * (z - c[2])) / det
        l2 = ((c[2] - a[2]) * (x - c[0]) + (a[0] - c[0]) * (z - c[2])) / det
        l3 = 1 - l1 - l2
        if min(l1, l2, l3) < -1e-9: continue
        y = l1 * a[1] + l2 * b[1] + l3 * c[1]
        best = y if best is None else max(best, y)
    return best
for name, pos in labels:
    xs = [p[0] for p in pos]; zs = [p[2] for p in pos]
    ground = [height(min(xs) + (max(xs) - min(xs)) * i / 6, min(zs) + (max(zs) - min(zs)) * j / 2)
              for i in range(7) for j in range(3)]
    ground = [g for g in ground if g is not None]
    print('label', name, '%.3f %.3f %.3f' % (min(p[1] for p in pos), max(p[1] for p in pos), max(ground) if ground else -1e9))
)";

// Every label of the plan lies in the model where a person sees it: flat, on the ground
// or the platform under it (none buried, none floating far above), as the drawing has
// its texts over the terrain.
TEST_F(SiteRun, ModelLabelsLieOnTheGroundUnderThem) {
  ASSERT_EQ(result_.status, 0) << result_.err;
  const Result r = RunArgv({"/usr/bin/python3", "-c", kLabelsOnTheGround, dir_ + "/site.glb"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::regex re("label (.+) (-?[0-9.]+) (-?[0-9.]+) (-?[0-9.e+]+)");
  int labels = 0, road = 0;
  for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), re); it != std::sregex_iterator(); ++it) {
    ++labels;
    const std::string name = (*it)[1];
    road += name == "Road text";
    const double low = std::stod((*it)[2]), high = std::stod((*it)[3]), ground = std::stod((*it)[4]);
    SCOPED_TRACE((*it)[0].str());
    EXPECT_LT(high - low, 1e-3);
    // Contour texts lie at their contour's level, on the ground by definition; the
    // others no lower than the ground a sample grid finds under them, and not far above.
    if (name == "Contour text") continue;
    EXPECT_GT(low, ground - 0.25);
    EXPECT_LT(low, ground + 1.0);
  }
  EXPECT_EQ(road, 4) << r.out;
  EXPECT_GE(labels, 7) << r.out;
}

// The model against the drawing: for each layer, the elevations of its curves (flat and
// 3-D) and texts in site.dxf (ezdxf) and of its nodes in site.glb (json and struct), and
// whether the nodes are lines or faces. Layers differ only where the model has no such
// entity.
const char* const kModelAgainstDrawing = R"(
import sys, json, struct, collections, ezdxf
doc = ezdxf.readfile(sys.argv[1])
drawn = collections.defaultdict(set)
for e in doc.modelspace():
    t = e.dxftype()
    if t == 'LWPOLYLINE': drawn[(e.dxf.layer, 'lines')].add(round(e.dxf.elevation, 2))
    elif t == 'POLYLINE': drawn[(e.dxf.layer, 'lines')].update(round(v.dxf.location.z, 2) for v in e.vertices)
    elif t == 'LINE': drawn[(e.dxf.layer, 'lines')].update({round(e.dxf.start.z, 2), round(e.dxf.end.z, 2)})
    elif t == 'TEXT': drawn[(e.dxf.layer, 'faces')].add(round(e.dxf.insert.z, 2))
d = open(sys.argv[2], 'rb').read()
n = struct.unpack('<I', d[12:16])[0]
js = json.loads(d[20:20 + n]); at = 20 + n
blob = d[at + 8:at + 8 + struct.unpack('<I', d[at:at + 4])[0]]
model = collections.defaultdict(set)
for node in js['nodes']:
    mesh = js['meshes'][node['mesh']]
    t = node.get('translation', [0, 0, 0])
    for prim in mesh['primitives']:
        a = js['accessors'][prim['attributes']['POSITION']]
        o = js['bufferViews'][a['bufferView']].get('byteOffset', 0) + a.get('byteOffset', 0)
        ys = {round(struct.unpack_from('<3f', blob, o + 12 * j)[1] + t[1], 2) for j in range(a['count'])}
        kind = 'lines' if prim.get('mode', 4) == 1 else 'faces'
        # The names are the layers'.
        if node.get('name') != mesh.get('name'): print('unnamed', node.get('name'), mesh.get('name'))
        model[(node.get('name', ''), kind)] |= ys
# The model keeps 32-bit floats: a height the drawing holds to the millimetre may round
# to the next centimetre there.
def near(a, b): return all(any(abs(x - y) <= 0.0101 for y in b) for x in a)
for key in sorted(drawn):
    m = model.get(key, set())
    print('layer', key[0], key[1], bool(m) and near(drawn[key], m) and near(m, drawn[key]), sorted(drawn[key])[:4], sorted(m)[:4])
)";

TEST_F(SiteRun, ModelShowsCurvesAndTextsWhereTheDrawingHasThem) {
  ASSERT_EQ(result_.status, 0) << result_.err;
  const Result r = RunArgv({"/usr/bin/python3", "-c", kModelAgainstDrawing, dir_ + "/site.dxf", dir_ + "/site.glb"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("unnamed"), std::string::npos) << r.out;
  // Every layer of flat curves and texts, contours, the road and its texts included, and
  // the slope engine's daylight lines and border stretches, lines in the model as in the
  // drawing (not bands of faces).
  for (const char* layer : {"Contour lines", "Contour major lines", "Contour text faces", "Road centre line lines",
                            "Road text faces", "Text faces", "Platform lines", "Cut slope lines",
                            "Fill slope lines", "Daylight lines", "填方边坡 lines", "挖方边坡 lines"})
    EXPECT_NE(r.out.find(std::string("layer ") + layer + " True"), std::string::npos) << layer << "\n" << r.out;
  EXPECT_EQ(r.out.find(" False "), std::string::npos) << r.out;
}

// Run from another folder with relative folder names and under a decimal-comma locale,
// the sample reads the same points and writes the same quantities.
TEST_F(SiteRun, RelativeFoldersAndCommaLocaleGiveTheSameQuantities) {
  ASSERT_EQ(result_.status, 0) << result_.err;
  if (!quortest::CommaLocaleExists()) GTEST_SKIP() << "no " << quortest::kCommaLocale << " locale";
  const std::string dir = quortest::FreshDir("siterun-relative");
  fs::create_directories(dir + "/out");
  fs::copy_file(Stage() / "samples" / "site" / "hill.xyz", dir + "/hill.xyz");
  // PWD as a shell sets it on entering the folder: the script takes it as its current one.
  const char* pwd = std::getenv("PWD");
  const std::string oldPwd = pwd ? pwd : "";
  setenv("LC_ALL", quortest::kCommaLocale, 1);
  setenv("PWD", dir.c_str(), 1);
  const Result r = RunSample(".", "out", dir);
  unsetenv("LC_ALL");
  setenv("PWD", oldPwd.c_str(), 1);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(quortest::ReadFile(dir + "/out/quantities.csv"), quortest::ReadFile(dir_ + "/quantities.csv"));
}

// Without its points the run fails with a message naming the file and writes nothing.
TEST(SiteRunBadInput, MissingPointsFailsAndWritesNothing) {
  const std::string dir = quortest::FreshDir("siterun-bad");
  fs::create_directories(dir + "/out");
  const Result r = RunSample(dir + "/nodata", dir + "/out");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(dir + "/nodata/hill.xyz"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_empty(dir + "/out"));
}

// A result that cannot be written stops the run with a failure, so a caller never takes
// a partial set of results for a whole one.
TEST(SiteRunBadInput, UnwritableDrawingFailsTheRun) {
  const std::string dir = quortest::FreshDir("siterun-unwritable");
  fs::create_directories(dir + "/out/site.dxf");
  const Result r = RunSample((Stage() / "samples" / "site").string(), dir + "/out");
  EXPECT_NE(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.err.find("could not write " + dir + "/out/site.dxf"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("wrote "), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(dir + "/out/site.glb"));
  EXPECT_TRUE(fs::is_directory(dir + "/out/site.dxf"));
}

}  // namespace
