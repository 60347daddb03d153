// Hatch patterns: the lines of a pattern cut to the loops, their spacing, dashes and
// anchoring, styles with islands, explode, the pattern files and the drawing file.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "HatchFixture.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbHatch.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPoint.h"

namespace hatchtest {

namespace {

// One piece of a pattern line after cutting, in the plane's coordinates. The ends lie on a
// boundary or a dash end, so the tests use the midpoint to tell which side of a loop the piece is
// on.
struct Seg {
  AcGePoint2d a, b;
  double length() const { return a.distanceTo(b); }
  AcGePoint2d mid() const { return AcGePoint2d((a.x + b.x) / 2, (a.y + b.y) / 2); }
};

// Reads back the lines that evaluateHatch cut, in the hatch's own order. That order matters where
// exploded parts are compared with them index by index. A failed read is reported but does not
// stop the loop.
std::vector<Seg> linesOf(const AcDbHatch& h) {
  std::vector<Seg> out;
  for (int i = 0; i < h.numHatchLines(); ++i) {
    Seg s;
    EXPECT_EQ(h.getHatchLineDataAt(i, s.a, s.b), Acad::eOk);
    out.push_back(s);
  }
  return out;
}

// Stands in for the hatched area: parallel lines s apart over an area A have a total length near A
// / s, so missing or doubled lines show up in the sum.
double totalLength(const std::vector<Seg>& segs) {
  double t = 0;
  for (const Seg& s : segs) t += s.length();
  return t;
}

// Lays the corners counter-clockwise from the lower left without repeating the first one. The
// empty bulge array makes all sides straight. ASSERT_EQ returns from this helper alone, so the
// calling test runs on after a failure here.
void rectangle(AcDbHatch& h, double x0, double y0, double w, double ht, int type = AcDbHatch::kExternal) {
  AcGePoint2dArray pts;
  pts.append(AcGePoint2d(x0, y0)), pts.append(AcGePoint2d(x0 + w, y0));
  pts.append(AcGePoint2d(x0 + w, y0 + ht)), pts.append(AcGePoint2d(x0, y0 + ht));
  ASSERT_EQ(h.appendLoop(type, pts, AcGeDoubleArray()), Acad::eOk);
}

// A circle as two half circles from (cx + r, cy) to (cx - r, cy) and back.
void circle(AcDbHatch& h, double cx, double cy, double r) {
  AcGePoint2dArray pts;
  pts.append(AcGePoint2d(cx + r, cy)), pts.append(AcGePoint2d(cx - r, cy));
  AcGeDoubleArray b;
  // A bulge is the tangent of a quarter of the arc's angle, so a half circle has tan(180 / 4) = 1.
  // The second bulge belongs to the closing segment from the last vertex back to the first.
  b.append(1), b.append(1);
  ASSERT_EQ(h.appendLoop(AcDbHatch::kExternal, pts, b), Acad::eOk);
}

// Distance from p to the nearest side, where a side counts only if p lies within its extent. For a
// 10 x 10 square at 0,0 the point (10, 4) gives 0 and (10, 14) gives 4, while (12, 12), off the
// corner, gives 1e9 and so fails any closeness check.
double distToRect(const AcGePoint2d& p, double x0, double y0, double w, double ht) {
  double dx = std::min(std::fabs(p.x - x0), std::fabs(p.x - x0 - w));
  double dy = std::min(std::fabs(p.y - y0), std::fabs(p.y - y0 - ht));
  bool insideX = p.x >= x0 - 1e-6 && p.x <= x0 + w + 1e-6, insideY = p.y >= y0 - 1e-6 && p.y <= y0 + ht + 1e-6;
  return std::min(insideY ? dx : 1e9, insideX ? dy : 1e9);
}

// Strict on all four sides: a point on the boundary is not inside. Callers pass midpoints, or
// widen the rectangle when the boundary itself should count.
bool insideRect(const AcGePoint2d& p, double x0, double y0, double w, double ht) {
  return p.x > x0 && p.x < x0 + w && p.y > y0 && p.y < y0 + ht;
}

}  // namespace

TEST(HatchPattern, PredefinedLinesFillTheLoopAtTheirSpacingAnchoredAtThePlaneOrigin) {
  const double w = 120, ht = 80, spacing = 3.175 * 2;
  for (double angleDeg : {0.0, 30.0}) {
    SCOPED_TRACE(angleDeg);
    AcDbHatch h;
    rectangle(h, kX, kY, w, ht);
    ASSERT_EQ(h.setPatternScale(2), Acad::eOk);
    ASSERT_EQ(h.setPatternAngle(angleDeg * kPi / 180), Acad::eOk);
    // Written in lower case here and in capitals further down; both must find the same pattern.
    ASSERT_EQ(h.setPattern(AcDbHatch::kPreDefined, "ansi31"), Acad::eOk);
    // The definition as it lies in the plane: scaled, turned, the step across the lines.
    ASSERT_EQ(h.numPatternDefinitions(), 1);
    // The base point starts at 1, 1 so that the checks for zero show that the call really wrote
    // it.
    double a = 0, bx = 1, by = 1, ox = 0, oy = 0;
    AcGeDoubleArray dashes;
    ASSERT_EQ(h.getPatternDefinitionAt(0, a, bx, by, ox, oy, dashes), Acad::eOk);
    // The pattern's own 45 degrees and the hatch's angle add up. At 30 degrees the line runs at
    // 75, and its step is 6.35 * (-sin 75, cos 75), about (-6.134, 1.644).
    const double line = (45 + angleDeg) * kPi / 180;
    EXPECT_NEAR(a, line, 1e-12);
    EXPECT_NEAR(bx, 0, 1e-12);
    EXPECT_NEAR(by, 0, 1e-12);
    EXPECT_NEAR(ox, -spacing * std::sin(line), 1e-12);
    EXPECT_NEAR(oy, spacing * std::cos(line), 1e-12);
    EXPECT_EQ(dashes.length(), 0);

    ASSERT_EQ(h.evaluateHatch(), Acad::eOk);
    std::vector<Seg> segs = linesOf(h);
    // The rectangle measures 120 sin + 80 cos of the line's angle across the lines: 141.4 at 45
    // degrees and 136.6 at 75. Divided by 6.35 that holds at least 22 and 21 lines.
    ASSERT_GT(segs.size(), 20u);
    // u runs along the lines and n is u turned a quarter to the left, the direction in which the
    // lines step.
    const AcGeVector2d u(std::cos(line), std::sin(line)), n(-u.y, u.x);
    for (const Seg& s : segs) {
      AcGeVector2d d = s.b - s.a;
      // The cross product is the piece's length times the sine of its angle to u. Scaling the
      // tolerance by the length makes this a limit on the angle, whatever the length.
      EXPECT_NEAR(std::fabs(d.x * u.y - d.y * u.x), 0, 1e-6 * d.length());
      EXPECT_LE(distToRect(s.a, kX, kY, w, ht), 1e-6);
      EXPECT_LE(distToRect(s.b, kX, kY, w, ht), 1e-6);
      EXPECT_TRUE(insideRect(s.mid(), kX, kY, w, ht));
      // Each line is a whole number of steps from the plane's origin.
      const double k = (s.a.x * n.x + s.a.y * n.y) / spacing;
      EXPECT_NEAR(k, std::round(k), 1e-6);
    }
    // Chords spaced s apart cover the area once: their length is the area over s, up to
    // one spacing along the boundary.
    EXPECT_NEAR(totalLength(segs), w * ht / spacing, std::hypot(w, ht));
  }
}

TEST(HatchPattern, IslandsFollowTheHatchStyleAndArcsAreCutExactly) {
  // The centre and radius fall on the grid, so lines run through the arcs' end points and
  // touch the circle: the cases where a crossing could count twice or be missed.
  const double s = 3.175, cx = s * 157512, cy = s * 1259906, r = s * 12, a = s * 6;
  struct Case {
    AcDbHatch::HatchStyle style;
    double area;
  };
  // Normal and outer agree here because there is one island with nothing inside it. They would
  // part only at a loop nested within the island.
  for (const Case& c : {Case{AcDbHatch::kNormal, kPi * r * r - a * a}, Case{AcDbHatch::kOuter, kPi * r * r - a * a},
                        Case{AcDbHatch::kIgnore, kPi * r * r}}) {
    SCOPED_TRACE(c.style);
    AcDbHatch h;
    circle(h, cx, cy, r);
    rectangle(h, cx - a / 2, cy - a / 2, a, a, AcDbHatch::kDefault);
    ASSERT_EQ(h.setHatchStyle(c.style), Acad::eOk);
    ASSERT_EQ(h.setPattern(AcDbHatch::kPreDefined, "NET"), Acad::eOk);
    ASSERT_EQ(h.evaluateHatch(), Acad::eOk);
    std::vector<Seg> segs = linesOf(h);
    ASSERT_FALSE(segs.empty());
    for (const Seg& g : segs) {
      for (const AcGePoint2d& p : {g.a, g.b}) {
        const double onCircle = std::fabs(p.distanceTo(AcGePoint2d(cx, cy)) - r);
        // With the ignore style the island must not cut anything, so its distance is put out of
        // reach and an end has to lie on the circle.
        const double onIsland = c.style == AcDbHatch::kIgnore ? 1e9 : distToRect(p, cx - a / 2, cy - a / 2, a, a);
        EXPECT_LE(std::min(onCircle, onIsland), 1e-6) << p.x << " " << p.y;
      }
      // A line that merely touches the circle must leave nothing behind: a piece of no length at
      // the touching point would have its midpoint at r and fail here.
      EXPECT_LT(g.mid().distanceTo(AcGePoint2d(cx, cy)), r);
      if (c.style != AcDbHatch::kIgnore) {
        EXPECT_FALSE(insideRect(g.mid(), cx - a / 2, cy - a / 2, a, a));
      }
    }
    double area = 0;
    ASSERT_EQ(h.getArea(area), Acad::eOk);
    EXPECT_NEAR(area, kPi * r * r - a * a, 1e-6 * r * r) << "the island is a hole whatever the style";
    // Two families (across and along): twice the area over the spacing.
    EXPECT_NEAR(totalLength(segs), 2 * c.area / s, 4 * 2 * r);
  }
}

TEST(HatchPattern, DashesRunFromEachLinesOriginAndDotsExplodeToPoints) {
  AcDbHatch dashed;
  // The odd corner keeps the rectangle off the pattern's grid, so dashes are cut at the left side
  // and their beat cannot be mistaken for one that starts at the boundary.
  rectangle(dashed, kX + 0.3, kY + 0.1, 50, 20);
  ASSERT_EQ(dashed.setPattern(AcDbHatch::kPreDefined, "DASH"), Acad::eOk);
  ASSERT_EQ(dashed.evaluateHatch(), Acad::eOk);
  std::vector<Seg> segs = linesOf(dashed);
  ASSERT_GT(segs.size(), 30u);
  const double dash = 3.175, period = 6.35;
  for (const Seg& g : segs) {
    EXPECT_NEAR(g.a.y, g.b.y, 1e-9);
    // Dashes may be shorter than 3.175 where the boundary cuts them, but never longer.
    EXPECT_LE(g.length(), dash + 1e-6);
    // A dash that does not start on the boundary starts on the pattern's beat: lines step
    // 3.175 along as they go up, so the beat of each line is shifted by its row.
    if (g.a.x > kX + 0.3 + 1e-6) {
      // The row number comes from the height, since rows are 3.175 apart from the plane's origin.
      // A dash in row 3 that starts at x = 15.875 lies 15.875 - 9.525 = 6.35 along, one whole
      // period, so its phase is 0.
      const double row = std::round(g.a.y / 3.175);
      const double along = g.a.x - row * 3.175, phase = along - period * std::floor(along / period);
      // Rounding can leave the phase just under a full period, such as 6.3499999, which is as good
      // as 0. Taking the nearer end of the period accepts both.
      EXPECT_NEAR(std::min(phase, period - phase), 0, 1e-5) << g.a.x;
    }
  }
  // Half of every line is dash.
  EXPECT_NEAR(totalLength(segs), 0.5 * 50 * 20 / 3.175, 50 + 20);

  AcDbHatch dots;
  rectangle(dots, kX, kY, 10, 10);
  ASSERT_EQ(dots.setPattern(AcDbHatch::kPreDefined, "DOTS"), Acad::eOk);
  ASSERT_EQ(dots.evaluateHatch(), Acad::eOk);
  ASSERT_GT(dots.numHatchLines(), 10);
  AcDbVoidPtrArray parts;
  ASSERT_EQ(dots.explode(parts), Acad::eOk);
  // A dot counts as one hatch line and must become one entity.
  EXPECT_EQ(parts.length(), dots.numHatchLines());
  for (void* p : parts) {
    auto* e = static_cast<AcDbEntity*>(p);
    auto* pt = AcDbPoint::cast(e);
    // EXPECT rather than ASSERT, so the loop goes on and deletes the remaining parts, which belong
    // to the caller after explode.
    EXPECT_NE(pt, nullptr) << e->isA()->name();
    if (pt) {
      // insideRect is strict, so the square is widened by 1e-9 on each side to admit dots that lie
      // on the boundary.
      EXPECT_TRUE(insideRect(AcGePoint2d(pt->position().x, pt->position().y), kX - 1e-9, kY - 1e-9, 10 + 2e-9,
                             10 + 2e-9));
    }
    delete e;
  }
}

TEST(HatchPattern, APatternedHatchExplodesToItsLinesInItsPlaneAndASolidOneToItsLoops) {
  AcDbHatch h;
  // The lines are cut in the plane's two coordinates. The elevation has to come back as z in the
  // exploded entities.
  ASSERT_EQ(h.setElevation(131.5), Acad::eOk);
  rectangle(h, kX, kY, 40, 30);
  ASSERT_EQ(h.setPattern(AcDbHatch::kPreDefined, "ANSI37"), Acad::eOk);
  // Not evaluated: explode cuts the lines itself.
  AcDbVoidPtrArray parts;
  ASSERT_EQ(h.explode(parts), Acad::eOk);
  // Evaluated after explode on purpose: both must cut the same lines in the same order, as the
  // loop below pairs them by index.
  ASSERT_EQ(h.evaluateHatch(), Acad::eOk);
  std::vector<Seg> segs = linesOf(h);
  ASSERT_EQ(parts.length(), static_cast<int>(segs.size()));
  for (int i = 0; i < parts.length(); ++i) {
    auto* l = AcDbLine::cast(static_cast<AcDbEntity*>(parts[i]));
    ASSERT_NE(l, nullptr);
    EXPECT_NEAR(l->startPoint().z, 131.5, 1e-9);
    EXPECT_NEAR(l->endPoint().z, 131.5, 1e-9);
    // The tolerance is relative to the size of the coordinates, 1e-9 * 4000200, or about 0.004.
    EXPECT_LE(AcGePoint2d(l->startPoint().x, l->startPoint().y).distanceTo(segs[i].a), 1e-9 * kY);
    EXPECT_LE(AcGePoint2d(l->endPoint().x, l->endPoint().y).distanceTo(segs[i].b), 1e-9 * kY);
    delete l;
  }

  AcDbHatch solid;
  rectangle(solid, kX, kY, 40, 30);
  ASSERT_EQ(solid.setPattern(AcDbHatch::kPreDefined, "SOLID"), Acad::eOk);
  ASSERT_EQ(solid.evaluateHatch(), Acad::eOk);
  // A solid fill evaluates without error yet has neither lines nor definitions, so explode falls
  // back to its boundary: one polyline for the one loop.
  EXPECT_EQ(solid.numHatchLines(), 0);
  EXPECT_EQ(solid.numPatternDefinitions(), 0);
  AcDbVoidPtrArray loops;
  ASSERT_EQ(solid.explode(loops), Acad::eOk);
  ASSERT_EQ(loops.length(), 1);
  EXPECT_STREQ(static_cast<AcDbEntity*>(loops[0])->isA()->name(), "AcDbPolyline");
  delete static_cast<AcDbEntity*>(loops[0]);
}

TEST(HatchPattern, UserDefinedLinesTakeTheSpaceAndDoubleAndChangesDropTheLines) {
  AcDbHatch h;
  rectangle(h, kX, kY, 30, 30);
  ASSERT_EQ(h.setPatternAngle(10 * kPi / 180), Acad::eOk);
  ASSERT_EQ(h.setPatternScale(7), Acad::eOk);  // a user-defined pattern ignores the scale
  ASSERT_EQ(h.setPatternSpace(5), Acad::eOk);
  // Doubling adds a second family at right angles to the first, so the definitions lie at 10 and
  // 100 degrees with the same space.
  ASSERT_EQ(h.setPatternDouble(true), Acad::eOk);
  ASSERT_EQ(h.setPattern(AcDbHatch::kUserDefined, "_USER"), Acad::eOk);
  ASSERT_EQ(h.numPatternDefinitions(), 2);
  for (int i = 0; i < 2; ++i) {
    double a = 0, bx = 0, by = 0, ox = 0, oy = 0;
    AcGeDoubleArray dashes;
    ASSERT_EQ(h.getPatternDefinitionAt(i, a, bx, by, ox, oy, dashes), Acad::eOk);
    EXPECT_NEAR(a, (10 + 90 * i) * kPi / 180, 1e-12);
    EXPECT_NEAR(std::hypot(ox, oy), 5, 1e-12);
    // The step has no part along the line, which means the second and later lines are not
    // staggered.
    EXPECT_NEAR(ox * std::cos(a) + oy * std::sin(a), 0, 1e-12);  // straight across
  }
  double a = 0, bx = 0, by = 0, ox = 0, oy = 0;
  AcGeDoubleArray dashes;
  // Two definitions have the indexes 0 and 1, so 2 is the first one past the end.
  EXPECT_EQ(h.getPatternDefinitionAt(2, a, bx, by, ox, oy, dashes), Acad::eInvalidIndex);
  ASSERT_EQ(h.evaluateHatch(), Acad::eOk);
  EXPECT_NEAR(totalLength(linesOf(h)), 2 * 30 * 30 / 5.0, 4 * 30 * 1.5);
  // Without lines at this point the check for zero after the change of space would prove nothing.
  ASSERT_GT(h.numHatchLines(), 0);
  ASSERT_EQ(h.setPatternSpace(2.5), Acad::eOk);
  EXPECT_EQ(h.numHatchLines(), 0) << "lines of the old space must not stay";
  ASSERT_EQ(h.evaluateHatch(), Acad::eOk);
  EXPECT_NEAR(totalLength(linesOf(h)), 2 * 30 * 30 / 2.5, 4 * 30 * 1.5);
}

TEST(HatchPattern, UnknownTooDenseAndCustomPatterns) {
  AcDbHatch unknown;
  rectangle(unknown, kX, kY, 10, 10);
  EXPECT_EQ(unknown.setPattern(AcDbHatch::kPreDefined, "NO_SUCH_PATTERN"), Acad::eInvalidInput);
  // The refused pattern still leaves its name on the hatch, without definitions and without
  // turning it into a solid fill. Evaluating it then succeeds and yields no lines.
  EXPECT_STREQ(unknown.patternName(), "NO_SUCH_PATTERN");
  EXPECT_FALSE(unknown.isSolidFill());
  EXPECT_EQ(unknown.numPatternDefinitions(), 0);
  EXPECT_EQ(unknown.evaluateHatch(), Acad::eOk);
  EXPECT_EQ(unknown.numHatchLines(), 0);

  // A scale far too small for the area: refused rather than millions of lines.
  AcDbHatch dense;
  rectangle(dense, kX, kY, 1000, 1000);
  // The spacing becomes 3.175e-4. The square is 1414 wide across the 45 degree lines, which would
  // take about 4.45 million of them.
  ASSERT_EQ(dense.setPatternScale(1e-4), Acad::eOk);
  ASSERT_EQ(dense.setPattern(AcDbHatch::kPreDefined, "ANSI31"), Acad::eOk);
  EXPECT_EQ(dense.evaluateHatch(), Acad::eInvalidInput);
  EXPECT_EQ(dense.numHatchLines(), 0);

  // A custom pattern comes from "<name>.pat" on the support paths; lines that do not read
  // are passed over.
  const std::string dir = quortest::FreshDir("pattern");
  // Of the four STRIPES lines two are usable. The one with "zero" is not a number throughout, and
  // the one with the step 0,0 would never advance. The definition under OTHER must not be taken in
  // either.
  quortest::WriteFile(dir + "/STRIPES.pat",
                      "; site stripes\n"
                      "*OTHER, not this one\n0, 0,0, 0,1\n"
                      "*STRIPES, Stripes and ticks\n"
                      "0, 0,0, 0,2, 1.5,-0.5\n"
                      "45, zero, 0, 0, 1\n"
                      "90, 0,0, 0,0\n"
                      "90, 1,0, 0,4\n");
  // The support paths belong to the application services, not to this hatch, so other tests would
  // see the change. They are saved here and put back at the end.
  const std::vector<std::string> saved = acdbHostApplicationServices()->supportPaths();
  acdbHostApplicationServices()->setSupportPaths({dir});
  AcDbHatch custom;
  rectangle(custom, kX, kY, 10, 10);
  ASSERT_EQ(custom.setPatternScale(2), Acad::eOk);
  ASSERT_EQ(custom.setPattern(AcDbHatch::kCustomDefined, "STRIPES"), Acad::eOk);
  ASSERT_EQ(custom.numPatternDefinitions(), 2);
  double a = 0, bx = 0, by = 0, ox = 0, oy = 0;
  AcGeDoubleArray dashes;
  ASSERT_EQ(custom.getPatternDefinitionAt(0, a, bx, by, ox, oy, dashes), Acad::eOk);
  // The scale of 2 applies to every length of a definition: the step 2 becomes 4, the dashes 1.5
  // and -0.5 become 3 and -1, and the second line's base point moves from 1 to 2. Angles stay as
  // they are.
  EXPECT_NEAR(oy, 4, 1e-12);
  ASSERT_EQ(dashes.length(), 2);
  EXPECT_NEAR(dashes[0], 3, 1e-12);
  EXPECT_NEAR(dashes[1], -1, 1e-12);
  ASSERT_EQ(custom.getPatternDefinitionAt(1, a, bx, by, ox, oy, dashes), Acad::eOk);
  EXPECT_NEAR(a, kPi / 2, 1e-12);
  EXPECT_NEAR(bx, 2, 1e-12);
  // A copy keeps the pattern's lines although its file is no longer on the paths.
  acdbHostApplicationServices()->setSupportPaths(saved);
  std::unique_ptr<AcDbHatch> copy(AcDbHatch::cast(custom.clone()));
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->numPatternDefinitions(), 2);
  ASSERT_EQ(copy->getPatternDefinitionAt(1, a, bx, by, ox, oy, dashes), Acad::eOk);
  EXPECT_NEAR(bx, 2, 1e-12);
  ASSERT_EQ(custom.evaluateHatch(), Acad::eOk);
  ASSERT_EQ(copy->evaluateHatch(), Acad::eOk);
  EXPECT_EQ(copy->numHatchLines(), custom.numHatchLines());
  acdbHostApplicationServices()->setSupportPaths({dir});
  // A name is a file name on the paths, never a way out of them.
  EXPECT_EQ(custom.setPattern(AcDbHatch::kCustomDefined, "../pattern-1/STRIPES"), Acad::eInvalidInput);
  // A refused name also clears the definitions the hatch held before, so the old stripes do not
  // remain under the new name.
  EXPECT_EQ(custom.numPatternDefinitions(), 0);
  acdbHostApplicationServices()->setSupportPaths(saved);
}

