// Drawing entities written as script source: the script, run without a window by the
// suite's script program, draws the same entities relative to the base point, as the
// format's peer reader sees both drawings.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcDb2JsCode.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorProgramRun.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDimension.h"
#include "cadhost/AcDbEllipse.h"
#include "cadhost/AcDbHatch.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbText.h"

namespace {

using cadstdtest::Append;
using cadstdtest::kPi;
using cadstdtest::WorkingDrawing;

AcArray<AcDbObjectId> Entities(AcDbDatabase* db, AcGeVector3d at) {
  const AcDbObjectId ms = db->modelSpaceId();
  const AcGePoint3d o = AcGePoint3d::kOrigin + at;
  AcArray<AcDbObjectId> ids;
  auto* line = new AcDbLine(o + AcGeVector3d(1, 2, 0), o + AcGeVector3d(6.5, 2.25, 0));
  line->setLayer("Road");
  line->setColorIndex(3);
  ids.append(Append(ms, line));
  ids.append(Append(ms, new AcDbCircle(o + AcGeVector3d(6.5, 2.25, 0), AcGeVector3d::kZAxis, 1.5)));
  ids.append(Append(ms, new AcDbCircle(o + AcGeVector3d(-4, 3, 0), AcGeVector3d::kZAxis, 1.5)));
  ids.append(Append(ms, new AcDbArc(o + AcGeVector3d(2, -3, 0), 2.5, kPi / 2, kPi * 1.75)));
  auto* text = new AcDbText(o + AcGeVector3d(3, 4, 0), "Gate \"B\"", AcDbObjectId::kNull, 0.35, kPi / 6);
  text->setWidthFactor(0.8);
  ids.append(Append(ms, text));
  auto* pl = new AcDbPolyline;
  pl->addVertexAt(0, AcGePoint2d(o.x, o.y), 0.25);
  pl->addVertexAt(1, AcGePoint2d(o.x + 3, o.y), 0);
  pl->addVertexAt(2, AcGePoint2d(o.x + 3, o.y + 2), -0.5);
  pl->addVertexAt(3, AcGePoint2d(o.x, o.y + 2), 0);
  pl->setClosed(true);
  ids.append(Append(ms, pl));
  auto* raised = new AcDbPoint(o + AcGeVector3d(5, 5, 12.5));
  ids.append(Append(ms, raised));
  ids.append(Append(ms, new AcDbRotatedDimension(0, o + AcGeVector3d(1, 2, 0), o + AcGeVector3d(6.5, 2.25, 0),
                                                  o + AcGeVector3d(3, 5, 0))));
  auto* hatch = new AcDbHatch;
  hatch->setPattern(AcDbHatch::kPreDefined, "SOLID");
  AcGePoint2dArray v;
  AcGeDoubleArray b;
  for (const AcGeVector3d d : {AcGeVector3d(10, 0, 0), AcGeVector3d(14, 0, 0), AcGeVector3d(14, 3, 0), AcGeVector3d(10, 3, 0)})
    v.append(AcGePoint2d(o.x + d.x, o.y + d.y));
  for (double x : {0.0, 0.5, 0.0, 0.0}) b.append(x);
  hatch->appendLoop(AcDbHatch::kPolyline, v, b);
  ids.append(Append(ms, hatch));
  return ids;
}

// Runs the code lines as the action of a script without a window; the drawing it makes
// is saved at out.
void RunHeadless(const std::vector<std::string>& lines, const std::string& dir, const std::string& out) {
  JScript script;
  JAction act;
  script.m_actions.SetAtGrow(0, act);
  script.m_nCurAction = 0;
  const std::string qcf = dir + "/written.qcf";
  ASSERT_EQ(script.SaveFile(qcf, 0), 1);
  std::string code;
  for (const std::string& l : lines) code += l + "\n";
  code += "JCallFunction('EntSaveFile', '" + out + "=|=', '')\n";
  quortest::WriteFile(dir + "/code.lua", code);
  const quortest::ProgramResult r =
      quortest::RunArgv({(quortest::StageDir() / "bin" / "QuorScript").string(), "/pt", qcf, dir + "/code.lua"});
  ASSERT_EQ(r.status, 0) << r.err << "\n" << code;
}

// The peer compares the drawn entities with the originals moved by -base.
std::string Compare(const std::string& original, const std::string& drawn, AcGePoint3d base) {
  std::string out;
  EXPECT_EQ(quortest::RunPython(R"(
import sys, math, ezdxf
from ezdxf.math import Vec3
a = ezdxf.readfile(sys.argv[1]).modelspace()
b = ezdxf.readfile(sys.argv[2]).modelspace()
base = Vec3(float(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5]))
tol = 1e-6
def near(p, q): return (Vec3(p) - base - Vec3(q)).magnitude < tol * 10
def say(ok, what): print(('ok ' if ok else 'WRONG ') + what)
kinds = lambda m, t: [e for e in m if e.dxftype() == t]
for x, y in zip(kinds(a, 'LINE'), kinds(b, 'LINE')):
    say(near(x.dxf.start, y.dxf.start) and near(x.dxf.end, y.dxf.end), 'line ends')
    say(y.dxf.layer == 'Road' and y.dxf.color == 3, 'line layer and colour')
cs = list(zip(kinds(a, 'CIRCLE'), kinds(b, 'CIRCLE')))
say(len(cs) == 2, 'two circles')
for x, y in cs:
    say(near(x.dxf.center, y.dxf.center) and abs(x.dxf.radius - y.dxf.radius) < tol, 'circle')
for x, y in zip(kinds(a, 'ARC'), kinds(b, 'ARC')):
    say(near(x.dxf.center, y.dxf.center) and abs(x.dxf.radius - y.dxf.radius) < tol, 'arc centre and radius')
    say(abs(x.dxf.start_angle - y.dxf.start_angle) < 1e-6 and abs(x.dxf.end_angle - y.dxf.end_angle) < 1e-6, 'arc angles')
for x, y in zip(kinds(a, 'TEXT'), kinds(b, 'TEXT')):
    say(near(x.dxf.insert, y.dxf.insert), 'text position')
    say(y.dxf.text == x.dxf.text, 'text string ' + y.dxf.text)
    say(abs(x.dxf.height - y.dxf.height) < tol and abs(x.dxf.rotation - y.dxf.rotation) < 1e-6 and abs(x.dxf.width - y.dxf.width) < tol, 'text height, rotation and width')
for x, y in zip(kinds(a, 'LWPOLYLINE'), kinds(b, 'LWPOLYLINE')):
    px = list(x.get_points('xyb'))
    py = list(y.get_points('xyb'))
    # The closed outline comes back with its first vertex once more at its end.
    if x.closed and not y.closed: px = px + [px[0]]
    say(len(px) == len(py) and all(near((p[0], p[1], 0), (q[0], q[1], 0)) and abs(p[2] - q[2]) < 1e-9 for p, q in zip(px, py)), 'polyline vertices and bulges')
for x, y in zip(kinds(a, 'POINT'), kinds(b, 'POINT')):
    say(near(x.dxf.location, y.dxf.location + Vec3(0, 0, base.z)), 'point with its own height')
for x, y in zip(kinds(a, 'DIMENSION'), kinds(b, 'DIMENSION')):
    say(near(x.dxf.defpoint2, y.dxf.defpoint2) and near(x.dxf.defpoint3, y.dxf.defpoint3), 'dimension points')
# The model's drawing file keeps a filled area as its outline (a second polyline).
for x, y in zip(kinds(a, 'HATCH'), kinds(b, 'LWPOLYLINE')[1:]):
    px = [v for v in x.paths[0].vertices]
    py = list(y.get_points('xyb'))
    say(len(px) == len(py) and all(near((p[0], p[1], 0), (q[0], q[1], 0)) and abs(p[2] - q[2]) < 1e-9 for p, q in zip(px, py)), 'solid hatch outline and bulges')
print('counts', sorted((t, len(kinds(a, t)), len(kinds(b, t))) for t in {e.dxftype() for e in a}))
)",
                                {original, drawn, std::to_string(base.x), std::to_string(base.y), std::to_string(base.z)},
                                out),
            0)
      << out;
  return out;
}

