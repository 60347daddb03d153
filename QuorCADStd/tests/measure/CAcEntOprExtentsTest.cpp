/*
 * Checks the bounding boxes that CAcEntOpr::GetGeomExtents finds for single entities, lists and
 * selection sets. The first test saves a drawing to DXF, lets ezdxf compute a box for each entity
 * and compares the two sets by position, so the order of creation must match the order in the
 * file. Closed forms then check some curve extremes more tightly than the peer can. The remaining
 * tests cover input that yields no box, which must leave the caller's values alone, and the
 * heights given for selections.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "MeasureTestUtil.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/acedads.h"

namespace {

using cadstdtest::Append;
using cadstdtest::WorkingDrawing;
using measuretest::kSite;
using measuretest::Pline;

// The boxes the format's peer reader finds for the model space entities, in order.
std::vector<AcDbExtents> PeerBoxes(const std::string& file) {
  std::string out;
  // Each entity becomes one line of six numbers, low corner first. Printing them with repr keeps
  // the full precision of a double, which the tight tolerance for straight entities needs.
  EXPECT_EQ(quortest::RunPython(R"(
import sys, ezdxf, ezdxf.bbox
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    b = ezdxf.bbox.extents([e])
    print(*(repr(v) for v in (*b.extmin, *b.extmax)))
)",
                                {file}, out),
            0)
      << out;
  std::vector<AcDbExtents> boxes;
  std::istringstream lines(out);
  double v[6];
  // Reading ends at the first value that is not a number, so bad output gives a short list, which
  // the caller's size check catches.
  while (lines >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5])
    boxes.emplace_back(AcGePoint3d(v[0], v[1], v[2]), AcGePoint3d(v[3], v[4], v[5]));
  return boxes;
}

// The peer draws arcs and ellipses as cubic Bezier pieces of at most a quarter turn,
// which stray up to 2.7e-4 of the radius: boxes of curves match to that, straight
// ones to rounding.
void ExpectBox(const AcDbExtents& got, const AcDbExtents& want, double tol,
               const std::string& what) {
  // The first pass compares the low corners and the second the high ones. Heights are not
  // compared.
  for (int k = 0; k < 2; ++k) {
    const AcGePoint3d g = k ? got.maxPoint() : got.minPoint(),
                      w = k ? want.maxPoint() : want.minPoint();
    EXPECT_NEAR(g.x, w.x, tol) << what << (k ? " max x" : " min x");
    EXPECT_NEAR(g.y, w.y, tol) << what << (k ? " max y" : " min y");
  }
}

TEST(CAcEntOprExtents, BoxesMatchThePeerReadersOfTheSavedDrawing) {
  for (const AcGeVector3d& at : {AcGeVector3d(0, 0, 0), kSite}) {
    WorkingDrawing d;
    const AcDbObjectId post = cadstdtest::AddBlock(d.db(), "Post");
    Append(post, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1));
    Append(post, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0)));
    const AcDbObjectId ms = d.db()->modelSpaceId();
    std::vector<AcDbObjectId> ids;
    // Runs up and to the left, so each corner of its box mixes both ends: (-3, 2) and (1, 7)
    // before the shift.
    ids.push_back(Append(ms, new AcDbLine(AcGePoint3d(1, 2, 0) + at, AcGePoint3d(-3, 7, 0) + at)));
    ids.push_back(
        Append(ms, new AcDbCircle(AcGePoint3d(10, 10, 0) + at, AcGeVector3d::kZAxis, 2.5)));
    ids.push_back(Append(ms, new AcDbArc(AcGePoint3d(-10, 5, 0) + at, 3, 0.4, 2.9)));
    ids.push_back(Append(ms, Pline({{0, 0}, {6, 0}, {6, 4}}, {0.7, -0.3}, at)));
    auto* ref = new AcDbBlockReference(AcGePoint3d(20, -5, 0) + at, post);
    ref->setRotation(0.6);
    // An even scale keeps the circle in the block a circle, of radius 2, while its line grows to
    // length 8.
    ref->setScaleFactors(AcGeScale3d(2, 2, 2));
    ids.push_back(Append(ms, ref));
    auto* turned = new AcDbBlockReference(AcGePoint3d(-20, -5, 0) + at, post);
    turned->setRotation(-1.1);
    turned->setScaleFactors(AcGeScale3d(3, 1, 1));  // the circle becomes an ellipse
    ids.push_back(Append(ms, turned));

    const std::string file = quortest::FreshDir("extents") + "/boxes.dxf";
    ASSERT_EQ(d.db()->saveAs(file.c_str()), Acad::eOk) << d.db()->lastFileError();
    const std::vector<AcDbExtents> peer = PeerBoxes(file);
    ASSERT_EQ(peer.size(), ids.size());
    // The exact tolerance grows with the distance from the origin, because the rounding step of a
    // double grows with the size of the coordinates.
    const double curveTol = 3e-4 * 3, exact = 1e-9 * std::max(1.0, at.length());
    // One tolerance for each entry of ids, in the same order; the straight line, at index 0, is
    // held to the exact one.
    const double tols[] = {exact, curveTol, curveTol, curveTol, curveTol * 2, curveTol};
    // Starts out empty and grows by each box found, to serve later as the expected union of the
    // list.
    AcDbExtents all;
    for (size_t i = 0; i < ids.size(); ++i) {
      AcDbExtents box;
      ASSERT_EQ(CAcEntOpr::GetGeomExtents(ids[i], box), 1) << i;
      ExpectBox(box, peer[i], tols[i], "entity " + std::to_string(i));
      all.addExt(box);
    }
    // Closed forms: the arc passes its top; the stretched circle's half widths.
    EXPECT_NEAR(CAcEntOpr::GetGeomExtents(ids[2]).maxPoint().y, 8 + at.y, exact);
    // A unit circle stretched 3 by 1 and turned by -1.1 has half width hypot(3c, sn), about 1.63,
    // and half height hypot(3sn, c), about 2.71. The line in the block runs down to the right, so
    // the left and top limits of the box come from the ellipse.
    const double c = std::cos(-1.1), sn = std::sin(-1.1);
    const AcDbExtents ellipse = CAcEntOpr::GetGeomExtents(ids[5]);
    EXPECT_NEAR(ellipse.minPoint().x, -20 + at.x - std::hypot(3 * c, sn), exact);
    EXPECT_NEAR(ellipse.maxPoint().y, -5 + at.y + std::hypot(3 * sn, c), exact)
        << "the circle reaches higher than the line, which runs down";
    AcArray<AcDbObjectId> list;
    for (const AcDbObjectId& id : ids) list.append(id);
    ExpectBox(CAcEntOpr::GetGeomExtents(list), all, exact, "union of the list");
    // The argument comes in with a valid box of its own, yet the expected result is the union of
    // the list alone.
    AcDbExtents byRef(AcGePoint3d(1, 1, 1), AcGePoint3d(2, 2, 2));
    ASSERT_EQ(CAcEntOpr::GetGeomExtents(list, byRef), 1);
    ExpectBox(byRef, all, exact, "union into the argument");
    for (size_t i = 0; i < ids.size(); ++i)
      ExpectBox(peer[i], CAcEntOpr::GetGeomExtents(ids[i]), tols[i], "value form");
  }
}

TEST(CAcEntOprExtents, EmptyListsErasedEntitiesAndNullIdsLeaveWhatTheyWere) {
  WorkingDrawing d;
  const AcDbObjectId ms = d.db()->modelSpaceId();
  const AcDbObjectId keep =
      Append(ms, new AcDbLine(AcGePoint3d(0, 0, 0) + kSite, AcGePoint3d(4, 3, 0) + kSite));
  const AcDbObjectId gone =
      Append(ms, new AcDbLine(AcGePoint3d(100, 0, 0) + kSite, AcGePoint3d(104, 3, 0) + kSite));
  ASSERT_EQ(CAcEntOpr::ClearEntity(gone), Acad::eOk);

  AcArray<AcDbObjectId> none;
  // Six different numbers, so that a changed or swapped coordinate would be noticed.
  const AcDbExtents before(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6));
  AcDbExtents box = before;
  EXPECT_EQ(CAcEntOpr::GetGeomExtents(none, box), 0);
  EXPECT_EQ(box.minPoint(), before.minPoint());
  EXPECT_EQ(box.maxPoint(), before.maxPoint());
  // The cast picks the overload for a const list, which returns its box; with nothing to measure
  // that box is invalid.
  EXPECT_FALSE(
      CAcEntOpr::GetGeomExtents(static_cast<const AcArray<AcDbObjectId>&>(none)).isValid());
  AcGePoint3d low(7, 7, 7), high(8, 8, 8);
  EXPECT_EQ(CAcEntOpr::GetGeomExtents(AcDbObjectId(), low, high), 0);
  EXPECT_EQ(low, AcGePoint3d(7, 7, 7));
  EXPECT_EQ(high, AcGePoint3d(8, 8, 8));
  EXPECT_EQ(CAcEntOpr::GetGeomExtents(gone, box), 0) << "an erased entity does not open";

  // The pointer list passes over erased entities.
  AcDbEntity* a = nullptr;
  AcDbEntity* b = nullptr;
  ASSERT_EQ(acdbOpenObject(a, keep, AcDb::kForRead), Acad::eOk);
  // The last argument allows an erased entity to be opened, which is how its pointer gets into the
  // list at all.
  ASSERT_EQ(acdbOpenObject(b, gone, AcDb::kForRead, true), Acad::eOk);
  AcArray<void*> ptrs;
  ptrs.append(a);
  ptrs.append(nullptr);
  ptrs.append(b);
  const AcDbExtents fromPtrs = CAcEntOpr::GetGeomExtents(static_cast<const AcArray<void*>&>(ptrs));
  // Closed after the call, since the method works on the open entities. Had the erased line
  // counted, the high corner would be at x = 104 instead of 4.
  b->close();
  a->close();
  cadstdtest::ExpectNear(fromPtrs.maxPoint(), AcGePoint3d(4, 3, 0) + kSite, "erased one left out");
}

TEST(CAcEntOprExtents, SelectionsTakeEveryMemberWithTheFirstBoxsHeights) {
  WorkingDrawing d;
  const AcDbObjectId ms = d.db()->modelSpaceId();
  const AcDbObjectId low =
      Append(ms, new AcDbLine(AcGePoint3d(0, 0, 2) + kSite, AcGePoint3d(4, 3, 2) + kSite));
  const AcDbObjectId high =
      Append(ms, new AcDbLine(AcGePoint3d(-5, 1, 9) + kSite, AcGePoint3d(1, 8, 9) + kSite));
  ads_name a, b, set = {0, 0}, grown = {0, 0};
  ASSERT_EQ(acdbGetAdsName(a, low), Acad::eOk);
  ASSERT_EQ(acdbGetAdsName(b, high), Acad::eOk);
  // A null set makes a new selection of one; the next call adds the second line to it.
  ASSERT_EQ(acedSSAdd(a, nullptr, set), RTNORM);
  ASSERT_EQ(acedSSAdd(b, set, grown), RTNORM);
  AcGePoint3d lo, hi;
  // The flag tells how to read the name: 1 here for a selection set, 0 below for one entity. In
  // plan the corners join both lines, (-5, 0) and (4, 8), but both heights are 2, from the line
  // added first, although the other lies at 9.
  EXPECT_EQ(CAcEntOpr::GetGeomExtents(grown, 1, lo, hi), 1);
  cadstdtest::ExpectNear(lo, AcGePoint3d(-5, 0, 2) + kSite, "low corner");
  cadstdtest::ExpectNear(hi, AcGePoint3d(4, 8, 2) + kSite, "high corner, first height");
  EXPECT_EQ(CAcEntOpr::GetGeomExtents(b, 0, lo, hi), 1) << "one entity by its name";
  cadstdtest::ExpectNear(lo, AcGePoint3d(-5, 1, 9) + kSite, "entity name");
  acedSSFree(grown);
  // The two names may denote the same selection, which must not be freed twice.
  if (set[0] != grown[0] || set[1] != grown[1]) acedSSFree(set);
}

}  // namespace
