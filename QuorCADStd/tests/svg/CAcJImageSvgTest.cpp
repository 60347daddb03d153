// SVG export checked by an XML parser: what a viewer needs to show the entities where
// they are, with the widths and arcs they have.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbEllipse.h"
#include "cadhost/AcDbHatch.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSpline.h"
#include "cadhost/AcDbText.h"

namespace {

using cadstdtest::kPi;

// The entities the checks below expect, in this order, moved by at.
std::vector<AcDbEntity*> Sample(AcGeVector3d at) {
  // Everything hangs on this base point, so one set of checks serves a drawing at the origin and
  // one far away: the script subtracts the same offset again.
  const AcGePoint3d o = AcGePoint3d::kOrigin + at;
  std::vector<AcDbEntity*> out;
  auto* line = new AcDbLine(o, o + AcGeVector3d(10, 4, 0));
  line->setColorIndex(7);
  out.push_back(line);
  auto* circle = new AcDbCircle(o, AcGeVector3d::kZAxis, 2);
  circle->setColorIndex(1);
  out.push_back(circle);
  // The two arcs differ only in their sweep. 90 degrees is less than a half turn and needs a
  // large-arc flag of 0, 270 is more and needs 1.
  out.push_back(new AcDbArc(o + AcGeVector3d(5, 0, 0), 1, 0, kPi / 2));
  out.push_back(new AcDbArc(o + AcGeVector3d(5, 0, 0), 1, 0, kPi * 1.5));
  // A hairline polyline with an arc segment.
  auto* hair = new AcDbPolyline;
  hair->addVertexAt(0, AcGePoint2d(o.x, o.y), 0, 0, 0);
  // A bulge is the tangent of a quarter of the arc's angle, so 1.0 means 180 degrees. The chord
  // from (4, 0) to (4, 4) is 4 long, which gives the radius of 2 the script looks for.
  hair->addVertexAt(1, AcGePoint2d(o.x + 4, o.y), 1.0, 0, 0);  // half circle to the next vertex
  hair->addVertexAt(2, AcGePoint2d(o.x + 4, o.y + 4), 0, 0, 0);
  out.push_back(hair);
  auto* wide = new AcDbPolyline;
  wide->addVertexAt(0, AcGePoint2d(o.x, o.y + 1), 0, 0.6, 0.6);
  wide->addVertexAt(1, AcGePoint2d(o.x + 3, o.y + 1), 0, 0.6, 0.6);
  wide->setConstantWidth(0.6);
  out.push_back(wide);
  auto* taper = new AcDbPolyline;
  // Half widths of 0.5 and 0.1 around y = 2 put the band's corners at 1.5, 1.9, 2.1 and 2.5; the
  // script tests the first, second and last of these.
  taper->addVertexAt(0, AcGePoint2d(o.x, o.y + 2), 0, 1.0, 0.2);
  taper->addVertexAt(1, AcGePoint2d(o.x + 2, o.y + 2), 0, 0, 0);
  out.push_back(taper);
  auto* hatch = new AcDbHatch;
  hatch->setPattern(AcDbHatch::kPreDefined, "SOLID");
  // Adds one loop to the hatch, counter-clockwise from the lower left corner and without repeating
  // it. The bulge goes to vertex 2 alone, whose edge is the top one, running from right to left.
  auto square = [&](double x, double y, double s, double bulge) {
    AcGePoint2dArray v;
    AcGeDoubleArray b;
    for (const AcGePoint2d p : {AcGePoint2d(x, y), AcGePoint2d(x + s, y), AcGePoint2d(x + s, y + s), AcGePoint2d(x, y + s)})
      v.append(p);
    for (int i = 0; i < 4; ++i) b.append(i == 2 ? bulge : 0);
    hatch->appendLoop(AcDbHatch::kPolyline, v, b);
  };
  // On a counter-clockwise loop a negative bulge bends inwards. The arc's height is 0.5 * 3 / 2 =
  // 0.75, so the top edge dips to y = 2.25 and stays clear of the inner square, which ends at 2.
  square(o.x, o.y, 3, -0.5);  // a concave top edge: a negative bulge
  // Runs the same way round as the outer loop, so only the even-odd rule leaves it as a hole;
  // filling by winding number would cover it.
  square(o.x + 1, o.y + 1, 1, 0);
  out.push_back(hatch);
  // This entity must leave no element behind: twelve entities give eleven elements, and the script
  // expects the text's group at index 8, directly after the solid hatch.
  auto* lines = new AcDbHatch;
  lines->setPattern(AcDbHatch::kPreDefined, "ANSI31");
  out.push_back(lines);
  // The ampersand and the angle bracket would break the XML if written raw. The quarter turn is
  // expected as matrix(0,1,1,0,0,0), not the plain rotation (0,1,-1,0,0,0), because the letters
  // are mirrored once more to undo the flip of the enclosing group.
  auto* text = new AcDbText(o + AcGeVector3d(1, 1, 0), "A&B <x>", AcDbObjectId::kNull, 2, kPi / 2);
  out.push_back(text);
  // An ellipse leaning down to the left: its rotation is its major axis's direction.
  out.push_back(new AcDbEllipse(o + AcGeVector3d(6, 3, 0), AcGeVector3d::kZAxis, AcGeVector3d(-2, -2, 0), 0.5));
  AcGePoint3dArray ctrl;
  // The control points are (0, 0), (3, 3), (6, 0) and (9, 3). A spline stays inside their hull,
  // hence the limits of 0 to 9 and 0 to 3 in the script.
  for (int i = 0; i < 4; ++i) ctrl.append(o + AcGeVector3d(i * 3.0, (i % 2) * 3.0, 0));
  AcGeDoubleArray knots, weights;
  // Degree 3 with four control points takes 4 + 3 + 1 = 8 knots. Repeating each end value four
  // times makes the curve start and end exactly on the outer control points. The weights stay
  // empty, as the spline is not rational.
  for (double k : {0, 0, 0, 0, 1, 1, 1, 1}) knots.append(k);
  out.push_back(new AcDbSpline(3, false, false, false, ctrl, knots, weights));
  // The entities belong to the caller, which deletes them after the export.
  return out;
}

TEST(CAcJImageSvg, WritesWhatAViewerNeeds) {
  // The second offset is the size of real site coordinates, where lost digits would show. Its
  // quarters are exact in binary and in the six decimals of std::to_string, so the script
  // subtracts precisely the shift that was applied.
  for (const AcGeVector3d at : {AcGeVector3d(0, 0, 0), AcGeVector3d(512345.25, 4012345.75, 0)}) {
    cadstdtest::WorkingDrawing d;
    std::vector<AcDbEntity*> entities = Sample(at);
    AcArray<void*> list;
    for (AcDbEntity* e : entities) list.append(e);
    list.append(nullptr);  // skipped
    const std::string dir = quortest::FreshDir("svg");
    const std::string file = dir + "/out.svg";
    // An old file is replaced whole, never read: this one would not even parse.
    quortest::WriteFile(file, "<!DOCTYPE svg [<!ENTITY x SYSTEM \"/etc/passwd\">]><svg>&x;");
    // Asserted, since the script has nothing to parse without the file.
    ASSERT_EQ(CAcJImage::SaveSVGFile(list, file), 1);
    for (AcDbEntity* e : entities) delete e;

    std::string out;
    // check() prints its verdict and carries on, so one run lists every failed check. A file that
    // does not parse raises an exception and ends the script early.
    ASSERT_EQ(quortest::RunPython(R"(
import sys, math, re, xml.etree.ElementTree as ET
ox, oy = float(sys.argv[2]), float(sys.argv[3])
S = '{http://www.w3.org/2000/svg}'
root = ET.parse(sys.argv[1]).getroot()
def check(cond, what):
    print(('ok ' if cond else 'WRONG ') + what)
check(root.tag == S + 'svg', 'svg namespace')
vb = [float(v) for v in root.get('viewBox').split()]
check(vb[2] > 0 and vb[3] > 0, 'view box has a size')
g = root[0]
check(g.tag == S + 'g' and g.get('transform') == 'matrix(1 0 0 -1 0 0)', 'one flipping group')
els = list(g)
def nums(d): return [float(v) for v in re.findall(r'-?\d+(?:\.\d+)?', d)]
def rel(x, y): return (x - ox, y - oy)
line, circle, arc90, arc270, hair, wide, taper = els[0:7]
check(line.tag == S + 'line' and abs(float(line.get('x2')) - ox - 10) < 1e-6, 'line end')
check('stroke:rgb(0, 0, 0)' in line.get('style'), 'colour 7 is black')
c = nums(circle.get('d'))
# M sx sy A r r 0 1 1 ex ey: the end just short of the start, on the circle.
check(circle.get('d').startswith('M') and c[2:7] == [2, 2, 0, 1, 1], 'full circle arc command')
ex, ey = rel(c[7], c[8])
check(abs(math.hypot(ex, ey) - 2) < 1e-5 and 0 < abs(ey) < 0.01, 'full circle ends just short of its start')
check('rgb(255, 0, 0)' in circle.get('style'), 'colour 1 is red')
check(nums(arc90.get('d'))[5] == 0 and nums(arc270.get('d'))[5] == 1, 'large-arc flag from the sweep')
# The hairline: one stroked path, visible, with its arc as an arc command.
hs = hair.get('style')
check(hair.tag == S + 'path' and 'fill: none' in hs and 'stroke:rgb' in hs and float(hair.get('stroke-width')) > 0, 'zero width is a visible stroke')
hd = hair.get('d')
check('A' in hd, 'bulged segment is an arc')
a = hd[hd.index('A'):]
an = nums(a)
check(abs(an[0] - 2) < 1e-9 and an[4] == 1 and abs(an[5] - ox - 4) < 1e-9 and abs(an[6] - oy - 4) < 1e-9, 'half circle of radius 2 counter-clockwise to the next vertex')
check(abs(float(wide.get('stroke-width')) - 0.6) < 1e-12, 'constant width as given, not doubled')
# The tapering segment: a band 1.0 wide at its start, 0.2 at its end.
tp = nums(taper.get('d'))
ys = sorted(set(round(v - oy, 9) for v in tp[1::2]))
check(taper.get('style').startswith('fill: ') and abs(ys[0] - 1.5) < 1e-9 and abs(ys[-1] - 2.5) < 1e-9 and abs(ys[1] - 1.9) < 1e-9, 'band of half widths on each side')
hatch = els[7]
hd = hatch.get('d')
check(hatch.get('fill-rule') == 'evenodd' and hd.count('M') == 2, 'one even-odd path with both loops')
check(nums(hd[hd.index('A'):])[4] == 0, 'negative bulge is a clockwise arc')
g2 = els[8]
check(g2.tag == S + 'g', 'the pattern hatch wrote nothing')
t = g2[0]
check(t.text == 'A&B <x>', 'text content escaped and read back')
check(t.get('transform') == 'matrix(0,1,1,0,0,0)', 'text turned by 90')
ell = els[9]
en = nums(ell.get('d'))
check(abs(en[4] + 135) < 1e-9, 'ellipse rotation is the major axis direction')
spl = els[10]
sp = nums(spl.get('d'))
pts = list(zip(sp[0::2], sp[1::2]))
check(len(pts) >= 16 and all(-1e-9 <= x - ox <= 9 + 1e-9 and -1e-9 <= y - oy <= 3 + 1e-9 for x, y in pts), 'spline points inside its control hull, none at the origin')
check(abs(pts[0][0] - ox) < 1e-9 and abs(pts[-1][0] - ox - 9) < 1e-9, 'spline runs from its first to its last control point')
check(len(els) == 11, 'eleven elements')
)",
                                  {file, std::to_string(at.x), std::to_string(at.y)},
                                  out),
              0)
        << out;
    // A failed check does not change the script's exit status, so its output has to be searched as
    // well.
    EXPECT_EQ(out.find("WRONG"), std::string::npos) << out;
    // This is the script's last check; finding it shows that the script ran to its end.
    EXPECT_NE(out.find("ok eleven elements"), std::string::npos) << out;
  }
}

// The view box holds the extents with a margin of 5 % of the smaller side.
TEST(CAcJImageSvg, ViewBoxAroundTheExtents) {
  // The extents are 10 by 4, so the margin is 5 % of 4 = 0.2 on each side. With y flipped the box
  // starts at -4 - 0.2 = -4.2, and its size is 10.4 by 4.4.
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 4, 0));
  AcArray<void*> list;
  list.append(&line);
  const std::string file = quortest::FreshDir("svgbox") + "/box.svg";
  ASSERT_EQ(CAcJImage::SaveSVGFile(list, file), 1);
  EXPECT_NE(quortest::ReadFile(file).find("viewBox=\"-0.200 -4.200 10.400 4.400\""), std::string::npos);
  // A file that cannot be written is reported, and nothing is left behind.
  EXPECT_EQ(CAcJImage::SaveSVGFile(list, quortest::FreshDir("svgbad") + "/no/such/folder/x.svg"), 0);
  struct stat st;
  EXPECT_NE(::stat((quortest::FreshDir("svgbad2") + "/no").c_str(), &st), 0);
}

}  // namespace