TEST(CAcDb2JsCode, WrittenScriptDrawsTheSameEntitiesFromItsBasePoint) {
  struct Case {
    const char* what;
    AcGeVector3d at;
    AcGePoint3d base;
  };
  const Case cases[] = {
      {"at the origin", AcGeVector3d(0, 0, 0), AcGePoint3d(0, 0, 0)},
      {"at survey coordinates from a base among them", AcGeVector3d(512345.25, 4012345.75, 0),
       AcGePoint3d(512340, 4012340, 0)},
      {"at survey coordinates from the origin", AcGeVector3d(512345.25, 4012345.75, 0), AcGePoint3d(0, 0, 0)},
  };
  for (const Case& c : cases) {
    WorkingDrawing d;
    cadstdtest::AddLayer(d.db(), "Road", 5);
    const AcArray<AcDbObjectId> ids = Entities(d.db(), c.at);
    CJsCode code;
    code.m_ptBase = c.base;
    CAcDb2JsCode::AcDb2JScriptCode(code, ids);
    const std::string dir = quortest::FreshDir("jscode");
    const std::string original = dir + "/original.dxf";
    ASSERT_EQ(d.db()->saveAs(original.c_str()), Acad::eOk);
    const std::string drawn = dir + "/drawn.dxf";
    RunHeadless(code.m_arCode, dir, drawn);
    const std::string out = Compare(original, drawn, c.base);
    EXPECT_EQ(out.find("WRONG"), std::string::npos) << c.what << "\n" << out;
    EXPECT_NE(out.find("ok text string Gate \"B\""), std::string::npos) << c.what << "\n" << out;
    EXPECT_NE(out.find("ok dimension points"), std::string::npos) << c.what << "\n" << out;
    EXPECT_NE(out.find("ok solid hatch outline and bulges"), std::string::npos) << c.what << "\n" << out;
    EXPECT_NE(out.find("('ARC', 1, 1), ('CIRCLE', 2, 2)"), std::string::npos) << c.what << "\n" << out;
  }
}

}  // namespace

