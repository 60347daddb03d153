#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ModelRun.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/CTriangle.h"
#include "QuorView/JPolyLine.h"
#include "platform/NumText.h"

namespace qcmodeltest {
inline std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : text) {
    if (c == sep) {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!text.empty()) parts.push_back(cur);
  return parts;
}
}  // namespace qcmodeltest

namespace {

using qcmodeltest::ModelRun;

// "QC_TestPline": a polyline through the points of parameter 0, closed when parameter 1
// is "1"; its id.
void AddPline() {
  JPoint3dArray pts;
  pts.SetDataByString(STDGlobeInfo()->GetParameter(0), ":");
  const int closed = STDGlobeInfo()->GetParameter(1) == "1";
  JDatabase& db = RunningScript()->m_pOut->m_db;
  STDGlobeInfo()->SetResult(std::to_string(db.AddImgToDb(new JPolyLine(pts, closed, 0, "0", 1))));
}

// "QC_TestFaces": the plan corners of each face of result solid parameter 1 of the model
// parameter 0 names, "x,y:x,y:x,y" joined by ";".
void ListFaces() {
  CTriangle* m = RunningScript()->m_pOut->GetCalcAs<CTriangle>("DEM_" + STDGlobeInfo()->GetParameter(0));
  const int k = plat::CAtof(STDGlobeInfo()->GetParameter(1).c_str());
  std::string text;
  auto* s = m ? dynamic_cast<JSolid*>(m->GetResultImage(k, "SOLID", nullptr, nullptr)) : nullptr;
  for (int f = 0; s && f < s->m_Faces.GetSize(); ++f) {
    if (f) text += ";";
    for (int c = 0; c < 3; ++c)
      text += plat::CFormat("%s%.17g,%.17g", c ? ":" : "", s->m_Faces[f].m_aVertex[c].m_ptPos.x,
                            s->m_Faces[f].m_aVertex[c].m_ptPos.y);
  }
  STDGlobeInfo()->SetResult(text);
}

// Points of a square grid from 0 to size with the given step, z from a plane a·x + b·y.
std::string Grid(int size, int step, double a, double b) {
  std::string text;
  for (int y = 0; y <= size; y += step)
    for (int x = 0; x <= size; x += step)
      text += plat::CFormat("%s%d,%d,%g", text.empty() ? "" : "\n", x, y, a * x + b * y);
  return text;
}

// An id-list answer ("3:5-8:10") as its ids.
CIntArray Ids(const std::string& text) {
  CIntArray ids;
  for (const std::string& part : qcmodeltest::Split(text, ':')) {
    const size_t dash = part.find('-', 1);
    const int a = std::stoi(part.substr(0, dash));
    const int b = dash == std::string::npos ? a : std::stoi(part.substr(dash + 1));
    for (int i = a; i <= b; ++i) ids.push_back(i);
  }
  return ids;
}

class Earthwork : public ModelRun {
 protected:
  static void SetUpTestSuite() {
    ModelRun::SetUpTestSuite();
    STDGlobeInfo()->AddFunction("QC_TestPline", &AddPline);
    STDGlobeInfo()->AddFunction("QC_TestFaces", &ListFaces);
  }
  CTriangle* Model(const std::string& name) { return out.GetCalcAs<CTriangle>("DEM_" + name); }
  JSolid* Result(const std::string& name, int k) {
    return dynamic_cast<JSolid*>(Model(name)->GetResultImage(k, "SOLID", nullptr, nullptr));
  }
  static double VolumeOf(const JSolid& s) {
    double v = 0;
    for (int f = 0; f < s.m_Faces.GetSize(); ++f) v += s.m_Faces[f].m_aVertex[0].m_ptTexture.z;
    return v;
  }
};

// A profile cut over a triangulated model: the text per id, points added once each with
// a vertex beside each point, and the next triangulation taking them as terrain points.
TEST_F(Earthwork, CutPointsProfileAddsPointsWithParallelVertices) {
  AddVariable(1, "ground", Grid(20, 10, 1, 0));
  ASSERT_EQ(Run({"show(qc('DEMCalc', 'ground', 0))",
                 "local sid = qc('Triangle', '0,0,0:1,0,0:0,1,0')",
                 "local lid = qc('TestLine', '0,5', '20,5')",
                 "show(qc('DEMCutPt', 'ground', lid .. ':' .. sid, 1))",
                 "show(qc('DEMCutPt', 'ground', lid, 1))", "show(qc('DEMCutPt', 'ground', ''))",
                 "show(qc('DEMCalc', 'ground', 0))"}),
            1)
      << out.m_sError;
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "||");
  // The first id's profile, then the empty one of the solid.
  ASSERT_FALSE(lines[1].empty());
  EXPECT_EQ(lines[1].back(), ';');
  JPoint3dTable table;
  table.SetDataByString(lines[1], ";");
  ASSERT_EQ(table.GetSize(), 2);
  EXPECT_EQ(table[1].GetSize(), 0);
  const JPoint3dArray& prof = table[0];
  ASSERT_GE(prof.GetSize(), 3);
  for (int i = 0; i < prof.GetSize(); ++i) {
    EXPECT_NEAR(prof[i].y, 5, 1e-9);
    EXPECT_NEAR(prof[i].z, prof[i].x, 1e-9);  // the terrain is z = x
    if (i) {
      EXPECT_GT(prof[i].x, prof[i - 1].x);
    }
  }
  EXPECT_NEAR(prof[0].x, 0, 1e-9);
  EXPECT_NEAR(prof[prof.GetSize() - 1].x, 20, 1e-9);
  // The same profile again: the text, but no point twice.
  EXPECT_EQ(lines[2], lines[1].substr(0, lines[1].size() - 1));
  EXPECT_EQ(lines[3], "0");
  EXPECT_EQ(lines[4], "||");