TEST(HatchPattern, PatternLinesGoThroughTheDrawingFileAndEzdxfReadsThem) {
  const std::string dir = quortest::FreshDir("hatchfile");
  AcDbHandle handle;  // kept apart: the id goes with its drawing
  int lines = 0;
  {
    AcDbDatabase db;
    // Owned by the drawing once it is appended below; from then on it is closed, not deleted.
    auto* h = new AcDbHatch;
    rectangle(*h, kX, kY, 60, 40);
    ASSERT_EQ(h->setPatternScale(1.5), Acad::eOk);
    ASSERT_EQ(h->setPatternAngle(15 * kPi / 180), Acad::eOk);
    ASSERT_EQ(h->setPattern(AcDbHatch::kPreDefined, "CROSS"), Acad::eOk);
    ASSERT_EQ(h->evaluateHatch(), Acad::eOk);
    lines = h->numHatchLines();
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    ASSERT_EQ(ms->appendAcDbEntity(id, h), Acad::eOk);
    // Handles are written to the file, so this one finds the same hatch again in the drawing read
    // back below.
    handle = id.handle();
    h->close();
    ms->close();
    ASSERT_EQ(db.saveAs((dir + "/cross.dxf").c_str()), Acad::eOk);
  }
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf, math
doc = ezdxf.readfile(sys.argv[1])
h = doc.modelspace().query("HATCH")[0]
print("name %s %.4f %.4f" % (h.dxf.pattern_name, h.dxf.pattern_scale, h.dxf.pattern_angle))
for l in h.pattern.lines:
    print("line %.4f %.4f %.4f %.4f %.4f" % (l.angle, l.base_point[0], l.base_point[1], l.offset[0], l.offset[1]),
          " ".join("%.4f" % d for d in l.dash_length_items))
# Made by ezdxf: a pattern the host does not ship, with its own lines.
doc2 = ezdxf.new("R2010")
e = doc2.modelspace().add_hatch()
e.set_pattern_fill("SITEMARK", scale=1, definition=[[30, (0.5, 0.25), (-1.0, 2.0), [1.25, -0.75]]])
e.paths.add_polyline_path([(500000, 4000000), (500020, 4000000), (500020, 4000010), (500000, 4000010)])
doc2.saveas(sys.argv[2])
)",
                                {dir + "/cross.dxf", dir + "/ezdxf.dxf"}, out),
            0)
      << out;
  // The lines as the file places them: CROSS at 1.5 and 15 degrees.
  const double t = 15 * kPi / 180, k = 1.5;
  // Formats like the script's "%.4f", so expected and printed values can be compared as text.
  auto f4 = [](double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.4f", v);
    return std::string(b);
  };
  EXPECT_NE(out.find("name CROSS 1.5000 15.0000"), std::string::npos) << out;
  // The second line family: turned 15 degrees about the plane origin with its base point;
  // its step is 6.35 along and across the line, turned to the line's angle.
  const double a2 = 105 * kPi / 180;
  // The base point (1.5875, -1.5875) is turned by 15 degrees and scaled by 1.5, giving about
  // (2.9164, -1.6838).
  const double bx = k * (1.5875 * std::cos(t) + 1.5875 * std::sin(t)), by = k * (1.5875 * std::sin(t) - 1.5875 * std::cos(t));
  // The step (6.35, 6.35) is given along and across the line, so it turns by the line's full 105
  // degrees and not just by the pattern's 15: about (-11.6657, 6.7352).
  const double sx = k * 6.35 * (std::cos(a2) - std::sin(a2)), sy = k * 6.35 * (std::sin(a2) + std::cos(a2));
  EXPECT_NE(out.find("line 105.0000 " + f4(bx) + " " + f4(by) + " " + f4(sx) + " " + f4(sy) + " 4.7625 -14.2875"),
            std::string::npos)
      << out;

  // False leaves out the default drawing contents, as a database that is about to read a file
  // needs.
  AcDbDatabase back(false);
  ASSERT_EQ(back.readDxfFile((dir + "/cross.dxf").c_str()), Acad::eOk);
  AcDbObjectId backId;
  // The false asks for an existing object: an unknown handle must fail rather than have an id made
  // for it.
  ASSERT_EQ(back.getAcDbObjectId(backId, false, handle), Acad::eOk);
  AcDbHatch* h = nullptr;
  ASSERT_EQ(acdbOpenObject(h, backId, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(h->numPatternDefinitions(), 2);
  ASSERT_EQ(h->evaluateHatch(), Acad::eOk);
  // The definitions come back rounded through text at most slightly, so cutting them again must
  // give the same number of pieces as before saving.
  EXPECT_EQ(h->numHatchLines(), lines);
  h->close();

  AcDbDatabase made(false);
  ASSERT_EQ(made.readDxfFile((dir + "/ezdxf.dxf").c_str()), Acad::eOk) << made.lastFileError();
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, made.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  AcDbHatch* eh = nullptr;
  for (; !it->done() && !eh; it->step()) {
    AcDbEntity* e = nullptr;
    it->getEntity(e, AcDb::kForWrite);
    // The assignment is meant. The hatch stays open for writing and ends the loop, while other
    // entities are closed at once; the test of e skips one that did not open.
    if (!(eh = AcDbHatch::cast(e)) && e) e->close();
  }
  delete it;
  ms->close();
  ASSERT_NE(eh, nullptr);
  EXPECT_STREQ(eh->patternName(), "SITEMARK");
  ASSERT_EQ(eh->numPatternDefinitions(), 1);
  double a = 0, x = 0, y = 0, ox = 0, oy = 0;
  AcGeDoubleArray dashes;
  ASSERT_EQ(eh->getPatternDefinitionAt(0, a, x, y, ox, oy, dashes), Acad::eOk);
  EXPECT_NEAR(a, 30 * kPi / 180, 1e-9);
  EXPECT_NEAR(x, 0.5, 1e-9);
  EXPECT_NEAR(y, 0.25, 1e-9);
  EXPECT_NEAR(ox, -1.0, 1e-9);
  EXPECT_NEAR(oy, 2.0, 1e-9);
  ASSERT_EQ(dashes.length(), 2);
  EXPECT_NEAR(dashes[1], -0.75, 1e-9);
  ASSERT_EQ(eh->evaluateHatch(), Acad::eOk);
  // The step (-1, 2) is 2.232 across a line at 30 degrees, so the area of 200 holds about 90 of
  // line. With a period of 2 that makes some 45 dashes.
  EXPECT_GT(eh->numHatchLines(), 20);
  eh->close();
}

TEST(HatchPattern, ALoopClosedByItsFirstVertexReadsBackAsGivenAndHatchesAsAClosedOne) {
  // As a caller lays a triangle: its three corners, then the first again.
  AcGePoint2dArray pts;
  pts.append(AcGePoint2d(kX, kY)), pts.append(AcGePoint2d(kX + 60, kY)), pts.append(AcGePoint2d(kX, kY + 40));
  pts.append(AcGePoint2d(kX, kY));
  AcGeDoubleArray bulges;
  // One bulge for four vertices: the missing ones must read back as 0, as checked below.
  bulges.append(0.5);
  AcDbHatch h;
  ASSERT_EQ(h.appendLoop(AcDbHatch::kDefault, pts, bulges), Acad::eOk);
  int type = 0;
  AcGePoint2dArray v;
  AcGeDoubleArray b;
  ASSERT_EQ(h.getLoopAt(0, type, v, b), Acad::eOk);
  ASSERT_EQ(v.length(), 4);
  EXPECT_TRUE(v[3].isEqualTo(v[0]));
  ASSERT_EQ(b.length(), 4);
  EXPECT_EQ(b[0], 0.5);
  EXPECT_EQ(b[3], 0.0);

  // Without the arc: the triangle's area, and its lines as for any closed loop.
  AcDbHatch flat;
  ASSERT_EQ(flat.appendLoop(AcDbHatch::kDefault, pts, AcGeDoubleArray()), Acad::eOk);
  double area = 0;
  ASSERT_EQ(flat.getArea(area), Acad::eOk);
  EXPECT_NEAR(area, 1200, 1e-6);
  ASSERT_EQ(flat.setPattern(AcDbHatch::kPreDefined, "LINE"), Acad::eOk);
  ASSERT_EQ(flat.evaluateHatch(), Acad::eOk);
  std::vector<Seg> segs = linesOf(flat);
  ASSERT_FALSE(segs.empty());
  for (const Seg& s : segs) {
    EXPECT_GE(s.a.x, kX - 1e-6);
    // The slanted side at the height of the piece: 20 above the base it lies at kX + 60 - 60 * 20
    // / 40, or kX + 30.
    EXPECT_LE(s.b.x, kX + 60 - 60 * (s.b.y - kY) / 40 + 1e-6);
  }
  EXPECT_NEAR(totalLength(segs), 1200 / 3.175, 60);
}

TEST(HatchPattern, EllipseAndSplineEdgesOfAnotherProgramsHatchAreFollowed) {
  const std::string dir = quortest::FreshDir("edges");
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf, math
from ezdxf.math import BSpline
doc = ezdxf.new("R2010")
h = doc.modelspace().add_hatch()
h.set_pattern_fill("ANSI31", scale=0.5)
# An ellipse turned 30 degrees: half axes 8 and 4.
e = h.paths.add_edge_path()
e.add_ellipse((500010, 4000010), major_axis=(8 * math.cos(math.pi / 6), 8 * math.sin(math.pi / 6)), ratio=0.5)
# A rational cubic spline from (500040, 4000000) to (500060, 4000000) over a bump, closed by a line.
ctrl = [(500040, 4000000), (500045, 4000012), (500055, 4000012), (500060, 4000000)]
knots = [0, 0, 0, 0, 1, 1, 1, 1]
weights = [1, 2, 2, 1]
s = h.paths.add_edge_path()
s.add_spline(control_points=ctrl, knot_values=knots, weights=weights, degree=3)
s.add_line((500060, 4000000), (500040, 4000000))
doc.saveas(sys.argv[1])
for p in BSpline(ctrl, order=4, knots=knots, weights=weights).approximate(400):
    print("s %.9f %.9f" % (p[0], p[1]))
)",
                                {dir + "/edges.dxf"}, out),
            0)
      << out;
  std::vector<AcGePoint2d> ref;
  std::istringstream lines(out);
  std::string tag;
  double x = 0, y = 0;
  // Reading stops by itself at the end of the output; the 400 segments asked for have 401 points.
  while (lines >> tag >> x >> y)
    if (tag == "s") ref.emplace_back(x, y);
  ASSERT_EQ(ref.size(), 401u) << out;

  AcDbDatabase db(false);
  ASSERT_EQ(db.readDxfFile((dir + "/edges.dxf").c_str()), Acad::eOk) << db.lastFileError();
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  AcDbHatch* h = nullptr;
  for (; !it->done() && !h; it->step()) {
    AcDbEntity* e = nullptr;
    it->getEntity(e, AcDb::kForWrite);
    if (!(h = AcDbHatch::cast(e)) && e) e->close();
  }
  delete it;
  ms->close();
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->numLoops(), 2);
  int type = 0;
  AcGePoint2dArray v;
  AcGeDoubleArray b;
  // The ellipse: every vertex on it, all the way round.
  ASSERT_EQ(h->getLoopAt(0, type, v, b), Acad::eOk);
  ASSERT_GE(v.length(), 32);
  const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
  double turned = 0;
  for (int i = 0; i < v.length(); ++i) {
    const double dx = v[i].x - 500010, dy = v[i].y - 4000010;
    // Turns the offset from the centre back by 30 degrees into the ellipse's own axes, where u² /
    // 64 + w² / 16 = 1 holds on the curve.
    const double u = dx * c + dy * s, w = -dx * s + dy * c;
    EXPECT_NEAR(u * u / 64 + w * w / 16, 1, 1e-9);
    const AcGePoint2d& n = v[(i + 1) % v.length()];
    // Sums the change of direction seen from the centre. The remainder brings each change into
    // -180 to 180 degrees, so the jump of atan2 at the negative x axis does not count as a turn,
    // and the modulo adds the closing segment.
    turned += std::remainder(std::atan2(n.y - 4000010, n.x - 500010) - std::atan2(dy, dx), 2 * kPi);
  }
  EXPECT_NEAR(turned, 2 * kPi, 1e-9) << "once round, counter-clockwise";
  // The spline: its vertices on the curve ezdxf evaluates, from its start to its end.
  ASSERT_EQ(h->getLoopAt(1, type, v, b), Acad::eOk);
  ASSERT_GE(v.length(), 10);
  EXPECT_LE(v[0].distanceTo(AcGePoint2d(500040, 4000000)), 1e-6);
  for (int i = 0; i < v.length(); ++i) {
    double best = 1e9;
    for (size_t k = 0; k + 1 < ref.size(); ++k) {
      const AcGeVector2d d = ref[k + 1] - ref[k], q = v[i] - ref[k];
      // Clamping keeps the foot of the perpendicular on the reference segment, so a vertex is
      // measured to the curve's chords and not to their extensions.
      const double t = std::clamp((q.x * d.x + q.y * d.y) / (d.x * d.x + d.y * d.y), 0.0, 1.0);
      best = std::min(best, v[i].distanceTo(AcGePoint2d(ref[k].x + d.x * t, ref[k].y + d.y * t)));
    }
    EXPECT_LE(best, 1e-3) << i << ": " << v[i].x << " " << v[i].y;
  }
  for (int i = 0; i < b.length(); ++i) EXPECT_EQ(b[i], 0.0) << "weights are not bulges";
  // The ellipse's area, less what its chords cut off.
  double area = 0;
  AcDbHatch ellipseOnly;
  // Reads the ellipse into v and b again, which held the spline until now. A hatch of its own
  // gives the ellipse's area without the second loop's.
  ASSERT_EQ(h->getLoopAt(0, type, v, b), Acad::eOk);
  ASSERT_EQ(ellipseOnly.appendLoop(AcDbHatch::kExternal, v, b), Acad::eOk);
  ASSERT_EQ(ellipseOnly.getArea(area), Acad::eOk);
  EXPECT_NEAR(area, kPi * 8 * 4, 0.005 * kPi * 32);
  ASSERT_EQ(h->evaluateHatch(), Acad::eOk);
  EXPECT_GT(h->numHatchLines(), 10);
  h->close();
}

}  // namespace hatchtest