namespace {

int Count(const std::vector<std::string>& lines, const std::string& what) {
  int n = 0;
  for (const std::string& l : lines) n += l.find(what) != std::string::npos;
  return n;
}

TEST(CAcDb2JsCode, AnglesAndValuesAsExpressionsAndNames) {
  const struct {
    double a;
    const char* want;
  } angles[] = {{kPi / 2, "PI / 2"}, {kPi, "PI / 1"}, {-kPi / 4, "PI / -4"}, {kPi * 1.5, "PI * 1.5"},
                {0.5, "PI * 0.159155"}, {1e-7, "0"}};
  for (const auto& c : angles) EXPECT_EQ(CAcDb2JsCode::GetJsCodeAngle(c.a), c.want) << c.a;
  CJsCode code;
  EXPECT_EQ(CAcDb2JsCode::AcDb2JScriptCode(code, 2.5, 2), "dRad1");
  EXPECT_EQ(CAcDb2JsCode::AcDb2JScriptCode(code, 2.5, 0), "dLen1") << "kinds count apart";
  EXPECT_EQ(CAcDb2JsCode::AcDb2JScriptCode(code, 2.5000001, 2), "dRad1");
  EXPECT_EQ(CAcDb2JsCode::AcDb2JScriptCode(code, -2.5, 2), "-dRad1");
  EXPECT_EQ(CAcDb2JsCode::AcDb2JScriptCode(code, 3, 2), "dRad2");
  // A new angle is written as an expression, and by its name after.
  EXPECT_EQ(CAcDb2JsCode::AcDb2JScriptCode(code, kPi / 2, 1), "PI / 2");
  EXPECT_EQ(CAcDb2JsCode::AcDb2JScriptCode(code, kPi / 2, 1), "dAngle1");
  EXPECT_EQ(CAcDb2JsCode::AcDb2JScriptCode(code, -kPi / 2, 1), "-dAngle1");
}

TEST(CAcDb2JsCode, PointsShareVariablesAndMoveFromTheBase) {
  CJsCode code;
  code.m_ptBase = AcGePoint3d(100, 200, 0);
  EXPECT_EQ(CAcDb2JsCode::AcDb2JScriptCode(code, AcGePoint3d(100, 200, 0)), "pt1");
  EXPECT_EQ(code.m_arCode, (std::vector<std::string>{"--[pt1] - [100,200,0];", ""})) << "no move for the base itself";
  code.m_arCode.clear();
  // 5 along 30°: one polar move; 5.5 away: moves along x and y; straight above: z only.
  const AcGePoint3d polar(100 + 5 * std::cos(kPi / 6), 200 + 5 * std::sin(kPi / 6), 0);
  CAcDb2JsCode::AcDb2JScriptCode(code, polar);
  EXPECT_EQ(Count(code.m_arCode, "move(pt2, dRad1, PI / 6)"), 1);
  CAcDb2JsCode::AcDb2JScriptCode(code, AcGePoint3d(105.5, 200, 0));
  EXPECT_EQ(Count(code.m_arCode, "move(pt3, dLen1, 0)"), 1);
  CAcDb2JsCode::AcDb2JScriptCode(code, AcGePoint3d(100, 200, 7));
  EXPECT_EQ(Count(code.m_arCode, "pt4.z = dLen2;"), 1);
  EXPECT_EQ(Count(code.m_arCode, "move(pt4"), 0);
  const std::size_t lines = code.m_arCode.size();
  EXPECT_EQ(CAcDb2JsCode::AcDb2JScriptCode(code, AcGePoint3d(105.5, 200, 0)), "pt3");
  EXPECT_EQ(code.m_arCode.size(), lines) << "a known point writes nothing";
}

TEST(CAcDb2JsCode, EntityWritersAndTheirEdges) {
  WorkingDrawing d;
  const AcDbObjectId ms = d.db()->modelSpaceId();
  CJsCode code;
  // Nothing to write still gives the heading.
  CAcDb2JsCode::AcDb2JScriptCode(code, AcArray<AcDbObjectId>());
  ASSERT_EQ(code.m_arCode.size(), 4u);
  EXPECT_EQ(code.m_arCode[0].substr(0, 6), "----- ");
  EXPECT_EQ(code.m_arCode[0].substr(code.m_arCode[0].size() - 69), " " + std::string(68, '-'));
  EXPECT_EQ(code.m_arCode[2], "pt0 = point()");
  code.Reset();

  // A polyline without vertices uses no name; an ellipse leaves its two end points.
  AcDbObjectId empty = Append(ms, new AcDbPolyline);
  EXPECT_EQ(CAcDb2JsCode::AcDb2JScriptCode(code, empty), "-1");
  EXPECT_EQ(code.m_nEntVar, 0);
  AcDbObjectId ell = Append(ms, new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(3, 0, 0), 0.5,
                                                0, kPi));
  EXPECT_EQ(CAcDb2JsCode::AcDb2JScriptCode(code, ell), "id0");
  EXPECT_EQ(code.m_arPtVar.GetSize(), 2);
  EXPECT_EQ(Count(code.m_arCode, "="), 0) << "no call for an ellipse";