  CTriangle* m = Model("ground");
  ASSERT_NE(m, nullptr);
  // Each real point keeps its vertex at its own index.
  ASSERT_GE(m->m_aVertex.GetSize(), m->m_nPoint);
  for (int i = 0; i < m->m_nPoint; ++i) {
    EXPECT_EQ(m->m_aVertex[i].m_ptPos.get2d(), m->m_aPoint[i].get2d()) << i;
    EXPECT_TRUE(std::isfinite(m->m_aVertex[i].m_ptTexture.x)) << i;
    EXPECT_TRUE(std::isfinite(m->m_aVertex[i].m_ptTexture.y)) << i;
  }
  // The 9 grid points and the 5 profile points, none of which was a grid point.
  EXPECT_EQ(m->m_nPoint, 9 + prof.GetSize());
  // Every face of the new surface lies on the terrain points: none reaches an old frame.
  JSolid* s0 = Result("ground", 0);
  ASSERT_GT(s0->m_Faces.GetSize(), 8);
  for (int f = 0; f < s0->m_Faces.GetSize(); ++f)
    for (int c = 0; c < 3; ++c) {
      const JPoint3d& p = s0->m_Faces[f].m_aVertex[c].m_ptPos;
      EXPECT_TRUE(p.x >= -1e-9 && p.x <= 20 + 1e-9 && p.y >= -1e-9 && p.y <= 20 + 1e-9);
      EXPECT_NEAR(p.z, p.x, 1e-9);
    }
}

// Splitting the surface solid at an elevation: crossing faces become three each at the
// end; a level above the terrain or an id that names no solid changes nothing.
TEST_F(Earthwork, SplitAtElevation) {
  AddVariable(1, "sq", "0,0,0\n10,0,0\n10,10,10\n0,10,10");
  ASSERT_EQ(Run({"show(qc('DEMCalc', 'sq', 0))", "show(qc('DEMSplit', 'sq', 50, 0))",
                 "show(qc('DEMSplit', 'sq', 5, 0))", "show(qc('DEMSplit', 'sq', 5, 7))",
                 "show(qc('DEMSplit', 'sq', '', 0))", "show(qc('DEMSplit', 'fresh', 1, 0))"}),
            1)
      << out.m_sError;
  // An unknown id finds no solid and leaves the split surface as it is.
  EXPECT_EQ(lines, (std::vector<std::string>{"||", "1", "1", "0", "0", "1"}));
  JSolid* s = Result("sq", 0);
  ASSERT_EQ(s->m_Faces.GetSize(), 6);
  double area = 0;
  for (int f = 0; f < 6; ++f) {
    JPoint3dArray p = s->m_Faces[f].m_aVertex.GetPoint(0);
    area += std::fabs(CGeometry3D::Area(p.get2d()));
    // No piece crosses the level: its corners lie on one side.
    double lo = 1e9, hi = -1e9;
    for (int c = 0; c < 3; ++c) lo = std::min(lo, p[c].z), hi = std::max(hi, p[c].z);
    EXPECT_TRUE(lo >= 5 - 1e-9 || hi <= 5 + 1e-9) << f;
    // Every piece still faces up, as the surface does.
    const double turn = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
    EXPECT_GE(turn, -1e-9) << f;
    if (turn > 1e-9) { EXPECT_GT(s->m_Faces[f].m_aVertex[0].m_ptNormal.z, 0) << f; }
  }
  EXPECT_NEAR(area, 100, 1e-9);
}