  // A text in middle mode: centre / middle at its alignment point.
  auto* mid = new AcDbText(AcGePoint3d(1, 1, 0), "m", AcDbObjectId::kNull, 1, 0);
  mid->setHorizontalMode(AcDb::kTextMid);
  mid->setAlignmentPoint(AcGePoint3d(4, 0, 0));
  EXPECT_EQ(CAcDb2JsCode::AcDb2JScriptCode(code, Append(ms, mid)), "id1");
  EXPECT_EQ(Count(code.m_arCode, "--[text 4,0,0 0 m 1 1 1 1]"), 1);

  // A dimension style used twice is declared once; aliases count from 0.
  AcDbObjectId style = d.db()->dimstyle();
  for (int i = 0; i < 2; ++i)
    CAcDb2JsCode::AcDb2JScriptCode(code, Append(ms, new AcDbRotatedDimension(0, AcGePoint3d(0, 0, 0), AcGePoint3d(i + 1, 0, 0),
                                                                             AcGePoint3d(0, 1, 0), nullptr, style)));
  EXPECT_EQ(Count(code.m_arCode, "dimScale(\"标注0\""), 1);
  EXPECT_EQ(Count(code.m_arCode, "\"标注0\", \"0\", 256)"), 2);

  // Into a script: an action out of range gets a new one; a layer already there is not
  // added again.
  JScript script;
  script.m_nCurAction = 5;
  JLayer zero;
  zero.LayerTag = zero.Name = "0";
  script.m_layers.push_back(zero);
  code.Add2JScript(script);
  ASSERT_EQ(script.m_actions.GetSize(), 1);
  EXPECT_EQ(script.m_nCurAction, 0);
  EXPECT_EQ(script.m_actions[0].m_asCode, code.m_arCode);
  EXPECT_EQ(script.m_layers.size(), 1u);

  // Copies compare equal until their lines differ; the entity counter takes no part.
  CJsCode copy = code;
  EXPECT_EQ(copy != code, 0);
  copy.m_nEntVar += 5;
  EXPECT_EQ(copy != code, 0);
  copy.m_arCode.push_back("-- more");
  EXPECT_EQ(copy != code, 1);
}

}  // namespace