TEST_F(Earthwork, DigFillQueuesRows) {
  ASSERT_EQ(Run({"show(qc('DEMDigFill', 'm', 4, '0:1:2:3:4:5', 1))",
                 "show(qc('DEMDigFill', 'm', 4, '0:7:2:8:4:9', 1))",
                 "show(qc('DEMDigFill', 'm', 2, '0:1:2:3', 0))",
                 "show(qc('DEMDigFill', 'm', -1, '', 1))", "show(qc('DEMDigFill', 'm', 'x', '1', 0))",
                 "show(qc('DEMDigFill', 'm', '', '1', 0))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "1", "1", "1", "0", "0"}));
  CTriangle* m = Model("m");
  EXPECT_TRUE(m->m_aFillFace.empty());
  EXPECT_EQ(m->m_aCutFace, CIntArray{2});
  JPoint3d a, b, c;
  ASSERT_EQ(m->GetLevelGroundH(a, b, c, 4, 1), 1);
  EXPECT_EQ(a.z, 7);
  EXPECT_EQ(c.z, 9);
  // A row of fewer than six numbers reads as no row.
  EXPECT_EQ(m->GetLevelGroundH(a, b, c, 2, 0), 0);
}

// Faces inside a border go to solid 1 only when all three corners are inside the same
// border (within 0.01); a repeated split starts over instead of adding the faces again.
// Solid 0 hands its faces over rather than keeping a third copy of the surface, and is
// drawn whole again when asked for.
TEST_F(Earthwork, SplitAtBordersSeparatesInsideFaces) {
  AddVariable(1, "g", Grid(40, 10, 0, 0));
  ASSERT_EQ(Run({"show(qc('DEMCalc', 'g', 0))",
                 "local b = qc('TestPline', '10,10:30.005,10:30.005,30:10,30', 1)",
                 "local l = qc('TestLine', '0,0', '1,1')",
                 "show(qc('DEMCalc', 'g', 1, b .. ':' .. l .. ':99'))",
                 "show(qc('DEMCalc', 'g', 1, b))", "show(qc('DEMCalc', 'g', 9, b))",
                 "show(qc('DEMCalc', 'g', 'x', b))", "show('[' .. qc('TestFaces', 'g', 0) .. ']')",
                 "show(qc('DEMDraw', 'g', 'G', 0))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"||", "||", "||", "0||", "0||", "[]", "2"}));
  ASSERT_NE(SolidAt(2), nullptr);
  EXPECT_EQ(SolidAt(2)->m_Faces.GetSize(), 32);
  JSolid* s0 = Result("g", 0);
  JSolid* s1 = Result("g", 1);
  JSolid* s2 = Result("g", 2);
  ASSERT_EQ(s0->m_Faces.GetSize(), 32);
  // The 2 x 2 cells inside give 8 faces, all others are outside: the border at 30.005
  // runs within the tolerance of the grid line, so no face is cut into a sliver.
  EXPECT_EQ(s1->m_Faces.GetSize(), 8);
  EXPECT_EQ(s2->m_Faces.GetSize(), 24);
  for (int f = 0; f < s1->m_Faces.GetSize(); ++f)
    for (int c = 0; c < 3; ++c) {
      const JPoint3d& p = s1->m_Faces[f].m_aVertex[c].m_ptPos;
      EXPECT_TRUE(p.x >= 10 && p.x <= 30 && p.y >= 10 && p.y <= 30);
    }
}

// The whole chain from one script: a flat terrain, a platform 5 above it, and a fill
// slope of 1:1 queued on the faces east of the platform. The wedge between the graded
// plane and the ground is 60 long with a 5 x 5 / 2 section: 750.
TEST_F(Earthwork, FillSlopeVolumeEndToEnd) {
  AddVariable(1, "ground", Grid(100, 10, 0, 0));
  ASSERT_EQ(
      Run({"show(qc('DEMCalc', 'ground', 0))",
           "local b = qc('TestPline', '20,20:40,20:40,80:20,80', 1)",
           "show(qc('DEMCalc', 'ground', 1, b))",
           "local n = 0",
           "for face in string.gmatch(qc('TestFaces', 'ground', 2), '[^;]+') do",
           "  local row, ok, k = {}, true, 0",
           "  for x, y in string.gmatch(face, '([^,:]+),([^,:]+)') do",
           "    x, y = tonumber(x), tonumber(y)",
           "    if x < 40 or x > 50 or y < 20 or y > 80 then ok = false end",
           "    row[#row + 1] = (x - 40) .. ':' .. (5 - (x - 40))",
           "  end",
           "  if ok then qc('DEMDigFill', 'ground', n, table.concat(row, ':'), 1) end",
           "  n = n + 1",
           "end",
           "local pts, pieces, ids = qc('DEMCalc', 'ground', 3, b, 1)",
           "show(ids)", "show(pieces)"}),
      1)
      << out.m_sError;
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "||");
  EXPECT_EQ(lines[1], "||");
  // Answer 2: the slope entity pair and the solid of the faces under the slope.
  const CIntArray ids = Ids(lines[2]);
  ASSERT_EQ(ids.size(), 3u) << lines[2];
  JSolid* under = SolidAt(ids[2]);
  ASSERT_NE(under, nullptr);
  EXPECT_EQ(under->m_sLayer, "填方边坡");
  EXPECT_NEAR(VolumeOf(*under), -750, 1e-6);
  EXPECT_EQ(out.m_db.OpenId(ids[0])->m_nColor, 1);
  // The model's solid 3 keeps the same faces; solid 2 lost them and the split faces.
  EXPECT_NEAR(VolumeOf(*Result("ground", 3)), -750, 1e-6);
  EXPECT_NEAR(VolumeOf(*Result("ground", 2)), 0, 1e-6);
  CTriangle* m = Model("ground");
  EXPECT_TRUE(m->m_aFillFace.empty());
  EXPECT_TRUE(m->m_aSkipFace.empty());
  EXPECT_TRUE(m->m_mapFillGround.empty());
}

// The same chain cut instead of filled: the platform 5 below the flat terrain and a cut
// slope of 1:1 queued east of it. The wedge of ground above the graded plane is the
// fill's mirror image: 750, counted as cut.
TEST_F(Earthwork, CutSlopeVolumeEndToEnd) {
  AddVariable(1, "ground", Grid(100, 10, 0, 0));
  ASSERT_EQ(
      Run({"show(qc('DEMCalc', 'ground', 0))",
           "local b = qc('TestPline', '20,20,-5:40,20,-5:40,80,-5:20,80,-5', 1)",
           "show(qc('DEMCalc', 'ground', 1, b))",
           "local n = 0",
           "for face in string.gmatch(qc('TestFaces', 'ground', 2), '[^;]+') do",
           "  local row, ok = {}, true",
           "  for x, y in string.gmatch(face, '([^,:]+),([^,:]+)') do",
           "    x, y = tonumber(x), tonumber(y)",
           "    if x < 40 or x > 50 or y < 20 or y > 80 then ok = false end",
           "    row[#row + 1] = (x - 40) .. ':' .. (-5 + (x - 40))",
           "  end",
           "  if ok then qc('DEMDigFill', 'ground', n, table.concat(row, ':'), 0) end",
           "  n = n + 1",
           "end",
           "local pts, pieces, ids = qc('DEMCalc', 'ground', 2, b, 1)",
           "show(ids)", "show(pieces)"}),
      1)
      << out.m_sError;
  ASSERT_GE(lines.size(), 4u);
  const CIntArray ids = Ids(lines[2]);
  ASSERT_EQ(ids.size(), 3u) << lines[2];
  JSolid* under = SolidAt(ids[2]);
  ASSERT_NE(under, nullptr);
  EXPECT_EQ(under->m_sLayer, "挖方边坡");
  EXPECT_NEAR(VolumeOf(*under), 750, 1e-6);
  EXPECT_NEAR(VolumeOf(*Result("ground", 2)), 0, 1e-6);
  CTriangle* m = Model("ground");
  EXPECT_TRUE(m->m_aCutFace.empty());
  EXPECT_TRUE(m->m_aSkipFace.empty());
  EXPECT_TRUE(m->m_mapCutGround.empty());
}

}  // namespace

namespace {

// A curved hillside rising to the east, cut by a platform whose east edge lies on x0 + 50:
// the cut slope rises 1:1 from that edge, and only the faces of the strip east of it
// are queued, so the graded surface is one plane on each of them. The daylight points
// must lie on the ground and on that plane, wherever the site lies.
class DaylightAt : public Earthwork {
 protected:
  std::string Hill(double x0, double y0) {
    std::string text;
    for (int y = 0; y <= 100; y += 10)
      for (int x = 0; x <= 100; x += 10)
        text += plat::CFormat("%s%.3f,%.3f,%.6f", text.empty() ? "" : "\n", x0 + x, y0 + y,
                              20 + 0.05 * x + 0.002 * (y - 50) * (y - 50));
    return text;
  }
  // The daylight polylines (the even entities of answer 2, in its threes) of a cut pass.
  std::vector<JPoint3dArray> Daylight(const std::string& name, double x0, double y0) {
    AddVariable(1, name, Hill(x0, y0));
    const std::string b = plat::CFormat("%.3f,%.3f,22:%.3f,%.3f,22:%.3f,%.3f,22:%.3f,%.3f,22", x0 + 30,
                                        y0 + 30, x0 + 50, y0 + 30, x0 + 50, y0 + 70, x0 + 30, y0 + 70);
    EXPECT_EQ(Run({"local hill = '" + name + "'", "qc('DEMCalc', hill, 0)",
                   "local b = qc('TestPline', '" + b + "', 1)", "qc('DEMCalc', hill, 1, b)",
                   plat::CFormat("local x0, y0 = %.3f, %.3f", x0, y0),
                   "local n = 0",
                   "for face in string.gmatch(qc('TestFaces', hill, 2), '[^;]+') do",
                   "  local row, ok = {}, true",
                   "  for x, y in string.gmatch(face, '([^,:]+),([^,:]+)') do",
                   "    x, y = tonumber(x) - x0, tonumber(y) - y0",
                   "    if x < 50 or y < 30 or y > 70 then ok = false end",
                   "    row[#row + 1] = string.format('%.3f:%.9f', x, 22 + (x - 50))",
                   "  end",
                   "  if ok then qc('DEMDigFill', hill, n, table.concat(row, ':'), 0) end",
                   "  n = n + 1",
                   "end",
                   "local pts, pieces, ids = qc('DEMCalc', hill, 2, b, 1)", "show(ids)"}),
              1)
        << out.m_sError;
    std::vector<JPoint3dArray> day;
    if (lines.empty()) return day;
    const CIntArray ids = Ids(lines[0]);
    for (size_t k = 0; k < ids.size(); k += 3) {
      auto* p = dynamic_cast<JPolyLine*>(out.m_db.OpenId(ids[k]));
      if (p) day.push_back(p->m_Points);
    }
    return day;
  }
};

TEST_F(DaylightAt, SurveyCoordinatesGiveTheOriginsDaylightShifted) {
  const std::vector<JPoint3dArray> here = Daylight("hill", 0, 0);
  CTriangle* m = Model("hill");
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(here.size(), 1u);
  const JPoint3dArray& d = here[0];
  ASSERT_GE(d.GetSize(), 5);
  int inner = 0;
  for (int i = 0; i < d.GetSize(); ++i) {
    const JPoint3d& p = d[i];
    // The ends were taken to the border; every other vertex is a daylight point.
    if (std::fabs(p.x - 50) < 1e-6) continue;
    ++inner;
    double z = 0;
    ASSERT_EQ(m->CalculateZ(z, p), 1) << i;
    // Slopes of a metre or so: a tenth of a millimetre.
    EXPECT_NEAR(p.z, z, 1e-4) << i;
    EXPECT_NEAR(p.z, 22 + (p.x - 50), 1e-4) << i;
    EXPECT_GT(p.x, 50.3) << i;
    EXPECT_LT(p.x, 52) << i;
  }
  EXPECT_GE(inner, 5);

  // The same site at survey coordinates: the same line, shifted.
  const double x0 = 5e5, y0 = 4e6;
  const std::vector<JPoint3dArray> there = Daylight("survey", x0, y0);
  ASSERT_EQ(there.size(), 1u);
  ASSERT_EQ(there[0].GetSize(), d.GetSize());
  for (int i = 0; i < d.GetSize(); ++i) {
    EXPECT_NEAR(there[0][i].x - x0, d[i].x, 1e-6) << i;
    EXPECT_NEAR(there[0][i].y - y0, d[i].y, 1e-6) << i;
    EXPECT_NEAR(there[0][i].z, d[i].z, 1e-6) << i;
  }
}

}  // namespace

namespace {

// Ground rising 0.1 per metre, z = 100 + 0.1 x (or y), and the platform [40, 60]² at 105
// graded into it with slopes of 1:2: cut where the ground lies above the level, fill where
// it lies below. The ground crosses the level on the border at x = 50, where the two
// slopes meet and the faces there are crossed by both graded surfaces. Every face outside
// the platform is queued for both passes, as a script does that leaves it to the passes
// to find where each slope runs.
class TiltedSite : public Earthwork {
 protected:
  struct Site {
    bool north;      // the ground rises to the north instead of the east
    bool fillFirst;  // the fill pass runs first
    double x0, y0;
    bool coarse = false;  // terrain faces 7 m wide, which the border crosses
  };
  static constexpr double kStep = 4.0 / 3;  // the border on grid lines, the crossing between
  static constexpr double kLevel = 105;
  static double Step(const Site& s) { return s.coarse ? 7.0 : kStep; }
  static double Start(const Site& s) { return s.coarse ? 20.5 : 24.0; }
  static int Count(const Site& s) { return s.coarse ? 10 : 40; }

  static double Ground(const Site& s, double x, double y) { return 100 + 0.1 * (s.north ? y : x); }
  static double Dist(double x, double y) {
    const double dx = std::max({40 - x, 0.0, x - 60}), dy = std::max({40 - y, 0.0, y - 60});
    return std::hypot(dx, dy);
  }
  // Each run gets its own terrain variable: the script keeps the variables of earlier runs.
  static std::string Name(const Site& s) {
    return plat::CFormat("tilt_%d%d%d%d", s.north, s.fillFirst, s.x0 != 0, s.coarse);
  }
  static double Graded(double d, bool fill) { return fill ? kLevel - d / 2 : kLevel + d / 2; }

  // The graded surface itself: planes off the platform's edges, cones off its corners.
  static double TrueGraded(double x, double y, bool fill) { return Graded(Dist(x, y), fill); }
  // How far the engine's graded surface may stray from it at a plan point: a millimetre,
  // and in a corner's cone the chord of a sector, under 1/4000 of the cone's rise.
  static double GradeTol(double x, double y) { return 1e-3 + 2.5e-4 * Dist(x, y) / 2; }

  // A terrain face outside the platform. Plan positions relative to the site.
  struct Face {
    JPoint3d p[3];
    bool Weights(double x, double y, double (&w)[3], double tol) const {
      const double det = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
      w[1] = ((x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (y - p[0].y)) / det;
      w[2] = ((p[1].x - p[0].x) * (y - p[0].y) - (x - p[0].x) * (p[1].y - p[0].y)) / det;
      w[0] = 1 - w[1] - w[2];
      return w[0] >= -tol && w[1] >= -tol && w[2] >= -tol;
    }
  };
  // The faces of solid 2 as the split at the border left them ("x,y:x,y:x,y;..."), plan
  // positions relative to the site.
  static std::vector<Face> Outside(const Site& s, const std::string& text) {
    std::vector<Face> faces;
    for (const std::string& ft : qcmodeltest::Split(text, ';')) {
      const std::vector<std::string> c = qcmodeltest::Split(ft, ':');
      if (c.size() != 3) continue;
      Face face;
      for (int k = 0; k < 3; ++k) {
        const std::vector<std::string> xy = qcmodeltest::Split(c[k], ',');
        const double x = plat::CAtof(xy[0].c_str()) - s.x0, y = plat::CAtof(xy[1].c_str()) - s.y0;
        face.p[k] = JPoint3d(x, y, Ground(s, x, y));
      }
      faces.push_back(face);
    }
    return faces;
  }
  // Cut and fill between the ground and the graded surface over a fine lattice. Its
  // cells end on the border, where the earthwork stops short, and its two spacings (an
  // even number of cells per metre, unequal) keep every sample off the face edges of both
  // terrains, so that each sample counts once.
  static void Integral(const Site& s, const std::vector<Face>& faces, double& cut, double& fill) {
    const double hx = 1.0 / 22, hy = 1.0 / 24;
    cut = fill = 0;
    for (const Face& f : faces) {
      const double lo_x = std::min({f.p[0].x, f.p[1].x, f.p[2].x}), hi_x = std::max({f.p[0].x, f.p[1].x, f.p[2].x});
      const double lo_y = std::min({f.p[0].y, f.p[1].y, f.p[2].y}), hi_y = std::max({f.p[0].y, f.p[1].y, f.p[2].y});
      for (int i = static_cast<int>(std::floor(lo_x / hx)); (i + 0.5) * hx <= hi_x; ++i)
        for (int j = static_cast<int>(std::floor(lo_y / hy)); (j + 0.5) * hy <= hi_y; ++j) {
          const double x = (i + 0.5) * hx, y = (j + 0.5) * hy;
          double w[3];
          if (!f.Weights(x, y, w, 0) || Dist(x, y) == 0) continue;
          const double z = Ground(s, x, y);
          cut += std::max(0.0, z - TrueGraded(x, y, false)) * hx * hy;
          fill += std::max(0.0, TrueGraded(x, y, true) - z) * hx * hy;
        }
    }
  }

  // Runs the site: answers the ids of the cut call and of the fill call, and the faces
  // of solid 2 before the slope passes.
  bool RunSite(const Site& s, CIntArray& cutIds, CIntArray& fillIds, std::string& faces) {
    std::string points;
    for (int j = 0; j < Count(s); ++j)
      for (int i = 0; i < Count(s); ++i) {
        const double x = Start(s) + i * Step(s), y = Start(s) + j * Step(s);
        points += plat::CFormat("%s%.9f,%.9f,%.9f", points.empty() ? "" : "\n", s.x0 + x, s.y0 + y,
                                Ground(s, x, y));
      }
    AddVariable(1, Name(s), points);
    std::string border;
    for (auto [x, y] : {std::pair{40, 40}, {60, 40}, {60, 60}, {40, 60}})
      border += plat::CFormat("%s%.3f,%.3f,%g", border.empty() ? "" : ":", s.x0 + x, s.y0 + y, kLevel);
    const int first = s.fillFirst ? 3 : 2, second = s.fillFirst ? 2 : 3;
    const int ok = Run({"local site = '" + Name(s) + "'", "qc('DEMCalc', site, 0)",
                        "local b = qc('TestPline', '" + border + "', 1)",
                        "qc('DEMCalc', site, 1, b)",
                        plat::CFormat("local x0, y0 = %.3f, %.3f", s.x0, s.y0),
                        "local function dist(x, y)",
                        "  local dx, dy = math.max(40 - x, 0, x - 60), math.max(40 - y, 0, y - 60)",
                        "  return math.sqrt(dx * dx + dy * dy)",
                        "end",
                        "local n = 0",
                        "show(qc('TestFaces', site, 2))",
                        "for face in string.gmatch(qc('TestFaces', site, 2), '[^;]+') do",
                        "  local cut, fill = {}, {}",
                        "  for x, y in string.gmatch(face, '([^,:]+),([^,:]+)') do",
                        "    local d = dist(tonumber(x) - x0, tonumber(y) - y0)",
                        "    cut[#cut + 1] = string.format('%.17g:%.17g', d, 105 + d / 2)",
                        "    fill[#fill + 1] = string.format('%.17g:%.17g', d, 105 - d / 2)",
                        "  end",
                        "  qc('DEMDigFill', site, n, table.concat(cut, ':'), 0)",
                        "  qc('DEMDigFill', site, n, table.concat(fill, ':'), 1)",
                        "  n = n + 1",
                        "end",
                        plat::CFormat("local _, _, first = qc('DEMCalc', site, %d, b, 0)", first),
                        plat::CFormat("local _, _, second = qc('DEMCalc', site, %d, b, 1)", second),
                        "show(first)", "show(second)"});
    EXPECT_EQ(ok, 1) << out.m_sError;
    EXPECT_EQ(lines.size(), 3u) << out.m_sError;
    if (ok != 1 || lines.size() < 3) return false;
    faces = lines[0];
    cutIds = Ids(lines[s.fillFirst ? 2 : 1]);
    fillIds = Ids(lines[s.fillFirst ? 1 : 2]);
    return true;
  }
};

// Both slopes, in either order, from both ends of the crossing: each daylight line runs
// on the ground and on its graded surface from border to border, ending where the ground
// crosses the level, and each slope holds the earthwork between ground and graded surface.
// On the coarse terrain the border runs through faces: the split cuts them at the border,
// so the faces outside cover the terrain outside the platform and nothing of it.
TEST_F(TiltedSite, BothSlopesMeetWhereTheGroundCrossesTheLevel) {
  std::map<std::tuple<bool, bool, bool, bool>, double> volumes;
  for (const bool coarse : {false, true})
  for (const bool north : {false, true})
    for (const bool fillFirst : {false, true})
      for (const auto& [x0, y0] : {std::pair{0.0, 0.0}, {5e5, 4e6}}) {
        const Site s{north, fillFirst, x0, y0, coarse};
        SCOPED_TRACE(plat::CFormat("%s, %s, %s first, at %g,%g", coarse ? "coarse" : "fine", north ? "north" : "east",
                                   fillFirst ? "fill" : "cut", x0, y0));
        CIntArray cutIds, fillIds;
        std::string faceText;
        ASSERT_TRUE(RunSite(s, cutIds, fillIds, faceText));
        const std::vector<Face> faces = Outside(s, faceText);
        // The terrain's square less the platform, every face wholly outside the platform.
        const double side = (Count(s) - 1) * Step(s);
        double area = 0;
        for (const Face& f : faces) {
          area += std::fabs((f.p[1].x - f.p[0].x) * (f.p[2].y - f.p[0].y) - (f.p[2].x - f.p[0].x) * (f.p[1].y - f.p[0].y)) / 2;
          const double cx = (f.p[0].x + f.p[1].x + f.p[2].x) / 3, cy = (f.p[0].y + f.p[1].y + f.p[2].y) / 3;
          EXPECT_GT(Dist(cx, cy), 0) << cx << ", " << cy;
        }
        EXPECT_NEAR(area, side * side - 400, 1e-6 * side * side);
        double cut = 0, fill = 0;
        Integral(s, faces, cut, fill);
        // Where the ground crosses the level on the border: x = 50 (or y = 50).
        const JPoint3d ends[2] = {north ? JPoint3d(40, 50, kLevel) : JPoint3d(50, 40, kLevel),
                                  north ? JPoint3d(60, 50, kLevel) : JPoint3d(50, 60, kLevel)};
        for (const bool filling : {false, true}) {
          SCOPED_TRACE(filling ? "fill slope" : "cut slope");
          const CIntArray& ids = filling ? fillIds : cutIds;
          // One slope: the daylight line, its border stretch and the solid under it.
          ASSERT_EQ(ids.size(), 3u);
          auto* day = dynamic_cast<JPolyLine*>(out.m_db.OpenId(ids[0]));
          ASSERT_NE(day, nullptr);
          JPoint3dArray d = day->m_Points;
          for (int i = 0; i < d.GetSize(); ++i) d[i] = d[i] - JPoint3d(x0, y0, 0);
          ASSERT_GE(d.GetSize(), coarse ? 4 : 20);
          const JPoint3d a = d[0], b = d[d.GetSize() - 1];
          const bool inOrder = CGeometry3D::GetLength(a, ends[0], 0) < CGeometry3D::GetLength(b, ends[0], 0);
          EXPECT_LT(CGeometry3D::GetLength(inOrder ? a : b, ends[0], 0), 1e-3);
          EXPECT_LT(CGeometry3D::GetLength(inOrder ? b : a, ends[1], 0), 1e-3);
          for (int i = 0; i < d.GetSize(); ++i) {
            const JPoint3d& p = d[i];
            EXPECT_NEAR(p.z, Ground(s, p.x, p.y), 1e-3) << i << ": " << p.x << ", " << p.y;
            EXPECT_NEAR(p.z, TrueGraded(p.x, p.y, filling), GradeTol(p.x, p.y)) << i << ": " << p.x << ", " << p.y;
          }
          JSolid* under = SolidAt(ids[2]);
          ASSERT_NE(under, nullptr);
          // The lattice itself is good to a ten-thousandth of the volume.
          // Each piece once, and none shrunk to a point: every sample lies in at most one
          // face. (A crossing through a corner leaves a piece folded onto an edge.)
          std::vector<Face> taken;
          for (int f = 0; f < under->m_Faces.GetSize(); ++f) {
            Face t;
            for (int k = 0; k < 3; ++k) t.p[k] = under->m_Faces[f].m_aVertex[k].m_ptPos - JPoint3d(x0, y0, 0);
            const double longest = std::max({CGeometry3D::GetLength(t.p[0], t.p[1], 0), CGeometry3D::GetLength(t.p[1], t.p[2], 0),
                                             CGeometry3D::GetLength(t.p[2], t.p[0], 0)});
            EXPECT_GT(longest, 1e-6 * side) << f;
            taken.push_back(t);
          }
          int twice = 0;
          for (double x = Start(s) + 0.0713; x < Start(s) + side; x += 0.5)
            for (double y = Start(s) + 0.0391; y < Start(s) + side; y += 0.5) {
              int in = 0;
              for (const Face& t : taken) {
                double w[3];
                if (std::min({t.p[0].x, t.p[1].x, t.p[2].x}) > x || std::max({t.p[0].x, t.p[1].x, t.p[2].x}) < x ||
                    std::min({t.p[0].y, t.p[1].y, t.p[2].y}) > y || std::max({t.p[0].y, t.p[1].y, t.p[2].y}) < y)
                  continue;
                in += t.Weights(x, y, w, 0) ? 1 : 0;
              }
              twice += in > 1;
            }
          EXPECT_EQ(twice, 0);
          const double v = VolumeOf(*under), expect = filling ? -fill : cut;
          EXPECT_NEAR(v, expect, 2e-4 * std::fabs(expect));
          // Which pass runs first changes nothing.
          double& other = volumes[{coarse, north, x0 != 0, filling}];
          if (fillFirst) EXPECT_NEAR(v, other, 1e-9 * std::fabs(other));
          else other = v;
        }
      }
}

}  // namespace

namespace {

// Level ground at 100 and the platform [40, 60]² 4 above it (a fill) or 4 below it (a
// cut), graded with slopes of 1:1.5 that reach the ground 6 from the border: the daylight
// is a ring of straight sides and quarter circles round the corners. The terrain's faces
// are 7 wide, wider than the cones, so a face graded along one plane through its corners
// would flatten each cone. The earthwork has a closed form: a wedge of section 4 x 6 / 2
// along the 80 of border and a cone of radius 6 and height 4 made of the four corners,
// 80 · 12 + π · 6² · 4 / 3 = 960 + 48π.
class RingSite : public Earthwork {
 protected:
  static constexpr double kRise = 2.0 / 3, kDepth = 4, kReach = kDepth / kRise;
  static double Dist(double x, double y) {
    const double dx = std::max({40 - x, 0.0, x - 60}), dy = std::max({40 - y, 0.0, y - 60});
    return std::hypot(dx, dy);
  }
  struct Outcome {
    CIntArray ids[2];  // answer 2 of the cut call and of the fill call
    std::string name;  // the terrain model
  };
  bool RunSite(bool fillSite, bool fillFirst, double x0, double y0, Outcome& r) {
    const std::string name = plat::CFormat("ring_%d%d%d", fillSite, fillFirst, x0 != 0);
    r.name = name;
    std::string points;
    for (int j = 0; j < 10; ++j)
      for (int i = 0; i < 10; ++i)
        points += plat::CFormat("%s%.9f,%.9f,100", points.empty() ? "" : "\n", x0 + 20.5 + 7 * i, y0 + 20.5 + 7 * j);
    AddVariable(1, name, points);
    const double level = fillSite ? 100 + kDepth : 100 - kDepth;
    std::string border;
    for (auto [x, y] : {std::pair{40, 40}, {60, 40}, {60, 60}, {40, 60}})
      border += plat::CFormat("%s%.3f,%.3f,%g", border.empty() ? "" : ":", x0 + x, y0 + y, level);
    const int first = fillFirst ? 3 : 2, second = fillFirst ? 2 : 3;
    const int ok = Run({"local site = '" + name + "'", "qc('DEMCalc', site, 0)",
                        "local b = qc('TestPline', '" + border + "', 1)", "qc('DEMCalc', site, 1, b)",
                        plat::CFormat("local x0, y0, level = %.3f, %.3f, %g", x0, y0, level),
                        "local function dist(x, y)",
                        "  local dx, dy = math.max(40 - x, 0, x - 60), math.max(40 - y, 0, y - 60)",
                        "  return math.sqrt(dx * dx + dy * dy)",
                        "end",
                        "local n = 0",
                        "for face in string.gmatch(qc('TestFaces', site, 2), '[^;]+') do",
                        "  local cut, fill = {}, {}",
                        "  for x, y in string.gmatch(face, '([^,:]+),([^,:]+)') do",
                        "    local d = dist(tonumber(x) - x0, tonumber(y) - y0)",
                        "    cut[#cut + 1] = string.format('%.17g:%.17g', d, level + d * 2 / 3)",
                        "    fill[#fill + 1] = string.format('%.17g:%.17g', d, level - d * 2 / 3)",
                        "  end",
                        "  qc('DEMDigFill', site, n, table.concat(cut, ':'), 0)",
                        "  qc('DEMDigFill', site, n, table.concat(fill, ':'), 1)",
                        "  n = n + 1",
                        "end",
                        plat::CFormat("local _, _, first = qc('DEMCalc', site, %d, b, 0)", first),
                        plat::CFormat("local _, _, second = qc('DEMCalc', site, %d, b, 1)", second),
                        "show('[' .. first .. ']')", "show('[' .. second .. ']')"});
    EXPECT_EQ(ok, 1) << out.m_sError;
    EXPECT_EQ(lines.size(), 2u) << out.m_sError;
    if (ok != 1 || lines.size() < 2) return false;
    for (int k = 0; k < 2; ++k) {
      const std::string text = lines[static_cast<size_t>(k)].substr(1, lines[static_cast<size_t>(k)].size() - 2);
      r.ids[(k == 0) == fillFirst ? 1 : 0] = text.empty() ? CIntArray() : Ids(text);
    }
    return true;
  }
};

// The daylight ring lies on the ground and, through each corner's cone, at the reach
// from the corner (distance from the corner times the slope is the height); the slope's
// faces cover the ring between border and daylight once and hold the closed-form volume.
// The other pass finds nothing to grade. Fill and cut, either pass first, at the origin
// and at survey coordinates.
TEST_F(RingSite, CornerConesHoldTheirEarthwork) {
  const double volume = 960 + 48 * M_PI, area = 80 * kReach + M_PI * kReach * kReach;
  for (const bool fillSite : {true, false})
    for (const bool fillFirst : {false, true})
      for (const auto& [x0, y0] : {std::pair{0.0, 0.0}, {5e5, 4e6}}) {
        SCOPED_TRACE(plat::CFormat("%s, %s first, at %g,%g", fillSite ? "fill" : "cut", fillFirst ? "fill" : "cut", x0, y0));
        Outcome r;
        ASSERT_TRUE(RunSite(fillSite, fillFirst, x0, y0, r));
        EXPECT_TRUE(r.ids[fillSite ? 0 : 1].empty());
        const CIntArray& ids = r.ids[fillSite ? 1 : 0];
        ASSERT_EQ(ids.size(), 3u);
        auto* day = dynamic_cast<JPolyLine*>(out.m_db.OpenId(ids[0]));
        ASSERT_NE(day, nullptr);
        EXPECT_TRUE(day->isClosed());
        ASSERT_GE(day->m_Points.GetSize(), 8);
        int inCones = 0;
        for (int i = 0; i < day->m_Points.GetSize(); ++i) {
          const JPoint3d p = day->m_Points[i] - JPoint3d(x0, y0, 0);
          EXPECT_NEAR(p.z, 100, 1e-3) << i << ": " << p.x << ", " << p.y;
          // A chord of a sector lies inside the circle by at most 1/4000 of its radius.
          EXPECT_NEAR(Dist(p.x, p.y) * kRise, kDepth, 2.5e-4 * kDepth + 1e-6) << i << ": " << p.x << ", " << p.y;
          inCones += (p.x < 40 || p.x > 60) && (p.y < 40 || p.y > 60);
        }
        EXPECT_GE(inCones, 4 * 30);
        JSolid* under = SolidAt(ids[2]);
        ASSERT_NE(under, nullptr);
        double plan = 0;
        for (int f = 0; f < under->m_Faces.GetSize(); ++f) {
          JPoint3dArray p = under->m_Faces[f].m_aVertex.GetPoint(0);
          for (int k = 0; k < p.GetSize(); ++k) p[k] = p[k] - JPoint3d(x0, y0, 0);
          plan += std::fabs(CGeometry3D::Area(p.get2d()));
        }
        // The chords cut off under 1/4000 of the cones' share.
        EXPECT_NEAR(plan, area, 1e-4 * area);
        // The slope's faces and the terrain left beside them keep the terrain's side up.
        int turned = 0;
        for (JSolid* s : {under, Result(r.name, 2)})
          for (int f = 0; f < s->m_Faces.GetSize(); ++f) {
            JPoint3dArray p = s->m_Faces[f].m_aVertex.GetPoint(0);
            turned += (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x) < 0;
          }
        EXPECT_EQ(turned, 0);
        EXPECT_NEAR(std::fabs(VolumeOf(*under)), volume, 1e-4 * volume);
        EXPECT_GT(VolumeOf(*under) * (fillSite ? -1 : 1), 0);
      }
}

}  // namespace

namespace {

// A rolling survey of scattered points half a metre apart, and the platform [40, 60]²
// graded into it with a cut slope of 1:1 and a fill slope of 1:1.5. Its small faces
// and the narrow pieces near the corners leave the daylight pieces short gaps, a few of
// them close together; each slope must still come out whole, and hold the earthwork
// between the ground (the survey's own surface) and the graded surface.
class RollingSite : public Earthwork {
 protected:
  static constexpr double kLevel = 103.8;
  static double Ground(double x, double y) { return 100 + 0.08 * x + 0.6 * std::sin(x / 3) * std::cos(y / 4); }
  static double Dist(double x, double y) {
    return std::hypot(std::max({40 - x, 0.0, x - 60}), std::max({40 - y, 0.0, y - 60}));
  }
  static double Graded(double x, double y, double z) {
    const double d = Dist(x, y);
    if (d == 0) return kLevel;
    return z > kLevel ? std::min(z, kLevel + d) : std::max(z, kLevel - d / 1.5);
  }
};

TEST_F(RollingSite, EachSlopeComesOutWholeOnSmallFaces) {
  for (const auto& [x0, y0] : {std::pair{0.0, 0.0}, {5e5, 4e6}}) {
    SCOPED_TRACE(plat::CFormat("at %g,%g", x0, y0));
    const std::string name = plat::CFormat("rolling_%d", x0 != 0);
    std::string points;
    uint32_t seed = 11;
    auto jitter = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return ((seed >> 8) / 16777216.0 - 0.5) * 0.3;
    };
    for (int j = 0; j <= 120; ++j)
      for (int i = 0; i <= 120; ++i) {
        const double x = 20 + i * 0.5 + jitter(), y = 20 + j * 0.5 + jitter();
        points += plat::CFormat("%s%.9f,%.9f,%.9f", points.empty() ? "" : "\n", x0 + x, y0 + y, Ground(x, y));
      }
    AddVariable(1, name, points);
    std::string border;
    for (auto [x, y] : {std::pair{40, 40}, {60, 40}, {60, 60}, {40, 60}})
      border += plat::CFormat("%s%.3f,%.3f,%g", border.empty() ? "" : ":", x0 + x, y0 + y, kLevel);
    ASSERT_EQ(Run({"local site = '" + name + "'", "qc('DEMCalc', site, 0)",
                   "local b = qc('TestPline', '" + border + "', 1)", "qc('DEMCalc', site, 1, b)",
                   plat::CFormat("local x0, y0, level = %.3f, %.3f, %g", x0, y0, kLevel),
                   "local n = 0",
                   "for face in string.gmatch(qc('TestFaces', site, 2), '[^;]+') do",
                   "  local cut, fill = {}, {}",
                   "  for x, y in string.gmatch(face, '([^,:]+),([^,:]+)') do",
                   "    x, y = tonumber(x) - x0, tonumber(y) - y0",
                   "    local dx, dy = math.max(40 - x, 0, x - 60), math.max(40 - y, 0, y - 60)",
                   "    local d = math.sqrt(dx * dx + dy * dy)",
                   "    cut[#cut + 1] = string.format('%.17g:%.17g', d, level + d)",
                   "    fill[#fill + 1] = string.format('%.17g:%.17g', d, level - d / 1.5)",
                   "  end",
                   "  qc('DEMDigFill', site, n, table.concat(cut, ':'), 0)",
                   "  qc('DEMDigFill', site, n, table.concat(fill, ':'), 1)",
                   "  n = n + 1",
                   "end",
                   "local _, _, cut = qc('DEMCalc', site, 2, b, 0)",
                   "local _, _, fill = qc('DEMCalc', site, 3, b, 1)",
                   "show('[' .. cut .. ']')", "show('[' .. fill .. ']')"}),
              1)
        << out.m_sError;
    ASSERT_EQ(lines.size(), 2u);
    // The ground: the survey's own surface, read from the model before the slopes took
    // faces from it.
    CTriangle* m = Model(name);
    ASSERT_NE(m, nullptr);
    double cut = 0, fill = 0;
    const double h = 0.05;
    for (double x = 20 + h / 2; x < 80; x += h)
      for (double y = 20 + h / 2; y < 80; y += h) {
        double z = 0;
        if (Dist(x, y) == 0 || !m->CalculateZ(z, JPoint3d(x0 + x, y0 + y, 0))) continue;
        const double g = Graded(x, y, z);
        cut += std::max(0.0, z - g) * h * h;
        fill += std::max(0.0, g - z) * h * h;
      }
    ASSERT_GT(cut, 10);
    ASSERT_GT(fill, 10);
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(k ? "fill" : "cut");
      const std::string text = lines[static_cast<size_t>(k)].substr(1, lines[static_cast<size_t>(k)].size() - 2);
      ASSERT_FALSE(text.empty());
      const CIntArray ids = Ids(text);
      double v = 0;
      for (size_t i = 2; i < ids.size(); i += 3) {
        JSolid* s = SolidAt(ids[i]);
        ASSERT_NE(s, nullptr);
        v += VolumeOf(*s);
      }
      EXPECT_NEAR(std::fabs(v), k ? fill : cut, 2e-3 * (k ? fill : cut));
    }
  }
}

}  // namespace
